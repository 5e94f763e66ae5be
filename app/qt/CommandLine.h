// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// What the program was asked to do on its command line. Started from a menu
// or a terminal with no argument, it opens its windows in the working folder
// as it always has; the options only choose that folder or look after the
// desktop menu's entries.

#include <stdexcept>
#include <string>
#include <vector>

namespace zandrel::start {

struct Command {
    enum Kind {
        Windows,        // the windows, in `folder` when one was given
        Help,
        Version,
        AddToMenu,      // `folder`, or the working folder
        RemoveFromMenu, // `folder`, or the working folder
        ChooseFolder,   // ask for the game folder, then as AddToMenu and Windows
        Wrong,          // `problem` says what; the usage follows it
    };
    Kind kind = Windows;
    std::string folder;
    std::string problem;
};

// Reads the arguments that follow the program's name. "--" ends the options,
// so a folder whose name starts with "-" can still be named.
Command ParseCommandLine(const std::vector<std::string>& arguments);

// The French usage text, ending with a newline.
std::string UsageText();

// "Zandrel" and the project's version, as in "Zandrel 1.0".
std::string VersionText();

// A start that cannot go on: a French message for standard error, and the
// exit status that goes with it.
class StartError : public std::runtime_error {
public:
    StartError(const std::string& message, int status)
        : std::runtime_error(message)
        , status_(status)
    {
    }
    int Status() const noexcept { return status_; }

private:
    int status_;
};

// Why a file operation failed (an errno value), in the user's words.
std::string Reason(int err);

// Makes the folder the working folder and returns its real path (links
// followed), as a program started in it would find with getcwd. Raises a
// StartError (status 2) naming the folder when it cannot be entered.
std::string EnterFolder(const std::string& folder);

// The working folder's real path; a StartError when it cannot be read.
std::string WorkingFolder();

// The folder as an absolute path, without entering it: what a folder that is
// gone was called, so that its menu entry can still be found.
std::string AbsoluteFolder(const std::string& folder);

} // namespace zandrel::start
