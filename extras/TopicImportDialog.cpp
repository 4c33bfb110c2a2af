#include "extras/TopicImportDialog.h"

#include "import/TopicImport.h"

#include "forms/ErrorBox.h"

void ImportTopics(TOpenDialog& Dialog, const std::string& ProgramDir)
{
    if (!Dialog.Execute())
        return;
    // The list is taken once; each file is done with before the next is read.
    const std::vector<TNotImported> Left = ImportFiles(Dialog.Files(), ProgramDir);
    if (!Left.empty())
        ShowErrorBox(NotImportedMessage(Left));
}
