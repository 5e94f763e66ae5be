// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace zandrel::windows {

// Maps a GetLastError() code to the run time's error number.
int ErrorFromLastError(unsigned long code, int whenMissing);

} // namespace zandrel::windows
