#pragma once
// Brings downloaded topic files into the collection.

#include "import/ImportFault.h"

#include <string>
#include <vector>

// A chosen file that was left where it was, and why.
struct TNotImported {
    std::string Name;
    TImportFault Why;
};

// The import of the chosen files: each is moved into ProgramDir/Files as
// addon<N>.jkb (N the smallest free number) and listed in the catalogue, whole
// or not at all; the ones that were not are returned.
std::vector<TNotImported> ImportFiles(const std::vector<std::string>& Chosen, const std::string& ProgramDir);

// Finishes or undoes an import that was killed, or lost the power, half way,
// so that its file is at its source or listed, and Files holds no file the
// catalogue does not list. The import does it too before each file; start-up
// before it reads the catalogue.
void FinishInterruptedImport(const std::string& ProgramDir);

// One line for each file: «Файл не добавлен: <name> — <reason>».
std::string NotImportedMessage(const std::vector<TNotImported>& Files);
