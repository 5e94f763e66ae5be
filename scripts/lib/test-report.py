#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
"""What scripts/test tells of its test runs, read off their results:

  skips-ctest JUNIT   the tests ctest skipped (its --output-junit file), each
                      with the reason the test gave, and the Qt test
                      functions skipped inside a test that passed;
  skips-gtest XML     the same for a GoogleTest run's --gtest_output=xml file;
  failures LOG        the failed tests in a stage's output, by name, each with
                      its message (GoogleTest, Qt Test, ctest, the Windows
                      checks driver and the scripts' own checks).
"""
import re
import sys
import xml.etree.ElementTree as ET

MESSAGE_LINES = 12


def gtest_skip_reason(output):
    # GoogleTest: "file:line: Skipped", the reason, then "[  SKIPPED ] name".
    m = re.search(r": Skipped\n(.*?)\n*\[  SKIPPED \]", output, re.S)
    if m and m.group(1).strip():
        return " ".join(m.group(1).split())
    return None


def qt_skips(output):
    # Qt Test: "SKIP   : Class::function() reason".
    return re.findall(r"^SKIP\s+: (\S+\(\S*\)) (.*)$", output, re.M)


def skips_ctest(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"(no list of skipped tests: {error})")
        return
    lines = []
    for case in root.iter("testcase"):
        name = case.get("name", "").split("  #", 1)[0]
        output = case.findtext("system-out") or ""
        if case.find("skipped") is not None:
            reason = gtest_skip_reason(output)
            if not reason:
                found = qt_skips(output) or [("", m) for m in re.findall(r"^SKIP: (.*)$", output, re.M)]
                reason = "; ".join(f"{f} {r}".strip() for f, r in found) if found else None
            lines.append(f"  {name}: {reason or 'no reason given'}")
        elif case.get("status") == "run":
            # A function skipped for each row of its data, once.
            rows = {}
            for function, reason in qt_skips(output):
                key = (re.sub(r"\(.*\)$", "()", function), reason)
                rows[key] = rows.get(key, 0) + 1
            for (function, reason), count in rows.items():
                times = f" ({count} rows)" if count > 1 else ""
                lines.append(f"  {name}, {function}{times}: {reason}")
    if lines:
        print(f"Skipped ({len(lines)}):")
        print("\n".join(lines))


def skips_gtest(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"(no list of skipped tests: {error})")
        return
    lines = []
    for case in root.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None and case.get("result") != "skipped":
            continue
        text = (skipped.get("message") if skipped is not None else "") or ""
        # The message is "file:line" and the reason, on lines of their own.
        reason = " ".join(l.strip() for l in text.splitlines()[1:] if l.strip()) or text.strip()
        lines.append(f"  {case.get('classname')}.{case.get('name')}: {reason or 'no reason given'}")
    if lines:
        print(f"Skipped ({len(lines)}):")
        print("\n".join(lines))


def failures(path):
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError as error:
        print(f"    (no log: {error})")
        return
    found = {}  # name -> message lines, in the order met

    def add(name, message):
        if name not in found:
            found[name] = message[:MESSAGE_LINES] + (["..."] if len(message) > MESSAGE_LINES else [])

    lines = text.splitlines()
    buffer = []
    qt_case = None
    ctest_case = None  # the test whose output ctest is showing, when it failed
    for line in lines:
        m = re.match(r"^\s*\d+/\d+ Test\s+#\d+: (.+?) \.+\s*(?:\*\*\*)?(\w[^.]*?)\s+[\d.]+ sec$", line)
        if m:
            ctest_case = None if m.group(2) in ("Passed", "Skipped") else m.group(1).split("  #", 1)[0]
        m = re.match(r"^\[  FAILED  \] (\S+) \(\d+ ms\)$", line)
        if m:
            start = next((i for i, l in enumerate(buffer) if re.search(r": Failure$|: error: |^unknown file: ", l)), 0)
            add(m.group(1), [l for l in buffer[start:] if l.strip()])
            buffer = []
            continue
        if re.match(r"^\[ (RUN|      OK|  SKIPPED|----------|==========)", line) or re.match(r"^\s*\d+/\d+ Test\s+#", line):
            buffer = []
            continue
        buffer.append(line)
        if qt_case is not None:
            if line.startswith("   "):
                found[qt_case].append(line.strip())
                continue
            qt_case = None
        m = re.match(r"^FAIL!\s+: (\S+\(\S*\)) ?(.*)$", line)
        if m:
            qt_case = m.group(1)
            add(qt_case, [m.group(2)] if m.group(2) else [])
            continue
        m = re.match(r"^FAIL \[([^]]*)\] (.*)$", line)  # the Windows checks driver
        if m:
            found.setdefault(m.group(1), []).append(m.group(2))
            continue
        m = re.match(r"^(?:FAIL:? |FAILED: )(.*)$", line)  # the scripts' own checks
        if m and ctest_case:
            found.setdefault(ctest_case, []).append(m.group(1))
        elif m:
            add(m.group(1), [])
    # ctest's list names the tests that failed without a message of their
    # own (a crash, a time-out), and the Qt tests by their program.
    listing = re.search(r"^The following tests FAILED:\n((?:\s+\d+ - .*\n?)+)", text, re.M)
    if listing:
        for entry in listing.group(1).splitlines():
            m = re.match(r"^\s+\d+ - (.+?) \(([^()]*)\)$", entry)
            if not m:
                continue
            name = m.group(1).split("  #", 1)[0]
            if not any(name == n or name.endswith("." + n) for n in found):
                add(name, [f"({m.group(2)}; its output is above)"])
    for name, message in found.items():
        print(f"    {name}")
        for line in message:
            print(f"      {line}")


if __name__ == "__main__":
    commands = {"skips-ctest": skips_ctest, "skips-gtest": skips_gtest, "failures": failures}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    commands[sys.argv[1]](sys.argv[2])
