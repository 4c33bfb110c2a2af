// The topic readers on arbitrary contents, compared with the algorithms run
// literally over the modelled lines (keyword tests spelled as
// UpperText(CutText(...)) = K). Conversion errors must agree too: same place,
// same message, same values set before them.

#include "TopicFile.h"

#include "Errors.h"
#include "FuzzSupport.h"
#include "TextOps.h"

#include <optional>

namespace {

// The model's file: the lines, and a position in them.
struct TModelFile {
    const std::vector<std::string>& Lines;
    size_t Pos = 0;
    bool AtEnd() const { return Pos == Lines.size(); }
    std::string ReadLine() { return AtEnd() ? std::string() : Lines[Pos++]; }
};

bool Keyword(const std::string& S, const std::string& K, int P)
{
    return UpperText(CutText(P, static_cast<int>(K.size()), S)) == K;
}

int Length(const std::string& S) { return static_cast<int>(S.size()); }

void ModelHeader(TModelFile F, int32_t& LastPage)
{
    F.ReadLine();
    F.ReadLine();
    std::string S;
    while (!F.AtEnd() && UpperText(S) != "HEADER")
        S = F.ReadLine();
    if (UpperText(S) != "HEADER")
        return;
    while (!F.AtEnd() && S != "}") {
        S = F.ReadLine();
        if (Keyword(S, "FIRST PAGE", 1))
            TextToInt(CutText(12, Length(S) - 11, S));
        if (Keyword(S, "LAST PAGE", 1))
            LastPage = TextToInt(CutText(11, Length(S) - 10, S));
    }
}

bool ModelFind(TModelFile& F, int64_t N)
{
    while (!F.AtEnd()) {
        const std::string S = F.ReadLine();
        if (Length(S) >= 5 && Keyword(S, "PAGE", 1) && TextToInt(CutText(6, 3, S)) == N)
            return true;
    }
    return false;
}

TPageBody ModelBody(TModelFile& F)
{
    TPageBody Body;
    std::string S;
    while (!F.AtEnd() && S.empty())
        S = F.ReadLine();
    while (!F.AtEnd() && S != "}") {
        S = F.ReadLine();
        while (!F.AtEnd() && S.empty())
            S = F.ReadLine();
        if (S.empty())
            continue;
        if (S[0] != '#' && S != "}")
            Body.Text += S + "\r";
        if (S[0] == '#' && Keyword(S, "SPACE", 2))
            Body.Text += "\r";
        if (S[0] == '#' && Keyword(S, "CAPTION", 2))
            Body.Heading = CutText(10, Length(S) - 9, S);
    }
    return Body;
}

std::string ModelName(TModelFile F)
{
    F.ReadLine();
    std::string S = F.ReadLine();
    while (!F.AtEnd() && !Keyword(S, "NAME", 1))
        S = F.ReadLine();
    return CutText(7, Length(S) - 6, S);
}

// What a run yields: its result, or the message of its conversion error.
template <typename TResult>
struct TOutcome {
    std::optional<TResult> Result;
    std::string Error;
    bool operator==(const TOutcome&) const = default;
};

template <typename TResult, typename TRun>
TOutcome<TResult> Outcome(TRun Run)
{
    try {
        return {Run(), {}};
    } catch (const EConvertError& E) {
        return {std::nullopt, E.what()};
    }
}

struct TPagePair {
    bool LeftFound = false;
    TPageBody Left;
    bool RightFound = false;
    TPageBody Right;
    bool operator==(const TPagePair& O) const
    {
        return LeftFound == O.LeftFound && Left.Text == O.Left.Text && Left.Heading == O.Left.Heading
            && RightFound == O.RightFound && Right.Text == O.Right.Text && Right.Heading == O.Right.Heading;
    }
};

// The left page and then, searching on, the right one, as the view reads them.
template <typename TFile>
TPagePair ReadPair(TFile& F, int64_t N, bool (*Find)(TFile&, int64_t), TPageBody (*Body)(TFile&))
{
    TPagePair Pair;
    Pair.LeftFound = Find(F, N);
    Pair.Left = Body(F);
    Pair.RightFound = Find(F, N + 1);
    Pair.Right = Body(F);
    return Pair;
}

void CheckPage(const TPageBody& Page)
{
    Require(Page.Text.find('\x1A') == std::string::npos, "no Ctrl-Z in a page");
    Require(Page.Text.empty() || Page.Text.back() == '\r', "every page line ends with CR");
    Require(!Page.Heading || !HoldsLineBreaker(*Page.Heading), "a heading is one line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Bytes = AsText(Data, Size);
    const ScratchFile& File = ScratchFile::Get();
    File.Write(Bytes);
    const std::vector<std::string> Lines = ModelLines(Bytes);

    int32_t LastPage = -7;
    int32_t ModelLastPage = -7;
    const auto Header = Outcome<int32_t>([&] { ReadHeader(File.Path(), LastPage); return LastPage; });
    const auto ModelHeaderOutcome
        = Outcome<int32_t>([&] { ModelHeader(TModelFile {Lines}, ModelLastPage); return ModelLastPage; });
    Require(Header == ModelHeaderOutcome && LastPage == ModelLastPage, "ReadHeader follows its algorithm");

    for (int64_t N : {int64_t {1}, int64_t {2}, int64_t {3}, int64_t {0}, int64_t {-1}, int64_t {123},
                      int64_t {LastPage}}) {
        const auto Pair = Outcome<TPagePair>([&] {
            LineFile F;
            F.OpenRead(File.Path());
            return ReadPair<LineFile>(F, N, FindPageBlock, ReadPageBody);
        });
        const auto ModelPair = Outcome<TPagePair>([&] {
            TModelFile F {Lines};
            return ReadPair<TModelFile>(F, N, ModelFind, ModelBody);
        });
        Require(Pair == ModelPair, "pages follow their algorithm");
        if (Pair.Result) {
            CheckPage(Pair.Result->Left);
            CheckPage(Pair.Result->Right);
        }
    }

    const std::string Name = ReadTopicName(File.Path());
    Require(Name == ModelName(TModelFile {Lines}), "ReadTopicName follows its algorithm");
    Require(!HoldsLineBreaker(Name), "a title is one line");
    return 0;
}
