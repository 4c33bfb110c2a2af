/*
 * Drives the program's real windows along the reading path and checks what they show. OpenBook has
 * to come first, then ChooseTopic, which sets the globals that GoToLastPair turns from.
 * LastPairFault compares the resulting LastPage and the captions on Form1 with the generated
 * topic, and returns the first mismatch.
 */
#include "BookWindows.h"

#include "../tests/support/ProgramWindows.h"

#include "data/Catalogue.h"
#include "data/TextOps.h"
#include "data/TopicFile.h"
#include "extras/HelpForm.h"
#include "forms/Application.h"
#include "tests/drivers/FormDriver.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"
#include "view/PageCommands.h"
#include "view/ReadingState.h"
#include "view/TwoPageView.h"

void OpenBook(const std::string& Folder)
{
    CreateProgramWindows();
    ProgramDir = Folder;
}

void CloseBook() { DestroyProgramWindows(); }

void ChooseTopic(int Row)
{
    ReadCatalogue(CataloguePath(), Form2->ListBox1->Items(), TopicFiles);
    TopicIndex = Row;
    TopicFile = TopicFiles[size_t(Row)];
    // Starting again at page 1 keeps the position left by an earlier turn out of the next one.
    CurrentPage = 1;
    ReadHeader(TopicPath(TopicFile), LastPage);
}

void GoToLastPair()
{
    CurrentPage = PageAfterLast(CurrentPage, LastPage);
    ShowPages();
}

std::string LastPairFault(const TGeneratedTopic& Topic)
{
    if (LastPage != Topic.LastPage)
        return "LastPage is " + IntToText(LastPage) + ", not " + IntToText(Topic.LastPage);
    // With a LastPage of 8, the two labels must read 7 and 8.
    if (Form1->Label3->Caption() != IntToText(Topic.LastPage - 1)
        || Form1->Label4->Caption() != IntToText(Topic.LastPage))
        return "the page numbers are not those of the last pair";
    if (Form1->LeftPage->Caption() != Topic.LeftText || Form1->RightPage->Caption() != Topic.RightText)
        return "the pages do not show the texts of the last pair";
    if (Form1->Label1->Caption() != Topic.LeftHeading || Form1->Label2->Caption() != Topic.RightHeading)
        return "the headings are not those of the last pair";
    return {};
}
