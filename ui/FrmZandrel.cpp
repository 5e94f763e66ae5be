// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/FrmZandrel.h"

#include "core/GameLaunch.h"
#include "core/PackCatalogue.h"
#include "core/PackInstallation.h"

#include <exception>

namespace zandrel::ui {

void FrmZandrel::Form_Load()
{
    // Storing the drive shares the load's trap and message: if it fails, the
    // catalogue is not read at all.
    try {
        strLastDrive = view().dlbDrive().Drive();
    } catch (const std::exception&) {
        forms_.runtime().ui.MsgBox("Fichier de données erroné ou absent", vbCritical, "Erreur");
        return;
    }
    LoadPackList(view().cboPack(), currentRecord, forms_.runtime());
}

void FrmZandrel::dlbDrive_Change()
{
    try {
        view().dlbRep().SetPath(view().dlbDrive().Drive());
        strLastDrive = view().dlbDrive().Drive();
    } catch (const std::exception&) {
        forms_.runtime().ui.MsgBox("Ce périphérique n'est pas disponible", vbOKOnly, "Erreur");
        // Going back raises the change event again, nested in this call.
        view().dlbDrive().SetDrive(strLastDrive);
    }
}

void FrmZandrel::cboPack_KeyPress(std::uint16_t& keyAscii)
{
    keyAscii = 0;
}

void FrmZandrel::cmdInstall_Click()
{
    DirectoryList& rep = view().dlbRep();
    InstallPack(view().cboPackText(), rep.List(rep.ListIndex()), currentRecord, forms_.runtime());
}

void FrmZandrel::cmdLaunch_Click()
{
    DirectoryList& rep = view().dlbRep();
    const int index = rep.ListIndex();
    LaunchGame(rep.List(index), forms_.runtime());
}

void FrmZandrel::cmdAide_Click()
{
    forms_.frmHelp().Show();
    view().SetEnabled(false);
}

void FrmZandrel::cmdQuit_Click()
{
    forms_.frmAbout().Show();
    view().Hide();
}

void FrmZandrel::Form_Unload(int& /*cancel*/)
{
    forms_.frmAbout().Show();
    view().Hide();
}

} // namespace zandrel::ui
