// A new version's program folder takes the topics of an old one: every file
// of both folders compared, byte for byte, before and after.

#include "import/TopicUpgrade.h"
#include "CaseName.h"
#include "ProgramFolderTree.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Modification times too: the old folder must not even be touched.
std::map<std::string, int64_t> Times(const std::string& Root)
{
    // Keys are full paths and Root itself has no entry, so two results compare only when taken of
    // the same folder.
    std::map<std::string, int64_t> Result;
    for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root)) {
        // lstat gives a link's own time, where stat would give that of the file it points to.
        struct stat Info {};
        lstat(Entry.path().c_str(), &Info);
        // Seconds and nanoseconds in one number: 2 s and 5 ns become 2000000005. The LL factor
        // keeps the product in 64 bits.
        Result[Entry.path().string()] = Info.st_mtim.tv_sec * 1000000000LL + Info.st_mtim.tv_nsec;
    }
    return Result;
}

// These four stay above Cases: objects of one file are initialised in the order of definition, and
// the table copies their bytes while it is built. Each title is part of the bytes, so no two of
// these files are equal.
const std::string Students = Topic("Анекдоты про студентов");
const std::string Mine = Topic("Мои анекдоты");
const std::string Second = Topic("Вторая тема");
const std::string TheirNew = Topic("Новое в этой версии");

// One pair of folders and what the first run must make of it. Taken and AlreadyHere count entries
// of the old catalogue, so a topic listed twice counts twice.
struct TUpgradeCase {
    const char* Name;
    TTree Old;
    TTree New;
    TTree After; // the new folder; the old one stays as it was
    int Taken;
    int AlreadyHere;
    // The whole text, with a line for each topic not taken before the line of totals.
    std::string Report;
};

const TUpgradeCase Cases[] = {
    {"imported topics come under free numbers; the shipped one and the new folder's own stay once",
     {{"Appendix.lst", Entries({{"Анекдоты про студентов", "students.jkb"},
                                {"Мои анекдоты", "addon0.jkb"},
                                {"Вторая тема", "addon1.jkb"}})},
      {"Files", Folder},
      {"Files/students.jkb", Students},
      {"Files/addon0.jkb", Mine},
      {"Files/addon1.jkb", Second}},
     {{"Appendix.lst", Entries({{"Анекдоты про студентов", "students.jkb"}, {"Новое в этой версии", "addon0.jkb"}})},
      {"Files", Folder},
      {"Files/students.jkb", Students},
      {"Files/addon0.jkb", TheirNew}},
     {{"Appendix.lst", Entries({{"Анекдоты про студентов", "students.jkb"},
                                {"Новое в этой версии", "addon0.jkb"},
                                {"Мои анекдоты", "addon1.jkb"},
                                {"Вторая тема", "addon2.jkb"}})},
      {"Files", Folder},
      {"Files/students.jkb", Students},
      {"Files/addon0.jkb", TheirNew},
      {"Files/addon1.jkb", Mine},
      {"Files/addon2.jkb", Second}},
     2,
     1,
     "Взято тем: 2; уже были здесь: 1; не взято: 0.\n"},
    {"a shipped topic in a new edition is the new version's own; a topic whose file is gone is named",
     {{"Appendix.lst",
       Entries(
           {{"Анекдоты про студентов", "students.jkb"}, {"Потерянная", "addon0.jkb"}, {"Мои анекдоты", "addon1.jkb"}})},
      {"Files", Folder},
      {"Files/students.jkb", Topic("Студенты, старое издание")},
      {"Files/addon1.jkb", Mine}},
     {{"Appendix.lst", Entries({{"Анекдоты про студентов", "students.jkb"}})},
      {"Files", Folder},
      {"Files/students.jkb", Students}},
     {{"Appendix.lst", Entries({{"Анекдоты про студентов", "students.jkb"}, {"Мои анекдоты", "addon0.jkb"}})},
      {"Files", Folder},
      {"Files/students.jkb", Students},
      {"Files/addon0.jkb", Mine}},
     1,
     1,
     "Файл не добавлен: addon0.jkb — файла нет в папке Files старой версии.\n"
     "Взято тем: 1; уже были здесь: 1; не взято: 1.\n"},
    {"the same topic listed twice in the old catalogue comes once; one already imported here is not doubled",
     {{"Appendix.lst",
       Entries({{"Мои анекдоты", "addon0.jkb"}, {"Мои анекдоты", "addon0.jkb"}, {"Вторая тема", "addon1.jkb"}})},
      {"Files", Folder},
      {"Files/addon0.jkb", Mine},
      {"Files/addon1.jkb", Second}},
     {{"Appendix.lst", Entries({{"Вторая тема", "addon3.jkb"}})}, {"Files", Folder}, {"Files/addon3.jkb", Second}},
     {{"Appendix.lst", Entries({{"Вторая тема", "addon3.jkb"}, {"Мои анекдоты", "addon0.jkb"}})},
      {"Files", Folder},
      {"Files/addon3.jkb", Second},
      {"Files/addon0.jkb", Mine}},
     1,
     2,
     "Взято тем: 1; уже были здесь: 2; не взято: 0.\n"},
};

