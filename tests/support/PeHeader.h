// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

namespace zandrel::test {

// A program's first bytes: MZ, the signature's offset `at` at 0x3C, then
// "PE\0\0" and the machine there; `size` cuts them short.
inline std::string PeHeader(std::uint32_t at, std::uint16_t machine, std::size_t size = std::string::npos)
{
    std::string bytes(std::size_t(at) + 24, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (std::size_t i = 0; i < 4; ++i)
        bytes[0x3C + i] = char((at >> (8 * i)) & 0xFF);
    bytes.replace(at, 4, std::string("PE\0\0", 4));
    bytes[at + 4] = char(machine & 0xFF);
    bytes[at + 5] = char(machine >> 8);
    return bytes.substr(0, size);
}

} // namespace zandrel::test
