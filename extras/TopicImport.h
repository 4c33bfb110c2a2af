#pragma once
// Brings downloaded topic files into the collection.

#include "OpenDialog.h"

#include <string>

// Runs the dialog; each chosen file is moved into ProgramDir/Files as
// addon<N>.jkb (N the smallest free number) and listed in the catalogue.
void ImportTopics(TOpenDialog& Dialog, const std::string& ProgramDir);
