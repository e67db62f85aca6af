/*
 * Puts fuzz inputs on disk for code that reads files by path. The first call that needs the folder
 * creates it, later calls share it, and a failure to create or write ends the process.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzz {
namespace {

struct Scratch {
    std::string folder;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the string's own writable buffer.
        if (char* made = mkdtemp(pattern.data()))
            folder = std::string(made) + "/";
        else
            std::abort();
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

const std::string& ScratchFolder() {
    // Destroyed on a normal exit but not by abort(), so a failing run leaves its last input
    // behind.
    static Scratch scratch;
    return scratch.folder;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = ScratchFolder() + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    // An empty input may come with a null pointer; it still leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

void RemoveScratchFile(const std::string& name) {
    std::remove((ScratchFolder() + name).c_str());
}

} // namespace fuzz
