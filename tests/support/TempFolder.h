#pragma once
// A private folder under $TMPDIR (or /tmp, or a base of the test's choice) for
// the files a test reads and writes, removed with everything in it when the
// test ends, also where the test took away its permissions.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& Base = DefaultBase())
    {
        std::string Template = Base + "/vorvik-test-XXXXXX";
        if (!mkdtemp(Template.data()))
            throw std::runtime_error("cannot make a temporary folder under " + Base);
        Dir = Template;
    }
    ~TempFolder()
    {
        std::error_code Ignored;
        std::filesystem::permissions(Dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     Ignored);
        std::filesystem::remove_all(Dir, Ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& Name) const { return Dir + "/" + Name; }
    const std::string& Root() const { return Dir; }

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
    static std::string DefaultBase()
    {
        const char* Base = std::getenv("TMPDIR");
        return Base && *Base ? Base : "/tmp";
    }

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
