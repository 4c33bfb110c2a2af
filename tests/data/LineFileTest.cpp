/*
 * Checks how LineFile splits bytes into lines, what an append does to a Ctrl-Z near the end, and
 * how it behaves when a file cannot be opened or is held by a reader. Whole files are read through
 * one helper that loops on AtEnd and ReadLine. The appending tests go through OpenAppend and
 * WriteLine and compare raw bytes, but only after Flush, Close or the destructor, since written
 * lines may still be buffered until then.
 */
#include "data/LineFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// AtEnd is asked before each read, so an empty file gives no lines at all rather than one empty
// line.
std::vector<std::string> ReadAllLines(const std::string& Path)
{
    LineFile F;
    F.OpenRead(Path);
    std::vector<std::string> Lines;
    // The same string takes every line, so a read that left old text in it, or added to it, would
    // show up in the result.
    std::string S = "stale";
    while (!F.AtEnd()) {
        F.ReadLine(S);
        Lines.push_back(S);
    }
    // At the end, reading yields the empty text and the end stays.
    EXPECT_EQ(F.ReadLine(), "");
    EXPECT_TRUE(F.AtEnd());
    return Lines;
}

struct TLinesCase {
    std::string Bytes;
    std::vector<std::string> Lines;
};

TEST(LineFileReading, FollowsTheLineRules)
{
    // CR ends a line and takes an LF right after it along; any other LF is text. So "a", CR, CR
    // LF, "b" is three lines, the middle one empty. Some literals are split after \x1A because a
    // hex escape would swallow a following a to f as further digits. The text with a NUL needs its
    // length of 4 given, or it would end at once.
    const TLinesCase Cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},
        {"one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
        {"", {}},
        {"\r", {""}},
        {"\r\n\n", {"", "\n"}},
        {"last line without end", {"last line without end"}},
        {"abc\x1A"
         "def",
         {"abc"}},
        {"abc\r\n\x1A"
         "def\r\n",
         {"abc"}},
        {"\x1A"
         "abc",
         {}},
        {"a\r\x1A\n", {"a"}},
        {std::string("\0x\r\n", 4), {std::string("\0x", 2)}},
    };
    TempFolder Folder;
    for (const TLinesCase& C : Cases)
        EXPECT_EQ(ReadAllLines(Folder.Write("t.txt", C.Bytes)), C.Lines) << C.Bytes;
}

// Long lines and line ends that straddle the reader's buffer, whatever its
// size among the powers of two it could sensibly have.
TEST(LineFileReading, ReadsLongLinesWholeAcrossBufferRefills)
{
    TempFolder Folder;
    // The CR sits at offset Length: 65535 makes it the last byte of a 64 KiB buffer with its LF in
    // the next one, and 65536 makes it the first byte after. 131071 and 262143 do the same for 128
    // and 256 KiB.
    for (size_t Length : {3000u, 65535u, 65536u, 131071u, 131072u, 262143u, 300000u}) {
        const std::string Long(Length, 'x');
        const std::string Path = Folder.Write("t.txt", Long + "\r\n" + "y\r" + "\x1A" + "z\r\n");
        EXPECT_EQ(ReadAllLines(Path), (std::vector<std::string>{Long, "y"})) << Length;

        // The same lines again, through the form of ReadLine that returns its text.
        LineFile F;
        F.OpenRead(Path);
        EXPECT_EQ(F.ReadLine(), Long) << Length;
        EXPECT_EQ(F.ReadLine(), "y") << Length;
    }
}

// A line read no further than a given length, after a skip that may have
// mapped the file, and with reads so small that lines run across them: the
// same in each way of taking the bytes in.
TEST(LineFileReading, ALineCutShortReadsAlikeInEveryWay)
{
    TempFolder Folder;
    const std::string Path = Folder.Write("t.txt", "ab\r\nPfirst line\r\nq\r\nPsecond\r\nlast");
    for (const TReadWay Way : {TReadWay::Reading, TReadWay::Mapping}) {
        // At 4 bytes a read, the first read holds just "ab" and its CR LF, and the longer lines
        // are spread over several reads.
        LineFile F(Way, 4);
        F.OpenRead(Path);
        std::string S;
        // The skip stops in front of the letter, not behind it: the next line read still begins
        // with P.
        ASSERT_TRUE(F.SkipToLineBeginningWith('P', 'p'));
        EXPECT_EQ(F.Mapped(), Way == TReadWay::Mapping);
        F.ReadLine(S, 3);
        EXPECT_EQ(S, "Pfi") << "way " << int(Way);
        // The cut drops the rest of the line, so what follows "Pfi" is "q" and not "rst line".
        F.ReadLine(S, 100);
        EXPECT_EQ(S, "q") << "way " << int(Way);
        F.ReadLine(S, 5);
        EXPECT_EQ(S, "Pseco") << "way " << int(Way);
        F.ReadLine(S, 100);
        EXPECT_EQ(S, "last") << "way " << int(Way);
        EXPECT_TRUE(F.AtEnd());
    }
}

