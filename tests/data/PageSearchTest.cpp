// The page search passes over lines in bulk; these hold it to the plain
// line-by-line reading of the rules on many generated files, read in every
// size from one byte up, so that each line end, marker and Ctrl-Z falls on
// the edge of a read somewhere, and scanned in a mapping taken in by those
// sizes after a first read of them.

#include "data/TopicFile.h"

#include "data/LineScan.h"
#include "data/TextOps.h"
#include "system/Errors.h"
#include "CommandOutput.h"
#include "TempFolder.h"
#include "TopicModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A fixed sequence, the same on every machine.
class TRandom {
public:
    explicit TRandom(uint32_t Seed) : State(Seed) {}
    uint32_t Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    size_t Below(size_t N) { return Next() % N; }

private:
    uint32_t State;
};

// The pieces that the rules treat apart: every form of line end, Ctrl-Z,
// markers good and bad in both letter cases, directives, braces, letters
// that only look like the keyword's, and plain text.
const std::vector<std::string> Pieces = {
    "\r",
    "\n",
    "\r\n",
    "\r\r\n",
    "\n\r",
    "\x1A",
    "PAGE 1",
    "page 2",
    "Page 3",
    "PAGE 1 ",
    "PAGES",
    "PAGE",
    "PAGE  2",
    "pAgE 003",
    "PAGE $2",
    "PAGE 1234",
    "Pag",
    "P",
    "p",
    "PAGEx1",
    "{",
    "}",
    " }",
    "#SPACE",
    "#space",
    "#SpAcEx",
    "#SPAC",
    "#caption Title",
    "#CAPTION",
    "# SPACE",
    "HEADER",
    "LAST PAGE 3",
    "NAME: topic",
    "text",
    "Просто текст",
    std::string("a\0b", 3),
    "\t",
    "\xF0\xE0\xE7",
    "pp",
    "PP",
    std::string(70, 'x'),
};

std::string GeneratedFile(TRandom& Random)
{
    std::string Bytes;
    const size_t Count = Random.Below(40);
    for (size_t K = 0; K < Count; ++K) {
        Bytes += Pieces[Random.Below(Pieces.size())];
        // Mostly whole lines, as files have them.
        if (Random.Below(3) != 0)
            Bytes += Random.Below(4) == 0 ? "\r" : "\r\n";
    }
    return Bytes;
}

using namespace TopicModel;

// The reader that yields a whole page.
TPageBody (*const ReadBody)(LineFile&) = ReadPageBody;

struct TPairSeen {
    bool LeftFound = false;
    TPageBody Left;
    bool RightFound = false;
    TPageBody Right;
    std::string Error; // the conversion error's message, if one ended the search
};

bool operator==(const TPageBody& A, const TPageBody& B) { return A.Text == B.Text && A.Heading == B.Heading; }

bool operator==(const TPairSeen& A, const TPairSeen& B)
{
    return A.LeftFound == B.LeftFound && A.Left == B.Left && A.RightFound == B.RightFound && A.Right == B.Right
           && A.Error == B.Error;
}

// The left page, then on from there the right one, as the book reads a pair;
// what was read before a conversion error stays in the result.
template <typename TFile, typename TFind, typename TBody>
TPairSeen ReadPair(TFile& F, int64_t N, TFind Find, TBody Body)
{
    TPairSeen Seen;
    try {
        Seen.LeftFound = Find(F, N);
        Seen.Left = Body(F);
        Seen.RightFound = Find(F, N + 1);
        Seen.Right = Body(F);
    } catch (const EConvertError& Error) {
        Seen.Error = Error.what();
    }
    return Seen;
}

std::string Shown(const std::string& Bytes)
{
    std::string Text;
    for (const unsigned char C : Bytes)
        Text += C >= 32 && C < 127 ? std::string(1, char(C)) : "\\x" + std::to_string(C);
    return Text;
}

