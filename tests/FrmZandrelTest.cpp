// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FsPath.h"
#include "platform/RuntimeError.h"
#include "support/RecordingPackList.h"
#include "support/TestSupport.h"
#include "ui/EventDispatch.h"
#include "ui/FrmAbout.h"
#include "ui/FrmHelp.h"
#include "ui/FrmZandrel.h"

#include <gtest/gtest.h>

namespace zandrel::ui {
namespace {

namespace fs = std::filesystem;
using Box = RecordingUiServices::Box;

// Drives the main window's handlers without a toolkit, through plain structs that record what the
// handlers do to each window. WindowsTest is at once the Forms the handlers ask for their windows
// and the watcher of the drive list, so choosing a drive in a test runs dlbDrive_Change as a
// user's choice would. Message boxes end up in run.ui.boxes, and the tests compare that list with
// the state of the windows. Form_Load comes first in the drive tests, because it stores the drive
// that a failed choice falls back to.
struct WindowState : FormView {
    void Show() override { visible = true; ++shows; }
    void Hide() override { visible = false; }
    void SetEnabled(bool on) override { enabled = on; }
    bool visible = false;
    bool enabled = true;
    int shows = 0;
};

struct MainWindow : MainFormView {
    // rep is built from drives, and members are initialised in declaration order, so drives has to
    // stay declared before rep.
    explicit MainWindow(std::vector<DriveInfo> list) : drives(std::move(list)), rep(drives) {}
    void Show() override { state.Show(); }
    void Hide() override { state.Hide(); }
    void SetEnabled(bool on) override { state.SetEnabled(on); }
    DriveList& dlbDrive() override { return drives; }
    DirectoryList& dlbRep() override { return rep; }
    PackList& cboPack() override { return packs; }
    // Independent of the packs list: a test sets packText directly and needs no loaded list.
    std::string cboPackText() const override { return packText; }

    WindowState state;
    DriveList drives;
    DirectoryList rep;
    test::RecordingPackList packs;
    std::string packText;
};

struct AboutWindow : AboutFormView {
    void Show() override { state.Show(); }
    void Hide() override { state.Hide(); }
    void SetEnabled(bool on) override { state.SetEnabled(on); }
    void SetOkEnabled(bool on) override { okEnabled = on; }
    void StopTimer() override { timerRunning = false; }
    void SetBusyPointer(bool on) override { busy = on; }
    WindowState state;
    bool okEnabled = false, timerRunning = true, busy = true;
};

// The three windows wired to their handlers as a toolkit wires them, over a
// temporary folder that holds the game and two drives: "jeux", which can be
// read, and "parti", whose root has gone.
class WindowsTest : public testing::Test, public Forms, DriveListWatcher {
protected:
    // folder is declared before main, so its path can be used in this list. The root of "parti" is
    // the temporary path with "-parti" added, a sibling that is not created here; the root of
    // "autre" is created just below.
    WindowsTest()
        : main({DriveInfo{"jeux", folder.Utf8Path()}, DriveInfo{"parti", folder.Utf8Path() + "-parti"},
            DriveInfo{"autre", Utf8Of(folder.Path() / "Autre")}})
    {
        fs::create_directories(folder.Path() / "Jeu" / "Data" / "BFAS");
        fs::create_directories(folder.Path() / "Autre" / "Dossier");
        main.drives.Watch(this);
        main.rep.SetPath(folder.Utf8Path());
    }

    void ShowCurrentDrive() override {}
    // The count goes up after the handler returns, so a change made inside the handler is counted
    // first and the outer one after it.
    void DriveChanged() override
    {
        frmZandrel_.dlbDrive_Change();
        ++changes;
    }

    MainFormView& frmZandrel() override { return main; }
    FormView& frmHelp() override
    {
        if (windowsFail)
            throw RuntimeError(errOutOfMemory);
        return help;
    }
    AboutFormView& frmAbout() override
    {
        if (windowsFail)
            throw RuntimeError(errOutOfMemory);
        return about;
    }
    Runtime& runtime() override { return run.rt; }

