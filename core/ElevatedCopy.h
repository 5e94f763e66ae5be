// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace zandrel {

// The elevated helper (Windows): runs the one copy that its command line
// asks for and returns its error number, 0 when it is whole. It runs with an
// administrator's rights on what its command line says, and anything can
// start it, so it takes one narrow request: an archive of a game's archive
// folder (at any depth), or of that folder's mirror in a VirtualStore, copied
// over that same folder's installed archive, all given as plain full paths.
// The folder is opened once, refused when it is a link, and checked by its
// final path; the source is opened once and checked by its final path too;
// the copy then acts on those handles alone. Any other request is refused
// with 52 before a file is written.
int RunElevatedCopyRequest(std::wstring_view commandLine);

} // namespace zandrel
