// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Where the game lives on Windows: a protected folder that only an elevated
// copy can write into, the VirtualStore copy that the game reads, and a game
// that asks for elevation. Wine has no UAC: the refusal, the token and the
// prompt are doubles; the helper they lead to is the real Zandrel.exe, and
// the VirtualStore and the registry are real.
#include "core/GameLaunch.h"
#include "core/PackInstallation.h"
#include "platform/windows/Elevation.h"
#include "platform/windows/FolderCopy.h"
#include "platform/windows/Paths.h"
#include "support/TestSupport.h"
#include "platform/windows/WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <set>
#include <vector>

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using Box = RecordingUiServices::Box;
using test::ReadFile;
using test::WriteFile;

using test::kCopyError;
using test::kLaunchError;

std::wstring Wide(const fs::path& path) { return path.wstring(); }

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(test::Utf8(entry.path().filename()));
    return names;
}

// The program built beside the tests, whose helper the doubles run.
fs::path ZandrelProgram() { return fs::weakly_canonical(test::ProgramFolder() / ".." / "Zandrel.exe"); }

// Starts a program for real and hands back its process, as the shell does.
BOOL StartForReal(const std::wstring& program, const std::wstring& parameters, SHELLEXECUTEINFOW* info)
{
    std::wstring line = L"\"" + program + L"\" " + parameters;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
            &startup, &process))
        return FALSE;
    ::CloseHandle(process.hThread);
    info->hProcess = process.hProcess;
    return TRUE;
}

// The system's own calls come back when the test ends.
class ScopedElevationCalls {
public:
    ScopedElevationCalls()
        : saved_(windows::Elevation())
    {
    }
    ~ScopedElevationCalls() { windows::Elevation() = saved_; }
    ScopedElevationCalls(const ScopedElevationCalls&) = delete;
    ScopedElevationCalls& operator=(const ScopedElevationCalls&) = delete;

private:
    windows::ElevationCalls saved_;
};

// What the prompt was asked to run.
struct Prompt {
    std::wstring verb, file, parameters;
    int show;
    bool keepsProcess;
    HWND window;
};

