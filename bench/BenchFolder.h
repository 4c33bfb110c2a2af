#pragma once
// The temporary program folder that every benchmark of the run shares: the
// generated topics in Files/, a catalogue of 256 entries listing them first,
// and scratch folders for the import and start-up benchmarks. Removed with
// everything in it when the run ends.

#include "TopicGenerator.h"

#include <map>
#include <string>
#include <sys/types.h>

// The topics of a run, by size in MB: 1, 10, 100 and 1024 (if the disk has
// room) of typical pages, and PagesOf1MbTopic, eight pages of 1 MB each.
constexpr int PagesOf1MbTopic = 8;

struct TBenchTopic {
    int Megabytes = 0;
    int Row = 0;          // its row in the catalogue
    std::string FileName; // relative to Files/
    TGeneratedTopic Shape;
};

class TBenchFolder {
public:
    // Prints what it writes to stderr. The files are on the disk, not only in
    // the cache, so that a cold read can be had by dropping them from it.
    TBenchFolder();
    ~TBenchFolder();
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    const std::string& ProgramDir() const { return Root; } // ends with '/'
    std::string CataloguePath() const { return Root + "Appendix.lst"; }
    std::string TopicPath(int Megabytes) const { return Root + "Files/" + Topic(Megabytes).FileName; }
    const TBenchTopic& Topic(int Megabytes) const { return Topics.at(Megabytes); }
    bool Has(int Megabytes) const { return Topics.count(Megabytes) != 0; }
    // A fresh empty folder under the run's folder.
    std::string Scratch(const std::string& Name) const;

private:
    std::string Root;
    std::map<int, TBenchTopic> Topics;
    // Removes the folder should this process end without unwinding.
    pid_t Janitor = -1;
    int JanitorPipe = -1;
};

// The folder of this run, made by main before the benchmarks start.
TBenchFolder& Bench();
void SetBench(TBenchFolder* Folder);

// Writes Bytes to Path, replacing the file.
void WriteFile(const std::string& Path, const std::string& Bytes);