// Place is declared first because the two paths are built from it. Both end with a slash, since
// LayTree joins root and relative path without adding one.
class TopicUpgrade : public testing::TestWithParam<TUpgradeCase> {
protected:
    TempFolder Place;
    std::string OldDir = Place.Path("vorvik-1.0.0.2-linux-x86_64/");
    std::string NewDir = Place.Path("vorvik-1.0.0.3-linux-x86_64/");
};

TEST_P(TopicUpgrade, bringsWhatTheNewFolderLacksAndLeavesTheOldOneUntouched)
{
    const TUpgradeCase& Case = GetParam();
    SCOPED_TRACE(Case.Name);
    LayTree(OldDir, Case.Old);
    LayTree(NewDir, Case.New);
    // Taken after both trees are laid, because creating a file also changes the time of the folder
    // that holds it.
    const auto OldTimes = Times(OldDir);

    const TTopicsTaken First = TakeTopicsFrom(OldDir, NewDir);
    // The whole tree is compared, so a helper file left behind by the import fails the case as
    // well as a wrong topic or catalogue line.
    EXPECT_EQ(SnapshotTree(NewDir), Case.After);
    EXPECT_EQ(SnapshotTree(OldDir), Case.Old);
    // SnapshotTree has only read the old files by now, and reading does not change modification
    // times.
    EXPECT_EQ(Times(OldDir), OldTimes);
    EXPECT_EQ(First.Taken, Case.Taken);
    EXPECT_EQ(First.AlreadyHere, Case.AlreadyHere);
    EXPECT_EQ(TopicsTakenReport(First), Case.Report);

    // Again: everything is here now, nothing is added.
    const TTopicsTaken Again = TakeTopicsFrom(OldDir, NewDir);
    EXPECT_EQ(SnapshotTree(NewDir), Case.After);
    EXPECT_EQ(SnapshotTree(OldDir), Case.Old);
    EXPECT_EQ(Again.Taken, 0);
    // What was taken the first time now counts as already here: 2 + 1 = 3 in the first case. The
    // lost file of the second case is in neither number, so there it is 1 + 1 = 2.
    EXPECT_EQ(Again.AlreadyHere, Case.Taken + Case.AlreadyHere);
}

// GoogleTest wants unique names of letters, digits and underscores, so the case descriptions must
// still differ after CaseName has folded their punctuation and spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TopicUpgrade, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TUpgradeCase>& Info) { return CaseName(Info.param.Name); });

TEST(TopicUpgradeRefusal, anOldFolderWithoutCatalogueOrTheProgramsOwnFolderIsRefusedUntouched)
{
    TempFolder Place;
    const std::string Here = Place.Path("new/");
    const TTree New{
        {"Appendix.lst", Entries({{"Мои анекдоты", "addon0.jkb"}})}, {"Files", Folder}, {"Files/addon0.jkb", Mine}};
    LayTree(Here, New);
    // It has a Files folder, so the catalogue is the one thing it lacks.
    LayTree(Place.Path("empty/"), {{"Files", Folder}});
    // The last path is the new folder spelt another way: comparing the two strings would not show
    // that they are one place. It resolves only because New has a Files folder.
    for (const std::string& Old : {Place.Path("empty/"), Here, Place.Path("new/Files/../")}) {
        const TTopicsTaken Result = TakeTopicsFrom(Old, Here);
        // Any reason for the refusal will do here; the path in the message tells which of the
        // three was let through.
        EXPECT_NE(Result.Refused, TUpgradeRefusal::None) << Old;
        EXPECT_EQ(Result.Taken, 0);
        EXPECT_EQ(SnapshotTree(Here), New);
    }
}

TEST(TopicUpgradeRefusal, aTopicTheImportRefusesIsNamedAndLeavesNothingBehind)
{
    // Files is no folder in the new one: the import's move fails for each topic.
    TempFolder Place;
    const std::string Old = Place.Path("old/");
    const std::string Here = Place.Path("new/");
    const TTree OldTree{{"Appendix.lst", Entries({{"Мои анекдоты", "addon0.jkb"}, {"Вторая тема", "addon1.jkb"}})},
                        {"Files", Folder},
                        {"Files/addon0.jkb", Mine},
                        {"Files/addon1.jkb", Second}};
    LayTree(Old, OldTree);
    // The text is not the Folder marker, so LayTree writes an ordinary file called Files.
    const TTree New{{"Appendix.lst", Entries({{"Анекдоты про студентов", "students.jkb"}})}, {"Files", "not a folder"}};
    LayTree(Here, New);
    const TTopicsTaken Result = TakeTopicsFrom(Old, Here);
    // The catalogue must still have its single entry: a topic whose move failed may not stay
    // listed.
    EXPECT_EQ(SnapshotTree(Here), New);
    EXPECT_EQ(SnapshotTree(Old), OldTree);
    // Both topics are named, so the first failure does not end the run. The names are those of the
    // old folder, in the order of its catalogue.
    EXPECT_EQ(TopicsTakenReport(Result), "Файл не добавлен: addon0.jkb — нет папки Files.\n"
                                         "Файл не добавлен: addon1.jkb — нет папки Files.\n"
                                         "Взято тем: 0; уже были здесь: 0; не взято: 2.\n");
}

} // namespace
