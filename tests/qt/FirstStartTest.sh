#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# The first start from the menu, through the real program on a real X
# display (run under xvfb-run): "zandrel --choose-folder" asks for the game
# folder; "Choisir" opens the main window there and leaves a "Zandrel
# (Toca2)" menu entry (a folder without Pack.dat as well, where the program
# then says what is wrong); "Annuler" ends with status 0, no other window, no entry.
# Usage: FirstStartTest.sh ZANDREL SCRATCH
set -u
zandrel=$1
scratch=$2
# A missing tool skips the test, but fails it where every tool must be
# there (the CI).
for tool in openbox xdotool; do
    command -v "$tool" >/dev/null && continue
    [ "${ZANDREL_REQUIRE_TOOLS:-0}" = 1 ] && { echo "FAILED: $tool is needed"; exit 1; }
    echo "SKIP: $tool is needed"
    exit 0
done
rm -rf "$scratch" && mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export HOME=$scratch/home XDG_DATA_HOME= XDG_RUNTIME_DIR=$scratch/runtime DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WINEPREFIX
game="$HOME/.wine/drive_c/Program Files/Codemasters/Toca2"
mkdir -p "$game/Data/BFAS" "$game/Game"
printf '"a.bfa","Ferrari F40"\r\n' >"$game/Pack.dat"
entries=$HOME/.local/share/applications
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/window-manager.sh"
zandrel_start_window_manager || { echo "FAILED: no window manager to test with"; exit 1; }
trap zandrel_stop_window_manager EXIT

# The first visible window of PID titled TITLE, waiting up to 60 s (a
# machine's first start of a Qt program builds its font caches). A window
# that goes while xdotool looks makes it fail: it looks again.
find_window() {
    local w
    for _ in $(seq 600); do
        w=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

# Presses KEY in the dialog of a fresh start; echoes the program's pid.
start_and_press() {
    "$zandrel" --choose-folder >"$scratch/out" 2>"$scratch/err" &
    local pid=$! window
    window=$(find_window "$pid" '^Choisir le dossier du jeu$')
    [ -n "$window" ] || { fail "no window titled 'Choisir le dossier du jeu' within 60 s: $(cat "$scratch/err")"; kill "$pid"; return 1; }
    # A key sent before the dialog has taken the focus is lost: press until
    # the dialog has gone, at most 60 times.
    local tries
    for tries in $(seq 60); do
        xdotool windowactivate --sync "$window" key "$1" 2>/dev/null
        for _ in $(seq 10); do
            xdotool search --onlyvisible --pid "$pid" --name '^Choisir le dossier du jeu$' >/dev/null 2>&1 || break 2
            sleep 0.1
        done
    done
    echo "$pid" >"$scratch/pid"
}

# Choisir (Enter: the default button), on the folder it opened on.
if start_and_press Return; then
    pid=$(cat "$scratch/pid")
    main=$(find_window "$pid" '^Toca2 Zandrel$')
    [ -n "$main" ] && echo "ok: the main window opened on the game folder" || fail "no main window"
    [ "$(readlink "/proc/$pid/cwd")" = "$game" ] && echo "ok: working folder" || fail "working folder $(readlink "/proc/$pid/cwd")"
    entry=$(head -n1 "$scratch/out")
    [ "$(dirname "$entry")" = "$entries" ] && grep -qx 'Name=Zandrel (Toca2)' "$entry" &&
        echo "ok: menu entry $entry" || fail "menu entry: $(cat "$scratch/out" "$scratch/err")"
    kill "$pid"; wait "$pid" 2>/dev/null
fi

# A folder without Pack.dat opens all the same, and the program's own box
# says what is wrong.
mv "$game/Pack.dat" "$scratch/Pack.dat.aside"
if start_and_press Return; then
    pid=$(cat "$scratch/pid")
    [ -n "$(find_window "$pid" '^Erreur$')" ] && echo "ok: without Pack.dat, the program's error box" ||
        fail "no error box for a folder without Pack.dat"
    kill "$pid"; wait "$pid" 2>/dev/null
fi
mv "$scratch/Pack.dat.aside" "$game/Pack.dat"

# Annuler (Escape): status 0, no other window, no entry.
rm -rf "$entries"
if start_and_press Escape; then
    pid=$(cat "$scratch/pid")
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "still running after Annuler"
        kill "$pid"
    fi
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] && echo "ok: Annuler ends with status 0" || fail "Annuler: status $status"
    [ ! -e "$entries" ] && echo "ok: no menu entry after Annuler" || fail "an entry after Annuler"
    [ ! -s "$scratch/out" ] || fail "output after Annuler: $(cat "$scratch/out")"
fi
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
