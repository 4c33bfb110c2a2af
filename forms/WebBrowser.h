#pragma once
#include <functional>
#include <string>

// Opens a web address in the user's browser through the desktop's handler for
// web addresses: no shell, no window of our own, no waiting, failure ignored.
void OpenWebAddress(const std::string& Address);

// Tests put a recording stand-in in place of the browser launch; an empty
// function restores the real one.
void SetWebAddressOpener(std::function<void(const std::string&)> Opener);
