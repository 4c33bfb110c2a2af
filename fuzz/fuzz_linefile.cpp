// LineFile reading of arbitrary bytes, compared line by line with the plain
// model of the line rules. The first input byte chooses how lines are read
// and whether the bytes are moved to straddle the reader's buffer boundary.

#include "data/LineFile.h"

#include "FuzzSupport.h"

namespace {

// The reader's buffer size; if it changes, the boundary is only missed.
constexpr size_t ReaderBuffer = 64 * 1024;

std::string ReadOneLine(LineFile& F, int How, std::string& Reused)
{
    switch (How) {
    case 0: return F.ReadLine();
    case 1: F.ReadLine(Reused); return Reused;
    default: return std::string(F.ReadLineView());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const unsigned Mode = Data[0];
    std::string Bytes;
    if (Mode & 1)
        Bytes.assign(ReaderBuffer - (Mode >> 1), 'x');
    Bytes += AsText(Data + 1, Size - 1);
    const ScratchFile& File = ScratchFile::Get();
    File.Write(Bytes);

    const std::vector<std::string> Expected = ModelLines(Bytes);
    LineFile F;
    F.OpenRead(File.Path());
    Require(F.State() == TLineFileState::Reading, "an existing file opens");
    std::string Reused;
    size_t K = 0;
    while (!F.AtEnd()) {
        const std::string Line = ReadOneLine(F, static_cast<int>((K + (Mode >> 1)) % 3), Reused);
        Require(!HoldsLineBreaker(Line), "no line holds CR or Ctrl-Z");
        Require(K < Expected.size() && Line == Expected[K], "lines follow the line rules");
        ++K;
    }
    Require(K == Expected.size(), "every line is read");
    Require(F.ReadLine().empty() && F.AtEnd(), "the end stays the end");
    return 0;
}
