#include "data/Catalogue.h"
#include "data/TopicFile.h"
#include "import/TopicImport.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"
#include "view/ReadingState.h"
#include "view/TwoPageView.h"

// The topic selection: runs when the book is first shown and from the
// contents button.
void TForm1::FormShow(TObject*)
{
    // An import killed half way, by this program or another copy, is
    // finished or undone first, so the list shows what the collection holds.
    FinishInterruptedImport(ProgramDir);
    ReadCatalogue(CataloguePath(), Form2->ListBox1->Items(), TopicFiles);
    Form2->ShowModal();
    TStrings& Rows = Form2->ListBox1->Items();
    for (int Row = 0; Row < Rows.Count(); ++Row)
        if (Form2->ListBox1->Selected(Row))
            TopicIndex = Row;
    TopicFile = TopicFiles[size_t(TopicIndex)];
    CurrentPage = 1;
    ReadHeader(TopicPath(TopicFile), LastPage);
    ShowPages();
    // The book's name is the program's: a screen reader tells the open topic
    // beside it.
    SetDescription(Rows.Get(TopicIndex));
}
