#pragma once
// What the fuzz targets share: one scratch file per process (the readers take
// paths), a check that stops the run with a message, and a plain model of the
// line rules to compare the reader with.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

inline void Require(bool Holds, const char* What)
{
    if (Holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", What);
    std::abort();
}

class ScratchFile {
public:
    // Created on first use, under $TMPDIR or /tmp, and removed at exit.
    static ScratchFile& Get()
    {
        static ScratchFile File;
        return File;
    }
    const std::string& Path() const { return FilePath; }

    void Write(std::string_view Bytes) const
    {
        const int Fd = open(FilePath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        Require(Fd >= 0, "scratch file opens");
        size_t Done = 0;
        while (Done < Bytes.size()) {
            const ssize_t Put = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
            Require(Put > 0, "scratch file takes the input");
            Done += static_cast<size_t>(Put);
        }
        close(Fd);
    }

    std::string Read() const
    {
        std::string Bytes;
        const int Fd = open(FilePath.c_str(), O_RDONLY | O_CLOEXEC);
        Require(Fd >= 0, "scratch file opens");
        char Chunk[4096];
        ssize_t Got;
        while ((Got = read(Fd, Chunk, sizeof Chunk)) > 0)
            Bytes.append(Chunk, static_cast<size_t>(Got));
        close(Fd);
        return Bytes;
    }

private:
    ScratchFile()
    {
        const char* Base = std::getenv("TMPDIR");
        FilePath = std::string(Base && *Base ? Base : "/tmp") + "/vorvik-fuzz-XXXXXX";
        const int Fd = mkstemp(FilePath.data());
        Require(Fd >= 0, "scratch file is created");
        close(Fd);
    }
    ~ScratchFile() { unlink(FilePath.c_str()); }

    std::string FilePath;
};

// The line rules, stated as plainly as possible: the text ends at the first
// Ctrl-Z; a line ends at CR, and an LF right after that CR belongs to it.
inline std::vector<std::string> ModelLines(std::string_view Bytes)
{
    Bytes = Bytes.substr(0, Bytes.find('\x1A'));
    std::vector<std::string> Lines;
    size_t Pos = 0;
    while (Pos < Bytes.size()) {
        const size_t End = Bytes.find('\r', Pos);
        if (End == std::string_view::npos) {
            Lines.emplace_back(Bytes.substr(Pos));
            break;
        }
        Lines.emplace_back(Bytes.substr(Pos, End - Pos));
        Pos = End + 1;
        if (Pos < Bytes.size() && Bytes[Pos] == '\n')
            ++Pos;
    }
    return Lines;
}

inline bool HoldsLineBreaker(std::string_view S)
{
    return S.find('\r') != std::string_view::npos || S.find('\x1A') != std::string_view::npos;
}

inline std::string AsText(const uint8_t* Data, size_t Size)
{
    return std::string(reinterpret_cast<const char*>(Data), Size);
}
