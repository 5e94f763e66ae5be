// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackList.h"
#include "core/PackNames.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QString>

#include <cstddef>
#include <vector>

class QComboBox;

namespace zandrel::qt {

// The pack names behind the pack list. A catalogue can hold a million
// records, so they arrive in one insertion and stay in the catalogue's own
// bytes; a name becomes a QString only when the list asks for it (the
// entries it draws, the one chosen), and the list never measures its
// entries one by one.
class PackListModel : public QAbstractListModel, public PackList {
    Q_OBJECT
public:
    // Becomes the combo box's model; the box starts with no entry chosen.
    explicit PackListModel(QComboBox* combo);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void AddItems(PackNames names) override;

    // The width of the widest name in a font's metrics, in whole pixels
    // rounded up. Measured once, and again only after new names or in
    // another font.
    int WidestTextWidth(const QFontMetricsF& metrics) const;

private:
    static QString Text(const PackNames& names, std::size_t i);

    QComboBox* combo_;
    std::vector<PackNames> batches_; // one per AddItems, in order
    std::vector<std::size_t> firsts_; // the first row of each
    std::size_t count_ = 0;
    mutable QString measuredFont_; // the font and count the width is for
    mutable std::size_t measuredCount_ = 0;
    mutable int widest_ = 0;
};

} // namespace zandrel::qt
