#include "TwoPageView.h"

#include "ContentsForm.h"
#include "LineFile.h"
#include "MainForm.h"
#include "ReadingState.h"
#include "TextOps.h"
#include "TopicFile.h"

#include <utility>

namespace {

// Reads the body of the page the file stands at into the page label; a
// caption directive names the page in its heading.
void ReadPageInto(LineFile& Topic, TLabel& Page, TLabel& Heading)
{
    TPageBody Body = ReadPageBody(Topic);
    // A page may be a megabyte: it is moved into the label, not copied.
    Page.SetCaption(Page.Caption().empty() ? std::move(Body.Text) : Page.Caption() + Body.Text);
    if (Body.Heading)
        Heading.SetCaption(" " + *Body.Heading + " ");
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
    Form1->LeftPage->SetCaption("");
    Form1->RightPage->SetCaption("");

    LineFile Topic;
    Topic.OpenRead(TopicPath(TopicFile));
    if (FindPageBlock(Topic, CurrentPage))
        ReadPageInto(Topic, *Form1->LeftPage, *Form1->Label1);
    if (int64_t(LastPage) >= int64_t(CurrentPage) + 1 && FindPageBlock(Topic, int64_t(CurrentPage) + 1))
        ReadPageInto(Topic, *Form1->RightPage, *Form1->Label2);
    Topic.Close();
}
