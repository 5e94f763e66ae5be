// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/GamePath.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace zandrel {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows drops the blanks and dots that end a name, so "..", ".. " and
// "..." can all lead to the folder above; none names a pack's archive.
bool IsParentStep(std::string_view component)
{
    const bool dotsAndBlanks = !component.empty()
        && std::all_of(component.begin(), component.end(), [](char c) { return c == '.' || c == ' '; });
    return dotsAndBlanks && std::count(component.begin(), component.end(), '.') >= 2;
}

// The names that mean a device in every folder, whatever their extension
// ("NUL.bfa" too) and with trailing blanks, as Microsoft's naming rules list
// them; the superscript digits are written in UTF-8.
bool IsDeviceName(std::string_view component)
{
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::any_of(kNames.begin(), kNames.end(), [&](std::string_view n) { return EqualsIgnoringCase(base, n); }))
        return true;
    if (base.size() < 4 || !(EqualsIgnoringCase(base.substr(0, 3), "COM") || EqualsIgnoringCase(base.substr(0, 3), "LPT")))
        return false;
    const std::string_view number = base.substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" || number == "\xC2\xB2"
        || number == "\xC2\xB3";
}

} // namespace

std::string GamePath(std::string_view gameDirectory, std::string_view relative)
{
    std::string path(gameDirectory);
#ifdef _WIN32
    path += relative;
#else
    const std::size_t start = path.size();
    path += relative;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), '\\', '/');
#endif
    return path;
}

bool IsArchiveName(std::string_view name)
{
    if (!name.empty() && IsSeparator(name.front()))
        return false;
    if (name.size() >= 2 && name[1] == ':' && Upper(name[0]) >= 'A' && Upper(name[0]) <= 'Z')
        return false;
    std::size_t i = 0;
    while (i <= name.size()) {
        std::size_t j = i;
        while (j < name.size() && !IsSeparator(name[j]))
            ++j;
        const std::string_view component = name.substr(i, j - i);
        if (IsParentStep(component) || IsDeviceName(component))
            return false;
        i = j + 1;
    }
    return true;
}

} // namespace zandrel
