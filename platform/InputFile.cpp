// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/InputFile.h"

#include "platform/RuntimeError.h"

namespace zandrel {

void InputFile::Open(std::string_view path)
{
    if (reader_)
        throw RuntimeError(errFileAlreadyOpen);
    reader_.emplace(ReadWholeFile(path));
}

bool InputFile::AtEnd() const
{
    if (!reader_)
        throw RuntimeError(errBadFileNameOrNumber);
    return reader_->AtEnd();
}

void InputFile::Input(std::string& first, std::string& second)
{
    if (!reader_)
        throw RuntimeError(errBadFileNameOrNumber);
    reader_->ReadField(first);
    reader_->ReadField(second);
}

CatalogueReader& InputFile::Reader()
{
    if (!reader_)
        throw RuntimeError(errBadFileNameOrNumber);
    return *reader_;
}

void InputFile::Close() noexcept
{
    reader_.reset();
}

} // namespace zandrel
