#pragma once
// Private to the forms layer: a label's caption as its text drawing sees it.

#include <QString>

#include <string>

// Up to the first NUL, converted as it is shown, with every line break as
// "\n"; mnemonic ampersands are still in it.
QString CaptionLines(const std::string& Caption);

// The words a reader sees: the lines above without the mnemonic ampersands.
QString ReadableCaption(const std::string& Caption);
