// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtTest>

// A tool a test needs and does not find: on a developer's machine the test
// is skipped and says what to install; the CI (configured with CI=true) must
// have every tool, and fails the test instead.
#if ZANDREL_REQUIRE_TOOLS
#define ZANDREL_MISSING_TOOL(message) QFAIL(message)
#else
#define ZANDREL_MISSING_TOOL(message) QSKIP(message)
#endif
