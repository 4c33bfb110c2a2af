// ReadCatalogue on arbitrary contents against the modelled lines, and
// AppendCatalogueEntry on arbitrary existing catalogues: the file must end
// up exactly as the append rule says, and where nothing hides the new entry
// it is read back after the old ones. Input: title length, name length (one
// byte each, modulo 16), the title, the name, then the catalogue.

#include "data/Catalogue.h"

#include "FuzzSupport.h"

#include <algorithm>

namespace {

struct TEntries {
    std::vector<std::string> Titles;
    std::vector<std::string> Names;
};

TEntries ModelRead(const std::vector<std::string>& Lines)
{
    TEntries E;
    size_t Pos = 0;
    while (Pos < Lines.size() && E.Titles.size() < MaxCatalogueEntries) {
        E.Titles.push_back(Lines[Pos++]);
        E.Names.push_back(Pos < Lines.size() ? Lines[Pos++] : std::string());
    }
    return E;
}

TEntries ReadBack(const std::string& Path)
{
    TStringList Titles;
    TTopicFileTable Files;
    Files.fill("untouched");
    ReadCatalogue(Path, Titles, Files);
    const size_t N = Titles.Items.size();
    Require(N <= MaxCatalogueEntries, "at most 256 entries");
    for (size_t K = N; K < Files.size(); ++K)
        Require(Files[K] == "untouched", "slots beyond the entries keep their names");
    return {Titles.Items, std::vector<std::string>(Files.begin(), Files.begin() + static_cast<long>(N))};
}

bool EndsWith(const std::string& S, std::string_view End)
{
    return S.size() >= End.size() && S.compare(S.size() - End.size(), End.size(), End) == 0;
}

// The catalogue after the append: a Ctrl-Z among the last 128 bytes cut away
// with all after it, a line end completed, then the two lines.
std::string ModelAppend(std::string Bytes, const std::string& Title, const std::string& Name)
{
    const size_t WindowStart = Bytes.size() - std::min<size_t>(Bytes.size(), 128);
    const size_t Cut = Bytes.find('\x1A', WindowStart);
    if (Cut != std::string::npos)
        Bytes.resize(Cut);
    const bool LoneCr = EndsWith(Bytes, "\r");
    if (!Bytes.empty() && !LoneCr && !EndsWith(Bytes, "\r\n"))
        Bytes += "\r\n";
    if (LoneCr && !Title.empty() && Title[0] == '\n')
        Bytes += "\n";
    return Bytes + Title + "\r\n" + Name + "\r\n";
}

std::string OneLine(const uint8_t* Data, size_t Size)
{
    std::string S = AsText(Data, Size);
    std::erase_if(S, [](char C) { return C == '\r' || C == '\x1A'; });
    return S;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
        return 0;
    const size_t TitleSize = std::min<size_t>(Data[0] % 16, Size - 2);
    const size_t NameSize = std::min<size_t>(Data[1] % 16, Size - 2 - TitleSize);
    const std::string Title = OneLine(Data + 2, TitleSize);
    const std::string Name = OneLine(Data + 2 + TitleSize, NameSize);
    const size_t ContentAt = 2 + TitleSize + NameSize;
    const std::string Bytes = AsText(Data + ContentAt, Size - ContentAt);

    const ScratchFile& File = ScratchFile::Get();
    File.Write(Bytes);
    const std::vector<std::string> Lines = ModelLines(Bytes);
    const TEntries Before = ReadBack(File.Path());
    const TEntries Expected = ModelRead(Lines);
    Require(Before.Titles == Expected.Titles && Before.Names == Expected.Names, "ReadCatalogue reads pairs of lines");

    AppendCatalogueEntry(File.Path(), Title, Name);
    Require(File.Read() == ModelAppend(Bytes, Title, Name), "the append writes what its rule says");

    // Nothing hides the new entry: no Ctrl-Z before the last 128 bytes, whole
    // pairs only, and room left among the 256.
    const size_t FirstZ = Bytes.find('\x1A');
    const bool Visible = (FirstZ == std::string::npos || Bytes.size() - FirstZ <= 128) && Lines.size() % 2 == 0
                         && Before.Titles.size() < MaxCatalogueEntries;
    if (Visible) {
        TEntries After = Before;
        After.Titles.push_back(Title);
        After.Names.push_back(Name);
        const TEntries Read = ReadBack(File.Path());
        Require(Read.Titles == After.Titles && Read.Names == After.Names, "the new entry follows the old ones");
    }
    return 0;
}
