# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Two builds of one commit, in any two folders at any two times, make the
# same bytes, so that anyone can check a published file against the sources.
# Dates come from SOURCE_DATE_EPOCH (scripts/release sets it to the last
# commit's date); what is left is kept out here.

# The folders the sources and the build stand in never reach a file: names
# of source files (in debug information and in __FILE__) are written relative
# to the source folder, those of generated files to the build folder. The
# build folder may lie inside the source folder, so its map comes last, which
# GCC and Clang try first.
add_compile_options(
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
    "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")

# The PE header's time stamp: GNU ld writes the time of the link there (or
# SOURCE_DATE_EPOCH when set); without it the header holds 0, and its
# checksum, computed over the file, then depends on the contents alone.
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
endif()
