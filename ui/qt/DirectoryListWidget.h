// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/DirectoryList.h"

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace zandrel::qt {

// The directory list control: the opened directory and its ancestors with
// open folders, its subdirectories with closed ones, each line indented by
// its depth. A click highlights an entry, a double click opens it.
class DirectoryListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListWidget(QWidget* parent);

    // Shows list and sends the user's clicks to it; raise runs each change
    // as an event of the program's, trapping what it throws.
    void Bind(DirectoryList& list, std::function<void(const std::function<void()>&)> raise);

    static constexpr int kIndent = 8; // pixels per level

private:
    void Refresh();

    DirectoryList* list_ = nullptr;
    std::function<void(const std::function<void()>&)> raise_;
    std::vector<std::string> shown_;
};

} // namespace zandrel::qt
