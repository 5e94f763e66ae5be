#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Makes the zip a player downloads: Zandrel.exe, the example Pack.dat and
# LISEZMOI.txt, the same bytes from the same program whoever makes it and
# whenever: the files in a fixed order, each with mode 644 and the date
# SOURCE_DATE_EPOCH (the last commit's date when it is not set), in UTC, and
# without the owners and extra times zip would record.
# Usage: windows-zip.sh ZANDREL_EXE OUTPUT_ZIP
set -euo pipefail

exe=${1:?usage: windows-zip.sh ZANDREL_EXE OUTPUT_ZIP}
zip=${2:?usage: windows-zip.sh ZANDREL_EXE OUTPUT_ZIP}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
case $zip in /*) ;; *) zip=$PWD/$zip ;; esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/Zandrel.exe"
cp "$root/app/win32/Pack.dat" "$work/Pack.dat"
# Notepad, down to Windows 7's, reads UTF-8 surely only with its mark, and
# lines only with CR LF.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$root/app/win32/LISEZMOI.txt"; } >"$work/LISEZMOI.txt"
chmod 644 "$work"/*
touch -d "@$epoch" "$work"/*
rm -f "$zip"
(cd "$work" && TZ=UTC0 zip -q -X -D "$zip" Zandrel.exe LISEZMOI.txt Pack.dat)
