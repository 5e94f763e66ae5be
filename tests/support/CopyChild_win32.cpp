// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The copy the kill test kills: the program's own copy of the two paths in
// ZANDREL_COPY_CHILD ("source|destination", UTF-8), and nothing else.
#include "platform/FileCopy.h"

#include <cstdlib>
#include <string>

int main()
{
    const char* job = std::getenv("ZANDREL_COPY_CHILD");
    if (!job)
        return 2;
    const std::string paths = job;
    const auto bar = paths.find('|');
    if (bar == std::string::npos)
        return 2;
    try {
        zandrel::FileCopy(paths.substr(0, bar), paths.substr(bar + 1));
    } catch (...) {
        return 1;
    }
    return 0;
}
