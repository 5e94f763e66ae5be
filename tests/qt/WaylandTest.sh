#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# The Linux program on Wayland, under weston (its X11 back end on the
# virtual X display with-display.sh gives): maximising each window by its title
# bar's button (the main window, a message box, the help window, the exit
# window) leaves the program running and the window at its size. Then, with
# Qt's Wayland plugin hidden (a private mount namespace), QT_QPA_PLATFORM=
# wayland still opens the main window, on X11.
# Usage: WaylandTest.sh ZANDREL SCRATCH
set -u
zandrel=$1
scratch=$2
for need in weston xdotool python3 convert; do
    command -v "$need" >/dev/null && continue
    [ "${ZANDREL_REQUIRE_TOOLS:-0}" = 1 ] && { echo "FAILED: $need is needed"; exit 1; }
    echo "SKIP: $need is needed"
    exit 0
done
wayland_plugins=(/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so)
if [ ! -e "${wayland_plugins[0]}" ]; then
    [ "${ZANDREL_REQUIRE_TOOLS:-0}" = 1 ] && { echo "FAILED: qt6-wayland is needed"; exit 1; }
    echo "SKIP: qt6-wayland is needed"
    exit 0
fi
rm -rf "$scratch" && mkdir -p "$scratch/runtime" "$scratch/game" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime DBUS_SESSION_BUS_ADDRESS=disabled: HOME=$scratch XDG_CONFIG_HOME=$scratch/config
printf '"a.bfa","Alpha"\r\n' >"$scratch/game/Pack.dat"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

socket=zandrel-$$
weston --backend=x11-backend.so --socket="$socket" --idle-time=0 --width=1200 --height=760 \
    >"$scratch/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null' EXIT
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAILED: weston did not start: $(tail -3 "$scratch/weston.log")"; exit 1; }

# The title bars Qt draws on weston: "left top right" of each, one a line,
# from a picture of the screen (their colour, #EFEFEF, in a long run with
# none of it in the row above, and higher than a control).
title_bars() {
    import -window root "$scratch/screen.png" 2>/dev/null
    python3 - "$scratch/screen.png" 2>/dev/null <<'PY'
import subprocess, sys
size = subprocess.run(['identify', '-format', '%w %h', sys.argv[1]], capture_output=True, text=True).stdout.split()
w, h = int(size[0]), int(size[1])
data = subprocess.run(['convert', sys.argv[1], '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
bar = b'\xef\xef\xef'
def at(x, y): return data[3 * (y * w + x):3 * (y * w + x) + 3]
for y in range(1, h):
    x = 0
    while x < w:
        if at(x, y) == bar and at(x, y - 1) != bar:
            s = x
            while x < w and at(x, y) == bar:
                x += 1
            # Under a title bar's top row, 24 more rows of it (a control's
            # face, as wide, is not as high).
            if x - s >= 150 and all(at(i, y - 1) != bar for i in range(s + 10, x - 10)) and \
                    y + 24 < h and all(at(s + 40, y + k) == bar for k in range(1, 25)):
                print(s, y, x - 1)
        else:
            x += 1
PY
}

# weston follows the pointer's motion, not its place: back to the corner,
# then there in steps.
point_at() {
    local x=$1 y=$2 dx dy
    for _ in $(seq 16); do xdotool mousemove_relative -- -100 -100; done
    while [ "$x" -gt 0 ] || [ "$y" -gt 0 ]; do
        dx=$((x > 50 ? 50 : x)) dy=$((y > 50 ? 50 : y))
        xdotool mousemove_relative -- "$dx" "$dy"
        x=$((x - dx)) y=$((y - dy))
    done
}

# Waits for a title bar that was not there before ($1: the bars before);
# leaves it in $bar.
new_bar() {
    local before=$1 line
    for _ in $(seq 100); do
        while read -r line; do
            [ -n "$line" ] && ! grep -xF "$line" <<<"$before" >/dev/null && { bar=$line; return 0; }
        done < <(title_bars)
        sleep 0.1
    done
    return 1
}

# Maximises the window of title bar $bar by its button, then checks that
# the program runs on and the window kept its width.
maximise() {
    local what=$1 l t r
    read -r l t r <<<"$bar"
    point_at $((r - 36)) $((t + 15))
    sleep 0.3
    xdotool click 1
    sleep 2
    if ! kill -0 "$pid" 2>/dev/null; then
        fail "$what: the program ended on maximise: $(tail -2 "$scratch/err")"
        return 1
    fi
    if title_bars | grep -xF "$bar" >/dev/null; then
        echo "ok: $what maximised, the program runs and the window keeps its size"
    else
        fail "$what: the window is not at its place and size after maximise: $(title_bars | tr '\n' ';')"
    fi
}

# Clicks at $2,$3 in the client area of the window of title bar $1.
click_in() {
    local l t r
    read -r l t r <<<"$1"
    point_at $((l + $2)) $((t + 30 + $3))
    sleep 0.2
    xdotool click 1
    sleep 0.5
}

# Gives the keyboard to the window of title bar $1 (a click on its title).
focus() {
    local l t r
    read -r l t r <<<"$1"
    point_at $(((l + r) / 2 - 60)) $((t + 15))
    sleep 0.2
    xdotool click 1
    sleep 0.5
}

(cd "$scratch/game" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$zandrel") >"$scratch/out" 2>"$scratch/err" &
pid=$!
if new_bar ""; then
    maximise "the main window"
    main_bar=$bar
    focus "$main_bar"
    xdotool key alt+i
    if new_bar "$main_bar"; then
        maximise "the box \"Veuillez sélectionner un pack\""
        focus "$bar"
        xdotool key Return
    else
        fail "no box after Installer with no pack"
    fi
    sleep 1
    focus "$main_bar"
    xdotool key alt+a
    if new_bar "$main_bar"; then
        maximise "the help window"
        click_in "$bar" 160 146 # OK
    else
        fail "no help window"
    fi
    sleep 1
    focus "$main_bar"
    shown=$(title_bars)
    xdotool key alt+q
    if new_bar "$shown"; then
        maximise "the exit window"
        sleep 3
        click_in "$bar" 188 71 # Quitter, usable after 2.5 s
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    else
        fail "no exit window"
    fi
else
    fail "no window on weston: $(tail -3 "$scratch/err")"
fi
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
[ "$status" -eq 0 ] && echo "ok: Quitter ends with status 0" || fail "the program ended with status $status"

# Without the Wayland plugin: X11 instead of an abort.
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
    hide=""
    for p in "${wayland_plugins[@]}"; do hide+="mount --bind /dev/null '$p' && "; done
    unshare -m sh -c "$hide cd '$scratch/game' && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY='$socket' '$zandrel'" \
        >"$scratch/out" 2>"$scratch/err" &
    pid=$!
    found=""
    for _ in $(seq 300); do
        found=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Toca2 Zandrel$' 2>/dev/null | head -n1)
        [ -n "$found" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$found" ] && echo "ok: without the Wayland plugin the main window opens on X11" ||
        fail "without the Wayland plugin: no X11 window: $(tail -3 "$scratch/err")"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
else
    echo "SKIP: hiding the Wayland plugin needs root and unshare"
fi
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
