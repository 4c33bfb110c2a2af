// Start-up: the application object, the three windows, the message loop.

#include "extras/HelpForm.h"
#include "forms/Application.h"
#include "screenreader/Accessibility.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"

int main(int Argc, char** Argv)
{
    // The command line is never read; Qt is handed only the program's name so
    // that no option of the toolkit's can change what the program does.
    int QtArgc = 1;
    char* QtArgv[] = {Argv[0], nullptr};
    (void)Argc;
    TApplication App(QtArgc, QtArgv);
    InstallAccessibility();
    Application->Initialize();
    Application->HelpFile = "vorvik.hlp";
    Application->SetTitle("*** Vorvik ***");
    Application->SetIcon("MAINICON");
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->Run();
    return 0;
}
