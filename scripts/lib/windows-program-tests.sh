#!/usr/bin/env bash
# Checks the Windows program in a Windows build tree ($1):
#   - on Linux, from the file: size, imported DLLs, the French version
#     record, the icon (its sizes, and that it is the one made from the XPM
#     pixel art) and the manifest;
#   - under Wine, in a virtual display with a window manager and the build
#     tree's own Wine prefix: the checks driver (tests/win32) at 96 dpi, the
#     layouts again at 144 and 192 dpi, and screenshots of the three windows
#     and of both kinds of message box, with the icon read back from each
#     window;
# and leaves Zandrel.exe and Zandrel-windows.zip (Zandrel.exe and an example
# Pack.dat) in the build tree. Exits non-zero on any failure.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 WINDOWS_BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/common.sh"

exe="$build/Zandrel.exe"
checks="$build/win32-tests/zandrel_win32_checks.exe"
shots="$build/screenshots"
python=/usr/bin/python3 # Debian's, which has python3-pefile
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for f in "$exe" "$checks"; do
    [ -f "$f" ] || { echo "FAIL: $f is not built"; exit 1; }
done

# ---- the file itself
echo "-- Zandrel.exe: $(stat -c %s "$exe") bytes"
[ "$(stat -c %s "$exe")" -lt 409600 ] || fail "Zandrel.exe is not under 400 KB"

ico=$(mktemp --suffix=.ico)
"$python" "$root/app/win32/xpm_to_ico.py" "$ico" "$root/resources/zandrel-32.xpm" "$root/resources/zandrel-16.xpm" ||
    fail "the icon cannot be made from the XPM files"
"$python" - "$exe" "$ico" <<'EOF' || fail "Zandrel.exe's contents"
import struct
import sys

import pefile

exe, ico = sys.argv[1], sys.argv[2]
pe = pefile.PE(exe)
bad = []

def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        bad.append(what)

# Only DLLs every Windows has: no libstdc++, libgcc or winpthread.
system = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll"}
imports = sorted(e.dll.decode().lower() for e in pe.DIRECTORY_ENTRY_IMPORT)
print("imports:", ", ".join(imports))
check(set(imports) <= system, "imports system DLLs only")
check(pe.OPTIONAL_HEADER.Subsystem == 2, "GUI subsystem")
check(not any(s.Name.rstrip(b"\0").startswith(b".debug") for s in pe.sections) and pe.FILE_HEADER.PointerToSymbolTable == 0,
      "stripped")

# The French version record.
strings, translations = {}, []
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        if entry.Key == b"StringFileInfo":
            for table in entry.StringTable:
                strings[table.LangID.decode()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        elif entry.Key == b"VarFileInfo":
            for var in entry.Var:
                translations += list(var.entry.values())
french = strings.get("040C04B0") or strings.get("040c04b0") or {}
check(bool(french), "version record block 040C04B0")
for key, value in [("FileVersion", "1.0"), ("ProductVersion", "1.0"), ("ProductName", "Zandrel"), ("InternalName", "Zandrel")]:
    check(french.get(key) == value, f"{key} = {french.get(key)!r}")
check(any("0x040c 0x04b0" in str(t).lower() for t in translations), f"translation 0x040C/1200: {translations}")
fixed = pe.VS_FIXEDFILEINFO[0]
check((fixed.FileVersionMS, fixed.ProductVersionMS) == (0x10000, 0x10000), "fixed file and product version 1.0")

# The icon: one group, 32x32 and 16x16 at 16 colours, the very images the
# converter makes from the XPM files; the manifest.
resources = {}
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    for name in kind.directory.entries:
        for lang in name.directory.entries:
            data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
            resources.setdefault(kind.id, {})[name.id] = data
groups = resources.get(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], {})
check(len(groups) == 1, "one icon group")
images = resources.get(pefile.RESOURCE_TYPE["RT_ICON"], {})
made = open(ico, "rb").read()
count = struct.unpack_from("<HHH", made)[2]
expected = {}
for i in range(count):
    w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", made, 6 + 16 * i)
    expected[(w or 256, h or 256, colours, bits)] = made[offset:offset + size]
