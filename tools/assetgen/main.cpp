// assetgen: paints every picture, letters both fonts and synthesises every sound the game
// reads from gfx and snd beside it. Usage:
//   assetgen <gfx folder> <snd folder> <DejaVuSans.ttf> <DejaVuSans-Bold.ttf> [<preview folder>]
// With a preview folder, a PNG of each picture is written there too. The pictures are painted
// on one thread; each music track and the effects render on threads of their own. Every file
// is the same, byte for byte, on every run.
#include "tools/assetgen/art.h"
#include "tools/assetgen/picture_files.h"
#include "tools/assetgen/sound_files.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/typefaces.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> failed{false};

void Check(bool ok, const std::string& path) {
    if (!ok) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        failed = true;
    }
}

struct Folders {
    std::string gfx, snd, preview;
};

void Picture1(const Folders& f, const Picture& p, const std::string& name, bool jpeg) {
    const std::string path = f.gfx + "/" + name;
    Check(jpeg ? WriteJpeg(p, path) : WriteTga(p, path), path);
    if (!f.preview.empty())
        Check(WritePng(p, f.preview + "/" + name + ".png"), f.preview + "/" + name + ".png");
}

void MakePictures(const Folders& f) {
    const Picture background = MakeBackground();
    Picture1(f, background, "back.jpg", true);
    Picture1(f, MakeMenu(background), "menu.jpg", true);
    Picture1(f, MakeSelect(), "select.jpg", true);
    Picture1(f, MakePlayPieces(), "play2.tga", false);
    Picture1(f, MakeLogoSplash(), "logo.jpg", true);
    Picture1(f, MakeEngineLogo(), "Pelmora.tga", false);
    Picture1(f, MakePointer(PointerKind::normal), "pointer.tga", false);
    Picture1(f, MakePointer(PointerKind::hover), "Pointer2.tga", false);
    Picture1(f, MakePointer(PointerKind::shadow), "Pointer_s.tga", false);
    Picture1(f, MakeSmallFont(), "font.tga", false);
    Picture1(f, MakeBigFont(background), "font2.jpg", true);
}

// Fixed serial numbers keep the Ogg files identical from run to run.
constexpr int serialBase = 0x54b10000;

void Effect(const Folders& f, Sound (*make)(), const char* name, int serial) {
    const std::string path = f.snd + "/" + name;
    const std::string n = name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".wav") == 0)
        Check(WriteWav(make(), path), path);
    else
        Check(WriteOggVorbis(make(), path, 0.5f, serialBase + serial), path);
}

void MakeEffects(const Folders& f) {
    Effect(f, MakeClick, "click.ogg", 1);
    Effect(f, MakeOver, "over.ogg", 2);
    Effect(f, MakeSpin, "spin.ogg", 3);
    Effect(f, MakeClear, "Clear.ogg", 4);
    Effect(f, MakeSwirl, "Swirl.ogg", 5);
    Effect(f, MakeLevelUp, "Levelup.ogg", 6);
    Effect(f, MakePop, "Pop.wav", 0);
    Effect(f, MakeSet, "Set.wav", 0);
    Effect(f, MakeMove, "Move.wav", 0);
}

void MakeMusic(const Folders& f, TrackKind kind, const char* name, int serial) {
    const std::string path = f.snd + "/" + name;
    Check(WriteOggVorbis(MakeTrack(kind), path, 0.3f, serialBase + serial), path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: assetgen <gfx folder> <snd folder> <DejaVuSans.ttf> "
                             "<DejaVuSans-Bold.ttf> [<preview folder>]\n");
        return 2;
    }
    const Folders folders = {argv[1], argv[2], argc > 5 ? argv[5] : ""};
    if (!LoadTypefaces(argv[3], argv[4]))
        return 1;
    std::vector<std::thread> jobs;
    jobs.emplace_back(MakeMusic, folders, TrackKind::menu, "Main.ogg", 11);
    jobs.emplace_back(MakeMusic, folders, TrackKind::select, "Select.ogg", 12);
    jobs.emplace_back(MakeMusic, folders, TrackKind::play, "theme.ogg", 13);
    jobs.emplace_back(MakeEffects, folders);
    MakePictures(folders);
    for (std::thread& job : jobs)
        job.join();
    FreeTypefaces();
    return failed ? 1 : 0;
}
