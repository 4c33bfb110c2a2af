#include "view/TwoPageView.h"

#include "data/LineFile.h"
#include "data/TextOps.h"
#include "data/TopicFile.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"
#include "view/ReadingState.h"

#include <optional>
#include <string>
#include <utility>

namespace {

// Reads the body of the page the file stands at into the page label; a
// caption directive names the page in its heading. The text is read into
// the storage of the label's last text: a page may be a megabyte, and fresh
// memory for it costs more than reading it.
void ReadPageInto(LineFile& Topic, TLabel& Page, std::string& Text, TLabel& Heading)
{
    const std::optional<std::string> PageHeading = ReadPageBody(Topic, Text);
    Page.SetCaption(std::move(Text));
    if (PageHeading)
        Heading.SetCaption(" " + *PageHeading + " ");
}

} // namespace

void ShowPages()
{
    TStrings& Titles = Form2->ListBox1->Items();
    Form1->Label1->SetCaption(" " + Titles.Get(TopicIndex) + " ");
    Form1->Label2->SetCaption(" " + Titles.Get(TopicIndex) + " ");
    // Computed wide: the right page of the last possible pair lies one past
    // the 32-bit range.
    Form1->Label3->SetCaption(IntToText(CurrentPage));
    Form1->Label4->SetCaption(IntToText(int64_t(CurrentPage) + 1));
    // Read over, not cleared: a page as long as the last costs no filling.
    std::string LeftText = Form1->LeftPage->TakeCaption();
    std::string RightText = Form1->RightPage->TakeCaption();

    LineFile Topic;
    Topic.OpenRead(TopicPath(TopicFile));
    if (FindPageBlock(Topic, CurrentPage))
        ReadPageInto(Topic, *Form1->LeftPage, LeftText, *Form1->Label1);
    if (int64_t(LastPage) >= int64_t(CurrentPage) + 1 && FindPageBlock(Topic, int64_t(CurrentPage) + 1))
        ReadPageInto(Topic, *Form1->RightPage, RightText, *Form1->Label2);
    Topic.Close();
}
