#pragma once
// Private to the forms layer: the shape for a cursor table index.

#include "forms/Types.h"

#include <QCursor>

// The shape for a cursor table index, drawn for the given device pixel ratio.
QCursor CursorFor(TCursor Index, qreal DevicePixelRatio = 1);
