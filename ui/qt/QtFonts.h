// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/Layout.h"

#include <QFont>
#include <QString>

namespace zandrel::qt {

// The fonts the layouts name are Windows fonts. Where one is missing, the
// installed face whose widths keep every text of the windows inside its box
// stands in, at the same size and weight.
QString FamilyFor(const ui::FontSpec& wanted);
QFont FontFor(const ui::FontSpec& wanted);

} // namespace zandrel::qt
