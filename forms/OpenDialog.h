#pragma once
// The file-open dialog component.

#include "forms/Types.h"

#include <string>
#include <vector>

class TForm;

enum TOpenOption : unsigned {
    ofAllowMultiSelect = 1u << 0,
    ofPathMustExist = 1u << 1,
    ofFileMustExist = 1u << 2,
    ofEnableSizing = 1u << 3,
    ofHideReadOnly = 1u << 4,
};
using TOpenOptions = unsigned;

class TOpenDialog : public TObject {
public:
    explicit TOpenDialog(TForm& Owner);

    std::string Title;
    // Pairs of description and pattern, separated by '|'.
    std::string Filter;
    int FilterIndex = 1;
    // Added to a typed file name that has no extension.
    std::string DefaultExt;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    std::string InitialDir;
    // The first chosen file; the next run starts with it.
    std::string FileName;

    // Shows the dialog modally; false when cancelled. Empties Files first.
    bool Execute();
    // Full paths of the chosen files, in the dialog's order.
    const std::vector<std::string>& Files() const { return Chosen; }

private:
    TForm& Owner;
    std::vector<std::string> Chosen;
};