for group in groups.values():
    n = struct.unpack_from("<HHH", group)[2]
    found = {}
    for i in range(n):
        w, h, colours, _, planes, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        found[(w or 256, h or 256, colours, bits)] = images.get(ident)
    check(sorted(found) == sorted(expected), f"icon sizes {sorted(found)}")
    check(all(found.get(k) == v for k, v in expected.items()), "icon images are the ones made from the XPM pixel art")
manifest = b"".join(resources.get(pefile.RESOURCE_TYPE["RT_MANIFEST"], {}).values())
check(b"PerMonitorV2" in manifest and b"true/pm" in manifest, "manifest declares per-monitor DPI awareness")
sys.exit(1 if bad else 0)
EOF
rm -f "$ico"

# ---- under Wine
display=""
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && rm -f "$WINEPREFIX/dosdevices/y:"
    zandrel_wine_stop "$build"
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    return 0
}
trap cleanup EXIT

for n in $(seq 91 160); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "FAIL: no free display number"; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start"; exit 1; }
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5

# The prefix's server is started again with this display, and with a drive
# y: whose folder has gone (Wine lists it; reading it fails).
zandrel_wine_stop "$build"
zandrel_wine_env "$build"
ln -sfn "$build/win32-tests/no-such-folder" "$WINEPREFIX/dosdevices/y:"
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    return 0
}
run_checks() {
    (cd "$build/win32-tests" && timeout 600 wine ./zandrel_win32_checks.exe "$@" 2>&1) |
        grep -v '^wine: Read access denied' # Wine's note on the root drive, as root
    return "${PIPESTATUS[0]}"
}

set_dpi 96
echo "-- checks at 96 dpi"
run_checks --dpi 96 || fail "the checks at 96 dpi"
for dpi in 144 192; do
    set_dpi "$dpi"
    echo "-- layouts at $dpi dpi"
    run_checks --dpi "$dpi" --layout-only || fail "the layouts at $dpi dpi"
done
set_dpi 96

# Screenshots, and each window's icon as X has it: the cone's 32x32 and
# 16x16 images, bright red among their pixels.
rm -rf "$shots"
mkdir -p "$shots"
pose() {
    local name=$1 title=$2 log="$shots/$1.log"
    (cd "$build/win32-tests" && timeout 60 wine ./zandrel_win32_checks.exe --pose "$name" >"$log" 2>&1) &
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
            xprop -id "$window" -notype -f _NET_WM_ICON 32x ' = $0+\n' _NET_WM_ICON | "$python" -c '
import re, sys
values = [int(v, 16) for v in re.findall(r"0x[0-9a-fA-F]+", sys.stdin.read())]
sizes, red, i = [], False, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    pixels = values[i + 2:i + 2 + w * h]
    sizes.append((w, h))
    red = red or 0xFFFF0000 in pixels
    i += 2 + w * h
sys.exit(0 if (32, 32) in sizes and (16, 16) in sizes and red else 1)
' || fail "the window $title does not carry the cone icon"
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
echo "-- screenshots in $shots"

# ---- what a player downloads
package=$(mktemp -d)
printf '"Rallye.bfa","Voitures de rallye"\r\n"Anciennes.bfa","Voitures anciennes \xE0 l'"'"'ancienne"\r\n"Ete.bfa","Circuit d'"'"'\xE9t\xE9"\r\n' \
    >"$package/Pack.dat"
cp "$exe" "$package/Zandrel.exe"
rm -f "$build/Zandrel-windows.zip"
(cd "$package" && zip -q -X "$build/Zandrel-windows.zip" Zandrel.exe Pack.dat) || fail "the zip"
rm -rf "$package"
echo "-- $exe and $build/Zandrel-windows.zip"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "Windows program: all checks passed"
