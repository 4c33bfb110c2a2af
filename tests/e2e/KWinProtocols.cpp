// The interfaces of KWin's fake-input and Plasma's window-management
// protocols, as wayland-scanner writes them: C code, which compiles as C++
// once their client headers have declared each interface extern.
#include "fake-input-client-protocol.h"
#include "plasma-window-management-client-protocol.h"

#include "fake-input-protocol.c"
#include "plasma-window-management-protocol.c"
