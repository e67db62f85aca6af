/*
 * Checks how an asset name becomes a path inside the folder of the running program. The fixture
 * scripts a module file name, which RememberProgramFolder cuts down to gProgramFolder;
 * ResolveAssetPath then joins that folder and the name in gResolvedPath. Both are globals, so a
 * test that wants another folder scripts the new name first and then has it remembered again. The
 * last test drops the scripted name and looks for the real executable on disk.
 */
#include "scripted_host.h"

#include <string>

namespace {

class AssetPath : public ScriptedHost {
  protected:
    void SetUp() override {
        ScriptedHost::SetUp();
        host::script::SetModuleFileName("/opt/games/t/tumbalo");
        ZPlatform::RememberProgramFolder();
    }
};

TEST_F(AssetPath, ProgramFolderDropsTheFileName) {
    EXPECT_STREQ(gProgramFolder, "/opt/games/t");
}

TEST_F(AssetPath, NamesResolveInsideTheProgramFolder) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The leading character goes first, and only then is the name tested for a drive:
    // "/D:\\pics\\a.tga" becomes "D:\\pics\\a.tga", whose second character is a colon, so no
    // folder is put before it. A leading colon is dropped like a slash.
    const Case cases[] = {
        {"gfx\\back.jpg", "/opt/games/t/gfx/back.jpg"},
        {"gfx/back.jpg", "/opt/games/t/gfx/back.jpg"},
        {"/gfx/back.jpg", "/opt/games/t/gfx/back.jpg"},
        {"\\gfx\\back.jpg", "/opt/games/t/gfx/back.jpg"},
        {":gfx\\back.jpg", "/opt/games/t/gfx/back.jpg"},
        // Only one leading character is skipped.
        {"\\\\gfx\\a.tga", "/opt/games/t//gfx/a.tga"},
        {"//gfx/a.tga", "/opt/games/t//gfx/a.tga"},
        // A drive letter and a colon: the name itself, slashes turned.
        {"D:/pics/a.tga", "D:/pics/a.tga"},
        {"/D:\\pics\\a.tga", "D:/pics/a.tga"},
        {"", "/opt/games/t/"},
        // One character is never a drive path; case and doubled separators are kept.
        {"x", "/opt/games/t/x"},
        {"GFX\\\\Pointer2.TGA", "/opt/games/t/GFX//Pointer2.TGA"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZPlatform::ResolveAssetPath(c.name), c.expected) << "name: " << c.name;
}

TEST_F(AssetPath, OneSharedBufferThatTheNextCallOverwrites) {
    char* first = ZPlatform::ResolveAssetPath("gfx\\back.jpg");
    char* second = ZPlatform::ResolveAssetPath("snd\\Main.ogg");
    // The same address comes back from both calls, so a caller must copy a result it wants to keep
    // past the next call.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, gResolvedPath);
    EXPECT_STREQ(first, "/opt/games/t/snd/Main.ogg");
    // The buffer is zeroed first: nothing of a longer earlier result is left behind it.
    ZPlatform::ResolveAssetPath("gfx\\a-much-longer-name-than-the-next.jpg");
    ZPlatform::ResolveAssetPath("b");
    // "/opt/games/t/b" has 14 characters, so the zeros must run from index 14 to the end of the
    // buffer.
    const size_t length = std::strlen(gResolvedPath);
    for (size_t i = length; i < kMaxPathChars; ++i)
        ASSERT_EQ(gResolvedPath[i], '\0') << "at " << i;
}

TEST_F(AssetPath, LongPathsAreCutTo259Characters) {
    // The folder alone has 301 characters, which puts the slash before "tumbalo" beyond the cut.
    // The slash at index 0 survives but does not count as a place to cut.
    const std::string folder = "/" + std::string(300, 'f');
    host::script::SetModuleFileName((folder + "/tumbalo").c_str());
    gProgramFolder[0] = '\0';
    ZPlatform::RememberProgramFolder();
    // The module name itself was cut to 259 characters, so no separator is left in it to cut at.
    EXPECT_EQ(std::strlen(gProgramFolder), 259u);

    host::script::SetModuleFileName("/opt/games/t/tumbalo");
    ZPlatform::RememberProgramFolder();
    // "/opt/games/t/gfx/" takes 17 characters, so 242 of the 400 letters fit before the limit of
    // 259.
    const std::string name = "gfx\\" + std::string(400, 'n');
    const char* resolved = ZPlatform::ResolveAssetPath(name.c_str());
    ASSERT_EQ(std::strlen(resolved), 259u);
    EXPECT_EQ(std::string(resolved).substr(0, 17), "/opt/games/t/gfx/");
    EXPECT_EQ(resolved[259], '\0');

    // A drive path is not joined to the folder, yet the same limit holds: 302 characters go in,
    // 259 come out.
    const std::string drivePath = "D:" + std::string(300, 'd');
    EXPECT_EQ(std::strlen(ZPlatform::ResolveAssetPath(drivePath.c_str())), 259u);
}

TEST_F(AssetPath, ABackslashInTheProgramFolderIsPartOfAFoldersName) {
    host::script::SetModuleFileName("/home/ann/odd\\games/t/tumbalo");
    ZPlatform::RememberProgramFolder();
    // Only a forward slash ends the folder, and only the slashes of the asset name are turned.
    // Turning them in the joined path would name a folder that does not exist.
    EXPECT_STREQ(gProgramFolder, "/home/ann/odd\\games/t");
    EXPECT_STREQ(ZPlatform::ResolveAssetPath("gfx\\back.jpg"),
                 "/home/ann/odd\\games/t/gfx/back.jpg");
    EXPECT_STREQ(ZPlatform::ResolveAssetPath("/D:\\a.tga"), "D:/a.tga");
}

TEST_F(AssetPath, NameWithoutSeparatorAfterItsFirstCharacterStaysWhole) {
    host::script::SetModuleFileName("/tumbalo");
    ZPlatform::RememberProgramFolder();
    // Cutting at the slash in first place would leave an empty folder, which is the state of a
    // folder not known yet.
    EXPECT_STREQ(gProgramFolder, "/tumbalo");
}

TEST_F(AssetPath, UnknownProgramNameResolvesFromTheRootAndIsAskedAgain) {
    host::script::SetModuleFileName(nullptr);
    gProgramFolder[0] = '\0';
    EXPECT_STREQ(ZPlatform::ResolveAssetPath("gfx\\back.jpg"), "/gfx/back.jpg");
    EXPECT_STREQ(gProgramFolder, "");
    host::script::SetModuleFileName("/srv/t/tumbalo");
    // RememberProgramFolder is not called here: ResolveAssetPath finds gProgramFolder empty and
    // asks for the module name itself.
    EXPECT_STREQ(ZPlatform::ResolveAssetPath("gfx\\back.jpg"), "/srv/t/gfx/back.jpg");
}

TEST(ProgramFolder, RealProgramFolderHoldsThisTestProgram) {
    // A plain TEST has no fixture to set up the host, so the scripted state is reset by hand.
    host::script::Reset();
    gProgramFolder[0] = '\0';
    ZPlatform::RememberProgramFolder();
    // This holds only while the test executable is named platform_tests and lies directly in its
    // program folder.
    const std::string self = std::string(ZPlatform::ResolveAssetPath("platform_tests"));
    EXPECT_EQ(self.rfind("/platform_tests"), self.size() - std::strlen("/platform_tests"));
    std::FILE* file = std::fopen(self.c_str(), "rb");
    EXPECT_NE(file, nullptr) << self;
    if (file)
        std::fclose(file);
}

} // namespace
