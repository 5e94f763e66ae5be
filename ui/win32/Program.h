#pragma once

#include <windows.h>

namespace zandrel::win32 {

// Creates the main window, raises its load event, shows it and runs the
// event loop. Returns only if the loop is broken from outside (WM_QUIT):
// the program normally ends through the run time's end operation.
int RunProgram(HINSTANCE instance);

} // namespace zandrel::win32
