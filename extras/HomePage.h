#pragma once
#include <string>

// The program's home page, chosen when the program is built.
const std::string& HomePageAddress();

// Opens the home page in the user's web browser; what becomes of it is not
// our concern.
void LaunchHomePage();
