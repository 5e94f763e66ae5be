// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "support/TestSupport.h"

#include <sys/stat.h>

namespace zandrel::test {

ScopedSpecialFile::ScopedSpecialFile(SpecialFile kind, fs::path at, const fs::path& folder)
    : at_(std::move(at))
{
    switch (kind) {
    case SpecialFile::NamedPipe:
        made_ = ::mkfifo(at_.c_str(), 0644) == 0;
        break;
    case SpecialFile::LinkToEndlessDevice:
        fs::create_symlink("/dev/zero", at_);
        made_ = true;
        break;
    case SpecialFile::LinkToFolder:
        fs::create_directory_symlink(folder, at_);
        made_ = true;
        break;
    }
}

ScopedSpecialFile::~ScopedSpecialFile()
{
    std::error_code ignored;
    if (made_)
        fs::remove(at_, ignored);
}

} // namespace zandrel::test
