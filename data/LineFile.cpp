#include "data/LineFile.h"

#include "data/AppendPoint.h"
#include "data/LineScan.h"
#include "system/LockedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t OutputFlushSize = 64 * 1024;
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char CtrlZ = 26;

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

LineFile::~LineFile()
{
    Close();
}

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
    const bool Usable = fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode)
        && (WaitForLock(Fd, LockKind, LockWait) || LockKind == LOCK_SH);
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
        Buffer = std::make_unique_for_overwrite<char[]>(ReadSize);
    Start = Stop = 0;
    NextRead = std::min(ReadSize, FirstReadSize);
    TextEnded = false;
    ReadError = false;
    SkipLineFeed = false;
    FState = TLineFileState::Reading;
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
    if (TextEnded)
        return false;
    const ssize_t Got = ReadSome(Fd, Buffer.get(), NextRead);
    NextRead = ReadSize;
    if (Got <= 0) {
        TextEnded = true;
        ReadError = Got < 0;
        return false;
    }
    Start = 0;
    Stop = static_cast<size_t>(Got);
    if (const void* Z = std::memchr(Buffer.get(), CtrlZ, Stop)) {
        Stop = static_cast<size_t>(static_cast<const char*>(Z) - Buffer.get());
        TextEnded = true;
    }
    return Stop > 0;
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
        if (Buffer[Start] == LineFeed)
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
    else if (Buffer[Start] == LineFeed)
        ++Start;
}

std::string_view LineFile::ReadLineView()
{
    if (AtEnd())
        return {};
    const char* From = Buffer.get() + Start;
    if (const void* End = std::memchr(From, CarriageReturn, Stop - Start)) {
        const size_t Length = static_cast<size_t>(static_cast<const char*>(End) - From);
        PassLineEnd(Start + Length);
        return {From, Length};
    }
    return ReadSpilledLine();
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
    while (!AtEnd()) {
        const char* Text = Buffer.get();
        if (Text[Start] == A || Text[Start] == B)
            return true;
        if (Start + 1 < Stop && Text[Start] == CarriageReturn && (Text[Start + 1] == A || Text[Start + 1] == B)) {
            ++Start;
            return true;
        }
        if (Start + 2 < Stop) {
            const size_t Found = FindLineStartHolding(Text, Start + 2, Stop, A, B);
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

// Reads on past the end of a line that the buffer's end has split, without
// keeping it.
void LineFile::PassRestOfLine()
{
    while (FillBuffer()) {
        if (const void* End = std::memchr(Buffer.get(), CarriageReturn, Stop)) {
            PassLineEnd(static_cast<size_t>(static_cast<const char*>(End) - Buffer.get()));
            return;
        }
        Start = Stop;
    }
}

void LineFile::ReadLine(std::string& S, size_t Longest)
{
    S.clear();
    if (AtEnd())
        return;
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

std::string LineFile::ReadLine()
{
    return std::string(ReadLineView());
}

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
    close(Fd);
    Fd = -1;
    FState = TLineFileState::Closed;
    Start = Stop = 0;
    Spill.clear();
    LineStart = true;
    AfterLoneCarriageReturn = false;
}
