#pragma once
// Peak resident memory of turning to the last pair of the book on screen
// (shown, and painted after the turn), measured in a fresh process per topic
// so that one topic's peak cannot hide another's.

#include <string>

struct TPeakMemory {
    long BeforeKb = 0;       // resident with the book open and the topic chosen
    long AfterKb = 0;        // the peak from then until the last pair is shown and painted
    size_t CaptionBytes = 0; // the two page texts: what the labels must hold
    std::string Fault;       // empty when the probe ran and the pair was right
};

// The argument that makes the benchmark program a probe.
constexpr const char* MemoryProbeArgument = "--memory-probe";

// In the probe process: argv = program, --memory-probe, folder, row, and
// "mapped" or "read".
int RunMemoryProbe(int Argc, char** Argv);

// How the probe lets the page search take the file: as the program does (a
// big cached topic is scanned in place, and the page-cache pages it passes
// are counted while they are mapped), or read into the program's buffer, as
// where no read lease is granted: the probe holds the file open for writing.
enum class TProbeWay { Mapped, Read };

// In the benchmark process: runs a probe on the topic of that size.
TPeakMemory MeasurePeakMemory(int Megabytes, TProbeWay Way);
