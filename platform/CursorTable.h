#pragma once
// Private to the forms layer: the shape for a cursor table index.

#include "Types.h"

#include <QCursor>

QCursor CursorFor(TCursor Index);
