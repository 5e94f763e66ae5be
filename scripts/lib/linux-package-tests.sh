#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Builds the Debian package of the Linux program in a release tree and checks
# it as a player's machine would take it: its files and dependencies
# (dpkg-deb), Debian's policy (lintian, no errors), then installed with apt,
# started from the installed copy, and removed without a trace.
# Usage: linux-package-tests.sh BUILD_DIR
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:?usage: linux-package-tests.sh BUILD_DIR}
source "$root/scripts/lib/common.sh"
deb=$build/zandrel_1.0_amd64.deb
metainfo=/usr/share/metainfo/org.example.zandrel.metainfo.xml
failures=0
# The modes of the files the package is made of follow the umask: a release
# is built with Debian's usual one, so that anyone's build gives its bytes.
umask 022
# Its dates are the last commit's, as a release's are.
if commit_date=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=$commit_date
fi

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDREL_TESTS=OFF \
    -DZANDREL_WEB_ADDRESS="${ZANDREL_WEB_ADDRESS:-}" >/dev/null &&
    cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null &&
    rm -f "$deb" && cmake --build "$build" --target package >/dev/null || { echo "the package did not build" >&2; exit 1; }
[ -f "$deb" ] || { echo "no $deb" >&2; exit 1; }
ok "built $deb"

# What the package holds.
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for file in /usr/bin/zandrel /usr/share/applications/zandrel.desktop \
    /usr/share/icons/hicolor/32x32/apps/zandrel.png /usr/share/icons/hicolor/16x16/apps/zandrel.png \
    /usr/share/man/man1/zandrel.1.gz /usr/share/doc/zandrel/copyright /usr/share/doc/zandrel/changelog.gz \
    "$metainfo"; do
    grep -qx "$file" <<<"$contents" && ok "holds $file" || fail "the package lacks $file"
done
unexpected=$(grep -v -e '/$' <<<"$contents" | grep -v -e '^/usr/bin/zandrel$' -e '^/usr/share/applications/zandrel.desktop$' \
    -e '^/usr/share/icons/hicolor/[0-9x]*/apps/zandrel.png$' -e '^/usr/share/man/man1/zandrel.1.gz$' \
    -e '^/usr/share/doc/zandrel/' -e "^$metainfo\$" || true)
[ -z "$unexpected" ] && ok "nothing else" || fail "the package holds more: $unexpected"

# Its fields: the shared libraries' packages, Wine and the fonts; 32-bit
# Wine for the 32-bit game, the Wayland platform for a Wayland session.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zandrel ] && [ "$(field Version)" = 1.0 ] && [ "$(field Architecture)" = amd64 ] &&
    ok "zandrel 1.0 amd64" || fail "name, version or architecture: $(field Package) $(field Version) $(field Architecture)"
depends=$(field Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
for dep in wine fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libc6 libx11-6; do
    grep -qx "$dep" <<<"$depends" && ok "depends on $dep" || fail "no dependency on $dep: $(field Depends)"
done
recommends=$(field Recommends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
for dep in wine32 qt6-translations-l10n qt6-wayland; do
    grep -qx "$dep" <<<"$recommends" && ok "recommends $dep" || fail "no recommendation of $dep: $(field Recommends)"
done

# The manual page reads without warnings, in French.
page=$(zcat <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/zandrel.1.gz))
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l - <<<"$page" 2>&1 >/dev/null)
[ -z "$warnings" ] && ok "manual page without warnings" || fail "manual page: $warnings"
for option in --choose-folder --add-to-menu --remove-from-menu --help --version WINEPREFIX wine32; do
    grep -q -- "${option//-/\\\\-}" <<<"$page" && ok "manual page names $option" || fail "the manual page lacks $option"
done

# The menu entry it installs.
entry=$(mktemp -d)
dpkg-deb --fsys-tarfile "$deb" | tar -xf - -C "$entry" ./usr/share/applications/zandrel.desktop
desktop-file-validate "$entry/usr/share/applications/zandrel.desktop" && ok "desktop entry valid" ||
    fail "desktop-file-validate"
