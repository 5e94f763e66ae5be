// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel::windows {

// A path in the program's UTF-8 form as the wide string the API takes.
std::wstring Wide(std::string_view utf8);

// A name from the API in the program's UTF-8 form (a wchar_t is a UTF-16
// unit on Windows).
std::string Narrow(std::wstring_view wide);

} // namespace zandrel::windows
