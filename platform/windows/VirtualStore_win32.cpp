// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/VirtualStore.h"

#include "platform/RuntimeError.h"
#include "platform/windows/Paths.h"
#include "platform/windows/RegularFile.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

namespace zandrel::windows {
namespace {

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

bool AsksForALevel(const std::wstring& program)
{
    // Only a file on a disk: a pipe or a device named so could make the
    // loader wait. Read as data: nothing of the program runs.
    try {
        OpenRegularFile(program);
    } catch (const RuntimeError&) {
        return false;
    }
    const HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return false;
    bool asks = false;
    if (const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) { // RT_MANIFEST
        const HGLOBAL loaded = ::LoadResource(module, found);
        const char* text = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
        if (text) {
            const std::string_view manifest(text, ::SizeofResource(module, found));
            asks = manifest.find("requestedExecutionLevel") != std::string_view::npos;
        }
    }
    ::FreeLibrary(module);
    return asks;
}

} // namespace zandrel::windows
