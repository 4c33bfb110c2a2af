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

// How a file open for reading takes its bytes from the system. The usual way
// reads it, and scans the rest of a big file that is in the page cache where
// it lies, in a mapping, when lines are passed over in bulk; tests choose one
// way for any file. A file is mapped only while a read lease keeps every
// writer out (a writer's open or truncate waits until the file is closed), so
// it cannot shrink under the mapping; where no lease is granted it is read.
enum class TReadWay { Usual, Reading, Mapping };

class LineFile {
public:
    // Reads of this size stay in the core's own cache, where the kernel's
    // copy and the scans over it are fastest.
    static constexpr size_t UsualReadSize = 128 * 1024;

    LineFile() = default;
    // Reads readSize bytes at a time instead of the usual amount: tests use
    // tiny sizes to put every line end on a read's edge.
    explicit LineFile(size_t readSize) : Way(TReadWay::Reading), ReadSize(readSize > 0 ? readSize : 1) {}
    // The same for a way of taking the bytes in; mapped, readSize is also how
    // far the text is taken in at a time as lines are read one by one (how
    // far it is known to hold no Ctrl-Z).
    LineFile(TReadWay way, size_t readSize) : Way(way), ReadSize(readSize > 0 ? readSize : 1) {}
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
    // The whole lines that lie ready, without copying them: each ends with
    // its CR, and an LF right after a CR is there too, except after the last
    // CR. Empty when no whole line is ready (the next ReadLineView reads on).
    // Valid until the next call on this object. A mapping has the lines of
    // the next ReadSize bytes ready.
    std::string_view WholeLinesAhead();
    // Passes over the first Length bytes of WholeLinesAhead, which end with
    // a CR: what comes next is the line after it.
    void PassLinesAhead(size_t Length) { PassLineEnd(Start + Length - 1); }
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
    // import does. In a mapping, a page that cannot be read in ends the text
    // where it begins, as a Ctrl-Z there would (system/SafeMapping.h).
    bool ReadFailed() const;
    // Whether the file open for reading is scanned in a mapping.
    bool Mapped() const { return Map != nullptr; }

private:
    bool OpenFile(const std::string& Path, int Flags, int LockKind);
    void MapRest();
    bool FillBuffer();
    // How much more of a mapping is taken in: the next line, up to and with
    // its line end, for a reader that asks for a line or for the next
    // bytes; or the rest of the next ReadSize bytes, for WholeLinesAhead.
    enum class TTakeIn { Line, Bulk };
    bool ExtendMapped(TTakeIn Amount = TTakeIn::Line);
    void ReleaseBefore(size_t At);
    bool Refill();
    void PassLineEnd(size_t CarriageReturnAt);
    std::string_view ReadSpilledLine();
    std::string_view ReadMappedLine();
    bool SkipMappedToLineBeginningWith(char A, char B);
    void PassRestOfLine();
    bool PrepareAppend();
    void Unmap();

    int Fd = -1;
    TLineFileState FState = TLineFileState::Closed;
    TReadWay Way = TReadWay::Usual;

    size_t ReadSize = UsualReadSize;
    // The first read of a file is small: the header and the catalogue lie
    // at the start of small files, and are read without the rest.
    static constexpr size_t FirstReadSize = 16 * 1024;
    size_t NextRead = 0;
    // Where in the file the next read begins, and where the buffer's bytes
    // come from.
    size_t ReadOffset = 0;
    size_t BufferOffset = 0;
    // Where the reads must have come for the next try to map the rest.
    size_t NextMapTry = 0;
    // Reading: Data[Start, Stop) is text not yet taken, known to hold no
    // Ctrl-Z; it is empty in the other states. Data is the buffer, which
    // holds what is left of the last read, or the mapping of the whole file,
    // where Stop grows as the text is taken in and Start is the position in
    // the file. Once TextEnded, nothing more is taken in (end of file, read
    // error or Ctrl-Z).
    struct TFree {
        void operator()(char* P) const;
    };
    std::unique_ptr<char, TFree> Buffer;
    const char* Data = nullptr;
    size_t Start = 0;
    size_t Stop = 0;
    bool TextEnded = false;
    bool ReadError = false;
    // The CR that ended the last line may be followed by an LF that has not
    // been read yet; it is dropped when it comes.
    bool SkipLineFeed = false;
    // A line that runs across buffer refills is gathered here.
    std::string Spill;
    // The mapping, and how much of its start has been given back: the pages
    // that the text has been taken from are dropped from this process (they
    // stay in the page cache), so that the memory a scan takes stays small.
    char* Map = nullptr;
    size_t MapSize = 0;
    size_t Released = 0;
    size_t Step = 0;

    // Appending.
    std::string Output;
    long long WritePos = 0;
    bool LineStart = true;
    bool AfterLoneCarriageReturn = false;
};
