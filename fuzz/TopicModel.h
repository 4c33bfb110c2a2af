#pragma once
// The topic readers' algorithms run literally over the lines of a plain
// model of the line rules (ModelLines), with every keyword test spelled as
// UpperText(CutText(...)) = K: what the readers must agree with, for the fuzz
// target and the differential tests alike.

#include "data/TextOps.h"
#include "data/TopicFile.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TopicModel {

// The model's file: the lines, and a position in them.
struct TModelFile {
    const std::vector<std::string>& Lines;
    size_t Pos = 0;
    bool AtEnd() const { return Pos == Lines.size(); }
    std::string ReadLine() { return AtEnd() ? std::string() : Lines[Pos++]; }
};

inline bool Keyword(const std::string& S, const std::string& K, int P)
{
    return UpperText(CutText(P, static_cast<int>(K.size()), S)) == K;
}

inline int Length(const std::string& S) { return static_cast<int>(S.size()); }

inline void ModelHeader(TModelFile F, int32_t& LastPage)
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

inline bool ModelFind(TModelFile& F, int64_t N)
{
    while (!F.AtEnd()) {
        const std::string S = F.ReadLine();
        if (Length(S) >= 5 && Keyword(S, "PAGE", 1) && TextToInt(CutText(6, 3, S)) == N)
            return true;
    }
    return false;
}

inline TPageBody ModelBody(TModelFile& F)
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

inline std::string ModelName(TModelFile F)
{
    F.ReadLine();
    std::string S = F.ReadLine();
    while (!F.AtEnd() && !Keyword(S, "NAME", 1))
        S = F.ReadLine();
    // No title is longer than a contents list can show.
    return CutText(7, std::min(Length(S) - 6, static_cast<int>(MaxTitleLength)), S);
}

} // namespace TopicModel