    test::TemporaryFolder folder;
    test::RecordedRuntime run;
    MainWindow main;
    WindowState help;
    AboutWindow about;
    FrmZandrel frmZandrel_{*this};
    int changes = 0;
    bool windowsFail = false; // the system cannot make the other windows
};

TEST_F(WindowsTest, LoadStoresTheDriveThenListsThePacks)
{
    test::WriteFile(folder.Path() / "Pack.dat", "\"a.bfa\",\"A\"\r\n\"b.bfa\",\"B\"\r\n");
    frmZandrel_.Form_Load();
    EXPECT_EQ(frmZandrel_.strLastDrive, "jeux");
    EXPECT_EQ(main.packs.items, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(run.ui.boxes.empty());
}

TEST_F(WindowsTest, LoadWithoutCatalogueShowsTheMessageAndAnEmptyList)
{
    frmZandrel_.Form_Load();
    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{{"Fichier de données erroné ou absent", vbCritical, "Erreur"}}));
    EXPECT_TRUE(main.packs.items.empty());
}

TEST_F(WindowsTest, AReadableDriveOpensItsCurrentDirectoryAndIsRemembered)
{
    frmZandrel_.Form_Load();
    // The change reaches the handler through DriveChanged, which moves the directory list to the
    // drive's root and leaves no line highlighted.
    main.drives.SetDrive("autre");
    EXPECT_EQ(main.rep.Path(), Utf8Of(folder.Path() / "Autre"));
    EXPECT_EQ(main.rep.ListIndex(), -1);
    EXPECT_EQ(frmZandrel_.strLastDrive, "autre");
    main.drives.SetDrive("autre"); // already current: nothing
    EXPECT_EQ(changes, 1);
}

TEST_F(WindowsTest, AnUnreadableDriveIsReportedOnceAndTheLastGoodDriveComesBack)
{
    frmZandrel_.Form_Load();
    // This test writes no Pack.dat, so loading has already shown the catalogue message; it must
    // not mix with the drive's.
    run.ui.boxes.clear();
    main.rep.SetListIndex(0); // a highlight that the fallback forgets

    // The handler cannot open "parti", shows the box and sets the drive back to "jeux". That
    // raises a nested change, which succeeds: one box, two changes.
    main.drives.SetDrive("parti");

    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{{"Ce périphérique n'est pas disponible", vbOKOnly, "Erreur"}}));
    EXPECT_EQ(changes, 2); // the nested change back to "jeux" ran as well
    EXPECT_EQ(main.drives.Drive(), "jeux");
    EXPECT_EQ(frmZandrel_.strLastDrive, "jeux");
    EXPECT_EQ(main.rep.Path(), folder.Utf8Path());
    EXPECT_EQ(main.rep.ListIndex(), -1);
}

TEST_F(WindowsTest, ARememberedDriveThatHasGoneTooGivesTheMessageTwice)
{
    frmZandrel_.Form_Load();
    main.drives.SetDrive("autre");
    run.ui.boxes.clear();
    // Choosing "autre" moved the list into the folder deleted next. Starting from the root again
    // lets the last check show that neither failed change moved it.
    main.rep.SetPath(folder.Utf8Path()); // what the list shows before the choice
    fs::remove_all(folder.Path() / "Autre");

    // "parti" fails and gives the first box, then the fallback to "autre" fails in the nested
    // change and gives the second. It stops there, since setting the drive that is already current
    // raises no change.
    main.drives.SetDrive("parti");

    EXPECT_EQ(run.ui.boxes.size(), 2u);
    EXPECT_EQ(main.drives.Drive(), "autre");
    EXPECT_EQ(frmZandrel_.strLastDrive, "autre");
    EXPECT_EQ(main.rep.Path(), folder.Utf8Path());
}

TEST_F(WindowsTest, InstallUsesThePackTextAndTheHighlightedDirectory)
{
    test::WriteFile(folder.Path() / "Pack.dat", "\"a.bfa\",\"A\"\r\n");
    test::WriteFile(folder.Path() / "Jeu" / "Data" / "BFAS" / "a.bfa", "pack a");
    main.rep.SetListIndex(1); // "Autre" is 0, "Jeu" is 1
    // The index depends on the order of the listing, so it is checked before the install relies on
    // it.
    ASSERT_EQ(main.rep.List(main.rep.ListIndex()), Utf8Of(folder.Path() / "Jeu"));
    main.packText = "A";

    // The text "A" leads through Pack.dat to a.bfa, which is copied over MainCar7.bfa in the
    // highlighted "Jeu", not in the list's own path.
    frmZandrel_.cmdInstall_Click();

    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{{"Pack A installé", vbOKOnly, "Zandrel"}}));
    EXPECT_EQ(test::ReadFile(folder.Path() / "Jeu" / "Data" / "BFAS" / "MainCar7.bfa"), "pack a");
}

TEST_F(WindowsTest, LaunchFromADirectoryWithoutTheGameStays)
{
    frmZandrel_.cmdLaunch_Click();
    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{{"Répertoire mal choisi ou fichier absent", vbCritical, "Erreur"}}));
    EXPECT_EQ(run.ui.ends, 0);
}

// A window the system cannot make is an error the user sees, and the main
// window stays as it was: neither locked by "&Aide" with no help window to
// unlock it, nor hidden by "&Quitter" with nothing left on the screen.
TEST_F(WindowsTest, AWindowThatCannotBeMadeIsShownAsAnErrorAndChangesNothing)
{
    windowsFail = true;
    main.Show();
    // Dispatch turns the thrown error into a box. The main window stays enabled only if the
    // handler obtains the help window before it locks this one.
    Dispatch(run.ui, [&] { frmZandrel_.cmdAide_Click(); });
    EXPECT_TRUE(main.state.enabled);
    Dispatch(run.ui, [&] { frmZandrel_.cmdQuit_Click(); });
    int cancel = 0;
    Dispatch(run.ui, [&] { frmZandrel_.Form_Unload(cancel); });
    EXPECT_TRUE(main.state.visible);
    // One box for each of the three dispatched handlers.
    EXPECT_EQ(run.ui.boxes, (std::vector<Box>(3, Box{"Mémoire insuffisante", vbCritical, "Zandrel"})));
}

TEST_F(WindowsTest, AnUntrappedErrorIsShownWithItsTextAndTheProgramGoesOn)
{
    Dispatch(run.ui, [] { throw RuntimeError(errPathNotFound); });
    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{{"Chemin d'accès introuvable", vbCritical, "Zandrel"}}));
}

} // namespace
} // namespace zandrel::ui
