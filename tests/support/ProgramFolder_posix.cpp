// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "support/TestSupport.h"

namespace zandrel::test {

fs::path ProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

} // namespace zandrel::test
