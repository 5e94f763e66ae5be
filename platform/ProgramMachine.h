// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zandrel {

// The machine field of a PE program's file header.
enum PeMachineType : std::uint16_t {
    kPeMachineI386 = 0x014C,
    kPeMachineAmd64 = 0x8664,
};

// How many leading bytes of a program PeMachineOf needs at most.
inline constexpr std::size_t kPeHeaderBytes = 4096;

// The machine a PE program is built for, read from its first bytes (the MZ
// header's pointer to the "PE\0\0" signature, then the machine field);
// nothing when the bytes are no PE program or end too soon.
std::optional<std::uint16_t> PeMachineOf(std::string_view leadingBytes);

// The machine of the program at a path as GamePath makes them; nothing when
// it cannot be read or is no PE program. Never blocks on a pipe or a device.
std::optional<std::uint16_t> ProgramMachine(std::string_view program);

// Whether the Wine that would start a Windows program can run a 32-bit one.
enum class Wine32Bit {
    Present,
    Missing,
    Unknown, // no Wine found, a layout not recognised, or no Wine needed
};

// What this system says about it: on Linux the `wine` found on PATH, read
// by the layouts Wine is packaged in; on Windows nothing needs Wine.
Wine32Bit WineRuns32Bit();

} // namespace zandrel
