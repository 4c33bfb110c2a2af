#include "data/TopicFile.h"

#include "data/LineScan.h"
#include "data/TextOps.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

const std::string HeaderLine = "HEADER";
const std::string ClosingLine = "}";
const std::string FirstPageKey = "FIRST PAGE";
const std::string LastPageKey = "LAST PAGE";
const std::string PageKey = "PAGE";
const std::string SpaceKey = "SPACE";
const std::string CaptionKey = "CAPTION";
const std::string NameKey = "NAME";

// The rest of S from position P on: CutText(P, Length(S) - P + 1, S), also
// for a line longer than an int can count.
std::string RestFrom(size_t P, std::string_view S)
{
    return S.size() >= P ? std::string(S.substr(P - 1)) : std::string();
}

bool IsHeaderLine(const std::string& S) { return S.size() == HeaderLine.size() && HasKeyword(S, HeaderLine, 1); }

// Tested on every line that the page search passes, in the file's buffer:
// only the first four characters are ever copied, and only the number of a
// line that passes the keyword test is converted.
bool IsMarkerOf(std::string_view S, int64_t N)
{
    // Only "P" and "p" upper-case to "P": most lines end their test here.
    if (S.size() < 5 || (S[0] != 'P' && S[0] != 'p'))
        return false;
    if (!HasKeyword(std::string(S.substr(0, 4)), PageKey, 1))
        return false;
    return TextToInt(std::string(S.substr(5, 3))) == N; // CutText(6, 3, S)
}

// The page text as it is read: the first Used bytes of Text. The bytes after
// them are room, the text it held before included, written over without
// being filled first.
struct TPageText {
    std::string& Text;
    size_t Used = 0;

    // Room for Length more bytes after the used ones. Grown four times at a
    // time rather than twice: each smaller copy that a page of a megabyte
    // leaves behind may stay in the process as free heap.
    char* Room(size_t Length)
    {
        if (Text.size() < Used + Length) {
            if (Text.capacity() < Used + Length)
                Text.reserve(std::max(4 * Text.capacity(), Used + Length));
            Text.resize(Used + Length);
        }
        return Text.data() + Used;
    }
    void Add(std::string_view S)
    {
        std::memcpy(Room(S.size()), S.data(), S.size());
        Used += S.size();
    }
    void Add(char C) { Add(std::string_view(&C, 1)); }
};

// One line of a page body, as it stands.
void AddBodyLine(TPageText& Text, std::optional<std::string>& Heading, std::string_view S)
{
    if (S.empty())
        return;
    if (S[0] != '#') {
        if (S != ClosingLine) {
            Text.Add(S);
            Text.Add('\r');
        }
        return;
    }
    if (HasKeyword(S, SpaceKey, 2))
        Text.Add('\r');
    if (HasKeyword(S, CaptionKey, 2))
        Heading = RestFrom(10, S);
}

// The end of a part of whole lines from I, about Want bytes long: after a
// CR, and after an LF right after it.
size_t PartEnd(std::string_view Lines, size_t I, size_t Want)
{
    if (Lines.size() - I <= Want)
        return Lines.size();
    const void* Last = memrchr(Lines.data() + I, '\r', Want);
    if (!Last)
        Last = std::memchr(Lines.data() + I + Want, '\r', Lines.size() - I - Want);
    const size_t End = static_cast<size_t>(static_cast<const char*>(Last) - Lines.data()) + 1;
    return End < Lines.size() && Lines[End] == '\n' ? End + 1 : End;
}

