// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// The floor the Linux program's start-up, pack list and memory are measured
// against: the least a Qt window showing a catalogue's pack names in a combo
// box does. It reads the file whole with read(), keeps its bytes and the
// 4-byte offset of each line, and makes a name into text only when the list
// asks for it; nothing is measured, checked or converted beyond that.
#include <QAbstractListModel>
#include <QComboBox>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

class LazyFloorModel : public QAbstractListModel {
public:
    explicit LazyFloorModel(const char* path)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0)
            return;
        size_ = static_cast<std::size_t>(st.st_size);
        bytes_ = static_cast<char*>(std::malloc(size_ + 1));
        std::size_t got = 0;
        while (bytes_ && got < size_) {
            const ssize_t n = ::read(fd, bytes_ + got, size_ - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        size_ = got;
        lines_.reserve(size_ / 32 + 1);
        for (const char* p = bytes_; p && p < bytes_ + size_;) {
            lines_.push_back(static_cast<std::uint32_t>(p - bytes_));
            const void* end = std::memchr(p, '\n', static_cast<std::size_t>(bytes_ + size_ - p));
            p = end ? static_cast<const char*>(end) + 1 : bytes_ + size_;
        }
    }
    ~LazyFloorModel() override { std::free(bytes_); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(lines_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // The name is the line's second quoted field.
        const auto row = static_cast<std::size_t>(index.row());
        const char* line = bytes_ + lines_[row];
        const char* end = row + 1 < lines_.size() ? bytes_ + lines_[row + 1] : bytes_ + size_;
        int quotes = 0;
        const char* from = line;
        for (const char* p = line; p < end; ++p) {
            if (*p != '"')
                continue;
            if (++quotes == 3)
                from = p + 1;
            else if (quotes == 4)
                return QString::fromLatin1(from, p - from);
        }
        return QString();
    }

private:
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::uint32_t> lines_;
};

// A window of the main window's size with an editable combo box where the
// pack list stands, shown at the screen's centre.
class LazyFloorWindow : public QWidget {
public:
    explicit LazyFloorWindow(const char* path)
        : combo_(new QComboBox(this))
        , model_(new LazyFloorModel(path))
    {
        setWindowTitle("Toca2 Zandrel");
        setFixedSize(301, 160);
        combo_->setEditable(true);
        combo_->setGeometry(176, 20, 121, 21);
        combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (auto* view = qobject_cast<QListView*>(combo_->view()))
            view->setUniformItemSizes(true);
        model_->setParent(combo_);
        combo_->setModel(model_);
        combo_->setCurrentIndex(-1);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        show();
    }

    QComboBox* Combo() const noexcept { return combo_; }

private:
    QComboBox* combo_;
    LazyFloorModel* model_;
};

} // namespace bench