TEST(PageSearch, FindsWhatTheLineByLineRulesFindOnGeneratedFiles)
{
    TempFolder Folder;
    TRandom Random(20240917);
    const size_t ReadSizes[] = {1, 2, 3, 4, 5, 7, 11, 16, 31, 64, 200};
    int MappedSearches = 0;
    for (int Round = 0; Round < 800; ++Round) {
        const std::string Bytes = GeneratedFile(Random);
        const std::string Path = Folder.Write("topic.jkb", Bytes);
        const std::vector<std::string> Lines = ModelLines(Bytes);
        for (const int64_t N : {1, 2, 3}) {
            TModelFile Model{Lines};
            const TPairSeen Expected = ReadPair(Model, N, ModelFind, ModelBody);
            for (const TReadWay Way : {TReadWay::Reading, TReadWay::Mapping}) {
                for (const size_t ReadSize : ReadSizes) {
                    LineFile F(Way, ReadSize);
                    F.OpenRead(Path);
                    const TPairSeen Seen = ReadPair(
                        F, N, [](LineFile& File, int64_t Page) { return FindPageBlock(File, Page); }, ReadBody);
                    ASSERT_TRUE(Seen == Expected)
                        << "page " << N << (Way == TReadWay::Mapping ? ", mapped" : "") << ", taken in by " << ReadSize
                        << " bytes, file \"" << Shown(Bytes) << "\"";
                    MappedSearches += F.Mapped();
                }
            }
            LineFile Usual;
            Usual.OpenRead(Path);
            ASSERT_TRUE(ReadPair(Usual, N, FindPageBlock, ReadBody) == Expected) << Shown(Bytes);
        }
    }
    // Most files go on past the first read, and are mapped from there.
    EXPECT_GT(MappedSearches, 800 * 3 * 11 / 2);
}

TEST(PageSearch, ALongFileReadsAsItsLinesAcrossUsualReads)
{
    // Several usual reads long, with markers and line ends at every offset
    // from the reads' edges somewhere in it; big enough to be mapped the
    // usual way, and for the mapping to give back the pages it passed.
    TRandom Random(7);
    std::string Bytes;
    while (Bytes.size() < (9 << 20) + 300000)
        Bytes += GeneratedFile(Random);
    // A file that ends in Ctrl-Z part way would hide the rest: keep its text.
    std::erase(Bytes, '\x1A');
    Bytes += "\r\nPAGE 9\r\n{\r\nlast\r\n}\r\n";
    TempFolder Folder;
    const std::string Path = Folder.Write("long.jkb", Bytes);
    const std::vector<std::string> Lines = ModelLines(Bytes);
    for (const int64_t N : {1, 2, 9}) {
        TModelFile Model{Lines};
        const TPairSeen Expected = ReadPair(Model, N, ModelFind, ModelBody);
        for (const TReadWay Way : {TReadWay::Usual, TReadWay::Reading, TReadWay::Mapping}) {
            LineFile F(Way, LineFile::UsualReadSize);
            F.OpenRead(Path);
            EXPECT_TRUE(ReadPair(F, N, FindPageBlock, ReadBody) == Expected) << "page " << N << ", way " << int(Way);
            if (Way != TReadWay::Usual) {
                EXPECT_EQ(F.Mapped(), Way == TReadWay::Mapping) << "page " << N;
            }
        }
    }
}

std::string PageBlock(int N, const std::string& Line)
{
    return "PAGE " + std::to_string(N) + "\r\n{\r\n" + Line + "\r\n}\r\n";
}

// Page 1, then more than a megabyte of text lines; page 2 is added as the
// test goes.
std::string BigTopic()
{
    std::string Bytes = "HEADER\r\nLAST PAGE 2\r\n}\r\n" + PageBlock(1, "first");
    while (Bytes.size() < (3 << 19))
        Bytes += "a line of text that is not a page marker\r\n";
    return Bytes;
}

