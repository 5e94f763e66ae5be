// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/WideText.h"

#include "platform/Text.h"

namespace zandrel::windows {

std::wstring Wide(std::string_view utf8)
{
    // Written in place: never more units than bytes.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(WriteUtf16(utf8, TextEncoding::Utf8Repaired, wide.data()));
    return wide;
}

std::string Narrow(std::wstring_view wide)
{
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

} // namespace zandrel::windows
