// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// A stand-in for the game: it notes how it was started beside its own file,
// so a test can tell that the whole path was run as one program with no
// arguments, then stays up a moment as a game would. With a file
// "exit-status.txt" beside it, it ends at once with the status written there,
// as a game that fails to start does.
#include "support/TestSupport.h"

#include <chrono>
#include <fstream>
#include <thread>

int main(int argc, char**)
{
    namespace fs = std::filesystem;
    const fs::path folder = zandrel::test::ProgramFolder();
    {
        std::ofstream out(folder / "started.txt.part", std::ios::binary);
        out << "arguments " << (argc - 1) << '\n';
    }
    fs::rename(folder / "started.txt.part", folder / "started.txt");
    int status = 0;
    if (std::ifstream(folder / "exit-status.txt") >> status)
        return status;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return 0;
}
