#include "CatalogueAppend.h"

#include "AppendPoint.h"

#include <algorithm>

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';

// The bytes of the two lines as written at Point.
std::string EntryBytes(const TAppendPoint& Point, const std::string& Title, const std::string& Name)
{
    // A catalogue edited by hand may lack the line end after its last file
    // name; without one, the new title would join that name.
    std::string Bytes = Point.LineStart ? "" : "\r\n";
    bool AfterLoneCarriageReturn = Point.AfterLoneCarriageReturn;
    for (const std::string* Line : {&Title, &Name}) {
        // Right after a lone CR, a leading LF would be read as part of that
        // line end and vanish; completing the line end first keeps it.
        if (AfterLoneCarriageReturn && !Line->empty() && Line->front() == LineFeed)
            Bytes += LineFeed;
        AfterLoneCarriageReturn = false;
        Bytes += *Line;
        Bytes += CarriageReturn;
        Bytes += LineFeed;
    }
    return Bytes;
}

} // namespace

TFileFault TCatalogueAppend::Open(const std::string& CataloguePath, bool CreateMissing)
{
    Close();
    return File.Open(CataloguePath, CreateMissing);
}

// The old tail is kept, so that a failure after the first byte was written
// can put back the Ctrl-Z and whatever followed it, as well as cut away what
// was added.
TFileFault TCatalogueAppend::Append(const std::string& Title, const std::string& Name)
{
    const long long OldSize = File.Size();
    std::string Tail(static_cast<size_t>(std::min(OldSize, AppendTailSize)), '\0');
    if (const TFileFault Fault = File.ReadAt(Tail.data(), Tail.size(), OldSize - static_cast<long long>(Tail.size()));
        Fault != TFileFault::None)
        return Fault;
    const TAppendPoint Point = FindAppendPoint(Tail, OldSize);
    const std::string Bytes = EntryBytes(Point, Title, Name);
    const long long NewSize = Point.WritePos + static_cast<long long>(Bytes.size());

    TFileFault Fault = File.WriteAt(Bytes.data(), Bytes.size(), Point.WritePos);
    if (Fault == TFileFault::None && NewSize < OldSize)
        Fault = File.Truncate(NewSize);
    if (Fault == TFileFault::None)
        Fault = File.Sync();
    if (Fault == TFileFault::None) {
        Appended = true;
        return Fault;
    }
    const size_t TailKept = Tail.size() - static_cast<size_t>(OldSize - Point.WritePos);
    File.WriteAt(Tail.data() + TailKept, Tail.size() - TailKept, Point.WritePos);
    File.Truncate(OldSize);
    File.Sync();
    return Fault;
}

void TCatalogueAppend::Close()
{
    if (File.Created() && !Appended)
        File.Remove();
    File.Close();
    Appended = false;
}
