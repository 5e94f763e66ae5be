#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Checks Zandrel.exe's file: a 32-bit GUI program for Windows 7 that imports
# system DLLs only, and from them only the functions of the reviewed list; its
# French version record, its icon and its manifest; the stand-in games are
# 32-bit programs.
#     check_exe.py ZANDREL_EXE ICON IMPORTS_TXT GAME_EXE...
import re
import struct
import sys

import pefile

exe, ico, reviewed_list, games = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
pe = pefile.PE(exe)
bad = []

def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        bad.append(what)

# A 32-bit program for Windows 7 and later: 32-bit Windows and 32-bit Wine
# prefixes run nothing else, and a 64-bit system runs it under WoW64.
PE32, I386 = 0x10B, 0x14C
header = pe.OPTIONAL_HEADER
check(pe.FILE_HEADER.Machine == I386 and header.Magic == PE32, "a 32-bit x86 program (PE32)")
subsystem = (header.MajorSubsystemVersion, header.MinorSubsystemVersion)
system_version = (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion)
check(subsystem == (6, 1), f"subsystem version 6.1 (Windows 7): {subsystem[0]}.{subsystem[1]}")
check(system_version == (6, 1), f"system version 6.1 (Windows 7): {system_version[0]}.{system_version[1]}")
for game in games:
    g = pefile.PE(game, fast_load=True)
    check(g.FILE_HEADER.Machine == I386 and g.OPTIONAL_HEADER.Magic == PE32,
          f"{game.rsplit('/', 1)[-1]}: a 32-bit program, as the game is")

# Only DLLs every Windows has: no libstdc++, libgcc or winpthread.
system = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll"}
imports = sorted(e.dll.decode().lower() for e in pe.DIRECTORY_ENTRY_IMPORT)
print("imports:", ", ".join(imports))
check(set(imports) <= system, "imports system DLLs only")
check(pe.OPTIONAL_HEADER.Subsystem == 2, "GUI subsystem")

# Every imported function is one of the reviewed list: a function newer than
# Windows 7 must be looked up at run time, never imported.
reviewed, malformed = set(), []
for number, line in enumerate(open(reviewed_list, encoding="utf-8"), 1):
    line = line.split("#", 1)[0].strip()
    m = re.fullmatch(r"([\w.-]+\.dll)!(\S+)", line, re.IGNORECASE)
    if m:
        reviewed.add((m.group(1).lower(), m.group(2)))
    elif line:
        malformed.append(f"line {number}: {line!r}")
check(not malformed, "app/win32/imports.txt: every line DLL!function" + "".join(f"; not {m}" for m in malformed))
functions = set()
for entry in pe.DIRECTORY_ENTRY_IMPORT:
    for imp in entry.imports:
        name = imp.name.decode() if imp.name else f"#{imp.ordinal}"
        functions.add((entry.dll.decode().lower(), name))
for dll, name in sorted(functions - reviewed):
    print(f"     not in app/win32/imports.txt: {dll}!{name}")
check(functions <= reviewed, f"{len(functions)} imported functions, all in the reviewed list")
for dll, name in sorted(reviewed - functions):
    print(f"note: listed in app/win32/imports.txt, imported no more: {dll}!{name}")
check(not any(s.Name.rstrip(b"\0").startswith(b".debug") for s in pe.sections) and pe.FILE_HEADER.PointerToSymbolTable == 0,
      "stripped")
# The same bytes from every build: no time of linking in the header, whose
# checksum then follows from the contents alone.
check(pe.FILE_HEADER.TimeDateStamp == 0, f"no time stamp in the PE header: {pe.FILE_HEADER.TimeDateStamp}")
check(header.CheckSum == pe.generate_checksum(), f"the header's checksum is the file's: {header.CheckSum:#x}")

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
identity = re.search(rb"<assemblyIdentity[^>]*name=\"Zandrel\"[^>]*>", manifest)
check(bool(identity) and b'processorArchitecture="x86"' in identity.group(0), "manifest names the program's architecture, x86")
sys.exit(1 if bad else 0)
