#include "data/TopicFile.h"

#include "data/TextOps.h"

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

bool IsHeaderLine(const std::string& S)
{
    return S.size() == HeaderLine.size() && HasKeyword(S, HeaderLine, 1);
}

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

void AddBodyLine(std::string& Text, std::optional<std::string>& Heading, std::string_view S)
{
    if (S.empty())
        return;
    if (S[0] != '#') {
        if (S != ClosingLine) {
            Text += S;
            Text += '\r';
        }
        return;
    }
    if (HasKeyword(S, SpaceKey, 2))
        Text += '\r';
    if (HasKeyword(S, CaptionKey, 2))
        Heading = RestFrom(10, S);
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
std::optional<std::string> ReadPageBody(LineFile& F, std::string& Text)
{
    std::optional<std::string> Heading;
    bool Empty = true;
    bool Closing = false;
    while (!F.AtEnd() && Empty) {
        const std::string_view S = F.ReadLineView();
        Empty = S.empty();
        Closing = S == ClosingLine;
    }
    while (!F.AtEnd() && !Closing) {
        std::string_view S = F.ReadLineView();
        while (S.empty() && !F.AtEnd())
            S = F.ReadLineView();
        AddBodyLine(Text, Heading, S);
        Closing = S == ClosingLine;
    }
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
