#pragma once
// The real main window on the offscreen platform, shown without running the
// topic selection, with the hand cursor installed.

#include "forms/Application.h"
#include "ProgramWindows.h"
#include "system/Errors.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override { CreateProgramWindows(); }
    void TearDown() override { DestroyProgramWindows(); }

    // Shows the book without the topic selection of its show event.
    void ShowBook()
    {
        Form1->OnShow = nullptr;
        Form1->Show();
        FormDriver::ProcessEvents();
    }

    // Mouse actions at screen positions, as a user makes them.
    void PressAt(int ScreenX, int ScreenY, TMouseButton Button = mbLeft)
    {
        FormDriver::Press(*Form1, ScreenX - Form1->Left(), ScreenY - Form1->Top(), Button);
    }
    void MoveAt(int ScreenX, int ScreenY)
    {
        FormDriver::MoveTo(*Form1, ScreenX - Form1->Left(), ScreenY - Form1->Top());
    }
    void ReleaseAt(int ScreenX, int ScreenY, TMouseButton Button = mbLeft)
    {
        FormDriver::Release(*Form1, ScreenX - Form1->Left(), ScreenY - Form1->Top(), Button);
    }
};
