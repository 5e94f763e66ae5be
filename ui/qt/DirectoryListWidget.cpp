// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/DirectoryListWidget.h"

#include "ui/qt/FolderIcons.h"

#include <QSignalBlocker>

#include <algorithm>
#include <QStyledItemDelegate>

namespace zandrel::qt {
namespace {

constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kLineHeight = 16;

class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(Indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Lines as tight as the folder pictures, so a deep path leaves room
        // for the subdirectories below it.
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        return QSize(natural.width() + Indent(index), std::max(kLineHeight, option.fontMetrics.height() + 2));
    }

private:
    static int Indent(const QModelIndex& index) { return index.data(kLevelRole).toInt() * DirectoryListWidget::kIndent; }
};

} // namespace

DirectoryListWidget::DirectoryListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentingDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && list_)
            emit highlighted(list_->IndexOfPosition(static_cast<std::size_t>(row)));
    });
    // Opening rebuilds the lines, deleting the clicked item, so it waits
    // until the view has finished with the click; what waits is the line's
    // row, never the item, which may be gone by then.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int clicked = row(item);
        QMetaObject::invokeMethod(this, [this, clicked] {
            if (clicked >= 0 && clicked < count() && list_)
                emit opened(list_->IndexOfPosition(static_cast<std::size_t>(clicked)));
        }, Qt::QueuedConnection);
    });
}

void DirectoryListWidget::Show(const DirectoryList& list)
{
    list_ = &list;
    Refresh();
}

void DirectoryListWidget::Refresh()
{
    if (!list_)
        return;
    const QSignalBlocker quiet(this);
    const auto& entries = list_->Entries();
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (const DirectoryEntry& entry : entries)
        paths.push_back(entry.path);
    if (paths != shown_) {
        clear();
        for (const DirectoryEntry& entry : entries) {
            auto* item = new QListWidgetItem(FolderIcon(entry.open), QString::fromStdString(entry.name), this);
            item->setData(kLevelRole, entry.level);
        }
        shown_ = std::move(paths);
    }
    if (!entries.empty()) {
        const int row = static_cast<int>(list_->PositionOfIndex(list_->ListIndex()));
        setCurrentRow(row);
        scrollToItem(item(row));
    }
}

} // namespace zandrel::qt
