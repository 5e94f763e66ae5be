// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace zandrel::posix {

// The run time's error number for an errno value; whenMissing for ENOENT,
// whose meaning depends on what was looked for.
int ErrorFromErrno(int err, int whenMissing);

} // namespace zandrel::posix
