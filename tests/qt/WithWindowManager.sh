#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Runs a test program on the X display in $DISPLAY (run under xvfb-run) once
# a window manager has taken charge of it, as on a player's desktop.
# Usage: WithWindowManager.sh PROGRAM [ARGUMENT...]
set -u
for tool in openbox xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed"; exit 0; }
done
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/window-manager.sh"
zandrel_start_window_manager || { echo "FAILED: no window manager to test with"; exit 1; }
"$@"
status=$?
zandrel_stop_window_manager
exit $status
