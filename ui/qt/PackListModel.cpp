// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/PackListModel.h"

#include "ui/WidestNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>

#include <algorithm>
#include <climits>
#include <cmath>

namespace zandrel::qt {

PackListModel::PackListModel(QComboBox* combo)
    : QAbstractListModel(combo)
    , combo_(combo)
{
    combo->setModel(this);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    combo->setCurrentIndex(-1);
}

int PackListModel::rowCount(const QModelIndex& parent) const
{
    // A model counts its rows in an int; names beyond that are not shown.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(count_, INT_MAX));
}

QVariant PackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= count_)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The batch that holds the row: the last whose first row is not after it.
    const auto row = static_cast<std::size_t>(index.row());
    const std::size_t batch = static_cast<std::size_t>(std::upper_bound(firsts_.begin(), firsts_.end(), row) - firsts_.begin()) - 1;
    return Text(batches_[batch], row - firsts_[batch]);
}

QString PackListModel::Text(const PackNames& names, std::size_t i)
{
    const std::string_view bytes = names.Bytes(i);
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    text.resize(static_cast<qsizetype>(WriteUtf16(bytes, names.Encoding(), text.data())));
    return text;
}

int PackListModel::WidestTextWidth(const QFontMetricsF& metrics) const
{
    // Metrics do not name their font: these measures tell apart the fonts
    // the list can be given (another size, another screen's density).
    const QString font = QStringLiteral("%1 %2 %3 %4")
                             .arg(metrics.fontDpi())
                             .arg(metrics.height())
                             .arg(metrics.averageCharWidth())
                             .arg(metrics.maxWidth());
    if (font == measuredFont_ && count_ == measuredCount_)
        return widest_;
    int widest = 0;
    const auto advance = [&metrics](char32_t c) {
        const qreal width = c < 0x10000 ? metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)))
                                        : metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
        return static_cast<int>(std::ceil(width));
    };
    // A line cuts a name whose advance is a fraction of a pixel wider than
    // its room: the width is rounded up, never to the nearest.
    for (const PackNames& names : batches_)
        for (std::size_t index : ui::WidestNames(names, advance))
            widest = std::max(widest, static_cast<int>(std::ceil(metrics.horizontalAdvance(Text(names, index)))));
    measuredFont_ = font;
    measuredCount_ = count_;
    widest_ = widest;
    return widest;
}

void PackListModel::AddItems(PackNames names)
{
    if (names.empty())
        return;
    const bool wasEmpty = count_ == 0;
    const int first = rowCount();
    const std::size_t after = count_ + names.size();
    const int last = static_cast<int>(std::min<std::size_t>(after, INT_MAX)) - 1;
    const auto keep = [&] {
        firsts_.push_back(count_);
        count_ = after;
        batches_.push_back(std::move(names));
    };
    if (last < first) {
        keep();
        return;
    }
    beginInsertRows({}, first, last);
    keep();
    endInsertRows();
    // A combo box chooses its first entry when an empty list gets some; this
    // one starts with none chosen and its edit field empty.
    if (wasEmpty && combo_->currentIndex() != -1) {
        combo_->setCurrentIndex(-1);
        combo_->setEditText(QString());
    }
}

} // namespace zandrel::qt