Prompt Asked(const SHELLEXECUTEINFOW* info)
{
    return {info->lpVerb ? info->lpVerb : L"", info->lpFile ? info->lpFile : L"",
        info->lpParameters ? info->lpParameters : L"", info->nShow, (info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0,
        info->hwnd};
}

// The refusal a protected folder gives this process: no file may be made
// in it. The helper, another process, has the system's own calls.
void RefuseWritesIn(const fs::path& folder)
{
    const windows::Handle opened(::CreateFileW(folder.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(opened.Valid());
    const std::wstring refused = windows::FinalPathOf(opened.Get());
    windows::Elevation().createFile = [refused](PHANDLE file, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes,
                                          PIO_STATUS_BLOCK io, PLARGE_INTEGER size, ULONG fileAttributes, ULONG share,
                                          ULONG disposition, ULONG options, PVOID ea, ULONG eaLength) -> LONG {
        if (disposition == FILE_CREATE && attributes->RootDirectory
            && windows::SameName(windows::FinalPathOf(attributes->RootDirectory), refused))
            return static_cast<LONG>(0xC0000022); // STATUS_ACCESS_DENIED
        return windows::SystemCreateFile(file, access, attributes, io, size, fileAttributes, share, disposition, options,
            ea, eaLength);
    };
}

// The accounts Windows gives, as this program's token and the machine's
// policy show them.
struct Account {
    TOKEN_ELEVATION_TYPE type;
    bool elevated;
    bool virtualizationAllowed;
    bool uac = true;
    bool virtualizationPolicy = true;
};
const Account kLimitedAdministrator{TokenElevationTypeLimited, false, true};
const Account kStandardUser{TokenElevationTypeDefault, false, true};
const Account kStandardUserNoVirtualization{TokenElevationTypeDefault, false, true, true, false};
const Account kElevated{TokenElevationTypeFull, true, false};
const Account kUacOff{TokenElevationTypeDefault, false, false, false, false};

void UseAccount(const Account& account)
{
    auto& calls = windows::Elevation();
    calls.getTokenInformation = [account](HANDLE, TOKEN_INFORMATION_CLASS kind, LPVOID out, DWORD size, PDWORD length) {
        switch (kind) {
        case TokenElevationType:
            if (size < sizeof(TOKEN_ELEVATION_TYPE))
                return FALSE;
            *static_cast<TOKEN_ELEVATION_TYPE*>(out) = account.type;
            *length = sizeof(TOKEN_ELEVATION_TYPE);
            return TRUE;
        case TokenElevation:
            if (size < sizeof(TOKEN_ELEVATION))
                return FALSE;
            static_cast<TOKEN_ELEVATION*>(out)->TokenIsElevated = account.elevated;
            *length = sizeof(TOKEN_ELEVATION);
            return TRUE;
        case TokenVirtualizationAllowed:
            if (size < sizeof(DWORD))
                return FALSE;
            *static_cast<DWORD*>(out) = account.virtualizationAllowed;
            *length = sizeof(DWORD);
            return TRUE;
        default:
            return FALSE;
        }
    };
    calls.systemPolicy = [account](LPCWSTR name, DWORD) -> DWORD {
        return std::wcscmp(name, L"EnableLUA") == 0 ? account.uac : account.virtualizationPolicy;
    };
}

// ---- the elevated copy

enum class PromptAnswer { Accepted, AcceptedButTheArchiveHasGone, Declined };

struct ElevationCase {
    const char* name;
    Account account;
    const char* archive; // the catalogue's name for it, under Data\BFAS
    bool refused;        // the folder refuses this process
    bool readOnlyMainCar;
    bool mainCarInUse;   // another program holds MainCar7.bfa open
    PromptAnswer answer;
    bool prompted;
    bool installed;
    friend void PrintTo(const ElevationCase& c, std::ostream* os) { *os << c.name; }
};

// A game folder outside the folders Windows virtualizes, the catalogue
// beside it.
class ElevatedCopy : public testing::TestWithParam<ElevationCase> {
protected:
    ElevatedCopy()
    {
        fs::create_directories(Bfas() / "Ecuries");
        WriteFile(Bfas() / "MainCar7.bfa", "original");
        WriteFile(Bfas() / "Rallye.bfa", "contenu de Rallye.bfa");
        WriteFile(Bfas() / "Ecuries" / "Rallye.bfa", "contenu de Ecuries\\Rallye.bfa");
    }

    fs::path Bfas() const { return folder.Path() / "Jeu" / "Data" / "BFAS"; }

    test::TemporaryFolder folder;
    ScopedElevationCalls restore;
};

TEST_P(ElevatedCopy, OnePromptWhereElevationCanHelpAndTheHelpersExitCodeDecidesTheBox)
{
    const ElevationCase& c = GetParam();
    WriteFile(folder.Path() / "Pack.dat", std::string("\"") + c.archive + "\",\"Voitures de rallye\"\r\n");
    UseAccount(c.account);
    if (c.refused)
        RefuseWritesIn(Bfas());
    if (c.readOnlyMainCar)
        fs::permissions(Bfas() / "MainCar7.bfa", fs::perms::owner_read);
    const std::string content = ReadFile(Bfas() / c.archive);
    std::vector<Prompt> prompts;
    windows::Elevation().shellExecuteEx = [&](SHELLEXECUTEINFOW* info) {
        prompts.push_back(Asked(info));
        if (c.answer == PromptAnswer::Declined) {
            ::SetLastError(ERROR_CANCELLED);
            return FALSE;
        }
        if (c.answer == PromptAnswer::AcceptedButTheArchiveHasGone)
            fs::remove(Bfas() / c.archive);
        return StartForReal(Wide(ZandrelProgram()), info->lpParameters, info);
    };
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.mainCarInUse) {
        // As the running game holds it: read, shared for reading only.
        held = ::CreateFileW(Wide(Bfas() / "MainCar7.bfa").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
            0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    const std::set<std::string> before = Entries(Bfas());
    test::RecordedRuntime run;
    CurrentRecord record;

    InstallPack("Voitures de rallye", test::Utf8(folder.Path() / "Jeu"), record, run.rt);
    if (held != INVALID_HANDLE_VALUE)
        ::CloseHandle(held);

    const Box expected = c.installed ? Box{"Pack Voitures de rallye installé", vbOKOnly, "Zandrel"} : kCopyError;
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{expected});
    EXPECT_EQ(ReadFile(Bfas() / "MainCar7.bfa"), c.installed ? content : "original");
    ASSERT_EQ(prompts.size(), c.prompted ? 1u : 0u);
    if (c.prompted) {
        // Windows' own prompt, for this very program in its helper mode,
        // asked to copy the archive over MainCar7.bfa by their full paths.
        EXPECT_EQ(prompts[0].verb, L"runas");
        EXPECT_TRUE(fs::equivalent(prompts[0].file, test::ProgramFolder() / "zandrel_core_tests.exe"));
        EXPECT_EQ(prompts[0].parameters, L"--zandrel-elevated-copy \"" + Wide(Bfas() / c.archive) + L"\" \""
                + Wide(Bfas() / "MainCar7.bfa") + L"\"");
        EXPECT_EQ(prompts[0].show, SW_HIDE);
        EXPECT_TRUE(prompts[0].keepsProcess);
    }
    std::set<std::string> left = before;
    if (c.answer == PromptAnswer::AcceptedButTheArchiveHasGone)
        left.erase(c.archive);
    EXPECT_EQ(Entries(Bfas()), left) << "a temporary was left";
}

const ElevationCase kElevationCases[] = {
    {"LimitedAdministratorConsents", kLimitedAdministrator, "Rallye.bfa", true, false, false, PromptAnswer::Accepted, true, true},
    {"AStandardAccountGivesAnAdministratorsPassword", kStandardUser, "Rallye.bfa", true, false, false, PromptAnswer::Accepted,
        true, true},
    {"AnArchiveInASubfolderOfTheArchiveFolder", kLimitedAdministrator, "Ecuries\\Rallye.bfa", true, false, false,
        PromptAnswer::Accepted, true, true},
    {"TheHelperFailsWithItsOwnError", kLimitedAdministrator, "Rallye.bfa", true, false, false,
        PromptAnswer::AcceptedButTheArchiveHasGone, true, false},
    {"PlayerDeclines", kLimitedAdministrator, "Rallye.bfa", true, false, false, PromptAnswer::Declined, true, false},
    {"ReadOnlyMainCarIsRefusedWithoutAPrompt", kLimitedAdministrator, "Rallye.bfa", true, true, false,
        PromptAnswer::Accepted, false, false},
    {"AFileInUseIsNoRefusalForWantOfRights", kLimitedAdministrator, "Rallye.bfa", false, false, true,
        PromptAnswer::Accepted, false, false},
    {"AlreadyElevated", kElevated, "Rallye.bfa", true, false, false, PromptAnswer::Accepted, false, false},
    {"UacOffHasNoPrompt", kUacOff, "Rallye.bfa", true, false, false, PromptAnswer::Accepted, false, false},
};

INSTANTIATE_TEST_SUITE_P(Windows, ElevatedCopy, testing::ValuesIn(kElevationCases),
    [](const auto& row) { return std::string(row.param.name); });

// ---- the wait for the helper

struct Seen {
    std::vector<UINT> messages;
    HANDLE painted = nullptr; // set at the first repaint
};
Seen* g_seen = nullptr;

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_seen && (message == WM_PAINT || message == WM_APP || message == WM_LBUTTONDOWN || message == WM_KEYDOWN))
        g_seen->messages.push_back(message);
    if (g_seen && message == WM_PAINT)
        ::SetEvent(g_seen->painted);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        ::EndPaint(window, &paint);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// While the prompt is up and the helper runs, the windows of the thread
// repaint and answer what is sent or posted to them, but take no input, then
// get it back.
TEST(ElevatedCopyWait, TheWindowsPaintButTakeNoInputUntilTheHelperEnds)
{
    test::TemporaryFolder folder;
    const fs::path bfas = folder.Path() / "Jeu" / "Data" / "BFAS";
    fs::create_directories(bfas);
    WriteFile(bfas / "MainCar7.bfa", "original");
    WriteFile(bfas / "Rallye.bfa", "contenu de Rallye.bfa");

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZandrelWaitTest";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, L"ZandrelWaitTest", L"Zandrel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
        100, nullptr, nullptr, windowClass.hInstance, nullptr);
    // Wine makes no window without a display: the Windows program's checks
    // run this test again in theirs, where it must run.
    if (!window && !std::getenv("ZANDREL_DISPLAY_REQUIRED"))
        GTEST_SKIP() << "no display to make a window in";
    ASSERT_NE(window, nullptr);
    ::UpdateWindow(window);
    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&pending);

    ScopedElevationCalls restore;
    auto& calls = windows::Elevation();
    RefuseWritesIn(bfas);
    UseAccount(kLimitedAdministrator);
    WriteFile(folder.Path() / "Pack.dat", "\"Rallye.bfa\",\"Voitures de rallye\"\r\n");
    Seen seen;
    seen.painted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool enabledDuringThePrompt = true;
    bool paintedDuringThePrompt = false;
    HWND promptWindow = nullptr;
    calls.shellExecuteEx = [&](SHELLEXECUTEINFOW* info) {
        enabledDuringThePrompt = ::IsWindowEnabled(window) != 0;
        promptWindow = info->hwnd;
        g_seen = &seen;
        // What comes while the helper runs: a repaint, a message from
        // another program, a click and a key.
        ::InvalidateRect(window, nullptr, TRUE);
        ::PostMessageW(window, WM_APP, 0, 0);
        ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
        // The player takes a moment to answer: the window repaints meanwhile.
        paintedDuringThePrompt = ::WaitForSingleObject(seen.painted, 5000) == WAIT_OBJECT_0;
        return StartForReal(Wide(ZandrelProgram()), info->lpParameters, info);
    };

    test::RecordedRuntime run;
    CurrentRecord record;
    InstallPack("Voitures de rallye", test::Utf8(folder.Path() / "Jeu"), record, run.rt);
    g_seen = nullptr;

    EXPECT_EQ(ReadFile(bfas / "MainCar7.bfa"), "contenu de Rallye.bfa");
    ::CloseHandle(seen.painted);
    EXPECT_FALSE(enabledDuringThePrompt);
    EXPECT_TRUE(paintedDuringThePrompt) << "the window did not repaint while the prompt was up";
    EXPECT_EQ(promptWindow, window) << "the prompt stands for the window that is showing";
    EXPECT_EQ(std::set<UINT>(seen.messages.begin(), seen.messages.end()), (std::set<UINT>{WM_PAINT, WM_APP}));
    EXPECT_TRUE(::IsWindowEnabled(window));
    EXPECT_FALSE(::PeekMessageW(&pending, window, WM_KEYFIRST, WM_MOUSELAST, PM_NOREMOVE))
        << "input of the wait kept for later";
    ::DestroyWindow(window);
}

