// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

class QComboBox;
class QString;

namespace zandrel::qt {

// Names a list (a combo box) for screen readers by its label's text, which
// stays its name whatever the list holds; the current entry is its value.
// Qt's own combo box on Linux gives its current text as its name, so the
// list "Pack choisi" would be read as the pack's name once one is chosen.
void NameListByLabel(QComboBox* list, const QString& label);

} // namespace zandrel::qt
