// Prints the program folder that the main window's create event finds for
// this executable, wherever and however it was started.

#include "MainForm.h"
#include "ReadingState.h"
#include "testing/FormDriver.h"

#include <cstdio>

int main()
{
    FormDriver::StartTestApplication();
    Form1 = new TForm1;
    Form1->FormCreate(Form1);
    std::fputs(ProgramDir.c_str(), stdout);
    return 0;
}
