#include "data/LineFile.h"

#include "data/AppendPoint.h"
#include "data/LineScan.h"
#include "system/LockedFile.h"
#include "system/SafeMapping.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t OutputFlushSize = 64 * 1024;
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char CtrlZ = 26;

// The usual way maps the rest of a file once a search has read FirstMapTry
// bytes of it and LeastMappedSize bytes are left. A mapping costs about as
// much as reading several megabytes: the lease, the residency samples and
// the mapping to set up, the page faults, and the unmapping, which stops
// every other processor that runs the program's threads to drop the pages
// from its caches of the mapping. A page turn in a topic of a few megabytes
// reads it in less time (measured: the turn to the second pair of a topic
// of 8 MB is 0.15 ms faster read, the last pair of one of 10 MB 0.09 ms
// faster mapped).
constexpr size_t FirstMapTry = 1 << 20;
constexpr off_t LeastMappedSize = 8 << 20;
// The scan of a mapping goes this far at a time, and gives back the pages
// behind it in steps of this size. Each step given back costs a call that
// stops the other processors running the program's threads: steps of 512 kB
// kept a third as much mapped, and made the last pair of a topic of 1024 MB
// 7 % slower to find.
constexpr size_t MappedStep = 2048 * 1024;
constexpr size_t PageSize = 4096;
// A mapped file whose pages are in the page cache scans at the speed of
// memory, one whose pages are on the disk far slower than it is read (the
// reads keep the disk busy ahead of the scan): a file is mapped only when
// these many pages, spread over its rest, are all in the cache.
constexpr size_t ResidencySamples = 32;
// A file that was not all in the cache is read on, and asked again after
// this much more: the kernel reads ahead of the reads in windows of many
// megabytes that come in whole, so the last window of a file read from the
// disk lies in the cache before the scan reaches it, and is scanned where it
// lies. A failed try costs about as much as reading a few kilobytes.
constexpr size_t MapRetryStep = 8 << 20;
// The kernel tells the holder of a lease that a writer waits by a signal:
// this one is ignored unless a handler is set, and the lease is given up at
// the close anyway.
constexpr int LeaseSignal = SIGURG;

// The destination of a read lies on a page's start: on some processors the
// kernel's copy to a buffer that does not runs several times slower.
char* AlignedBuffer(size_t Size)
{
    return static_cast<char*>(std::aligned_alloc(PageSize, (Size + PageSize - 1) / PageSize * PageSize));
}

bool AllResident(const char* Map, size_t Size)
{
    const size_t Pages = (Size + PageSize - 1) / PageSize;
    for (size_t K = 0; K < ResidencySamples; ++K) {
        const size_t Page = Pages * K / ResidencySamples;
        unsigned char Resident = 0;
        if (mincore(const_cast<char*>(Map) + Page * PageSize, 1, &Resident) != 0 || !(Resident & 1))
            return false;
    }
    return true;
}

ssize_t ReadSome(int Fd, char* To, size_t Size)
{
    ssize_t Got;
    do
        Got = read(Fd, To, Size);
    while (Got < 0 && errno == EINTR);
    return Got;
}

bool ReadAllAt(int Fd, char* To, size_t Size, off_t At)
{
    while (Size > 0) {
        const ssize_t Got = pread(Fd, To, Size, At);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            return false;
        To += Got;
        Size -= static_cast<size_t>(Got);
        At += Got;
    }
    return true;
}

bool WriteAllAt(int Fd, const char* From, size_t Size, off_t At)
{
    while (Size > 0) {
        const ssize_t Put = pwrite(Fd, From, Size, At);
        if (Put < 0 && errno == EINTR)
            continue;
        if (Put <= 0)
            return false;
        From += Put;
        Size -= static_cast<size_t>(Put);
        At += Put;
    }
    return true;
}

} // namespace

void LineFile::TFree::operator()(char* P) const { std::free(P); }

bool LineFile::ReadFailed() const { return ReadError || (Map && MappingFailed(Map)); }

LineFile::~LineFile() { Close(); }

