// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace zandrel::qt {

// Keeps a fixed-size top-level window (a form or a box) at its size
// whatever the window system asks: no maximise button where the window
// manager honours the hint, and a maximised or full-screen state it is put
// in anyway is undone at once. On Wayland the compositor's configure of a
// maximised state must be answered at that state's size, or it ends the
// connection (and the program): the window may take that size for a moment
// before it comes back.
void KeepFixedSize(QWidget* window);

} // namespace zandrel::qt
