// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

namespace zandrel::qt {

// The directory list's folders: open for the opened directory and the ones
// above it, closed for its subdirectories.
QIcon FolderIcon(bool open);

} // namespace zandrel::qt
