// Measures what a huge catalogue and a big archive cost, against the usual
// tools doing the same work on the same files in the same run:
//   - reading a 1,000,000-record catalogue, against Python's csv.reader;
//   - an install scan whose only match is the last record, against the read;
//   - installing a 512 MB archive, against cp followed by sync.
// Usage: zandrel_catalogue_benchmark [work folder] (default: a folder under /tmp)
#include "core/PackCatalogue.h"
#include "core/PackInstallation.h"
#include "platform/InputFile.h"
#include "platform/RecordingUiServices.h"
#include "platform/FileCopy.h"

#include <algorithm>
#include <chrono>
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

// Returns the fastest of the runs in seconds, since other work on the machine can only slow a run
// down. The starting 1e9 is just a ceiling that the first real timing replaces.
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

// Keeps a total and no names, so the timed read pays nothing for a list widget. Names arriving
// singly or in batches go to the same count.
class CountingList : public zandrel::PackList {
public:
    void AddItem(std::string_view) override { ++count; }
    void AddItems(zandrel::PackNames names) override { count += names.size(); }
    std::size_t count = 0;
};

// Each record is two quoted fields and CRLF, 49 bytes for record 1: "Pack0000001.bfa", then the
// name ending in 0000001. The last record alone has a different name, which is what makes the
// install scan run to the end. \xB0 is the degree sign as one cp1252 byte, the encoding the Python
// reader is told to use.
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
        block[i] = static_cast<char>(seed + (i * 131) % 251);
    for (std::size_t m = 0; m < megabytes; ++m) {
        // The flips add up: block 2 differs from the starting pattern in bytes 0, 1 and 2.
        block[m % block.size()] ^= 1; // no two blocks alike
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

int Run(const std::string& command)
{
    return std::system(command.c_str());
}

void Report(const char* what, double ours, const char* theirName, double theirs, double limit, bool lowerIsBetter)
{
    // Both times are in seconds: 0.2 against 0.5 gives 0.40, which meets "at most 0.50".
    const double ratio = ours / theirs;
    const bool ok = lowerIsBetter ? ratio <= limit : ratio >= limit;
    std::printf("%-44s %8.3f s   %-26s %8.3f s   ratio %5.2f (%s %.2f) %s\n", what, ours, theirName, theirs, ratio,
        lowerIsBetter ? "at most" : "at least", limit, ok ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zandrel-benchmark";
    fs::create_directories(work / "Jeu" / "Data" / "BFAS");
    // Pack.dat is named without a folder from here on, and the Python command inherits this
    // working folder too.
    fs::current_path(work);
    constexpr int kRecords = 1'000'000;
    WriteCatalogue("Pack.dat", kRecords);
    std::printf("catalogue: %d records, %.1f MB\n", kRecords, fs::file_size("Pack.dat") / 1e6);

    zandrel::RecordingUiServices ui;
    zandrel::InputFile file1;
    zandrel::Runtime rt{ui, file1};
    zandrel::CurrentRecord record;

    std::size_t listed = 0;
    const double read = BestOf(5, [&] {
        // A fresh list for each run, or the count would add up over the five.
        CountingList list;
        zandrel::LoadPackList(list, record, rt);
        listed = list.count;
    });
    // The time includes starting the shell and the interpreter. newline='' leaves the CRLF for csv
    // itself to handle.
    const double python = BestOf(3, [&] {
        Run("python3 -c \"import csv,sys\n"
            "n=sum(1 for _ in csv.reader(open('Pack.dat', newline='', encoding='cp1252')))\n"
            "sys.exit(0 if n==" + std::to_string(kRecords) + " else 1)\"");
    });
    // A fast read counts only if it gave every record and raised no message box.
    if (listed != kRecords || !ui.boxes.empty()) {
        std::printf("the catalogue did not read back whole (%zu entries)\n", listed);
        return 1;
    }
    Report("read the catalogue (LoadPackList)", read, "python3 csv.reader", python, 0.5, true);

    {
        // The last record's archive is a few bytes long, so the install timed below is nearly all
        // scan.
        std::ofstream(work / "Jeu" / "Data" / "BFAS" / "Pack1000000.bfa") << "petit pack";
        std::ofstream(work / "Jeu" / "Data" / "BFAS" / "MainCar7.bfa") << "origine";
    }
    const std::string game = (work / "Jeu").string();
    const double scan = BestOf(5, [&] {
        // Cleared for each run, as the check below expects exactly one box.
        ui.boxes.clear();
        // The name is passed in UTF-8, where the degree sign takes two bytes against one in the
        // catalogue.
        zandrel::InstallPack("Le dernier pack n\xC2\xB0 1000000", game, record, rt);
    });
    if (ui.boxes.size() != 1 || ui.boxes[0].prompt.find("installé") == std::string::npos) {
        std::printf("the install scan did not find its last record\n");
        return 1;
    }
    Report("install scan, only match last (InstallPack)", scan, "the catalogue read above", read, 1.2, true);

    const fs::path big = work / "Jeu" / "Data" / "BFAS" / "Gros.bfa";
    const fs::path mainCar = work / "Jeu" / "Data" / "BFAS" / "MainCar7.bfa";
    WriteBigFile(big, 512, 'g');
    WriteBigFile(mainCar, 512, 'm');
    // cp replaces a file of the same size, as the install does.
    WriteBigFile(work / "copie.bfa", 512, 'c');
    // Flushes the files just written, so their write-back does not fall into the first timing.
    Run("sync");
    double ours = 1e9, cp = 1e9;
    for (int i = 0; i < 5; ++i) {
        Run("sync");
        // The two copies take turns, each after its own sync, so a slow spell of the disk does not
        // weigh on one side only.
        cp = std::min(cp, BestOf(1, [&] { Run("cp '" + big.string() + "' '" + (work / "copie.bfa").string() + "' && sync"); }));
        Run("sync");
        ours = std::min(ours, BestOf(1, [&] { zandrel::FileCopy(big.string(), mainCar.string()); }));
    }
    Report("install a 512 MB archive (FileCopy)", ours, "cp + sync", cp, 1.25, true);

    // Step out of the work folder before deleting it. The whole folder goes, even one named on the
    // command line; the early returns above leave it in place.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
    return 0;
}
