#pragma once
// Private to the forms layer: a label's caption as its text drawing sees it.

#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class TLabel;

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
