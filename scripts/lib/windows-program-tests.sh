#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Checks the Windows program in a Windows build tree ($1):
#   file      on Linux, from the files: Zandrel.exe is a 32-bit GUI program
#             under 400 KB for Windows 7 (subsystem and system version 6.1)
#             that imports system DLLs only, and from them only the
#             functions of the reviewed list app/win32/imports.txt; its
#             French version record, its icon (its sizes, and that it is the
#             one made from the XPM pixel art) and its manifest; the
#             stand-in games are 32-bit programs, as the real one is. Leaves
#             Zandrel-windows.zip (Zandrel.exe, LISEZMOI.txt and the
#             example Pack.dat) in the build tree.
#   wine 32|64
#             under Wine, in the build tree's own 32-bit (WINEARCH=win32) or
#             64-bit (WoW64) prefix, in a virtual display of its own with a
#             window manager: the checks driver (tests/win32) at 96 dpi (as
#             root, with a small disk of its own for a full-disk case), the
#             core test of the elevated copy's wait, which needs windows, the
#             driver's AtEveryDpi tests again at 144 and 192 dpi, and screenshots of the three
#             windows, of both kinds of message box and of the pack list
#             open, with the icon read back from each window. The test programs run from a copy of
#             their own for each prefix, so that both kinds can run at once.
# With no step named, all three: file, wine 32, wine 64. Exits non-zero on
# any failure.
set -uo pipefail

usage() {
    echo "usage: $0 WINDOWS_BUILD_DIR [file | wine 32 | wine 64]" >&2
    exit 2
}
[ $# -ge 1 ] && [ -d "$1" ] || usage
build=$(cd "$1" && pwd)
shift
step=${1:-all}
bits=${2:-}
case "$step/$bits" in
file/ | all/) ;;
wine/32 | wine/64) ;;
*) usage ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/common.sh"

if [ "$step" = all ]; then
    rc=0
    "$0" "$build" file || rc=1
    "$0" "$build" wine 32 || rc=1
    "$0" "$build" wine 64 || rc=1
    exit $rc
fi

exe="$build/Zandrel.exe"
python=/usr/bin/python3 # Debian's, which has python3-pefile
failures=0
failed=()
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    failed+=("$*")
}
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$1: $failures check(s) FAILED:"
        printf '  %s\n' "${failed[@]}"
        exit 1
    fi
    echo "$1: all checks passed"
    exit 0
}

for f in "$exe" "$build/win32-tests/zandrel_win32_checks.exe" "$build/win32-tests/zandrel_standin_game.exe" \
    "$build/tests/zandrel_test_game.exe" "$build/tests/zandrel_core_tests.exe"; do
    [ -f "$f" ] || { echo "FAIL: $f is not built"; exit 1; }
done

# ---- the files themselves
if [ "$step" = file ]; then
echo "-- Zandrel.exe: $(stat -c %s "$exe") bytes"
[ "$(stat -c %s "$exe")" -lt 409600 ] || fail "Zandrel.exe is not under 400 KB"

ico=$(mktemp --suffix=.ico)
"$python" "$root/app/win32/xpm_to_ico.py" "$ico" "$root/resources/zandrel-32.xpm" "$root/resources/zandrel-16.xpm" ||
    fail "the icon cannot be made from the XPM files"
"$python" "$root/scripts/lib/check_exe.py" "$exe" "$ico" "$root/app/win32/imports.txt" "$build/win32-tests/zandrel_standin_game.exe" \
    "$build/tests/zandrel_test_game.exe" || fail "Zandrel.exe's contents"
rm -f "$ico"
# No folder of the machine that built it: the sources' and the build's
# folders are mapped out of every object file.
for folder in "$root" "$build"; do
    ! grep -q -a -F "$folder" "$exe" || fail "Zandrel.exe holds the build machine's folder $folder"
done

# What a player downloads: the program, the example catalogue and the
# player's French text, as the zip of a release has them.
zip="$build/Zandrel-windows.zip"
if "$root/scripts/lib/windows-zip.sh" "$exe" "$zip"; then
    listed=$(unzip -Z1 "$zip" | paste -sd " ")
    [ "$listed" = "Zandrel.exe LISEZMOI.txt Pack.dat" ] && echo "ok   the zip holds $listed" ||
        fail "the zip holds $listed"
    unzip -p "$zip" Zandrel.exe | cmp -s - "$exe" || fail "the zip's Zandrel.exe is not the one built"
    unzip -p "$zip" LISEZMOI.txt | "$python" "$root/scripts/lib/check_lisezmoi.py" &&
        echo "ok   LISEZMOI.txt is UTF-8 with its mark and CR LF lines, as Notepad reads it" ||
        fail "LISEZMOI.txt is not UTF-8 with a mark and CR LF lines"
else
    fail "the zip"
fi
echo "-- $exe and $build/Zandrel-windows.zip"
finish "Zandrel.exe's file"
fi

