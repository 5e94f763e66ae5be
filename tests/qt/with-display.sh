#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Runs a test program on a virtual X11 display of its own, WIDTHxHEIGHT, and
# stops the display afterwards. Usage: with-display.sh SIZE PROGRAM [ARGUMENT...]
# Xvfb picks a free display number itself and writes it once it is ready:
# tests run side by side, and a number chosen beforehand (xvfb-run -a) could
# be taken by two of them at once, one test's windows then landing on the
# other's display.
set -u
size=$1
shift
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$display_file" ]; then
    echo "FAILED: Xvfb did not start"
    rm -f "$display_file"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$display_file")"
rm -f "$display_file"
"$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