grep -qx 'Exec=zandrel --choose-folder' "$entry/usr/share/applications/zandrel.desktop" &&
    ok "the menu entry asks for the game folder" || fail "the menu entry's Exec"
rm -rf "$entry"

# No folder of the machine that built it in the program.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/zandrel | grep -q -a -F -e "$root" -e "$build" &&
    fail "/usr/bin/zandrel holds the build machine's folder ($root or $build)" || ok "no build folder in /usr/bin/zandrel"

# What software centres read: valid AppStream, naming the menu entry the
# package installs, and telling the release the change log tells.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
if appstreamcli validate --no-net --pedantic "$unpacked$metainfo"; then ok "AppStream metainfo valid"; else fail "appstreamcli validate"; fi
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$unpacked$metainfo")
[ -n "$launchable" ] && [ -f "$unpacked/usr/share/applications/$launchable" ] &&
    ok "the metainfo starts the package's menu entry $launchable" || fail "the metainfo's launchable: '$launchable'"
release=$(sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$unpacked$metainfo" | head -n 1)
logged=$(zcat "$unpacked/usr/share/doc/zandrel/changelog.gz" | sed -n '1s/^zandrel (\([^)]*\)).*/\1/p')
logged="$logged $(date -u -d "$(zcat "$unpacked/usr/share/doc/zandrel/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)" +%F)"
[ "$release" = "$logged" ] && [ "${release%% *}" = "$(field Version)" ] &&
    ok "the metainfo's latest release is the package's: $release" ||
    fail "the metainfo's latest release ($release) is not the change log's ($logged) and the package's ($(field Version))"
for lang in en fr; do
    [ "$lang" = en ] && filter='<summary>' || filter='<summary xml:lang="fr">'
    summary=$(grep -F "$filter" "$unpacked$metainfo" | sed 's/ *<[^>]*>//g')
    [ "$lang" = en ] && key=Comment || key='Comment\[fr\]'
    comment=$(sed -n "s/^$key=//p" "$unpacked/usr/share/applications/zandrel.desktop")
    [ -n "$summary" ] && [ "$summary" = "$comment" ] && ok "summary ($lang) is the menu entry's comment" ||
        fail "summary ($lang) '$summary' is not the menu entry's comment '$comment'"
done
rm -rf "$unpacked"

# Debian's policy: warnings are shown, errors fail.
lintian_out=$(lintian --allow-root "$deb" 2>&1)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then fail "lintian errors"; else ok "lintian: no errors"; fi

# The installed program's first start, on a virtual display under a window
# manager: while its folder dialog is up, the program holds Qt's French
# translations, from the package recommended for them, and these give the
# dialog's buttons as "&Choisir" and "Annuler". (What the buttons then read
# is checked through the widgets by the Qt tests.)
installed_dialog_in_french() {
    local tool
    for tool in xvfb-run openbox xdotool xprop; do
        command -v "$tool" >/dev/null || { fail "the dialog's check needs $tool"; return; }
    done
    local scratch
    scratch=$(mktemp -d)
    # shellcheck disable=SC2016
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
        source "$1/scripts/lib/window-manager.sh"
        zandrel_start_window_manager || exit 1
        mkdir -p "$2/home" "$2/runtime" && chmod 700 "$2/runtime"
        HOME=$2/home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR=$2/runtime DBUS_SESSION_BUS_ADDRESS=disabled: \
            LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb /usr/bin/zandrel --choose-folder >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 600); do
            xdotool search --all --onlyvisible --pid "$pid" --name "^Choisir le dossier du jeu$" >/dev/null 2>&1 && break
            sleep 0.1
        done
        grep -o "/[^ ]*/qtbase_fr\.qm$" "/proc/$pid/maps" | head -n1 >"$2/translation"
        kill "$pid"
        wait "$pid" 2>/dev/null
        zandrel_stop_window_manager
        exit 0
    ' bash "$root" "$scratch" || { fail "no window manager for the dialog's check"; rm -rf "$scratch"; return; }
    local qm
    qm=$(cat "$scratch/translation" 2>/dev/null)
    rm -rf "$scratch"
    [ -n "$qm" ] || { fail "the installed program's dialog holds no French translation of Qt"; return; }
    ok "the installed program's dialog holds $qm"
    local owner
    owner=$(dpkg-query -S "$qm" 2>/dev/null | cut -d: -f1)
    [ "$owner" = qt6-translations-l10n ] && ok "$qm comes from qt6-translations-l10n" || fail "$qm comes from '$owner'"
    # The translations are UTF-16 text, big-endian.
    local text pattern i
    for text in '&Choisir' 'Annuler'; do
        pattern=
        for ((i = 0; i < ${#text}; i++)); do pattern+="\x00${text:i:1}"; done
        LC_ALL=C grep -qaP "$pattern" "$qm" && ok "Qt's French translations give $text" || fail "$qm has no $text"
    done
}

# Installed for real: only as root, and never over a copy the machine
# already had.
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if dpkg-query -W -f='${Status}' zandrel 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: zandrel is already installed on this machine; installing the package would replace it"
elif [ -n "$sudo" ] && ! sudo -n true 2>/dev/null; then
    echo "skipped: installing the package needs root"
else
    if (cd "$(dirname "$deb")" && zandrel_apt_get install -y "./$(basename "$deb")" >"$build/apt-install.log" 2>&1); then
        ok "apt-get install ./$(basename "$deb")"
        version=$(/usr/bin/zandrel --version 2>&1)
        [ "$version" = "Zandrel 1.0" ] && ok "installed zandrel --version: $version" || fail "installed zandrel --version: $version"
        [ "$(command -v zandrel)" = /usr/bin/zandrel ] && ok "zandrel found on PATH" || fail "zandrel on PATH: $(command -v zandrel)"
        man -w zandrel >/dev/null 2>&1 && ok "man zandrel" || fail "man zandrel finds no page"
        installed_dialog_in_french
        # A game's entry, written as the menu's "Zandrel" writes it (the
        # program called by name), is shown only while the program is there.
        game_entries=$(mktemp -d)
        mkdir -p "$game_entries/Toca2"
        game_entry=$(cd "$game_entries/Toca2" && XDG_DATA_HOME=$game_entries/data PATH=/usr/bin:/bin zandrel --add-to-menu 2>&1)
        grep -qx 'TryExec=zandrel' "$game_entry" 2>/dev/null && ok "a game's entry carries TryExec=zandrel" ||
            fail "a game's entry: $game_entry"
        # With no configuration files, removing leaves nothing to purge and
        # dpkg forgets the package at once; purge whatever it still knows.
        if zandrel_apt_get remove -y zandrel >"$build/apt-remove.log" 2>&1 &&
            { ! dpkg-query -W zandrel >/dev/null 2>&1 ||
                zandrel_apt_get purge -y zandrel >>"$build/apt-remove.log" 2>&1; }; then
            ok "removed (apt-get remove, then purge)"
        else
            fail "apt-get remove/purge (see $build/apt-remove.log)"
        fi
        dpkg-query -W -f='${Status}' zandrel 2>/dev/null | grep -q installed && fail "dpkg still knows zandrel"
        PATH=/usr/bin:/bin command -v zandrel >/dev/null && fail "zandrel still on PATH after removal" ||
            ok "removed, the game's entry is hidden from menus (its TryExec program is gone)"
        rm -rf "$game_entries"
        left=()
        while read -r file; do
            [ -e "$file" ] && left+=("$file")
        done < <(grep -v '/$' <<<"$contents"; echo /usr/share/doc/zandrel)
        [ ${#left[@]} -eq 0 ] && ok "nothing left behind" || fail "left behind: ${left[*]}"
    else
        cat "$build/apt-install.log" >&2
        fail "apt-get install ./$(basename "$deb")"
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "The package checks passed."