// Adds the whole lines of Lines (each ending with a CR, perhaps followed by
// an LF) up to the closing line, if they hold one; tells how much of Lines
// was taken, up to the CR of the last line taken. The text lines, the empty
// lines and the space directives are taken in bulk; the lines that begin
// with "#" (other directives) or "}" are looked at one by one. The room for
// them is made a part at a time, each as long as the page so far, so that a
// small page takes little.
size_t AddBodyLines(TPageText& Text, std::optional<std::string>& Heading, std::string_view Lines, bool& Closing)
{
    size_t Taken = 0;
    for (size_t I = 0; I < Lines.size() && !Closing;) {
        const size_t End = PartEnd(Lines, I, std::max<size_t>(4096, Text.Used));
        char* const Room = Text.Room(End - I);
        char* Out = Room;
        while (I < End && !Closing) {
            const size_t Next = CopyBodyLines(Lines.data(), I, End, Out);
            if (Next > I)
                Taken = Lines[Next - 1] == '\n' ? Next - 1 : Next;
            if (Next == End) {
                I = End;
                break;
            }
            const char* const Line = Lines.data() + Next;
            const auto Length =
                static_cast<size_t>(static_cast<const char*>(std::memchr(Line, '\r', End - Next)) - Line);
            const std::string_view S(Line, Length);
            if (S.empty() || S == ClosingLine) {
                Closing = !S.empty();
            } else if (S[0] != '#') {
                std::memcpy(Out, Line, Length + 1);
                Out += Length + 1;
            } else {
                if (HasKeyword(S, SpaceKey, 2))
                    *Out++ = '\r';
                if (HasKeyword(S, CaptionKey, 2))
                    Heading = RestFrom(10, S);
            }
            Taken = Next + Length + 1;
            I = Taken < End && Lines[Taken] == '\n' ? Taken + 1 : Taken;
        }
        Text.Used += static_cast<size_t>(Out - Room);
    }
    return Taken;
}

} // namespace

void ReadHeader(const std::string& TopicPath, int32_t& LastPage)
{
    LineFile F;
    F.OpenRead(TopicPath);
    F.ReadLine();
    F.ReadLine();
    std::string S;
    while (!F.AtEnd() && !IsHeaderLine(S))
        F.ReadLine(S);
    if (IsHeaderLine(S)) {
        while (!F.AtEnd() && S != ClosingLine) {
            F.ReadLine(S);
            if (HasKeyword(S, FirstPageKey, 1))
                TextToInt(RestFrom(12, S));
            if (HasKeyword(S, LastPageKey, 1))
                LastPage = TextToInt(RestFrom(11, S));
        }
    }
    F.Close();
}

// A line that does not begin with "P" or "p" cannot pass the keyword test,
// so only the lines that do are read and tested; the rest are passed over in
// bulk.
bool FindPageBlock(LineFile& F, int64_t N)
{
    while (F.SkipToLineBeginningWith('P', 'p'))
        if (IsMarkerOf(F.ReadLineView(), N))
            return true;
    return false;
}

// The lines are taken in the file's buffer, not copied: what a line is
// (empty, the closing line) is noted before the next end test, which may
// refill the buffer under it.
//
// Empty lines add nothing wherever they stand, so the body's lines may be
// taken as they lie ready in the file's buffer, many at a time: a text line
// goes to the page together with the CR that ends it in the file.
std::optional<std::string> ReadPageBody(LineFile& F, std::string& Text)
{
    TPageText Page{Text};
    std::optional<std::string> Heading;
    bool Empty = true;
    bool Closing = false;
    while (!F.AtEnd() && Empty) {
        const std::string_view S = F.ReadLineView();
        Empty = S.empty();
        Closing = S == ClosingLine;
    }
    while (!Closing && !F.AtEnd()) {
        const std::string_view Lines = F.WholeLinesAhead();
        if (Lines.empty()) {
            const std::string_view S = F.ReadLineView();
            AddBodyLine(Page, Heading, S);
            Closing = S == ClosingLine;
            continue;
        }
        F.PassLinesAhead(AddBodyLines(Page, Heading, Lines, Closing));
    }
    Text.resize(Page.Used);
    return Heading;
}

TPageBody ReadPageBody(LineFile& F)
{
    TPageBody Body;
    Body.Heading = ReadPageBody(F, Body.Text);
    return Body;
}

TResult<std::string> ReadTopicName(const std::string& Path)
{
    // The keyword and its two separators, then the title.
    constexpr size_t Longest = 6 + MaxTitleLength;
    LineFile F;
    F.OpenRead(Path);
    const bool Opened = F.State() == TLineFileState::Reading;
    std::string S;
    F.ReadLine(S, Longest);
    F.ReadLine(S, Longest);
    while (!F.AtEnd() && !HasKeyword(S, NameKey, 1))
        F.ReadLine(S, Longest);
    const bool Read = Opened && !F.ReadFailed();
    F.Close();
    return {.Value = RestFrom(7, S), .Fault = Read ? TFileFault::None : TFileFault::Failed};
}
