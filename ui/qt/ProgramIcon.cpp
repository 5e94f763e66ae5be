// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/ProgramIcon.h"

#include <QPixmap>

#include "resources/zandrel-16.xpm"
#include "resources/zandrel-32.xpm"

namespace zandrel::qt {

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap(zandrel_32));
    icon.addPixmap(QPixmap(zandrel_16));
    return icon;
}

} // namespace zandrel::qt
