// The topic readers on arbitrary contents, compared with the algorithms run
// literally over the modelled lines (keyword tests spelled as
// UpperText(CutText(...)) = K). Conversion errors must agree too: same place,
// same message, same values set before them.

#include "data/TopicFile.h"

#include "data/LineScan.h"
#include "data/TextOps.h"
#include "FuzzSupport.h"
#include "system/Errors.h"
#include "TopicModel.h"

#include <optional>

using namespace TopicModel;

namespace {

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

// Every way of scanning for line starts, and of copying body lines, gives
// the answer of the plainest.
void CheckScanners(const std::string& Bytes)
{
    std::string Plain(Bytes.size(), '\0');
    char* PlainOut = Plain.data();
    const size_t PlainStop = CopyBodyLines(TLineScanner::OneByOne, Bytes.data(), 0, Bytes.size(), PlainOut);
    Plain.resize(size_t(PlainOut - Plain.data()));
    for (const TLineScanner Scanner : {TLineScanner::Fastest, TLineScanner::Sse2}) {
        std::string Copied(Bytes.size(), '\0');
        char* Out = Copied.data();
        Require(CopyBodyLines(Scanner, Bytes.data(), 0, Bytes.size(), Out) == PlainStop, "the copiers agree");
        Copied.resize(size_t(Out - Copied.data()));
        Require(Copied == Plain, "the copiers copy the same");
    }
    for (size_t From = 2; From <= Bytes.size(); From += 1 + From / 8) {
        const size_t Found =
            FindLineStartHolding(TLineScanner::OneByOne, Bytes.data(), From, Bytes.size(), 'P', 'p', '\x1A');
        for (const TLineScanner Scanner : {TLineScanner::Fastest, TLineScanner::Sse2})
            Require(FindLineStartHolding(Scanner, Bytes.data(), From, Bytes.size(), 'P', 'p', '\x1A') == Found,
                    "the scanners agree");
        if (Found < Bytes.size()) {
            const char Before = Bytes[Found - 1];
            Require(Bytes[Found] == '\x1A'
                        || ((Bytes[Found] | 0x20) == 'p'
                            && (Before == '\r' || (Before == '\n' && Bytes[Found - 2] == '\r'))),
                    "a line start holding the letter, or the end of the text, is found");
        }
    }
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
    const auto Header = Outcome<int32_t>([&] {
        ReadHeader(File.Path(), LastPage);
        return LastPage;
    });
    const auto ModelHeaderOutcome = Outcome<int32_t>([&] {
        ModelHeader(TModelFile{Lines}, ModelLastPage);
        return ModelLastPage;
    });
    Require(Header == ModelHeaderOutcome && LastPage == ModelLastPage, "ReadHeader follows its algorithm");

    // The usual read size, and a tiny one that the input chooses, so that
    // line ends and markers fall on the edges of the reads; and the mapping,
    // taken in by that tiny size, after a first read of it.
    const size_t TinyRead = Size > 0 ? 2 + Data[0] % 61 : 2;
    for (int64_t N : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{0}, int64_t{-1}, int64_t{123}, int64_t{LastPage}}) {
        const auto ModelPair = Outcome<TPagePair>([&] {
            TModelFile F{Lines};
            return ReadPair<TModelFile>(F, N, ModelFind, ModelBody);
        });
        for (const TReadWay Way : {TReadWay::Usual, TReadWay::Reading, TReadWay::Mapping}) {
            const auto Pair = Outcome<TPagePair>([&] {
                LineFile F(Way, Way == TReadWay::Usual ? LineFile::UsualReadSize : TinyRead);
                F.OpenRead(File.Path());
                return ReadPair<LineFile>(F, N, FindPageBlock, ReadPageBody);
            });
            Require(Pair == ModelPair, "pages follow their algorithm");
            if (Pair.Result) {
                CheckPage(Pair.Result->Left);
                CheckPage(Pair.Result->Right);
            }
        }
    }

    CheckScanners(Bytes);

    const std::string Name = ReadTopicName(File.Path()).Value;
    Require(Name == ModelName(TModelFile{Lines}), "ReadTopicName follows its algorithm");
    Require(!HoldsLineBreaker(Name), "a title is one line");
    return 0;
}
