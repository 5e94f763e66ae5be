// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// A stand-in for the game in the demonstration folder: a window with the
// game's name, so that "Lancer le jeu" has something to start and activate.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("TOCA 2 — démonstration\n\nCe programme tient la place du jeu."));
    window.setWindowTitle(QStringLiteral("TOCA 2 (démo)"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(360, 200);
    window.show();
    return QApplication::exec();
}