# ---- under Wine, in one kind of prefix
# Each message Wine passes from one process to another takes several
# wake-ups, and on a virtual machine a wake-up on another processor can take
# a fraction of a millisecond: this prefix's programs all share one
# processor, the other prefix's another (reading 150,000 names from the
# pack list took 260 s spread over the processors, 70 s on one).
cpus=($(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'))
n=${#cpus[@]}
cpu=${cpus[n - 1]} # the last for the 32-bit prefix, the one before for the 64-bit one
[ "$bits" = 64 ] && [ "$n" -gt 1 ] && cpu=${cpus[n - 2]}
taskset -cp "$cpu" $$ >/dev/null || echo "note: the prefix's programs run on any processor (taskset failed)"
# The checks make their game folders beside the checks program, and find
# Zandrel.exe and the test game from there: each prefix gets a copy of its own.
run="$build/wine$bits-run"
shots="$build/screenshots/wine$bits"
full_disk="$run/win32-tests/full-disk"
mountpoint -q "$full_disk" 2>/dev/null && umount "$full_disk"
rm -rf "$run"
mkdir -p "$run/win32-tests" "$run/tests"
cp "$exe" "$run/" &&
    cp "$build"/win32-tests/*.exe "$run/win32-tests/" &&
    cp "$build/tests/zandrel_test_game.exe" "$build/tests/zandrel_core_tests.exe" "$run/tests/" ||
    { echo "FAIL: the copy of the test programs"; exit 1; }
# A disk of 1 MiB for the elevated copy's helper to find full: its
# MainCar7.bfa and a larger pack archive (sparse, so it fits). Mounting it
# needs root; without, the checks say that they leave that case out.
mkdir -p "$full_disk"
if mount -t tmpfs -o size=1m tmpfs "$full_disk" 2>/dev/null; then
    mkdir -p "$full_disk/Data/BFAS" &&
        printf 'original car' >"$full_disk/Data/BFAS/MainCar7.bfa" &&
        truncate -s 8M "$full_disk/Data/BFAS/Gros.bfa" || fail "the small disk's files"
fi

xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && rm -f "$WINEPREFIX/dosdevices/y:"
    zandrel_wine_stop "$build" "$bits"
    mountpoint -q "$full_disk" 2>/dev/null && umount "$full_disk"
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -f "${display_file:-}"
    return 0
}
trap cleanup EXIT

# A display of its own, whose number Xvfb chooses and writes once it is ready.
display_file=$(mktemp)
# No auto-repeat: on a loaded machine a key's release can come late enough
# for the server to repeat the key, and one Down would step several entries.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -r 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"
source "$root/scripts/lib/window-manager.sh"
zandrel_start_window_manager || { echo "FAIL: no window manager"; exit 1; }
wm_pid=$zandrel_wm_pid

# The prefix's server is started again with this display, and with a drive
# y: whose folder has gone (Wine lists it; reading it fails).
zandrel_wine_stop "$build" "$bits"
zandrel_wine_env "$build" "$bits" || exit 1
echo "-- in the $bits-bit prefix $WINEPREFIX (WINEARCH=$WINEARCH), display $DISPLAY"
ln -sfn "$run/win32-tests/no-such-folder" "$WINEPREFIX/dosdevices/y:"
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    return 0
}
run_checks() {
    (cd "$run/win32-tests" && timeout 600 wine ./zandrel_win32_checks.exe "$@" 2>&1) |
        grep --line-buffered -v '^wine: Read access denied' # Wine's note on the root drive, as root
    return "${PIPESTATUS[0]}"
}

set_dpi 96
echo "-- checks at 96 dpi"
run_checks --dpi 96 || fail "the checks at 96 dpi"
# The one core test that needs windows of its own: the wait for the elevated
# copy's helper (a display here, none in the stage of the core tests).
echo "-- the elevated copy's wait, with windows"
(cd "$run/tests" && ZANDREL_DISPLAY_REQUIRED=1 timeout 120 wine ./zandrel_core_tests.exe --gtest_brief=1 \
    --gtest_filter='ElevatedCopyWait.*' 2>&1) || fail "the elevated copy's wait"
for dpi in 144 192; do
    set_dpi "$dpi"
    echo "-- layouts at $dpi dpi"
    run_checks --dpi "$dpi" --gtest_filter='AtEveryDpi.*' || fail "the layouts at $dpi dpi"
done
set_dpi 96

# Screenshots, and each window's icon as X has it: the cone's 32x32 and
# 16x16 images, bright red among their pixels.
rm -rf "$shots"
mkdir -p "$shots"
pose() {
    local name=$1 title=$2 log="$shots/$1.log"
    (cd "$run/win32-tests" && timeout 60 wine ./zandrel_win32_checks.exe --pose "$name" >"$log" 2>&1) &
    local pid=$!
    for _ in $(seq 150); do
        grep -q READY "$log" 2>/dev/null && break
        sleep 0.1
    done
    if ! grep -q READY "$log"; then
        fail "pose $name"
        wait "$pid"
        return
    fi
    sleep 0.7 # the window manager's frame and the first paint
    import -window root "$shots/$name.png" 2>/dev/null || fail "screenshot $name"
    if [ -n "$title" ]; then
        local window
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        if [ -z "$window" ]; then
            fail "no X window titled $title"
        else
            xprop -id "$window" -notype -f _NET_WM_ICON 32x ' = $0+\n' _NET_WM_ICON |
                "$python" "$root/scripts/lib/check_x_icon.py" || fail "the window $title does not carry the cone icon"
        fi
    fi
    wait "$pid" || fail "pose $name"
    rm -f "$log"
}
pose main '^Toca2 Zandrel$'
pose help '^Aide$'
pose about '^À propos de'
pose box-info ''
pose box-error ''
pose packs-open '^Toca2 Zandrel$'
echo "-- screenshots in $shots"

finish "Zandrel.exe under Wine ($bits-bit prefix)"
