// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/VirtualStore.h"

#include "platform/windows/Paths.h"

#include <windows.h>

#include <algorithm>

namespace zandrel::windows {
namespace {

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Missing(const std::wstring& path)
{
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The layers one registry view records for the program, "" when none.
std::wstring Layers(HKEY root, const std::wstring& program)
{
    HKEY key = nullptr;
    // The compatibility tab of a 64-bit system writes the 64-bit view.
    if (::RegOpenKeyExW(root, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers", 0,
            KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return {};
    std::wstring data(512, L'\0');
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LSTATUS status =
        ::RegQueryValueExW(key, program.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    data.resize(bytes / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0')
        data.pop_back();
    return data;
}

bool NamesRunAsAdmin(std::wstring_view layers)
{
    // Flags separated by blanks, such as "~ RUNASADMIN WIN98".
    std::size_t i = 0;
    while (i < layers.size()) {
        const std::size_t end = std::min(layers.find(L' ', i), layers.size());
        if (SameName(layers.substr(i, end - i), L"RUNASADMIN"))
            return true;
        i = end + 1;
    }
    return false;
}

// <game>\Data\BFAS\MainCar7.bfa gives <game>, else "".
std::wstring_view GameFolderOf(std::wstring_view mainCar)
{
    const std::wstring_view bfas = FolderPart(mainCar);
    const std::wstring_view data = FolderPart(bfas);
    if (!SameName(LeafPart(mainCar), L"MainCar7.bfa") || !SameName(LeafPart(bfas), L"BFAS")
        || !SameName(LeafPart(data), L"Data"))
        return {};
    return FolderPart(data);
}

} // namespace

std::wstring VirtualStorePath(const std::wstring& fullPath)
{
    // Only a drive's folders are virtualized, never a share's.
    if (fullPath.size() < 4 || fullPath[1] != L':' || fullPath[2] != L'\\')
        return {};
    bool virtualized = false;
    for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"SystemRoot", L"ProgramData"}) {
        const std::wstring folder = Environment(name);
        virtualized = virtualized || IsInside(fullPath, folder);
    }
    const std::wstring local = Environment(L"LOCALAPPDATA");
    if (!virtualized || local.empty())
        return {};
    return local + (local.back() == L'\\' ? L"" : L"\\") + L"VirtualStore" + fullPath.substr(2);
}

bool RunsAsAdministrator(const std::wstring& program)
{
    return NamesRunAsAdmin(Layers(HKEY_CURRENT_USER, program)) || NamesRunAsAdmin(Layers(HKEY_LOCAL_MACHINE, program));
}

GameCopy WhereTheGameReads(const std::wstring& source, const std::wstring& destination)
{
    GameCopy copy{source, destination};
    const std::wstring to = FullPath(destination);
    const std::wstring_view game = GameFolderOf(to);
    const std::wstring store = VirtualStorePath(to);
    if (game.empty() || store.empty())
        return copy;
    if (IsFile(store) && !RunsAsAdministrator(std::wstring(game) + L"\\Game\\toca2.exe")) {
        copy.destination = store;
        copy.virtualStore = true;
    }
    const std::wstring from = FullPath(source);
    const std::wstring storedSource = VirtualStorePath(from);
    if (!storedSource.empty() && Missing(from) && IsFile(storedSource))
        copy.source = storedSource;
    return copy;
}

} // namespace zandrel::windows