// ---- the copy the game reads

enum class Written { RealFile, VirtualStoreCopy };

struct StoreCase {
    const char* name;
    const Account* account; // null: this system's own facts (Wine's: a full token, no virtualization)
    bool shadow;            // the VirtualStore holds a MainCar7.bfa of the game
    const wchar_t* layers;  // the game's compatibility layers, if any
    bool packOnlyInStore;   // the pack's archive lies only in the VirtualStore
    bool outsideProgramFiles;
    bool manifestLevel;     // the game's program has a manifest asking for a level (Zandrel.exe's own)
    bool refused;           // the game's folder refuses this process, as Program Files does
    bool prompted;
    Written written;
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

const wchar_t kLayersKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// A game under the prefix's Program Files, a LOCALAPPDATA of the test's own
// with its VirtualStore, and the game's compatibility layers in the
// registry, all real; the account's facts are the case's.
class GameReadsItsCopy : public testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override
    {
        const StoreCase& c = GetParam();
        wchar_t value[MAX_PATH];
        const DWORD n = ::GetEnvironmentVariableW(L"ProgramFiles", value, MAX_PATH);
        ASSERT_GT(n, 0u);
        const fs::path programFiles(std::wstring(value, n));
        savedLocal_ = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value, MAX_PATH) ? value : L"";
        const fs::path base = c.outsideProgramFiles ? folder.Path() / "Jeux"
                                                   : programFiles / ("Zandrel test " + std::to_string(::GetCurrentProcessId()));
        made_ = base;
        game_ = base / "Toca2";
        fs::create_directories(game_ / "Data" / "BFAS");
        fs::create_directories(game_ / "Game");
        local_ = folder.Path() / "AppData" / "Local";
        fs::create_directories(local_);
        ::SetEnvironmentVariableW(L"LOCALAPPDATA", local_.wstring().c_str());
        store_ = local_ / "VirtualStore" / game_.wstring().substr(3) / "Data" / "BFAS";
        // With no copy yet, the VirtualStore has none of the game's folders.
        if (c.shadow || c.packOnlyInStore)
            fs::create_directories(store_);

