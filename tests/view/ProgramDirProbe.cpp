// Prints the program folder that the main window's create event finds for
// this executable, wherever and however it was started.

#include "tests/drivers/FormDriver.h"
#include "view/MainForm.h"
#include "view/ReadingState.h"

#include <cstdio>

int main()
{
    FormDriver::StartTestApplication();
    Form1 = new TForm1;
    Form1->FormCreate(Form1);
    std::fputs(ProgramDir.c_str(), stdout);
    return 0;
}
