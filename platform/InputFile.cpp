// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/InputFile.h"

namespace zandrel {

InputFile::Read InputFile::Open(std::string_view path)
{
    return Read(ReadWholeFile(path));
}

} // namespace zandrel
