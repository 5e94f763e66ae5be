// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/PackListModel.h"

#include "ui/WidestNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>

#include <algorithm>
#include <climits>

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
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(names_.size(), INT_MAX));
}

QVariant PackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= names_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    ++textsMade_;
    const std::string_view name = names_[static_cast<std::size_t>(index.row())];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

int PackListModel::WidestTextWidth(const QFontMetrics& metrics) const
{
    // Metrics do not name their font: these measures tell apart the fonts
    // the list can be given (another size, another screen's density).
    const QString font = QStringLiteral("%1 %2 %3 %4")
                             .arg(metrics.fontDpi())
                             .arg(metrics.height())
                             .arg(metrics.averageCharWidth())
                             .arg(metrics.maxWidth());
    if (font == measuredFont_ && names_.size() == measuredCount_)
        return widest_;
    int widest = 0;
    const auto advance = [&metrics](char32_t c) {
        return c < 0x10000 ? metrics.horizontalAdvance(QChar(static_cast<char16_t>(c))) : metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    };
    for (std::size_t index : ui::WidestNames(names_, advance)) {
        const std::string_view name = names_[index];
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    }
    measuredFont_ = font;
    measuredCount_ = names_.size();
    widest_ = widest;
    return widest;
}

void PackListModel::AddItem(std::string_view text)
{
    PackNames one;
    one.Append(text);
    Append(std::move(one));
}

void PackListModel::AddItems(PackNames names)
{
    Append(std::move(names));
}

void PackListModel::Append(PackNames names)
{
    if (names.empty())
        return;
    const bool wasEmpty = names_.empty();
    const int first = rowCount();
    const std::size_t after = names_.size() + names.size();
    const int last = static_cast<int>(std::min<std::size_t>(after, INT_MAX)) - 1;
    if (last < first) {
        names_.Append(std::move(names));
        return;
    }
    beginInsertRows({}, first, last);
    names_.Append(std::move(names));
    endInsertRows();
    // A combo box chooses its first entry when an empty list gets some; this
    // one starts with none chosen and its edit field empty.
    if (wasEmpty && combo_->currentIndex() != -1) {
        combo_->setCurrentIndex(-1);
        combo_->setEditText(QString());
    }
}

} // namespace zandrel::qt
