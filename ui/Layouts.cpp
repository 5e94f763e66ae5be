// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/Layout.h"

#include <string>

#ifndef ZANDREL_WEB_ADDRESS
// Only a fallback: a value the build defines itself takes precedence. It must be a string literal,
// since AuthorLine() initialises a std::string from it.
#define ZANDREL_WEB_ADDRESS ""
#endif

namespace zandrel::ui {
namespace {

using K = ControlKind;

// Positions and sizes are in twips, 15 to a pixel at 96 dpi, so cmdInstall at left 2640 and width
// 1815 lands at pixel 176, 121 wide. The windows look controls up by name and stop the program if
// one is absent, so a rename here must be made there too. Each labelFor must match the name of a
// control in this same array. The tab indexes of the labels have no effect on the focus chain, as
// labels take no focus.
constexpr ControlLayout kMainControls[] = {
    {.name = "lblDrive", .kind = K::Label, .text = "Disque d'installation :", .left = 120, .top = 60, .width = 1485, .height = 195, .tabIndex = 9, .autoSize = true, .labelFor = "dlbDrive"},
    {.name = "dlbDrive", .kind = K::DriveList, .text = "", .left = 60, .top = 300, .width = 2475, .height = 315, .tabIndex = 0},
    {.name = "lblRep", .kind = K::Label, .text = "Répertoire d'installation :", .left = 120, .top = 660, .width = 1725, .height = 195, .tabIndex = 7, .autoSize = true, .labelFor = "dlbRep"},
    {.name = "dlbRep", .kind = K::DirectoryList, .text = "", .left = 60, .top = 900, .width = 2475, .height = 1440, .tabIndex = 1},
    {.name = "lblPack", .kind = K::Label, .text = "Pack choisi :", .left = 2700, .top = 60, .width = 915, .height = 195, .tabIndex = 8, .autoSize = true, .labelFor = "cboPack"},
    {.name = "cboPack", .kind = K::ComboBox, .text = "", .left = 2640, .top = 300, .width = 1815, .height = 315, .tabIndex = 2},
    {.name = "cmdInstall", .kind = K::CommandButton, .text = "&Installer", .left = 2640, .top = 900, .width = 1815, .height = 315, .tabIndex = 3, .toolTip = "Installer le pack sélectionné", .isDefault = true},
    {.name = "cmdLaunch", .kind = K::CommandButton, .text = "&Lancer le jeu", .left = 2640, .top = 1260, .width = 1815, .height = 315, .tabIndex = 4, .toolTip = "Lancer TOCA 2"},
    {.name = "cmdAide", .kind = K::CommandButton, .text = "&Aide", .left = 2640, .top = 1620, .width = 1815, .height = 315, .tabIndex = 5, .toolTip = "Aide"},
    {.name = "cmdQuit", .kind = K::CommandButton, .text = "&Quitter", .left = 2640, .top = 1980, .width = 1815, .height = 315, .tabIndex = 6, .toolTip = "Quitter Zandrel"},
};

// cmdOK is the one control here that takes the focus, so it has it when the window is first shown.
// It is not marked isCancel, so Esc does nothing in this window. The two long texts wrap inside
// the box given here and are not resized to fit: a longer text needs a larger height, and the
// controls below it moved down.
constexpr ControlLayout kHelpControls[] = {
    {.name = "lblHelp0", .kind = K::Label, .text = "Utilisation:", .left = 0, .top = 60, .width = 915, .height = 195, .tabIndex = 1, .font = kDialogFontBold, .autoSize = true},
    {.name = "lblHelp1", .kind = K::Label,
        .text = "Sélectionnez le répertoire d'installation puis le pack choisi et cliquez sur \"Installer\". "
                "Puis lancez le jeu ou quittez l'installateur. Attention, si vous cliquez sur \"Lancer le jeu\" "
                "sans avoir précédemment cliqué sur \"Installer\", le pack ne sera pas installé.",
        .left = 0, .top = 300, .width = 4755, .height = 855, .tabIndex = 2, .wordWrap = true},
    {.name = "lblHelp2", .kind = K::Label, .text = "Répertoire d'installation:", .left = 0, .top = 1200, .width = 2085, .height = 195, .tabIndex = 0, .font = kDialogFontBold, .autoSize = true},
    {.name = "lblHelp3", .kind = K::Label,
        .text = "C'est le répertoire dans lequel a été installé le jeu (par exemple \"C:\\Program Files\\Codemasters\\Toca2\").",
        .left = 0, .top = 1440, .width = 4785, .height = 435, .tabIndex = 4, .wordWrap = true},
    {.name = "cmdOK", .kind = K::CommandButton, .text = "OK", .left = 1860, .top = 2040, .width = 1095, .height = 315, .tabIndex = 3, .isDefault = true},
};

// The author line ends with the project's web address when the build was
// given one; no address is made up.
const std::string& AuthorLine()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for the about layout that uses it.
    static const std::string line = [] {
        std::string text = "Toca 2 Zandrel par l'équipe Zandrel";
        const std::string address = ZANDREL_WEB_ADDRESS;
        // The separating space is added together with the address, so a line without one has no
        // trailing blank.
        if (!address.empty())
            text += " " + address;
        return text;
    }();
    return line;
}

} // namespace

