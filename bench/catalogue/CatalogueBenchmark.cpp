// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Measures what a huge catalogue and a big archive cost, against floors and
// the usual tools doing the same work on the same files in the same run:
//   - reading a 1,000,000-record catalogue, against the least any reader
//     does (read() into a block of the file's size, then one memchr pass
//     over it), in 11 rounds taking turns, and against Python's csv.reader;
//   - an install scan whose only match is the last record, against the read;
//   - installing a 1 GiB archive over one of the same size, against cp over
//     an existing copy followed by sync: 7 rounds taking turns, best and
//     median of each, as a shared disk's timings come in two or more modes.
// Usage: zandrel_catalogue_benchmark [work folder [--catalogue-only]]
// (default: a folder under /tmp; --catalogue-only leaves out the copy)
#include "core/PackCatalogue.h"
#include "core/PackInstallation.h"
#include "platform/InputFile.h"
#include "support/RecordingUiServices.h"
#include "platform/FileCopy.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double BestOf(int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

class CountingList : public zandrel::PackList {
public:
    void AddItems(zandrel::PackNames names) override { count += names.size(); }
    std::size_t count = 0;
};

// The floor of a catalogue read: the file read whole with read() into a
// block of its size that nothing fills first, one memchr pass over it (the
// reader's search for Ctrl-Z), and the block freed.
bool ReadFloor(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    char* block = static_cast<char*>(std::malloc(size));
    std::size_t got = 0;
    while (block && got < size) {
        const ssize_t n = ::read(fd, block + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const bool whole = block && got == size && !std::memchr(block, 0x1A, size);
    std::free(block);
    return whole;
}

struct Spread {
    double min, median, max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

std::string LoadAverage()
{
    std::string text;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, f))
            text = line;
        std::fclose(f);
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

void WriteCatalogue(const fs::path& file, int records)
{
    std::ofstream out(file, std::ios::binary);
    char line[128];
    for (int i = 1; i <= records; ++i) {
        const bool last = i == records;
        const int n = std::snprintf(line, sizeof line, "\"Pack%07d.bfa\",\"%s%07d\"\r\n", i,
            last ? "Le dernier pack n\xB0 " : "Pack de voitures n\xB0 ", i);
        out.write(line, n);
    }
}

void WriteBigFile(const fs::path& file, std::size_t megabytes, char seed)
{
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(static_cast<std::size_t>(seed) + (i * 131) % 251);
    for (std::size_t m = 0; m < megabytes; ++m) {
        block[m % block.size()] ^= 1; // no two blocks alike
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Run(const std::string& command)
{
    return std::system(command.c_str());
}

bool missed = false;

void Report(const char* what, double ours, const char* theirName, double theirs, double limit, bool lowerIsBetter)
{
    const double ratio = ours / theirs;
    const bool ok = lowerIsBetter ? ratio <= limit : ratio >= limit;
    missed = missed || !ok;
    std::printf("%-44s %8.3f s   %-26s %8.3f s   ratio %5.2f (%s %.2f) %s\n", what, ours, theirName, theirs, ratio,
        lowerIsBetter ? "at most" : "at least", limit, ok ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zandrel-benchmark";
    fs::create_directories(work / "Jeu" / "Data" / "BFAS");
    fs::current_path(work);
    constexpr int kRecords = 1'000'000;
    WriteCatalogue("Pack.dat", kRecords);
    std::printf("catalogue: %d records, %.1f MB\n", kRecords, static_cast<double>(fs::file_size("Pack.dat")) / 1e6);

    zandrel::RecordingUiServices ui;
    zandrel::InputFile file1;
    zandrel::Runtime rt{ui, file1};
    zandrel::CurrentRecord record;

    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::size_t listed = 0;
    auto load = [&] {
        CountingList list;
        zandrel::LoadPackList(list, record, rt);
        listed = list.count;
    };
    load(); // the file in the page cache for both
    constexpr int kRounds = 11;
    std::vector<double> ourReads, floorReads;
    bool floorWhole = true;
    for (int i = 0; i < kRounds; ++i) {
        floorReads.push_back(BestOf(1, [&] { floorWhole = ReadFloor("Pack.dat") && floorWhole; }));
        ourReads.push_back(BestOf(1, load));
    }
    const double read = SpreadOf(ourReads).min;
    const double python = BestOf(3, [&] {
        Run("python3 -c \"import csv,sys\n"
            "n=sum(1 for _ in csv.reader(open('Pack.dat', newline='', encoding='cp1252')))\n"
            "sys.exit(0 if n==" + std::to_string(kRecords) + " else 1)\"");
    });
    if (listed != kRecords || !ui.boxes.empty()) {
        std::printf("the catalogue did not read back whole (%zu entries)\n", listed);
        return 1;
    }
    if (!floorWhole) {
        std::printf("the floor did not read the catalogue whole\n");
        return 1;
    }
    const Spread reading = SpreadOf(ourReads), floorReading = SpreadOf(floorReads);
    std::printf("read rounds, LoadPackList:   min %.4f  median %.4f  max %.4f s\n", reading.min, reading.median, reading.max);
    std::printf("read rounds, read()+memchr: min %.4f  median %.4f  max %.4f s\n", floorReading.min, floorReading.median,
        floorReading.max);
    Report("read the catalogue, median of 11 (LoadPackList)", reading.median, "read() + memchr, median", floorReading.median,
        1.3, true);
    Report("read the catalogue, slowest of 11", reading.max, "its fastest of 11", reading.min, 1.5, true);
    Report("read the catalogue, best (LoadPackList)", read, "python3 csv.reader", python, 0.1, true);

    {
        std::ofstream(work / "Jeu" / "Data" / "BFAS" / "Pack1000000.bfa") << "petit pack";
        std::ofstream(work / "Jeu" / "Data" / "BFAS" / "MainCar7.bfa") << "origine";
    }
    const std::string game = (work / "Jeu").string();
    const double scan = BestOf(5, [&] {
        ui.boxes.clear();
        zandrel::InstallPack("Le dernier pack n\xC2\xB0 1000000", game, record, rt);
    });
    if (ui.boxes.size() != 1 || ui.boxes[0].prompt.find("installé") == std::string::npos) {
        std::printf("the install scan did not find its last record\n");
        return 1;
    }
    Report("install scan, only match last (InstallPack)", scan, "the catalogue read above", read, 1.2, true);

    if (argc > 2 && std::strcmp(argv[2], "--catalogue-only") == 0) {
        std::printf("load average after: %s\n", LoadAverage().c_str());
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(work);
        return missed ? 1 : 0;
    }
    const fs::path big = work / "Jeu" / "Data" / "BFAS" / "Gros.bfa";
    const fs::path mainCar = work / "Jeu" / "Data" / "BFAS" / "MainCar7.bfa";
    constexpr std::size_t kArchiveMiB = 1024;
    WriteBigFile(big, kArchiveMiB, 'g');
    WriteBigFile(mainCar, kArchiveMiB, 'm');
    // cp replaces a file of the same size, as the install does.
    WriteBigFile(work / "copie.bfa", kArchiveMiB, 'c');
    Run("sync");
    std::vector<double> ours, cp;
    const std::string cpCommand = "cp '" + big.string() + "' '" + (work / "copie.bfa").string() + "' && sync";
    for (int i = 0; i < 7; ++i) {
        Run("sync");
        cp.push_back(BestOf(1, [&] { Run(cpCommand); }));
        Run("sync");
        ours.push_back(BestOf(1, [&] { zandrel::FileCopy(big.string(), mainCar.string()); }));
    }
    auto line = [](const std::vector<double>& v) {
        std::string s;
        // Two appends: GCC 12 warns, wrongly, of an overlapping copy in " " + string.
        for (double t : v) {
            s += ' ';
            s += std::to_string(t).substr(0, 5);
        }
        return s;
    };
    std::printf("rounds, FileCopy:%s\nrounds, cp + sync:%s\n", line(ours).c_str(), line(cp).c_str());
    Report("install a 1 GiB archive, best (FileCopy)", *std::min_element(ours.begin(), ours.end()), "cp + sync, best",
        *std::min_element(cp.begin(), cp.end()), 1.0, true);
    Report("install a 1 GiB archive, median (FileCopy)", Median(ours), "cp + sync, median", Median(cp), 1.0, true);

    std::printf("load average after: %s\n", LoadAverage().c_str());
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
    return missed ? 1 : 0;
}
