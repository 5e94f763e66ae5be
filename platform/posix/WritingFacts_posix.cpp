// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Linux has no file virtualization and no elevation prompt, and neither has
// Wine, which runs the game: every copy writes the real file, and a refusal
// is final.
#include "platform/FileCopy.h"
#include "platform/WritingFacts.h"

namespace zandrel {

WritingFacts GatherWritingFacts(std::string_view, std::string_view, std::string_view)
{
    return {};
}

void ElevatedFileCopy(std::string_view, std::string_view)
{
    throw RuntimeError(errPermissionDenied);
}

} // namespace zandrel
