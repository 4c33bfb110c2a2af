// The import's record parser on arbitrary bytes: whatever a power cut, a
// failing disk or an odd archive leaves under the record's name, the parser
// returns, accepts only a record that names an add-on file in Files, and
// what it accepts is written and read back the same. The input read as the
// fields of a record (each led by one length byte) must come back whole, and
// cut short it must be refused.

#include "import/ImportRecord.h"

#include "FuzzSupport.h"

#include <string_view>

namespace {

bool SameFields(const TImportRecord& A, const TImportRecord& B)
{
    return A.Source == B.Source && A.Target == B.Target && A.Title == B.Title && A.KeepSource == B.KeepSource
           && A.CatalogueCreated == B.CatalogueCreated && A.Entry.WritePos == B.Entry.WritePos
           && A.Entry.OldTail == B.Entry.OldTail && A.Entry.Bytes == B.Entry.Bytes;
}

bool NamesAnAddonFile(const TImportRecord& R)
{
    return !R.Target.empty() && R.Target.find('/') == std::string::npos && R.Target[0] != '.';
}

std::string TakeField(std::string_view& From)
{
    if (From.empty())
        return {};
    const size_t Length = std::min<size_t>(static_cast<unsigned char>(From[0]), From.size() - 1);
    std::string Field(From.substr(1, Length));
    From.remove_prefix(1 + Length);
    return Field;
}

void ParsedAsRecord(std::string_view Bytes)
{
    TImportRecord Read;
    if (!ParseRecord(Bytes, Read))
        return;
    Require(NamesAnAddonFile(Read), "an accepted record names an add-on file in Files");
    TImportRecord Again;
    Require(ParseRecord(RecordBytes(Read), Again) && SameFields(Read, Again),
            "an accepted record is written back the same");
}

void BuiltFromFields(std::string_view Input)
{
    TImportRecord Record;
    Record.Source = TakeField(Input);
    Record.Target = TakeField(Input);
    Record.Title = TakeField(Input);
    const std::string Flags = TakeField(Input);
    Record.KeepSource = !Flags.empty() && (Flags[0] & 1);
    Record.CatalogueCreated = !Flags.empty() && (Flags[0] & 2);
    // Six bytes at most: a position a file can have.
    for (const char C : TakeField(Input).substr(0, 6))
        Record.Entry.WritePos = Record.Entry.WritePos * 256 + static_cast<unsigned char>(C) % 128;
    Record.Entry.OldTail = TakeField(Input);
    Record.Entry.Bytes = std::string(Input);
    const std::string Bytes = RecordBytes(Record);
    TImportRecord Read;
    Require(ParseRecord(Bytes, Read) == NamesAnAddonFile(Record),
            "a written record is read exactly when it names an add-on file");
    if (NamesAnAddonFile(Record))
        Require(SameFields(Record, Read), "a written record comes back whole");
    for (const size_t Cut : {Bytes.size() - 1, Bytes.size() / 2, Bytes.size() - Record.Entry.Bytes.size() / 2 - 30})
        if (Cut < Bytes.size())
            Require(!ParseRecord(std::string_view(Bytes).substr(0, Cut), Read), "a record cut short is refused");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Input = AsText(Data, Size);
    ParsedAsRecord(Input);
    BuiltFromFields(Input);
    return 0;
}