// A name with a NUL in it would name another file once handed to the system,
// and a folder, a device or a pipe is no text file: all of them read as a
// missing file. A writer's lock is waited for; a reader that waited in vain
// reads all the same: the program's writers keep a file's old bytes as they
// were and only add at the end, so such a reader may miss or cut short the
// lines being added, but never shows a busy file as an empty one.
bool LineFile::OpenFile(const std::string& Path, int Flags, int LockKind)
{
    Close();
    if (Path.find('\0') != std::string::npos)
        return false;
    Fd = open(Path.c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0)
        return false;
    struct stat Info {};
    const bool Usable =
        fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && (WaitForLock(Fd, LockKind, LockWait) || LockKind == LOCK_SH);
    if (!Usable) {
        close(Fd);
        Fd = -1;
    }
    return Usable;
}

void LineFile::OpenRead(const std::string& Path)
{
    if (!OpenFile(Path, O_RDONLY, LOCK_SH))
        return;
    posix_fadvise(Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (!Buffer)
        Buffer.reset(AlignedBuffer(ReadSize));
    Data = Buffer.get();
    Start = Stop = 0;
    NextRead = std::min(ReadSize, FirstReadSize);
    ReadOffset = BufferOffset = 0;
    TextEnded = false;
    ReadError = false;
    SkipLineFeed = false;
    NextMapTry = Way == TReadWay::Mapping ? 0 : FirstMapTry;
    FState = TLineFileState::Reading;
}

// Goes on in a mapping of the file from the position reached, where the way
// allows it and a read lease is granted: the lease is asked for before the
// size is taken, so that the size stays. A file that a writer holds open gets
// none, nor one on a file system without leases or of another owner; those
// are read on. What the reads took in and did not pass yet is taken in again
// from the mapping.
void LineFile::MapRest()
{
    NextMapTry = ReadOffset + MapRetryStep;
    if (Way == TReadWay::Reading || TextEnded)
        return;
    const size_t At = BufferOffset + Start;
    const size_t Least = Way == TReadWay::Usual ? size_t(LeastMappedSize) : 1;
    struct stat Info {};
    if (fstat(Fd, &Info) != 0 || size_t(Info.st_size) < At + Least)
        return;
    if (fcntl(Fd, F_SETSIG, LeaseSignal) != 0 || fcntl(Fd, F_SETLEASE, F_RDLCK) != 0)
        return;
    char* Mapping = nullptr;
    if (fstat(Fd, &Info) == 0 && size_t(Info.st_size) > At)
        Mapping = MapSafely(Fd, size_t(Info.st_size), CtrlZ);
    const size_t FirstPage = At / PageSize * PageSize;
    if (Mapping && Way == TReadWay::Usual && !AllResident(Mapping + FirstPage, size_t(Info.st_size) - FirstPage)) {
        UnmapSafely(Mapping, size_t(Info.st_size));
        Mapping = nullptr;
    }
    if (!Mapping) {
        fcntl(Fd, F_SETLEASE, F_UNLCK);
        return;
    }
    Map = Mapping;
    MapSize = size_t(Info.st_size);
    // Tests that choose the way scan and give back in steps of their reads'
    // size, so that small files have steps too.
    Step = Way == TReadWay::Usual ? MappedStep : ReadSize;
    Released = FirstPage;
    madvise(Map + Released, MapSize - Released, MADV_SEQUENTIAL);
    Data = Map;
    Start = Stop = At;
}

// Unmapped before the lease is given up: from then on the file may shrink,
// and a page of the mapping beyond its new end would fault.
void LineFile::Unmap()
{
    if (!Map)
        return;
    ReadError = ReadError || MappingFailed(Map);
    UnmapSafely(Map, MapSize);
    Map = nullptr;
    MapSize = 0;
    fcntl(Fd, F_SETLEASE, F_UNLCK);
}

void LineFile::OpenAppend(const std::string& Path)
{
    if (!OpenFile(Path, O_RDWR, LOCK_EX))
        return;
    if (!PrepareAppend()) {
        close(Fd);
        Fd = -1;
        return;
    }
    Output.clear();
    FState = TLineFileState::Appending;
}

// Reads the tail of the file, with two bytes more than the Ctrl-Z window so
// that the line end before a cut can be seen too. A tail that cannot be read
// or cut leaves the file untouched: writing over a Ctrl-Z that should have
// gone would leave stale bytes after the new lines.
bool LineFile::PrepareAppend()
{
    struct stat Info {};
    if (fstat(Fd, &Info) != 0)
        return false;
    const long long Size = Info.st_size;
    const long long TailSize = std::min(Size, AppendTailSize);
    char Tail[AppendTailSize];
    if (!ReadAllAt(Fd, Tail, static_cast<size_t>(TailSize), static_cast<off_t>(Size - TailSize)))
        return false;
    const TAppendPoint Point = FindAppendPoint({Tail, static_cast<size_t>(TailSize)}, Size);
    if (Point.WritePos < Size && ftruncate(Fd, static_cast<off_t>(Point.WritePos)) != 0)
        return false;
    WritePos = Point.WritePos;
    LineStart = Point.LineStart;
    AfterLoneCarriageReturn = Point.AfterLoneCarriageReturn;
    return true;
}

// Refills the buffer once it is used up. The text ends at the first Ctrl-Z,
// so the buffer is cut there and nothing is read after it.
bool LineFile::FillBuffer()
{
    if (Map)
        return ExtendMapped();
    if (TextEnded)
        return false;
    const ssize_t Got = ReadSome(Fd, Buffer.get(), NextRead);
    NextRead = ReadSize;
    if (Got <= 0) {
        TextEnded = true;
        ReadError = Got < 0;
        return false;
    }
    BufferOffset = ReadOffset;
    ReadOffset += size_t(Got);
    Start = 0;
    Stop = static_cast<size_t>(Got);
    if (const void* Z = std::memchr(Buffer.get(), CtrlZ, Stop)) {
        Stop = static_cast<size_t>(static_cast<const char*>(Z) - Buffer.get());
        TextEnded = true;
    }
    return Stop > 0;
}

// Takes in more of the mapping, as far as the first Ctrl-Z, and tells
// whether any came. Start stays where it is. A line is taken in with the LF
// after its CR, and only so far: the scan for the lines a search wants finds
// the text's end in the same pass (SkipMappedToLineBeginningWith), so the
// bytes it passes over are looked at once, not first for a Ctrl-Z here.
bool LineFile::ExtendMapped(TTakeIn Amount)
{
    if (TextEnded)
        return false;
    const size_t From = Stop;
    Stop = std::min(MapSize, (Amount == TTakeIn::Bulk ? Start : From) + ReadSize);
    if (Amount == TTakeIn::Line)
        if (const void* End = std::memchr(Map + From, CarriageReturn, Stop - From)) {
            Stop = static_cast<size_t>(static_cast<const char*>(End) - Map) + 1;
            Stop += Stop < MapSize && Map[Stop] == LineFeed;
        }
    if (const void* Z = std::memchr(Map + From, CtrlZ, Stop - From)) {
        Stop = static_cast<size_t>(static_cast<const char*>(Z) - Map);
        TextEnded = true;
    } else if (Stop == MapSize) {
        TextEnded = true;
    }
    ReleaseBefore(Start);
    return Stop > From;
}

// Gives back the whole pages of the mapping before At, a step at a time.
void LineFile::ReleaseBefore(size_t At)
{
    const size_t Upto = At / PageSize * PageSize;
    if (Upto >= Released + Step) {
        madvise(Map + Released, Upto - Released, MADV_DONTNEED);
        Released = Upto;
    }
}

// The buffer is used up: reads on, past the LF of a CR LF that the buffer's
// end had split, and tells whether any text is left.
bool LineFile::Refill()
{
    if (FState != TLineFileState::Reading)
        return false;
    while (FillBuffer()) {
        if (!SkipLineFeed)
            return true;
        SkipLineFeed = false;
        if (Data[Start] == LineFeed)
            ++Start;
        if (Start < Stop)
            return true;
    }
    return false;
}

// Past the CR just read, and past an LF right after it. When the CR was the
// buffer's last byte, the LF is looked for after the next refill, so that
// the line just returned stays valid in the buffer.
void LineFile::PassLineEnd(size_t CarriageReturnAt)
{
    Start = CarriageReturnAt + 1;
    if (Start == Stop)
        SkipLineFeed = true;
    else if (Data[Start] == LineFeed)
        ++Start;
}

std::string_view LineFile::ReadLineView()
{
    if (AtEnd())
        return {};
    const char* From = Data + Start;
    if (const void* End = std::memchr(From, CarriageReturn, Stop - Start)) {
        const size_t Length = static_cast<size_t>(static_cast<const char*>(End) - From);
        PassLineEnd(Start + Length);
        return {From, Length};
    }
    return Map ? ReadMappedLine() : ReadSpilledLine();
}

// The rest of the text taken in holds no line end: more is taken in, the
// line staying where it lies in the mapping.
std::string_view LineFile::ReadMappedLine()
{
    size_t Searched = Stop;
    while (ExtendMapped()) {
        if (const void* End = std::memchr(Map + Searched, CarriageReturn, Stop - Searched)) {
            const size_t Length = static_cast<size_t>(static_cast<const char*>(End) - (Map + Start));
            const std::string_view Line(Map + Start, Length);
            PassLineEnd(Start + Length);
            return Line;
        }
        Searched = Stop;
    }
    const std::string_view Line(Map + Start, Stop - Start);
    Start = Stop;
    return Line;
}

std::string_view LineFile::WholeLinesAhead()
{
    if (Map && Stop - Start < ReadSize)
        ExtendMapped(TTakeIn::Bulk);
    if (Start == Stop)
        return {};
    const void* LastEnd = memrchr(Data + Start, CarriageReturn, Stop - Start);
    if (!LastEnd)
        return {};
    return {Data + Start, size_t(static_cast<const char*>(LastEnd) - (Data + Start)) + 1};
}

// The rest of the buffer holds no line end: the line goes on in the next
// refills, or ends with the text.
std::string_view LineFile::ReadSpilledLine()
{
    Spill.assign(Buffer.get() + Start, Stop - Start);
    Start = Stop;
    while (FillBuffer()) {
        const void* End = std::memchr(Buffer.get(), CarriageReturn, Stop);
        if (!End) {
            Spill.append(Buffer.get(), Stop);
            Start = Stop;
            continue;
        }
        const size_t Length = static_cast<size_t>(static_cast<const char*>(End) - Buffer.get());
        Spill.append(Buffer.get(), Length);
        PassLineEnd(Length);
        break;
    }
    return Spill;
}

// Start is always where a line begins: at the start of the text, after a CR,
// or after the LF of a CR LF (PassLineEnd and Refill skip that LF). So the
// byte at Start needs no look back, the one after it begins a line only
// after a CR at Start, and from there on the two bytes before each position
// lie in the buffer.
bool LineFile::SkipToLineBeginningWith(char A, char B)
{
    if (Map)
        return SkipMappedToLineBeginningWith(A, B);
    while (!AtEnd()) {
        // The usual way maps only a search that has gone far: most pages
        // are found within the first reads, sooner than a mapping is made.
        if (Way != TReadWay::Reading && ReadOffset >= NextMapTry) {
            MapRest();
            if (Map)
                return SkipMappedToLineBeginningWith(A, B);
        }
        const char* Text = Data;
        if (Text[Start] == A || Text[Start] == B)
            return true;
        if (Start + 1 < Stop && Text[Start] == CarriageReturn && (Text[Start + 1] == A || Text[Start + 1] == B)) {
            ++Start;
            return true;
        }
        if (Start + 2 < Stop) {
            const size_t Found = FindLineStartHolding(Text, Start + 2, Stop, A, B, CtrlZ);
            if (Found < Stop) {
                Start = Found;
                return true;
            }
        }
        // None in this buffer: the next buffer begins a line, after a CR
        // whose LF may come first, or goes on with the buffer's last line.
        const bool EndsWithCr = Text[Stop - 1] == CarriageReturn;
        const bool EndsWithCrLf = Stop - Start >= 2 && Text[Stop - 1] == LineFeed && Text[Stop - 2] == CarriageReturn;
        Start = Stop;
        if (EndsWithCr)
            SkipLineFeed = true;
        else if (!EndsWithCrLf)
            PassRestOfLine();
    }
    return false;
}

// The same in the mapping, in one pass over the bytes: the scan looks for
// the text's end too, beyond what has been taken in, so each byte is looked
// at once and from where it lies in the page cache.
bool LineFile::SkipMappedToLineBeginningWith(char A, char B)
{
    if (AtEnd())
        return false;
    if (Data[Start] == A || Data[Start] == B)
        return true;
    // The byte after Start begins a line only after a CR at Start; past it
    // the two bytes before each position are text.
    while (Stop - Start < 2 && ExtendMapped()) {}
    if (Stop - Start < 2) {
        Start = Stop;
        return false;
    }
    if (Data[Start] == CarriageReturn && (Data[Start + 1] == A || Data[Start + 1] == B)) {
        ++Start;
        return true;
    }
    const size_t Limit = TextEnded ? Stop : MapSize;
    for (size_t From = Start + 2; From < Limit;) {
        const size_t To = std::min(Limit, From + Step);
        const size_t Found = FindLineStartHolding(Data, From, To, A, B, CtrlZ);
        if (Found < To) {
            Start = Found;
            if (Data[Found] == CtrlZ) {
                Stop = Found;
                TextEnded = true;
                return false;
            }
            Stop = std::max(Stop, Found);
            return true;
        }
        From = To;
        ReleaseBefore(From - 2);
    }
    Start = Stop = Limit;
    TextEnded = true;
    return false;
}

// Reads on past the end of a line that the buffer's end has split, without
// keeping it.
void LineFile::PassRestOfLine()
{
    while (FillBuffer()) {
        if (const void* End = std::memchr(Data, CarriageReturn, Stop)) {
            PassLineEnd(static_cast<size_t>(static_cast<const char*>(End) - Data));
            return;
        }
        Start = Stop;
    }
}

// In a mapping the line lies where it is, whatever its length, and only its
// first bytes are copied; read, the rest of it is passed over buffer by
// buffer.
void LineFile::ReadLine(std::string& S, size_t Longest)
{
    S.clear();
    if (AtEnd())
        return;
    if (Map) {
        const std::string_view Line = ReadLineView();
        S.assign(Line.data(), std::min(Line.size(), Longest));
        return;
    }
    const char* From = Buffer.get() + Start;
    if (const void* End = std::memchr(From, CarriageReturn, Stop - Start)) {
        const size_t Length = static_cast<size_t>(static_cast<const char*>(End) - From);
        S.assign(From, std::min(Length, Longest));
        PassLineEnd(Start + Length);
        return;
    }
    S.assign(From, std::min(Stop - Start, Longest));
    Start = Stop;
    while (FillBuffer()) {
        const void* End = std::memchr(Buffer.get(), CarriageReturn, Stop);
        const size_t Length = End ? static_cast<size_t>(static_cast<const char*>(End) - Buffer.get()) : Stop;
        if (S.size() < Longest)
            S.append(Buffer.get(), std::min(Length, Longest - S.size()));
        if (End) {
            PassLineEnd(Length);
            return;
        }
        Start = Stop;
    }
}

void LineFile::ReadLine(std::string& S)
{
    const std::string_view Line = ReadLineView();
    S.assign(Line.data(), Line.size());
}

std::string LineFile::ReadLine() { return std::string(ReadLineView()); }

void LineFile::WriteLine(const std::string& S)
{
    if (FState != TLineFileState::Appending)
        return;
    // Right after a lone CR, a leading LF would be read as part of that line
    // end and vanish; completing the line end first keeps it.
    if (AfterLoneCarriageReturn && !S.empty() && S[0] == LineFeed)
        Output += LineFeed;
    AfterLoneCarriageReturn = false;
    Output += S;
    Output += CarriageReturn;
    Output += LineFeed;
    LineStart = true;
    if (Output.size() >= OutputFlushSize)
        Flush();
}

// A failed write loses the output; nothing is reported.
void LineFile::Flush()
{
    if (FState != TLineFileState::Appending || Output.empty())
        return;
    if (WriteAllAt(Fd, Output.data(), Output.size(), static_cast<off_t>(WritePos)))
        WritePos += static_cast<long long>(Output.size());
    Output.clear();
}

void LineFile::Close()
{
    if (FState == TLineFileState::Closed)
        return;
    Flush();
    Unmap();
    close(Fd);
    Fd = -1;
    FState = TLineFileState::Closed;
    Data = nullptr;
    Start = Stop = 0;
    Spill.clear();
    LineStart = true;
    AfterLoneCarriageReturn = false;
}
