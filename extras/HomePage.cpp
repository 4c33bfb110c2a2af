/*
 * Keeps the address shown and the address opened one and the same.
 */
#include "extras/HomePage.h"

#include "forms/WebBrowser.h"

const std::string& HomePageAddress()
{
    static const std::string Address = VORVIK_HOME_PAGE;
    return Address;
}

void LaunchHomePage() { OpenWebAddress(HomePageAddress()); }
