#pragma once
// A parameterised case's name from the words that say what it is: ASCII
// letters and digits kept, every run of anything else one underscore, so
// that ctest -R and --gtest_filter can pick the case.

#include <string>
#include <string_view>

inline std::string CaseName(std::string_view What)
{
    std::string Name;
    for (const char C : What) {
        const bool Kept = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
        if (Kept)
            Name += C;
        else if (!Name.empty() && Name.back() != '_')
            Name += '_';
    }
    while (!Name.empty() && Name.back() == '_')
        Name.pop_back();
    return Name;
}
