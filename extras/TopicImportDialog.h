#pragma once
// The import as the user starts it: the file dialog, then one box for what
// stayed where it was.

#include "forms/OpenDialog.h"

#include <string>

// Runs the dialog and imports the chosen files (ImportFiles); when some were
// not imported, one error box afterwards names them and says why.
void ImportTopics(TOpenDialog& Dialog, const std::string& ProgramDir);