        WriteFile(Real() / "MainCar7.bfa", "le vrai");
        WriteFile(c.packOnlyInStore ? store_ / "Rallye.bfa" : Real() / "Rallye.bfa", "contenu de Rallye.bfa");
        WriteFile(folder.Path() / "Pack.dat", "\"Rallye.bfa\",\"Voitures de rallye\"\r\n");
        if (c.shadow)
            WriteFile(store_ / "MainCar7.bfa", "la copie");
        if (c.layers) {
            HKEY key = nullptr;
            ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                          nullptr, &key, nullptr),
                ERROR_SUCCESS);
            program_ = (game_ / "Game" / "toca2.exe").wstring();
            const std::wstring data = c.layers;
            ::RegSetValueExW(key, program_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
            ::RegCloseKey(key);
        }
        if (c.manifestLevel)
            fs::copy_file(ZandrelProgram(), game_ / "Game" / "toca2.exe");
        if (c.account)
            UseAccount(*c.account);
        if (c.refused)
            RefuseWritesIn(Real());
    }

    void TearDown() override
    {
        if (!program_.empty()) {
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
                ::RegDeleteValueW(key, program_.c_str());
                ::RegCloseKey(key);
            }
        }
        ::SetEnvironmentVariableW(L"LOCALAPPDATA", savedLocal_.empty() ? nullptr : savedLocal_.c_str());
        std::error_code ignored;
        fs::remove_all(made_, ignored);
    }

    fs::path Real() const { return game_ / "Data" / "BFAS"; }

    test::TemporaryFolder folder;
    ScopedElevationCalls restore;
    fs::path made_, game_, local_, store_;
    std::wstring savedLocal_, program_;
};

