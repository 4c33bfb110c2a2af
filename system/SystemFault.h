#pragma once
// For the system services' own sources: an error number in the terms of
// TFileFault.

#include "system/SystemServices.h"

#include <cerrno>

inline TFileFault FaultOfError(int Error)
{
    switch (Error) {
    case 0: return TFileFault::None;
    case ENOENT: return TFileFault::NotFound;
    case ENOTDIR: return TFileFault::FolderMissing;
    case EISDIR: return TFileFault::NotRegular;
    case EACCES:
    case EPERM:
    case EROFS: return TFileFault::WriteDenied;
    case EWOULDBLOCK: return TFileFault::Busy;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return TFileFault::NoSpace;
    case ELOOP: return TFileFault::SymbolicLink;
    default: return TFileFault::Failed;
    }
}
