// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/DirectoryList.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace zandrel::qt {

// The directory list control: each line indented by its depth, open folders
// down to the opened directory, closed ones below it.
class DirectoryListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListWidget(QWidget* parent);

    // The list it shows from now on.
    void Show(const DirectoryList& list);
    // Shows the list's lines and highlight again.
    void Refresh();

    static constexpr int kIndent = 8; // pixels per level

signals:
    // The user's click and double click, by the list's index of the line.
    void highlighted(int index);
    void opened(int index);

private:
    const DirectoryList* list_ = nullptr;
    std::vector<std::string> shown_;
};

} // namespace zandrel::qt
