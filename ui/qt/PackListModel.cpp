#include "ui/qt/PackListModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>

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
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant PackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return names_.at(index.row());
    return {};
}

void PackListModel::AddItem(std::string_view text)
{
    Append({QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))});
}

void PackListModel::AddItems(PackNames names)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        texts.push_back(QString::fromUtf8(names[i].data(), static_cast<qsizetype>(names[i].size())));
    names = {};
    Append(std::move(texts));
}

void PackListModel::Append(QStringList texts)
{
    if (texts.isEmpty())
        return;
    const bool wasEmpty = names_.isEmpty();
    const int first = static_cast<int>(names_.size());
    beginInsertRows({}, first, first + static_cast<int>(texts.size()) - 1);
    names_ += std::move(texts);
    endInsertRows();
    // A combo box chooses its first entry when an empty list gets some; this
    // one starts with none chosen and its edit field empty.
    if (wasEmpty && combo_->currentIndex() != -1) {
        combo_->setCurrentIndex(-1);
        combo_->setEditText(QString());
    }
}

} // namespace zandrel::qt
