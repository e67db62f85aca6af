/*
 * Checks that OpenExternally passes its target to xdg-open untouched and gets over there being no
 * such program. The fixture puts a script of that name in a fresh folder at the front of PATH; the
 * script leaves its arguments in a file, and the test polls for that file and compares the text.
 */
#include "scripted_host.h"

#include "host/system.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A stand-in xdg-open first on PATH writes each argument it got on a line of its own.
class OpenExternally : public ScriptedHost {
  protected:
    void SetUp() override {
        ScriptedHost::SetUp();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tumbalo-open-XXXXXX").string();
        // mkdtemp replaces the six X in the string itself, so the folder's name can be taken only
        // after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const std::string opener = dir_ + "/xdg-open";
        // The arguments go to args.tmp and are then renamed, so a reader that finds args finds it
        // complete. The stream is a temporary and closes at the end of the statement, before the
        // script can be run.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << dir_ << "/args.tmp\nmv " << dir_ << "/args.tmp " << dir_
                              << "/args\n";
        chmod(opener.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_ + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        // PATH comes back first because the shell needs it to find rm; one of the tests leaves it
        // pointing at a folder that does not exist.
        setenv("PATH", savedPath_.c_str(), 1);
        std::system(("rm -rf '" + dir_ + "'").c_str());
        ScriptedHost::TearDown();
    }
    std::string WaitForArguments() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(dir_ + "/args");
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // This text matches no expected target, so a timeout fails the comparison and says why.
        return "(the opener never ran)";
    }
    std::string dir_;
    std::string savedPath_;
};

TEST_F(OpenExternally, TargetReachesTheOpenerAsOneArgumentWithoutAShell) {
    // A shell would end the command at the semicolon, run touch and expand the last two words.
    // Passed directly, the whole text is one argument and so gives one line in the file.
    const std::string target =
        "http://scores.example/highscores/tumbalo/?a=1&b=2;touch " + dir_ + "/pwned $(id) `id`";
    ZPlatform::OpenExternally(target.c_str(), true);
    EXPECT_EQ(WaitForArguments(), target + "\n");
    struct stat info;
    EXPECT_NE(stat((dir_ + "/pwned").c_str(), &info), 0) << "no shell ran the target";
}

TEST_F(OpenExternally, MissingOpenerIsIgnored) {
    setenv("PATH", "/nonexistent", 1);
    ZPlatform::OpenExternally("http://scores.example/", false);
    // OpenExternally just has to return; ShellOpen, called directly, shows that the launch did
    // fail.
    EXPECT_FALSE(host::ShellOpen("http://scores.example/", false));
}

} // namespace
