#pragma once

#include "core/PackList.h"

#include <QAbstractListModel>
#include <QStringList>

class QComboBox;

namespace zandrel::qt {

// The pack names behind the pack list. A catalogue can hold a million
// records, so they arrive in one insertion, and the list never measures its
// entries one by one.
class PackListModel : public QAbstractListModel, public PackList {
    Q_OBJECT
public:
    // Becomes the combo box's model; the box starts with no entry chosen.
    explicit PackListModel(QComboBox* combo);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void AddItem(std::string_view text) override;
    void AddItems(PackNames names) override;

private:
    void Append(QStringList texts);

    QComboBox* combo_;
    QStringList names_;
};

} // namespace zandrel::qt
