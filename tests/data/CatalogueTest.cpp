/*
 * Holds reading a catalogue and appending to it to exact results, on files written byte for byte
 * into a temporary folder. The reading tests fill a title list and a file name table through
 * ReadCatalogue and compare them by index, since title K belongs to slot K. The appending tests
 * compare the raw bytes left by AppendCatalogueEntry, or read the file back to see whether the new
 * entry is listed.
 */
#include "data/Catalogue.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct TCatalogueCase {
    const char* What;
    std::string Bytes;
    std::vector<std::string> Titles;
    // Expected names by slot, as many as there are titles; slots past them are not compared.
    std::vector<std::string> Names;
};

TEST(CatalogueReading, ReadsPairsOfTitleAndFileName)
{
    // Lines go in pairs, so a title left without a second line is still listed, with an empty
    // name.
    const TCatalogueCase Cases[] = {
        {"pairs", CrLfLines({"Army", "army.jkb", "Army", "addon0.jkb"}), {"Army", "Army"}, {"army.jkb", "addon0.jkb"}},
        {"odd line count", CrLfLines({"Army", "army.jkb", "Lonely"}), {"Army", "Lonely"}, {"army.jkb", ""}},
        {"empty line at the end", CrLfLines({"Army", "army.jkb", ""}), {"Army", ""}, {"army.jkb", ""}},
        {"empty title", CrLfLines({"", "x.jkb"}), {""}, {"x.jkb"}},
        {"no final line end", "Army\r\narmy.jkb", {"Army"}, {"army.jkb"}},
        {"Ctrl-Z", "Army\r\narmy.jkb\r\n\x1APolice\r\npolice.jkb\r\n", {"Army"}, {"army.jkb"}},
        {"empty file", "", {}, {}},
    };
    TempFolder Folder;
    for (const TCatalogueCase& C : Cases) {
        TStringList Titles;
        // The list is not empty beforehand, so the comparison fails unless reading clears it
        // first.
        Titles.Add("stale row");
        TTopicFileTable Files;
        ReadCatalogue(Folder.Write("Appendix.lst", C.Bytes), Titles, Files);
        EXPECT_EQ(Titles.Items, C.Titles) << C.What;
        for (size_t K = 0; K < C.Names.size(); ++K)
            EXPECT_EQ(Files[K], C.Names[K]) << C.What << " slot " << K;
    }
}

TEST(CatalogueReading, ListsAtMost256Entries)
{
    std::string Bytes;
    // Entries 256 to 299 are the ones that must be dropped.
    for (int K = 0; K < 300; ++K)
        Bytes += "Title " + std::to_string(K) + "\r\naddon" + std::to_string(K) + ".jkb\r\n";
    TempFolder Folder;
    TStringList Titles;
    TTopicFileTable Files;
    ReadCatalogue(Folder.Write("Appendix.lst", Bytes), Titles, Files);
    // This has to stop the test on failure, because Get(255) raises EListError on a shorter list.
    ASSERT_EQ(Titles.Count(), 256);
    EXPECT_EQ(Titles.Get(255), "Title 255");
    EXPECT_EQ(Files[255], "addon255.jkb");
}

TEST(CatalogueReading, SlotsBeyondTheEntriesKeepTheirNames)
{
    TempFolder Folder;
    TStringList Titles;
    TTopicFileTable Files;
    ReadCatalogue(Folder.Write("Appendix.lst", CrLfLines({"A", "a.jkb", "B", "b.jkb", "C", "c.jkb"})), Titles, Files);
    // One entry overwrites slot 0 only. The list shrinks to one title while slots 1 and 2 keep
    // older names, so the title count, not the table, tells which slots are current.
    ReadCatalogue(Folder.Write("Appendix.lst", CrLfLines({"Z", "z.jkb"})), Titles, Files);
    EXPECT_EQ(Titles.Items, std::vector<std::string>{"Z"});
    EXPECT_EQ(Files[0], "z.jkb");
    EXPECT_EQ(Files[1], "b.jkb");
    EXPECT_EQ(Files[2], "c.jkb");

    // A missing file empties the list but leaves even slot 0 as it was.
    ReadCatalogue(Folder.Path("missing.lst"), Titles, Files);
    EXPECT_EQ(Titles.Count(), 0);
    EXPECT_EQ(Files[0], "z.jkb");
}

