#pragma once
// The standard error box and the dispatch that every event handler call goes
// through: a failure ends the running handler, is shown, and the program then
// waits for the next event as usual. Nothing else in the program catches.

#include "system/Errors.h"

#include <exception>
#include <string>

// The message as the box shows it: a period is added when the message is not
// empty and its last character's code is above that of '.'.
std::string ErrorBoxText(const std::string& Message);

// Shows the box modally for the whole program, after cancelling any mouse
// capture: caption = application title, stop icon, OK alone, plain text. A NUL
// byte, which would end the text for the system, shows as the replacement sign.
void ShowErrorBox(const std::string& Message);

template <class Handler>
void Dispatch(Handler&& Run)
{
    try {
        Run();
    } catch (const Exception& Failure) {
        ShowErrorBox(Failure.Message());
    } catch (const std::exception& Failure) {
        ShowErrorBox(Failure.what());
    }
}
