#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Exits 0 when the text on standard input is UTF-8 with its mark and CR LF
# lines, as Notepad reads it.
import sys
data = sys.stdin.buffer.read()
lines = data[3:].decode("utf-8").split("\r\n")
sys.exit(0 if data.startswith(b"\xef\xbb\xbf") and lines[-1] == "" and not any("\n" in l or "\r" in l for l in lines) else 1)