TEST_P(GameReadsItsCopy, ThePackGoesWhereTheGameReadsIt)
{
    const StoreCase& c = GetParam();
    std::set<std::string> storeAfter = fs::exists(store_) ? Entries(store_) : std::set<std::string>{};
    std::vector<Prompt> prompts;
    windows::Elevation().shellExecuteEx = [&](SHELLEXECUTEINFOW* info) {
        prompts.push_back(Asked(info));
        return StartForReal(Wide(ZandrelProgram()), info->lpParameters, info);
    };
    test::RecordedRuntime run;
    CurrentRecord record;

    InstallPack("Voitures de rallye", test::Utf8(game_), record, run.rt);

    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{Box{"Pack Voitures de rallye installé", vbOKOnly, "Zandrel"}}));
    EXPECT_EQ(prompts.size(), c.prompted ? 1u : 0u);
    if (c.written == Written::VirtualStoreCopy) {
        EXPECT_EQ(ReadFile(store_ / "MainCar7.bfa"), "contenu de Rallye.bfa");
        EXPECT_EQ(ReadFile(Real() / "MainCar7.bfa"), "le vrai");
        storeAfter.insert("MainCar7.bfa");
    } else {
        EXPECT_EQ(ReadFile(Real() / "MainCar7.bfa"), "contenu de Rallye.bfa");
        if (c.shadow) {
            EXPECT_EQ(ReadFile(store_ / "MainCar7.bfa"), "la copie") << "the VirtualStore copy is left alone";
        }
    }
    // Nothing else written, in either folder.
    EXPECT_EQ((fs::exists(store_) ? Entries(store_) : std::set<std::string>{}), storeAfter);
    const std::set<std::string> real = c.packOnlyInStore ? std::set<std::string>{"MainCar7.bfa"}
                                                         : std::set<std::string>{"MainCar7.bfa", "Rallye.bfa"};
    EXPECT_EQ(Entries(Real()), real);
}

