#include "data/CatalogueAppend.h"

#include "data/AppendPoint.h"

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
    const TFileFault Fault = File.Open(CataloguePath, CreateMissing);
    if (Fault == TFileFault::None)
        Path = CataloguePath;
    return Fault;
}

TFileFault TCatalogueAppend::Plan(const std::string& Title, const std::string& Name, TEntryPlan& Plan) const
{
    // Planned at a size that a failing disk did not tell, the entry would
    // go over the catalogue's first bytes.
    const TResult<long long> Size = File.Size();
    if (!Size.Ok())
        return TFileFault::Failed;
    const long long OldSize = Size.Value;
    std::string Tail(static_cast<size_t>(std::min(OldSize, AppendTailSize)), '\0');
    if (const TFileFault Fault = File.ReadAt(Tail.data(), Tail.size(), OldSize - static_cast<long long>(Tail.size()));
        Fault != TFileFault::None)
        return Fault;
    const TAppendPoint Point = FindAppendPoint(Tail, OldSize);
    Plan.WritePos = Point.WritePos;
    Plan.OldTail = Tail.substr(Tail.size() - static_cast<size_t>(OldSize - Point.WritePos));
    Plan.Bytes = EntryBytes(Point, Title, Name);
    return TFileFault::None;
}

TFileFault TCatalogueAppend::Write(const TEntryPlan& Plan)
{
    TFileFault Fault = TFileFault::None;
    if (!Plan.OldTail.empty()) {
        Fault = File.Truncate(Plan.WritePos);
        if (Fault == TFileFault::None)
            Fault = File.Sync();
    }
    if (Fault == TFileFault::None)
        Fault = File.WriteAt(Plan.Bytes.data(), Plan.Bytes.size(), Plan.WritePos);
    if (Fault == TFileFault::None)
        Fault = Sync();
    if (Fault == TFileFault::None) {
        Appended = true;
        return Fault;
    }
    Undo(Plan);
    return Fault;
}

// Cut first, then the tail put back: written over the entry, a tail shorter
// than the entry would leave a half line behind it until the cut.
TFileFault TCatalogueAppend::Undo(const TEntryPlan& Plan)
{
    Appended = false;
    TFileFault Fault = File.Truncate(Plan.WritePos);
    if (Fault == TFileFault::None)
        Fault = File.WriteAt(Plan.OldTail.data(), Plan.OldTail.size(), Plan.WritePos);
    if (Fault == TFileFault::None)
        Fault = File.Sync();
    return Fault;
}

TEntryState TCatalogueAppend::StateOf(const TEntryPlan& Plan) const
{
    const TResult<long long> Known = File.Size();
    if (!Known.Ok())
        return TEntryState::Unread;
    const long long Size = Known.Value;
    const long long Longest = static_cast<long long>(std::max(Plan.Bytes.size(), Plan.OldTail.size()));
    if (Size < Plan.WritePos)
        return TEntryState::Unknown;
    std::string There(static_cast<size_t>(std::min(Size - Plan.WritePos, Longest)), '\0');
    if (File.ReadAt(There.data(), There.size(), Plan.WritePos) != TFileFault::None)
        return TEntryState::Unread;
    if (There.starts_with(Plan.Bytes))
        return TEntryState::Written;
    // Whatever a write cut short by a power cut left is no longer than what
    // was written; anything beyond was added by someone else.
    return Size - Plan.WritePos <= Longest ? TEntryState::NotWritten : TEntryState::Unknown;
}

bool TCatalogueAppend::HoldsOldEnd(const TEntryPlan& Plan) const
{
    const TResult<long long> Size = File.Size();
    if (!Size.Ok() || Size.Value != Plan.WritePos + static_cast<long long>(Plan.OldTail.size()))
        return false;
    std::string There(Plan.OldTail.size(), '\0');
    return File.ReadAt(There.data(), There.size(), Plan.WritePos) == TFileFault::None && There == Plan.OldTail;
}

// A catalogue made for this entry needs its folder's entry on the disk too.
TFileFault TCatalogueAppend::Sync()
{
    const TFileFault Fault = File.Sync();
    if (Fault == TFileFault::None && File.Created())
        SyncFolderOf(Path);
    return Fault;
}

TFileFault TCatalogueAppend::Append(const std::string& Title, const std::string& Name)
{
    TEntryPlan Entry;
    if (const TFileFault Fault = Plan(Title, Name, Entry); Fault != TFileFault::None)
        return Fault;
    return Write(Entry);
}

void TCatalogueAppend::RemoveIfEmpty()
{
    if (const TResult<long long> Size = File.Size(); Size.Ok() && Size.Value == 0) {
        File.Remove();
        Path.clear();
        Appended = false;
    }
}

void TCatalogueAppend::Close()
{
    if (File.Created() && !Appended)
        File.Remove();
    File.Close();
    Path.clear();
    Appended = false;
}
