#pragma once
// Private to the forms layer: a label's caption as its text drawing sees it.

#include <QRectF>
#include <QString>

#include <string>
#include <vector>

#include "forms/Types.h"

class TLabel;

// The text as it is shown: in code page 1251 unless it is UTF-8, with
// carriage return, line feed and the pair each beginning a new line.
QString ShownLines(const std::string& Text, bool Utf8);

// The text drawing's horizontal alignment flags for a label's alignment.
int AlignmentFlags(TAlignment Alignment);

// Up to the first NUL, converted as it is shown, with every line break as
// "\n"; mnemonic ampersands are still in it.
QString CaptionLines(const std::string& Caption);

// The words a reader sees: the lines above without the mnemonic ampersands.
QString ReadableCaption(const std::string& Caption);

// Where the label draws each character of its readable caption, in the
// label's own pixels and laid out as its drawing lays it out: one box per
// character, in reading order, clipped to the label (empty where it is cut
// off). The boxes end with the last line that shows, wholly or in part.
std::vector<QRectF> CharacterBoxes(const TLabel& Label);
