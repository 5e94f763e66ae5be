#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# The first start from the menu, through the real program on a real X
# display (run by with-display.sh), for a player with the game in its own hidden
# prefix (~/.wine-toca2, no ~/.wine, WINEPREFIX unset): "zandrel
# --choose-folder" opens its dialog on that game, and "Choisir" opens the
# main window there and leaves a "Zandrel (Toca2)" menu entry. A folder
# without Pack.dat is questioned first: choosing again and then cancelling
# leaves no entry, choosing again once the catalogue is there takes it, going
# on opens it all the same (the program then says what is wrong). "Annuler"
# ends with status 0, no other window, no entry. Then the game moves: its
# entry mends itself.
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
export HOME=$scratch/home XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_RUNTIME_DIR=$scratch/runtime DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WINEPREFIX
mkdir -p "$HOME/Documents" "$HOME/.wine-toca2/drive_c/windows" && echo 'WINE REGISTRY Version 2' >"$HOME/.wine-toca2/system.reg"
game="$HOME/.wine-toca2/drive_c/Program Files/Codemasters/Toca2"
mkdir -p "$game/Data/BFAS" "$game/Game"
: >"$game/Game/toca2.exe"
printf '"a.bfa","Ferrari F40"\r\n' >"$game/Pack.dat"
entries=$HOME/.local/share/applications
dialog_title='^Choisir le dossier du jeu$'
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
        w=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

shown() { xdotool search --all --onlyvisible --pid "$1" --name "$2" >/dev/null 2>&1; }
gone() { ! shown "$@"; }

# Presses KEY in WINDOW until CONDITION... holds. A key sent before the
# window has taken the focus is lost: press again after a second, at most
# 60 times.
press_until() {
    local window=$1 key=$2
    shift 2
    for _ in $(seq 60); do
        xdotool windowactivate --sync "$window" key "$key" 2>/dev/null
        for _ in $(seq 10); do
            "$@" && return 0
            sleep 0.1
        done
    done
    return 1
}

# Starts the first start; leaves its pid in $pid and its dialog in $dialog.
start() {
    "$zandrel" --choose-folder >"$scratch/out" 2>"$scratch/err" &
    pid=$!
    dialog=$(find_window "$pid" "$dialog_title")
    [ -n "$dialog" ] && return 0
    fail "no window titled 'Choisir le dossier du jeu' within 60 s: $(cat "$scratch/err")"
    kill "$pid"
    return 1
}

# Choisir (Enter), with the folder it offers, asks about a folder without
# Pack.dat: leaves the question's window in $box.
choose_wrong_folder() {
    press_until "$dialog" Return shown "$pid" '^Zandrel$' || { fail "$1: no question after Choisir"; return 1; }
    box=$(find_window "$pid" '^Zandrel$')
    shown "$pid" "$dialog_title" || fail "$1: the dialog went before it was answered"
}

stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }

# The menu entries written, one a line.
written() { find "$entries" -name 'zandrel-*.desktop' 2>/dev/null; }

# Choisir (Enter) takes the game it opened on, in the hidden prefix.
if start; then
    press_until "$dialog" Return gone "$pid" "$dialog_title" || fail "the dialog stayed after Choisir"
    main=$(find_window "$pid" '^Toca2 Zandrel$')
    [ -n "$main" ] && echo "ok: the main window opened on the game folder" || fail "no main window"
    [ "$(readlink "/proc/$pid/cwd")" = "$game" ] && echo "ok: working folder, in ~/.wine-toca2" ||
        fail "working folder $(readlink "/proc/$pid/cwd")"
    entry=$(head -n1 "$scratch/out")
    [ "$(dirname "$entry")" = "$entries" ] && grep -qx 'Name=Zandrel (Toca2)' "$entry" &&
        grep -qx "TryExec=$zandrel" "$entry" && echo "ok: menu entry $entry" ||
        fail "menu entry: $(cat "$scratch/out" "$scratch/err")"
    stop
fi

# Without Pack.dat: choosing again, then Annuler, writes nothing.
rm -rf "$entries"
mv "$game/Pack.dat" "$scratch/Pack.dat.aside"
if start && choose_wrong_folder "abandoned"; then
    press_until "$box" Escape gone "$pid" '^Zandrel$' || fail "the question stayed after Escape"
    shown "$pid" "$dialog_title" && echo "ok: choosing again keeps the dialog" || fail "no dialog after choosing again"
    press_until "$dialog" Escape gone "$pid" "$dialog_title" || fail "the dialog stayed after Annuler"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "still running after Annuler"
    stop
    [ -z "$(written)" ] && echo "ok: no entry for the abandoned folder" || fail "an entry for the abandoned folder: $(written)"
