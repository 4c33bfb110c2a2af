#pragma once
// Starting the toolkit, and what the program folder brings to it: its fonts
// and its translations.

#include <memory>

class QApplication;
class QObject;

// The toolkit's application object. When no window system can be reached
// (no display, a library of the platform plugin missing, a server that does
// not answer), the program says so in one line on stderr, in Russian and in
// English, naming what is missing, and ends with exit code 1.
std::unique_ptr<QApplication> StartToolkit(int& Argc, char** Argv);

// The fonts in the program folder's fonts/: the book is drawn with them
// whatever the system has installed. The upright face (the file whose name
// ends in "-Regular") is all the contents dialog draws with; reading a face
// takes about a millisecond, so the others wait until the book is shown.
// Returns how many files were taken.
enum class TFontFaces { Upright, AllButUpright };
int LoadProgramFonts(const char* Folder, TFontFaces Faces);

// Russian for the toolkit's own dialogs: Qt's translation (the program
// folder's, else the system's) and, over it, the program's own for the few
// texts Qt's lacks.
void LoadProgramTranslations(QObject* Owner);