const StoreCase kStoreCases[] = {
    {"ThisSystemsOwnFactsWriteTheRealFileAndLeaveTheCopy",
        nullptr, true, nullptr, false, false, false, false, false, Written::RealFile},
    {"AVirtualizedGameReadsItsVirtualStoreCopy",
        &kLimitedAdministrator, true, nullptr, false, false, false, true, false, Written::VirtualStoreCopy},
    {"AStandardAccountsGameIsVirtualizedToo",
        &kStandardUser, true, nullptr, false, false, false, true, false, Written::VirtualStoreCopy},
    {"OtherCompatibilityLayersStillVirtualize",
        &kLimitedAdministrator, true, L"~ WIN98 HIGHDPIAWARE", false, false, false, true, false, Written::VirtualStoreCopy},
    {"RunAsAdministratorReadsTheRealFile",
        &kLimitedAdministrator, true, L"~ RUNASADMIN", false, false, false, false, false, Written::RealFile},
    {"RunAsAdministratorAmongOtherLayersAsksForConsent",
        &kLimitedAdministrator, true, L"WIN95 RunAsAdmin", false, false, false, true, true, Written::RealFile},
    {"NoCopyYetAndTheFolderRefusesCreatesTheCopyAndItsFolders",
        &kLimitedAdministrator, false, nullptr, false, false, false, true, false, Written::VirtualStoreCopy},
    {"NoCopyYetAndAFolderThatAllowsItTakesTheRealFile",
        &kLimitedAdministrator, false, nullptr, false, false, false, false, false, Written::RealFile},
    {"AnArchiveOnlyInTheVirtualStoreIsReadFromThere",
        &kLimitedAdministrator, true, nullptr, true, false, false, true, false, Written::VirtualStoreCopy},
    {"OutsideTheVirtualizedFolders",
        &kLimitedAdministrator, true, nullptr, false, true, false, false, false, Written::RealFile},
    {"AStandardAccountWithoutVirtualizationGivesAnAdministratorsPassword",
        &kStandardUserNoVirtualization, true, nullptr, false, false, false, true, true, Written::RealFile},
    {"TheHelperReadsAnArchiveOnlyInTheVirtualStoreMirror",
        &kStandardUserNoVirtualization, true, nullptr, true, false, false, true, true, Written::RealFile},
    {"AnElevatedAccountWritesTheRealFile",
        &kElevated, true, nullptr, false, false, false, false, false, Written::RealFile},
    {"AGameWhoseManifestAsksALevelReadsTheRealFile",
        &kLimitedAdministrator, true, nullptr, false, false, true, false, false, Written::RealFile},
};

