// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/ProgramMachine.h"
#include "support/PeHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace zandrel {
namespace {

using test::PeHeader;

// An MZ header whose pointer names a place far past its end.
std::string PointerOnly(std::uint32_t at)
{
    std::string bytes = PeHeader(0x80, kPeMachineI386);
    // The pointer is stored lowest byte first: 0xFFFFFFF0 is written as F0 FF FF FF from 0x3C on,
    // over the one PeHeader put there.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[0x3C + i] = char((at >> (8 * i)) & 0xFF);
    return bytes;
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    std::optional<std::uint16_t> machine;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

class PeMachine : public testing::TestWithParam<HeaderCase> {};

TEST_P(PeMachine, IsReadFromTheFileHeader)
{
    EXPECT_EQ(PeMachineOf(GetParam().bytes), GetParam().machine);
}

// The cuts fall inside a field. 0x3E bytes keep two of the four pointer bytes at 0x3C; 0x85 bytes
// keep the signature at 0x80 and one of the two machine bytes at 0x84. 0xFFFFFFF0 is so near the
// top of 32 bits that adding 0x10 wraps to zero, so a bound checked on such a sum would let it
// through.
const HeaderCase kHeaders[] = {
    {"I386", PeHeader(0x80, kPeMachineI386), kPeMachineI386},
    {"Amd64", PeHeader(0x80, kPeMachineAmd64), kPeMachineAmd64},
    {"SignatureRightAfterThePointer", PeHeader(0x40, kPeMachineI386), kPeMachineI386},
    {"NoMz", "ELF and more bytes than a header needs, well past 0x3C..........", std::nullopt},
    {"MzOnly", "MZ", std::nullopt},
    {"CutBeforeThePointer", PeHeader(0x80, kPeMachineI386, 0x3E), std::nullopt},
    {"CutBeforeTheMachine", PeHeader(0x80, kPeMachineI386, 0x85), std::nullopt},
    // A DOS program: its MZ header points at no PE signature.
    {"NoPeSignature", PeHeader(0x80, kPeMachineI386).replace(0x80, 2, "NE"), std::nullopt},
    {"PointerFarBeyond", PointerOnly(0xFFFFFFF0u), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(ProgramMachine, PeMachine, testing::ValuesIn(kHeaders),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
