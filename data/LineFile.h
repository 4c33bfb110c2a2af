#pragma once
// A text file read or appended line by line. A line ends at CR, optionally
// followed by LF; an LF anywhere else is an ordinary character; Ctrl-Z (26)
// ends the text for good. Failures are silent: a file that cannot be opened
// leaves the object Closed, and a Closed object reads as an empty file and
// drops what is written to it. The destructor closes, so an operation that a
// conversion error unwinds still closes its file.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

enum class TLineFileState { Closed, Reading, Appending };

class LineFile {
public:
    LineFile() = default;
    // Reads ReadSize bytes at a time instead of the usual amount: tests use
    // tiny sizes to put every line end on a read's edge.
    explicit LineFile(size_t ReadSize) : ReadSize(ReadSize > 0 ? ReadSize : 1) {}
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // An existing regular file, read from its start. Others may read it
    // meanwhile; a writer's lock is waited for a few seconds, then the file
    // is read all the same.
    void OpenRead(const std::string& Path);
    // An existing regular file, written at its end. A Ctrl-Z among the last
    // 128 bytes is cut away first, together with everything after it.
    // A missing file is not created.
    void OpenAppend(const std::string& Path);

    std::string ReadLine();
    // Reuses S's buffer, so a loop over the lines of a file allocates nothing
    // once S has grown to its longest line.
    void ReadLine(std::string& S);
    // The line's first Longest bytes at most; the rest of it is passed over
    // without being kept, so a file without line ends takes no more memory
    // than Longest.
    void ReadLine(std::string& S, size_t Longest);
    // The next line without copying it; valid until the next call on this
    // object.
    std::string_view ReadLineView();
    // Passes over every line that does not begin with A or B (empty lines
    // included), so that the next ReadLine yields the next line that does;
    // false, at the end of the text, when there is none. Much faster than
    // reading the lines passed over.
    bool SkipToLineBeginningWith(char A, char B);
    // Called once per line by every reader, so the common case stays inline.
    bool AtEnd() { return Start == Stop && !Refill(); }

    // The bytes of S, then CR LF.
    void WriteLine(const std::string& S);
    void Flush();
    void Close();

    // Whether what is written next starts a line of its own: the appended
    // file is empty or ends with a line end (CR, or CR LF).
    bool AtLineStart() const { return LineStart; }
    TLineFileState State() const { return FState; }
    // Whether a read since OpenRead failed (a failing disk), so that the text
    // ended early; the readers of the program's files take no notice, the
    // import does.
    bool ReadFailed() const { return ReadError; }

private:
    bool OpenFile(const std::string& Path, int Flags, int LockKind);
    bool FillBuffer();
    bool Refill();
    void PassLineEnd(size_t CarriageReturnAt);
    std::string_view ReadSpilledLine();
    void PassRestOfLine();
    bool PrepareAppend();

    int Fd = -1;
    TLineFileState FState = TLineFileState::Closed;

    // Reads of this size stay in the core's own cache, where the kernel's
    // copy and the scans over it are fastest; a megabyte at a time takes
    // three times as long.
    static constexpr size_t UsualReadSize = 128 * 1024;
    size_t ReadSize = UsualReadSize;
    // The first read of a file is small: the header and the catalogue lie
    // at the start of small files, and are read without the rest.
    static constexpr size_t FirstReadSize = 16 * 1024;
    size_t NextRead = 0;
    // Reading: Buffer[Start, Stop) is what is left of the last read; it is
    // empty in the other states. Once TextEnded, nothing more is read (end of
    // file, read error or Ctrl-Z).
    std::unique_ptr<char[]> Buffer;
    size_t Start = 0;
    size_t Stop = 0;
    bool TextEnded = false;
    bool ReadError = false;
    // The CR that ended the last line may be followed by an LF that has not
    // been read yet; it is dropped when it comes.
    bool SkipLineFeed = false;
    // A line that runs across buffer refills is gathered here.
    std::string Spill;

    // Appending.
    std::string Output;
    long long WritePos = 0;
    bool LineStart = true;
    bool AfterLoneCarriageReturn = false;
};