INSTANTIATE_TEST_SUITE_P(Windows, GameReadsItsCopy, testing::ValuesIn(kStoreCases),
    [](const auto& row) { return std::string(row.param.name); });

// ---- a game that needs elevation

struct LaunchCase {
    const char* name;
    DWORD createError; // what CreateProcessW fails with
    bool declined;     // the player declines the prompt
    bool prompted;
    bool started;
    friend void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }
};

class ElevatedLaunch : public testing::TestWithParam<LaunchCase> {};

// CreateProcessW says the game needs elevation (740, as for a game marked to
// run as administrator): the game is started as Explorer starts it,
// minimised, its process kept so that it is brought to the front, then the
// program ends. A declined prompt, or any other start failure, is the
// launch's usual box.
TEST_P(ElevatedLaunch, StartsAsExplorerWouldWhenTheGameNeedsElevation)
{
    const LaunchCase& c = GetParam();
    test::TemporaryFolder folder;
    const fs::path game = folder.Path() / "Jeu" / "Game" / "toca2.exe";
    fs::create_directories(game.parent_path());
    fs::copy_file(test::TestGameProgram(), game);
    ScopedElevationCalls restore;
    auto& calls = windows::Elevation();
    calls.createProcess = [&](LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID,
                              LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION) {
        ::SetLastError(c.createError);
        return FALSE;
    };
    std::vector<Prompt> prompts;
    DWORD startedProcess = 0;
    calls.shellExecuteEx = [&](SHELLEXECUTEINFOW* info) {
        prompts.push_back(Asked(info));
        if (c.declined) {
            ::SetLastError(ERROR_CANCELLED);
            return FALSE;
        }
        const BOOL ok = ::ShellExecuteExW(info);
        if (ok && info->hProcess)
            startedProcess = ::GetProcessId(info->hProcess);
        return ok;
    };
    test::RecordedRuntime run;

    bool ended = false;
    try {
        LaunchGame(test::Utf8(folder.Path() / "Jeu"), run.rt);
    } catch (const ProgramEnded&) {
        ended = true;
    }

    EXPECT_EQ(ended, c.started);
    EXPECT_EQ(run.ui.boxes, c.started ? std::vector<Box>{} : std::vector<Box>{kLaunchError});
    ASSERT_EQ(prompts.size(), c.prompted ? 1u : 0u);
    if (c.prompted) {
        EXPECT_TRUE(fs::equivalent(prompts[0].file, game));
        EXPECT_TRUE(prompts[0].verb.empty() || prompts[0].verb == L"open") << "the shell's own verb";
        EXPECT_TRUE(prompts[0].parameters.empty());
        EXPECT_EQ(prompts[0].show, SW_SHOWMINIMIZED);
        EXPECT_TRUE(prompts[0].keepsProcess);
    }
    if (c.started) {
        ASSERT_NE(startedProcess, 0u);
        EXPECT_EQ(run.ui.activated, std::vector<TaskId>{static_cast<TaskId>(startedProcess)});
        bool seen = false;
        for (int i = 0; i < 200 && !seen; ++i) {
            seen = fs::exists(game.parent_path() / "started.txt");
            ::Sleep(50);
        }
        ASSERT_TRUE(seen) << "the game did not start";
        EXPECT_EQ(ReadFile(game.parent_path() / "started.txt"), "arguments 0\n");
        ::Sleep(2100); // the stand-in game holds its folder a moment
    } else {
        EXPECT_TRUE(run.ui.activated.empty());
    }
}

const LaunchCase kLaunchCases[] = {
    {"ElevationRequired", 740, false, true, true},
    {"ThePlayerDeclines", 740, true, true, false},
    {"AnyOtherFailureAsksNothing", ERROR_ACCESS_DENIED, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Windows, ElevatedLaunch, testing::ValuesIn(kLaunchCases),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
