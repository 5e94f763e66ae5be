#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Runs a test program on the display in $DISPLAY (a virtual one of
# with-display.sh's) once a window manager manages new windows there, and stops the
# manager afterwards. Usage: with-window-manager.sh PROGRAM [ARGUMENT...]
set -u
# A missing tool skips the test, but fails it where every tool must be
# there (the CI).
for tool in openbox xprop xmessage; do
    command -v "$tool" >/dev/null && continue
    [ "${ZANDREL_REQUIRE_TOOLS:-0}" = 1 ] && { echo "FAILED: $tool is needed"; exit 1; }
    echo "SKIP: $tool is needed"
    exit 0
done
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/window-manager.sh"
zandrel_start_window_manager || { echo "FAILED: no window manager to test with"; exit 1; }
"$@"
status=$?
zandrel_stop_window_manager
exit $status