const FormLayout& frmZandrelLayout()
{
    // Static, because FormWindow keeps a reference to the layout for its whole life. The client
    // area is 4515 x 2400 twips, or 301 x 160 pixels, and the controls must fit in it as the
    // window cannot be resized.
    static constexpr FormLayout layout{"frmZandrel", "Toca2 Zandrel", 4515, 2400, false, kMainControls};
    return layout;
}

const FormLayout& frmHelpLayout()
{
    static constexpr FormLayout layout{"frmHelp", "Aide", 4875, 2385, false, kHelpControls};
    return layout;
}

// Unlike the other two layouts this one is put together at run time, on the first call, because
// AuthorLine() returns a string that is no compile-time constant.
const FormLayout& frmAboutLayout()
{
    // Order matters here: the box of cmdOK overlaps the lower right of lblDescription (left 2100
    // to 2685, top 900 to 1110), and being listed later the button lies on top. It starts
    // disabled, and is both the default and the cancel button, so Enter and Esc press it once it
    // is enabled. Timer1 has no place on the window; only its name and interval are used.
    static const ControlLayout controls[] = {
        {.name = "lblTitle", .kind = K::Label, .text = "Toca 2 Zandrel v" ZANDREL_VERSION, .left = 60, .top = 0, .width = 3465, .height = 345, .tabIndex = 2, .font = kTitleFont, .foreColour = Rgb{0, 0, 128}, .autoSize = true},
        {.name = "lblCopyright", .kind = K::Label, .text = "TOCA 2 © Codemasters", .left = 60, .top = 420, .width = 1710, .height = 195, .tabIndex = 3, .autoSize = true},
        {.name = "lblDescription", .kind = K::Label, .text = AuthorLine(), .left = 60, .top = 660, .width = 2625, .height = 450, .tabIndex = 1, .font = kDialogFontBold, .foreColour = Rgb{0, 0, 0}, .wordWrap = true},
        {.name = "cmdOK", .kind = K::CommandButton, .text = "Quitter", .left = 2100, .top = 900, .width = 1440, .height = 345, .tabIndex = 0, .isDefault = true, .isCancel = true, .enabled = false},
        {.name = "Timer1", .kind = K::Timer, .text = "", .left = 0, .top = 0, .width = 0, .height = 0, .tabIndex = -1, .interval = 2500},
    };
    // The true asks for the wait pointer from the moment the window is built, matching the button
    // that starts disabled.
    static const FormLayout layout{"frmAbout", "À propos de ...", 3570, 1275, true, controls};
    return layout;
}

} // namespace zandrel::ui