// While the file is mapped no one may change it: a truncation waits until
// the file is closed, and the search reads the file as it was.
TEST(PageSearch, AMappedFileCannotShrinkWhileItIsRead)
{
    TempFolder Folder;
    const std::string Bytes = BigTopic() + PageBlock(2, "second");
    const std::string Path = Folder.Write("big.jkb", Bytes);
    TModelFile Model{ModelLines(Bytes)};
    const TPairSeen Expected = ReadPair(Model, 1, ModelFind, ModelBody);
    ASSERT_TRUE(Expected.RightFound);

    LineFile F(TReadWay::Mapping, LineFile::UsualReadSize);
    F.OpenRead(Path);
    TPairSeen Seen;
    Seen.LeftFound = FindPageBlock(F, 1);
    ASSERT_TRUE(F.Mapped()) << "no read lease here: the file was read, not mapped";
    Seen.Left = ReadPageBody(F);
    std::atomic<bool> Truncated = false;
    std::thread Truncator([&] { Truncated = truncate(Path.c_str(), 0) == 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(Truncated) << "the file shrank while mapped";
    Seen.RightFound = FindPageBlock(F, 2);
    Seen.Right = ReadPageBody(F);
    F.Close();
    Truncator.join();
    EXPECT_TRUE(Seen == Expected);
    EXPECT_TRUE(Truncated);
    EXPECT_EQ(TempFolder::Read(Path), "");
}

// A file that a writer holds open gets no lease: it is read, and what the
// reads find is the file as it is when they come, shrunk or grown.
TEST(PageSearch, AFileThatChangesSizeWhileItIsReadReadsAsItIsThen)
{
    TempFolder Folder;
    const std::string Start = BigTopic();
    const std::string Whole = Start + PageBlock(2, "second");
    struct TCase {
        const char* What;
        std::string Before; // the file when it is opened
        std::string Then;   // the file once the left page is read: the same bytes, cut or added to
    };
    const TCase Cases[] = {
        {"grown by page 2", Start, Whole},
        {"shrunk before page 2", Whole, Start},
        {"shrunk to its first half", Whole, Start.substr(0, Start.size() / 2)},
    };
    for (const TCase& Case : Cases) {
        const std::string Path = Folder.Write("changing.jkb", Case.Before);
        const int Writer = open(Path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(Writer, 0);
        LineFile F;
        F.OpenRead(Path);
        TPairSeen Seen;
        Seen.LeftFound = FindPageBlock(F, 1);
        Seen.Left = ReadPageBody(F);
        EXPECT_FALSE(F.Mapped()) << Case.What;
        const size_t Kept = std::min(Case.Before.size(), Case.Then.size());
        ASSERT_EQ(ftruncate(Writer, off_t(Kept)), 0);
        const size_t Added = Case.Then.size() - Kept;
        ASSERT_EQ(pwrite(Writer, Case.Then.data() + Kept, Added, off_t(Kept)), ssize_t(Added));
        Seen.RightFound = FindPageBlock(F, 2);
        Seen.Right = ReadPageBody(F);
        close(Writer);
        TModelFile Model{ModelLines(Case.Then)};
        EXPECT_TRUE(Seen == ReadPair(Model, 1, ModelFind, ModelBody)) << Case.What;
    }
}

// A small file system on a loop device whose backing file is cut short
// under it: the blocks past the cut answer every read with an I/O error, as
// a failing disk does. Needs root and the loop driver; Skip says what is
// missing where they are not there.
class TFailingDisk {
public:
    TFailingDisk()
    {
        if (geteuid() != 0) {
            Skip = "not root: no loop device can be set up";
            return;
        }
        if (access("/dev/loop-control", F_OK) != 0) {
            Skip = "no loop driver (/dev/loop-control)";
            return;
        }
        const std::string Image = Folder.Path("disk.img");
        const std::string Mounted = Folder.Path("mnt");
        const std::string Made = CommandOutput("truncate -s 32M '" + Image + "' && mkfs.ext2 -q -F -b 4096 '" + Image
                                               + "' >/dev/null 2>&1 && mkdir '" + Mounted + "' && mount -o loop '"
                                               + Image + "' '" + Mounted + "' 2>&1 && echo made");
        if (Made.find("made") == std::string::npos) {
            Skip = "no ext2 file system on a loop device here: " + Made;
            return;
        }
        MountPoint = Mounted;
        ImagePath = Image;
    }
    ~TFailingDisk()
    {
        if (!MountPoint.empty())
            CommandOutput("umount '" + MountPoint + "' 2>&1");
    }
    TFailingDisk(const TFailingDisk&) = delete;
    TFailingDisk& operator=(const TFailingDisk&) = delete;

    // Writes the file, puts it on the disk, then cuts the disk at the block
    // that holds its byte At and drops the file from the page cache: from
    // that block on, the file cannot be read.
    std::string WriteFailingFrom(const std::string& Name, const std::string& Bytes, size_t At)
    {
        const std::string Path = MountPoint + "/" + Name;
        const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (Fd < 0 || write(Fd, Bytes.data(), Bytes.size()) != ssize_t(Bytes.size()) || fsync(Fd) != 0) {
            Skip = "cannot write the file on the loop device";
            return Path;
        }
        // The extent that holds byte At, asked for in a query with room for one.
        alignas(fiemap) char Room[sizeof(fiemap) + sizeof(fiemap_extent)] = {};
        fiemap& Query = *reinterpret_cast<fiemap*>(Room);
        Query.fm_start = At;
        Query.fm_length = 1;
        Query.fm_flags = FIEMAP_FLAG_SYNC;
        Query.fm_extent_count = 1;
        if (ioctl(Fd, FS_IOC_FIEMAP, &Query) != 0 || Query.fm_mapped_extents != 1) {
            Skip = "the file system does not tell where the file lies (FIEMAP)";
            close(Fd);
            return Path;
        }
        const fiemap_extent& Extent = Query.fm_extents[0];
        const uint64_t Cut = (Extent.fe_physical + (At - Extent.fe_logical)) / 4096 * 4096;
        EXPECT_EQ(truncate(ImagePath.c_str(), off_t(Cut)), 0);
        EXPECT_EQ(posix_fadvise(Fd, 0, 0, POSIX_FADV_DONTNEED), 0);
        close(Fd);
        return Path;
    }

    std::string Skip;

private:
    TempFolder Folder;
    std::string ImagePath;
    std::string MountPoint;
};

// A disk that fails part way through a topic ends its text there, whichever
// way the file is taken in: read, or mapped (where the failing page would
// raise SIGBUS), the usual way too. The page before the failure is found as
// it stands, the one after it is not, and the failure is reported.
TEST(PageSearch, AFailingDiskEndsTheTextWhereItFails)
{
    std::string Bytes = "HEADER\r\nLAST PAGE 3\r\n}\r\n" + PageBlock(1, "first");
    while (Bytes.size() < (3 << 20))
        Bytes += "a line of text that is not a page marker\r\n";
    Bytes += PageBlock(2, "second");
    const size_t Failing = Bytes.size() + (2 << 20);
    while (Bytes.size() < (6 << 20))
        Bytes += "a line of text that is not a page marker\r\n";
    Bytes += PageBlock(3, "third");
    for (const TReadWay Way : {TReadWay::Reading, TReadWay::Mapping, TReadWay::Usual}) {
        TFailingDisk Disk;
        if (!Disk.Skip.empty())
            GTEST_SKIP() << Disk.Skip;
        const std::string Path = Disk.WriteFailingFrom("failing.jkb", Bytes, Failing);
        if (!Disk.Skip.empty())
            GTEST_SKIP() << Disk.Skip;
        LineFile F(Way, LineFile::UsualReadSize);
        F.OpenRead(Path);
        ASSERT_TRUE(FindPageBlock(F, 2)) << "way " << int(Way);
        EXPECT_EQ(ReadPageBody(F).Text, "second\r") << "way " << int(Way);
        EXPECT_FALSE(F.ReadFailed()) << "way " << int(Way);
        EXPECT_FALSE(FindPageBlock(F, 3)) << "way " << int(Way);
        EXPECT_TRUE(F.ReadFailed()) << "way " << int(Way);
        EXPECT_EQ(F.Mapped(), Way == TReadWay::Mapping) << "way " << int(Way);
        F.Close();
        EXPECT_TRUE(F.ReadFailed()) << "way " << int(Way);
    }
}

// Each scanner against the rule itself, from every start, on buffers dense
// in line ends, in the wanted bytes and in the byte that halts the scan, and
// in the other control bytes from 8 to 15, which a fast scanner may take for
// line ends at first: for a letter's two cases, and for two bytes that are
// more than one bit apart.
TEST(PageSearch, EveryScannerFindsTheFirstLineStartHoldingTheLetter)
{
    struct TWanted {
        char A, B;
    };
    for (const auto [A, B] : {TWanted{'P', 'p'}, TWanted{'#', '}'}}) {
        TRandom Random(99);
        const char Alphabet[] = {'\r', '\n', A, B, 'x', '\r', '\n', 'q', '\x1A', '\t', '\x0B', '\x0F', '\x08'};
        for (int Round = 0; Round < 300; ++Round) {
            std::string Text(2 + Random.Below(300), 'x');
            for (char& C : Text)
                C = Random.Below(5) == 0 ? Alphabet[Random.Below(sizeof Alphabet)] : 'a';
            for (size_t From = 2; From <= Text.size(); ++From) {
                size_t Expected = From;
                while (Expected < Text.size() && Text[Expected] != '\x1A'
                       && !((Text[Expected] == A || Text[Expected] == B)
                            && (Text[Expected - 1] == '\r'
                                || (Text[Expected - 1] == '\n' && Text[Expected - 2] == '\r'))))
                    ++Expected;
                for (const TLineScanner Scanner : {TLineScanner::Fastest, TLineScanner::Sse2, TLineScanner::OneByOne})
                    ASSERT_EQ(FindLineStartHolding(Scanner, Text.data(), From, Text.size(), A, B, '\x1A'), Expected)
                        << "from " << From << " in \"" << Shown(Text) << "\"";
            }
        }
    }
}

// Each way of copying body lines against the rules themselves (the keyword
// test of the directives included), from every line start, on texts of
// whole and broken lines: text long and short against the 16 bytes and the
// 64 bytes a step, empty lines, directives in both letter cases and cut
// short, braces, and every form of line end.
TEST(PageSearch, EveryCopierCopiesTheBodyLinesUpToTheFirstThatStops)
{
    const std::vector<std::string> BodyPieces = {
        "#SPACE", "#space", "#SpAcE and more", "#SPAC", "#SPACEx", "# SPACE", "#CAPTION Title", "#", "}", "} text",
        "}}", "\r", "\n", "\r\n", "\r\r\n", "\n\r", "-", "ab", std::string(30, 'x'), std::string(63, 'y'),
        std::string(64, 'z'), std::string(150, 'w'), "\xF1\xEF\xE0\xF1", "SPACE", "#\xD1PACE",
    };
    TRandom Random(31);
    for (int Round = 0; Round < 400; ++Round) {
        std::string Text;
        const size_t Count = 1 + Random.Below(40);
        // Some texts are all text lines with their line ends, as most of a page is.
        const bool Plain = Random.Below(4) == 0;
        for (size_t K = 0; K < Count; ++K) {
            Text += Plain ? std::string(1 + Random.Below(120), 'a') : BodyPieces[Random.Below(BodyPieces.size())];
            if (Plain || Random.Below(4) != 0)
                Text += Random.Below(5) == 0 ? "\r" : "\r\n";
        }
        for (size_t From = 0; From < Text.size(); ++From) {
            if (From > 0 && Text[From - 1] != '\r' && !(Text[From - 1] == '\n' && From > 1 && Text[From - 2] == '\r'))
                continue;
            if (From > 0 && Text[From - 1] == '\r' && Text[From] == '\n')
                continue;
            std::string Expected;
            size_t ExpectedStop = From;
            while (ExpectedStop < Text.size() && Text[ExpectedStop] != '}') {
                const size_t End = Text.find('\r', ExpectedStop);
                if (End == std::string::npos)
                    break;
                const std::string_view Line(Text.data() + ExpectedStop, End - ExpectedStop);
                if (Line.starts_with('#') && !HasKeyword(Line, "SPACE", 2))
                    break;
                if (Line.starts_with('#'))
                    Expected += '\r';
                else if (!Line.empty())
                    Expected += std::string(Line) + '\r';
                ExpectedStop = End + 1 < Text.size() && Text[End + 1] == '\n' ? End + 2 : End + 1;
            }
            for (const TLineScanner Scanner : {TLineScanner::Fastest, TLineScanner::Sse2, TLineScanner::OneByOne}) {
                std::string Room(Text.size() - From, '?');
                char* Out = Room.data();
                const size_t Stopped = CopyBodyLines(Scanner, Text.data(), From, Text.size(), Out);
                ASSERT_EQ(Stopped, ExpectedStop) << "from " << From << " in \"" << Shown(Text) << "\"";
                ASSERT_EQ(Room.substr(0, size_t(Out - Room.data())), Expected)
                    << "from " << From << " in \"" << Shown(Text) << "\"";
            }
        }
    }
}

} // namespace