fi

# Choosing again once the catalogue is there: one entry, for the game.
if start && choose_wrong_folder "chosen again"; then
    press_until "$box" Return gone "$pid" '^Zandrel$' || fail "the question stayed after Enter"
    mv "$scratch/Pack.dat.aside" "$game/Pack.dat"
    press_until "$dialog" Return gone "$pid" "$dialog_title" || fail "the dialog stayed after Choisir"
    [ -n "$(find_window "$pid" '^Toca2 Zandrel$')" ] && echo "ok: chosen again, the main window" || fail "no main window after choosing again"
    [ "$(written | wc -l)" -eq 1 ] && echo "ok: one menu entry after choosing again" || fail "entries: $(written)"
    stop
    mv "$game/Pack.dat" "$scratch/Pack.dat.aside"
fi

# Going on with it opens it all the same, and the program's own box says
# what is wrong.
rm -rf "$entries"
if start && choose_wrong_folder "gone on"; then
    press_until "$box" alt+c gone "$pid" '^Zandrel$' || fail "the question stayed after Continuer"
    [ -n "$(find_window "$pid" '^Erreur$')" ] && echo "ok: gone on without Pack.dat, the program's error box" ||
        fail "no error box for a folder without Pack.dat"
    [ "$(written | wc -l)" -eq 1 ] && echo "ok: the entry once the player has gone on" || fail "entries: $(written)"
    stop
fi
mv "$scratch/Pack.dat.aside" "$game/Pack.dat"

# Annuler (Escape): status 0, no other window, no entry.
rm -rf "$entries"
if start; then
    press_until "$dialog" Escape gone "$pid" "$dialog_title" || fail "the dialog stayed after Annuler"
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
# A moved game: its entry, started by GLib's launcher, still starts the
# program (no Path= to fail on), which says the folder is gone, asks for the
# new one and writes the same entry file for it.
rm -rf "$entries"
if command -v gio >/dev/null; then
    entry=$("$zandrel" --add-to-menu "$game")
    moved="$HOME/.wine-toca2/drive_c/Jeux/Toca2"
    mkdir -p "$(dirname "$moved")" && mv "$game" "$moved"
    gio launch "$entry" >"$scratch/gio-out" 2>&1 &
    launcher=$!
    # The program, once the launcher has started it.
    pid=""
    for _ in $(seq 300); do
        pid=$(pgrep -n -f "^$zandrel $game\$")
        [ -n "$pid" ] && break
        sleep 0.1
    done
    box=""
    [ -n "$pid" ] && box=$(find_window "$pid" '^Zandrel$')
    if [ -z "$box" ]; then
        fail "moved game: no box from the entry: $(cat "$scratch/gio-out")"
        [ -n "$pid" ] && kill "$pid"
    else
        echo "ok: the moved game's entry starts the program, which says so"
        press_until "$box" Return gone "$pid" '^Zandrel$' || fail "moved game: the box stayed after Enter"
        dialog=$(find_window "$pid" "$dialog_title")
        if [ -n "$dialog" ]; then
            press_until "$dialog" Return gone "$pid" "$dialog_title" || fail "moved game: the dialog stayed after Choisir"
            [ -n "$(find_window "$pid" '^Toca2 Zandrel$')" ] && echo "ok: the main window opens on the moved game" ||
                fail "moved game: no main window"
            [ "$(readlink "/proc/$pid/cwd")" = "$moved" ] || fail "moved game: working folder $(readlink "/proc/$pid/cwd")"
            grep -qxF "X-Zandrel-Folder=$moved" "$entry" && [ "$(written | wc -l)" -eq 1 ] &&
                echo "ok: the same entry names the new folder, and no other entry" ||
                fail "moved game: entries $(written): $(grep Folder= "$entry")"
        else
            fail "moved game: no folder dialog after the box"
        fi
        kill "$pid" 2>/dev/null
    fi
    wait "$launcher" 2>/dev/null
    mv "$moved" "$game"
else
    echo "SKIP: the moved game's entry needs gio (libglib2.0-bin)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
