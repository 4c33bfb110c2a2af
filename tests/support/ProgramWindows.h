#pragma once
// The program's three real windows, made as start-up makes them (the main
// window with its create event), for tests and benchmarks.

#include "extras/HelpForm.h"
#include "tests/drivers/FormDriver.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"

inline void CreateProgramWindows()
{
    FormDriver::StartTestApplication();
    Form1 = new TForm1;
    Form1->FormCreate(Form1);
    Form2 = new TForm2;
    Form3 = new TForm3;
}

inline void DestroyProgramWindows()
{
    delete Form3;
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
}
