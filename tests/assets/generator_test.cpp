// The generator is deterministic: a second run into a scratch folder writes the same bytes
// as the build's run into the program folder.
#include "tests/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps the bytes exact, with no newline translation. A file that cannot be opened
// gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const generated[] = {
    "gfx/back.jpg",    "gfx/menu.jpg",    "gfx/select.jpg",   "gfx/play2.tga",     "gfx/logo.jpg",
    "gfx/Pelmora.tga", "gfx/pointer.tga", "gfx/Pointer2.tga", "gfx/Pointer_s.tga", "gfx/font.tga",
    "gfx/font2.jpg",   "snd/click.ogg",   "snd/over.ogg",     "snd/spin.ogg",      "snd/Clear.ogg",
    "snd/Swirl.ogg",   "snd/Levelup.ogg", "snd/Pop.wav",      "snd/Set.wav",       "snd/Move.wav",
    "snd/Main.ogg",    "snd/Select.ogg",  "snd/theme.ogg",
};

TEST(Generator, SecondRunWritesIdenticalFiles) {
    namespace fs = std::filesystem;
    const fs::path scratch = ASSET_SCRATCH_DIR;
    // An earlier run that stopped at a failed ASSERT leaves its files here; clearing them first
    // means that whatever is compared below comes from this run.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "gfx");
    fs::create_directories(scratch / "snd");
    // Each path is quoted so that spaces in it do not split the argument. The order is picture
    // folder, sound folder, regular font, bold font.
    const std::string command = std::string("\"") + ASSET_GENERATOR + "\" \"" +
                                (scratch / "gfx").string() + "\" \"" + (scratch / "snd").string() +
                                "\" \"" + ASSET_FONT_REGULAR + "\" \"" + ASSET_FONT_BOLD + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : generated) {
        SCOPED_TRACE(name);
        const std::string built = Bytes(fs::path(ASSET_PROGRAM_DIR) / name);
        // Two missing files would both read as empty and compare equal.
        ASSERT_FALSE(built.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files' binary contents,
        // as EXPECT_EQ would.
        EXPECT_TRUE(built == Bytes(scratch / name)) << "differs between runs";
    }
    fs::remove_all(scratch);
}

TEST(Generator, RefusesToRunWithoutItsFolders) {
    // No arguments are passed; the shell discards whatever the generator writes to stderr.
    const std::string command = std::string("\"") + ASSET_GENERATOR + "\" 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

} // namespace