TEST(LineFileReading, AFileThatCannotBeOpenedReadsAsEmpty)
{
    TempFolder Folder;
    const std::string Existing = Folder.Write("t.txt", "text\r\n");
    std::filesystem::create_directory(Folder.Path("folder"));
    // The last name has 300 characters, more than the 255 bytes that Linux file systems usually
    // allow for one name.
    const std::string Unopenable[] = {
        Folder.Path("missing.txt"),
        Folder.Path("folder"),
        "",
        // Handed to the system, the name would stop at the NUL and open t.txt.
        Existing + std::string("\0.bak", 5),
        Folder.Path(std::string(300, 'n')),
    };
    for (const std::string& Path : Unopenable) {
        LineFile F;
        F.OpenRead(Path);
        // A failed open is told by the state alone. Reading, writing and closing must then all be
        // harmless, and the written line is dropped.
        EXPECT_EQ(F.State(), TLineFileState::Closed) << Path;
        EXPECT_TRUE(F.AtEnd());
        EXPECT_EQ(F.ReadLine(), "");
        F.WriteLine("lost");
        F.Close();
        // Opening for appending must fail as well, and must not create the missing file, which is
        // checked after the loop.
        F.OpenAppend(Path);
        EXPECT_EQ(F.State(), TLineFileState::Closed) << Path;
    }
    EXPECT_EQ(TempFolder::Read(Existing), "text\r\n");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path("missing.txt")));
}

TEST(LineFileReading, OpensNamesLongerThan259Characters)
{
    TempFolder Folder;
    // Each part of the path keeps to 200 characters, within the limit for a single name, so only
    // the whole path is long.
    std::string Dir = Folder.Path(std::string(200, 'd'));
    std::filesystem::create_directory(Dir);
    const std::string Path = Dir + "/" + std::string(200, 'f');
    // The temporary stream is destroyed at the end of this statement, which puts the text in the
    // file before it is read.
    std::ofstream(Path, std::ios::binary) << "deep\r\n";
    ASSERT_GT(Path.size(), 400u);
    EXPECT_EQ(ReadAllLines(Path), std::vector<std::string>{"deep"});
}

struct TAppendCase {
    std::string Before;
    std::string After;
};

// 128 bytes from the end is the last place where a Ctrl-Z is cut away.
TEST(LineFileAppending, CutsAwayACtrlZAmongTheLast128Bytes)
{
    // A Ctrl-Z followed by these 127 dots is the 128th byte from the end and is cut; one dot more
    // and it is kept.
    const std::string Filler(127, '.');
    // Of several Ctrl-Z in reach, the cut is made at the first. No line end is put in before the
    // new line: "a" left by a cut becomes "anew".
    const TAppendCase Cases[] = {
        {"", "new\r\n"},
        {"a\r\n", "a\r\nnew\r\n"},
        {"a\r\n\x1A", "a\r\nnew\r\n"},
        {"a\r\n\x1A"
         "junk\x1A"
         "more",
         "a\r\nnew\r\n"},
        {"\x1A" + Filler, "new\r\n"},
        {"a\x1A" + Filler, "anew\r\n"},
        {"ab\x1A" + Filler, "abnew\r\n"},
        {"a\x1A"
         "." + Filler,
         "a\x1A"
         "." + Filler
             + "new\r\n"},
    };
    TempFolder Folder;
    for (const TAppendCase& C : Cases) {
        const std::string Path = Folder.Write("t.txt", C.Before);
        LineFile F;
        F.OpenAppend(Path);
        EXPECT_EQ(F.State(), TLineFileState::Appending);
        EXPECT_TRUE(F.AtEnd());
        F.WriteLine("new");
        F.Close();
        EXPECT_EQ(TempFolder::Read(Path), C.After) << C.Before;
    }
}

TEST(LineFileAppending, LinesAfterAKeptCtrlZAreNeverRead)
{
    TempFolder Folder;
    // The Ctrl-Z is 203 bytes from the end, too far to be cut away.
    const std::string Path = Folder.Write("t.txt", "a\r\n\x1A" + std::string(200, '.') + "\r\n");
    {
        LineFile F;
        F.OpenAppend(Path);
        F.WriteLine("b");
    }
    EXPECT_EQ(ReadAllLines(Path), std::vector<std::string>{"a"});
}

TEST(LineFileAppending, FlushWritesBeforeCloseAndTheDestructorCloses)
{
    TempFolder Folder;
    const std::string Path = Folder.Write("t.txt", "");
    std::string Expected;
    {
        LineFile F;
        F.OpenAppend(Path);
        F.WriteLine("first");
        F.Flush();
        // The writer is still open here, so only Flush can have brought the line to the file.
        EXPECT_EQ(TempFolder::Read(Path), "first\r\n");
        Expected = "first\r\n";
        // Enough to pass any output buffer several times.
        for (int I = 0; I < 20000; ++I) {
            const std::string Line = "line " + std::to_string(I);
            F.WriteLine(Line);
            Expected += Line + "\r\n";
        }
    }
    // About 229,000 bytes were written after the flush, and no Close was called: the end of the
    // block has to write out the rest.
    EXPECT_EQ(TempFolder::Read(Path), Expected);
}

TEST(LineFileAppending, AReaderKeepsOthersFromChangingTheFile)
{
    TempFolder Folder;
    const std::string Path = Folder.Write("t.txt", "a\r\n");
    LineFile Reader;
    Reader.OpenRead(Path);
    LineFile OtherReader;
    OtherReader.OpenRead(Path);
    EXPECT_EQ(OtherReader.ReadLine(), "a");

    LineFile Writer;
    // The refusal comes at once. Waiting for the readers would hang the test, as they are closed
    // further down on this same thread.
    Writer.OpenAppend(Path);
    EXPECT_EQ(Writer.State(), TLineFileState::Closed);
    Writer.WriteLine("lost");
    Writer.Close();
    Reader.Close();
    OtherReader.Close();
    EXPECT_EQ(TempFolder::Read(Path), "a\r\n");

    // With both readers closed, the object that was refused before can open the file.
    Writer.OpenAppend(Path);
    EXPECT_EQ(Writer.State(), TLineFileState::Appending);
}

} // namespace
