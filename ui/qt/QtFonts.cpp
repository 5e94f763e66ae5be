// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/QtFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace zandrel::qt {
namespace {

// MS Sans Serif 8.25 point averages about 6 pixels a letter. Measured here,
// Liberation Sans Narrow (Arial Narrow's widths) is the only installed face
// that keeps every label of the three windows inside its box at the same
// size; DejaVu Sans Condensed and Liberation Sans run 1 to 8 pixels over on
// the labels, and their line height puts the help text on a fifth line.
const QStringList& DialogCandidates()
{
    static const QStringList faces{"MS Sans Serif", "Liberation Sans Narrow", "DejaVu Sans Condensed", "DejaVu Sans"};
    return faces;
}

// Arial Black is a wide, heavy face: DejaVu Sans in its heaviest weight comes
// nearest, and the title keeps within its box.
const QStringList& TitleCandidates()
{
    static const QStringList faces{"Arial Black", "DejaVu Sans", "Liberation Sans"};
    return faces;
}

QString FirstInstalled(const QStringList& faces)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : faces) {
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    }
    return faces.back();
}

} // namespace

QString FamilyFor(const ui::FontSpec& wanted)
{
    const QString face = QString::fromUtf8(wanted.face.data(), static_cast<qsizetype>(wanted.face.size()));
    if (wanted.face == ui::kTitleFont.face) {
        static const QString title = FirstInstalled(TitleCandidates());
        return title;
    }
    if (wanted.face == ui::kDialogFont.face) {
        static const QString dialog = FirstInstalled(DialogCandidates());
        return dialog;
    }
    return face;
}

QFont FontFor(const ui::FontSpec& wanted)
{
    QFont font(FamilyFor(wanted));
    // Sizes are taken at 96 dpi, as the twips are; high-DPI scaling does the rest.
    font.setPixelSize(static_cast<int>(std::lround(wanted.points * 96.0 / 72.0)));
    if (wanted.face == ui::kTitleFont.face && font.family() != QLatin1String("Arial Black"))
        font.setWeight(QFont::Black); // the heaviest weight the stand-in has
    else
        font.setBold(wanted.bold);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace zandrel::qt
