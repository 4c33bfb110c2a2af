/*
 * Bounds-checked lookup in the string list; negative indexes raise EListError too.
 */
#include "system/Strings.h"

#include "system/Errors.h"

std::string TStringList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(Index);
    return Items[static_cast<size_t>(Index)];
}
