#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Exits 0 when the _NET_WM_ICON that xprop prints on standard input holds
# the cone's 32x32 and 16x16 images, bright red among their pixels.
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
