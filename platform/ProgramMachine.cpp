// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/ProgramMachine.h"

namespace zandrel {
namespace {

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    // Going through unsigned char keeps a byte such as 0x86 from sign-extending over the others;
    // the bytes 64 86 give 0x8664.
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

std::optional<std::uint16_t> PeMachineOf(std::string_view bytes)
{
    constexpr std::size_t kNewHeaderPointer = 0x3C;
    if (bytes.size() < kNewHeaderPointer + 4 || bytes[0] != 'M' || bytes[1] != 'Z')
        return std::nullopt;
    const std::uint32_t pe = Little(bytes, kNewHeaderPointer, 4);
    // Checking pe against the size first keeps the subtraction from wrapping; six bytes hold the
    // signature and the machine field. The literal needs its explicit length, or it would end at
    // its first null.
    if (pe > bytes.size() || bytes.size() - pe < 6 || bytes.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    return static_cast<std::uint16_t>(Little(bytes, pe + 4, 2));
}

} // namespace zandrel
