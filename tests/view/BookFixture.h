/*
 * Gives a test an empty topic folder, a cleared reading state and helpers that write topic and
 * catalogue files. Tests write the files first, then set the state with Open.
 */
#pragma once
// The three real windows over a temporary program folder.

#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "view/ReadingState.h"

#include <filesystem>

class BookTest : public MainWindowTest {
protected:
    // The reading state is global and would carry over from the test before, so it is reset here
    // after the base class has set up the windows.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        std::filesystem::create_directory(Folder.Path("Files"));
        ProgramDir = Folder.Path("");
        TopicIndex = 0;
        TopicFile.clear();
        CurrentPage = 0;
        LastPage = 0;
        TopicFiles = {};
    }

    void WriteTopic(const std::string& Name, const std::string& Bytes) { Folder.Write("Files/" + Name, Bytes); }
    void WriteCatalogue(const std::string& Bytes) { Folder.Write("Appendix.lst", Bytes); }

    // The contents list holding the given titles, and a topic to show.
    void Open(std::initializer_list<std::string> Titles, int32_t Index, const std::string& File, int32_t Page,
              int32_t Last)
    {
        // Nothing is drawn here; the book changes when the pages are shown.
        Form2->ListBox1->Items().Clear();
        for (const std::string& Title : Titles)
            Form2->ListBox1->Items().Add(Title);
        TopicIndex = Index;
        TopicFile = File;
        CurrentPage = Page;
        LastPage = Last;
    }

    TempFolder Folder;
};
