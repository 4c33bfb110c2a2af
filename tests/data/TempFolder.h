#pragma once
// A private folder under $TMPDIR (or /tmp) for the files a test reads and
// writes, removed with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        const char* Base = std::getenv("TMPDIR");
        std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/vorvik-data-XXXXXX";
        if (!mkdtemp(Template.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Dir = Template;
    }
    ~TempFolder() { std::filesystem::remove_all(Dir); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& Name) const { return Dir + "/" + Name; }

    // Writes Bytes exactly as given and returns the file's path.
    std::string Write(const std::string& Name, const std::string& Bytes) const
    {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
        return Path(Name);
    }

    static std::string Read(const std::string& FilePath)
    {
        std::ifstream In(FilePath, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }

private:
    std::string Dir;
};

// Lines each followed by CR LF, as the program's files are written.
inline std::string CrLfLines(std::initializer_list<std::string> Lines)
{
    std::string Bytes;
    for (const std::string& Line : Lines)
        Bytes += Line + "\r\n";
    return Bytes;
}