struct TAppendCase {
    const char* What;
    std::string Before;
    std::string After;
};

TEST(CatalogueAppending, AddsOneEntryOnANewLine)
{
    // With the 130 dots and the CR LF, the Ctrl-Z lies 133 bytes from the end, outside the last
    // 128 where it would be cut away.
    const std::string Far(130, '.');
    // A lone CR counts as a line end and a lone LF does not, so only the latter gets a CR LF
    // before the entry. The end is judged after the cut: "a.jkb", Ctrl-Z, CR LF shrinks to "a.jkb"
    // and then needs a line end.
    const TAppendCase Cases[] = {
        {"empty", "", "New\r\naddon1.jkb\r\n"},
        {"ends with CR LF", "A\r\na.jkb\r\n", "A\r\na.jkb\r\nNew\r\naddon1.jkb\r\n"},
        {"ends with CR", "A\r\na.jkb\r", "A\r\na.jkb\rNew\r\naddon1.jkb\r\n"},
        {"no final line end", "A\r\na.jkb", "A\r\na.jkb\r\nNew\r\naddon1.jkb\r\n"},
        {"ends with a lone LF", "A\r\na.jkb\n", "A\r\na.jkb\n\r\nNew\r\naddon1.jkb\r\n"},
        {"Ctrl-Z near the end", "A\r\na.jkb\r\n\x1A", "A\r\na.jkb\r\nNew\r\naddon1.jkb\r\n"},
        {"Ctrl-Z inside the last name", "A\r\na.jkb\x1A\r\n", "A\r\na.jkb\r\nNew\r\naddon1.jkb\r\n"},
        {"Ctrl-Z far from the end", "A\r\na.jkb\r\n\x1A" + Far + "\r\n",
         "A\r\na.jkb\r\n\x1A" + Far + "\r\nNew\r\naddon1.jkb\r\n"},
    };
    TempFolder Folder;
    for (const TAppendCase& C : Cases) {
        const std::string Path = Folder.Write("Appendix.lst", C.Before);
        AppendCatalogueEntry(Path, "New", "addon1.jkb");
        EXPECT_EQ(TempFolder::Read(Path), C.After) << C.What;
    }
}

TEST(CatalogueAppending, TheNewEntryIsListedLastUnlessACtrlZHidesIt)
{
    TempFolder Folder;
    const std::string Path = Folder.Write("Appendix.lst", "A\r\na.jkb");
    AppendCatalogueEntry(Path, "New", "addon1.jkb");
    TStringList Titles;
    TTopicFileTable Files;
    ReadCatalogue(Path, Titles, Files);
    EXPECT_EQ(Titles.Items, (std::vector<std::string>{"A", "New"}));
    EXPECT_EQ(Files[1], "addon1.jkb");

    // A title may begin with an LF; after a lone CR that LF would otherwise
    // be taken for the second half of a CR LF.
    Folder.Write("Appendix.lst", "A\r\na.jkb\r");
    AppendCatalogueEntry(Path, "\nNew", "addon1.jkb");
    ReadCatalogue(Path, Titles, Files);
    EXPECT_EQ(Titles.Items, (std::vector<std::string>{"A", "\nNew"}));
    EXPECT_EQ(Files[1], "addon1.jkb");

    // Here the Ctrl-Z is 201 bytes from the end and stays, so the entry lands behind it, where
    // reading has already stopped.
    Folder.Write("Appendix.lst", "A\r\na.jkb\r\n\x1A" + std::string(200, '.'));
    AppendCatalogueEntry(Path, "New", "addon1.jkb");
    ReadCatalogue(Path, Titles, Files);
    EXPECT_EQ(Titles.Items, std::vector<std::string>{"A"});
}

TEST(CatalogueAppending, AMissingCatalogueIsNotCreated)
{
    TempFolder Folder;
    AppendCatalogueEntry(Folder.Path("Appendix.lst"), "New", "addon1.jkb");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path("Appendix.lst")));
}

} // namespace
