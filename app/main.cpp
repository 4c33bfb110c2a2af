// Start-up: the application object, the three windows, the message loop.
// The build tree's vorvik runs it as its main (Main.cpp); in the release the
// folder's launcher loads it from lib/vorvik.so and runs it (launcher/).

#include "extras/HelpForm.h"
#include "forms/Application.h"
#include "screenreader/Accessibility.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"

extern "C" int ProgramMain(int Argc, char** Argv)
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
