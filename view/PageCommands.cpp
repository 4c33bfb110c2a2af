/*
 * Works out the left-hand page each command leads to, stores it in CurrentPage and then calls
 * ShowPages, which reads it; steps of two keep the left page odd.
 */
#include "view/PageCommands.h"

#include "view/MainForm.h"
#include "view/ReadingState.h"
#include "view/TwoPageView.h"

#include <limits>

namespace {

int32_t WithinRange(int64_t Wanted, int32_t Otherwise)
{
    const bool Fits = Wanted >= std::numeric_limits<int32_t>::min() && Wanted <= std::numeric_limits<int32_t>::max();
    return Fits ? static_cast<int32_t>(Wanted) : Otherwise;
}

} // namespace

// With Last at 6, page 3 goes to 5 and page 5 stays, since 7 is past the end.
int32_t PageAfterForward(int32_t Current, int32_t Last) { return int64_t(Current) + 2 <= Last ? Current + 2 : Current; }

int32_t PageAfterBack(int32_t Current) { return Current > 2 ? Current - 2 : Current; }

int32_t PageAfterFirst() { return 1; }

// Last 10 gives 9, and 9 gives 9. The lowest 32-bit value less one does not fit, so Current is
// kept.
int32_t PageAfterLast(int32_t Current, int32_t Last)
{
    // The left-hand page is odd: an even last page stands on the right.
    return Last % 2 == 0 ? WithinRange(int64_t(Last) - 1, Current) : Last;
}

void TForm1::Image3Click(TObject*)
{
    CurrentPage = PageAfterForward(CurrentPage, LastPage);
    ShowPages();
}

void TForm1::Image4Click(TObject*)
{
    CurrentPage = PageAfterBack(CurrentPage);
    ShowPages();
}

void TForm1::SpeedButton1Click(TObject*)
{
    CurrentPage = PageAfterFirst();
    ShowPages();
}

void TForm1::SpeedButton2Click(TObject*)
{
    CurrentPage = PageAfterLast(CurrentPage, LastPage);
    ShowPages();
}
