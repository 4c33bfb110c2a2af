#pragma once
// What a shell command prints on its standard output.

#include <cstdio>
#include <string>

inline std::string CommandOutput(const std::string& Command)
{
    std::string Text;
    if (FILE* Pipe = popen(Command.c_str(), "r")) {
        char Buffer[4096];
        size_t Read;
        while ((Read = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
            Text.append(Buffer, Read);
        pclose(Pipe);
    }
    return Text;
}
