#include "data/AppendPoint.h"

#include <algorithm>

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char CtrlZ = 26;
constexpr long long CtrlZWindow = 128;

// An LF counts only after a CR: alone it is an ordinary character, and a
// title written after it would join the last line.
bool EndsWithLineEnd(std::string_view Text)
{
    if (!Text.empty() && Text.back() == CarriageReturn)
        return true;
    return Text.size() >= 2 && Text.back() == LineFeed && Text[Text.size() - 2] == CarriageReturn;
}

} // namespace

TAppendPoint FindAppendPoint(std::string_view Tail, long long FileSize)
{
    const long long TailSize = static_cast<long long>(Tail.size());
    const long long WindowStart = TailSize - std::min(FileSize, CtrlZWindow);
    const size_t Cut = Tail.find(CtrlZ, static_cast<size_t>(std::max(WindowStart, 0LL)));
    const std::string_view Kept = Cut == std::string_view::npos ? Tail : Tail.substr(0, Cut);
    TAppendPoint Point;
    Point.WritePos = FileSize - TailSize + static_cast<long long>(Kept.size());
    Point.LineStart = Point.WritePos == 0 || EndsWithLineEnd(Kept);
    Point.AfterLoneCarriageReturn = !Kept.empty() && Kept.back() == CarriageReturn;
    return Point;
}
