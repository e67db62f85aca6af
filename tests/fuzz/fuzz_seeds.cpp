// Writes the seed corpora of the fuzz targets: fuzz_seeds <out folder> [program folder].
// Each target gets a folder of small valid (and a few borderline) inputs; the program
// folder's generated assets add the real level, picture and sound files where they are small.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/seed_images.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Assets larger than this are left out: the fuzzer spends its time on small inputs.
constexpr uintmax_t kLargestAssetSeed = 64 * 1024;

// A file already there under the same name is replaced, so of two seeds with one name in one
// folder the later one stays.
void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A path that cannot be opened gives an empty vector, not an error, and the caller would then
// write an empty seed.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The low byte goes first, as RIFF files store numbers, and bits above the sixteenth are dropped:
// 0x1234 is appended as 34 12.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The tag must have at least four characters; the terminating NUL is not copied.
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A PCM WAV file; fmtAfterData puts the "fmt " chunk behind the "data" chunk.
Bytes Wav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames, bool fmtAfterData,
          bool extraChunk) {
    Bytes fmt;
    Put16(fmt, 1);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bytes per second: 44100 Hz, two channels and 16 bits give 176400. The next field is the
    // bytes of one frame, 4 in that case.
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    Put16(fmt, bits);
    Bytes data;
    // 64 stereo frames of 16 bits make 256 bytes. Since 37 is odd, the pattern takes each byte
    // value once before it repeats.
    for (uint32_t i = 0; i < frames * channels * bits / 8; ++i)
        data.push_back(static_cast<uint8_t>((i * 37) & 0xFF));
    Bytes body;
    PutTag(body, "WAVE");
    // Appends one chunk to the body: tag, content size, content. The order of the calls below is
    // therefore the order of the chunks in the file.
    auto chunk = [&](const char* tag, const Bytes& content) {
        PutTag(body, tag);
        Put32(body, static_cast<uint32_t>(content.size()));
        body.insert(body.end(), content.begin(), content.end());
        // RIFF chunks start at even offsets, so odd content gets a padding byte, which the size
        // field written above does not count.
        if (content.size() & 1)
            body.push_back(0);
    };
    // An extra chunk ahead of the format makes a reader step over a tag it has no use for before
    // it gets to the sound.
    if (extraChunk)
        chunk("LIST", Text("INFOISFT"));
    if (fmtAfterData) {
        chunk("data", data);
        chunk("fmt ", fmt);
    } else {
        chunk("fmt ", fmt);
        chunk("data", data);
    }
    Bytes out;
    PutTag(out, "RIFF");
    // The size counts "WAVE" and the chunks but not the eight bytes of "RIFF" and the size itself.
    // For 64 mono 8-bit frames it is 4 + 24 + 72 = 100, in a file of 108 bytes.
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The seeds lie around the eight bytes that hold the two flags. "short" ends inside the first
// word, which still comes to 1 while the second comes to 0; "long" has a first word of -1, a
// second with its top bit set, and spare bytes behind them.
void PrefsSeeds(const fs::path& out) {
    Write(out, "empty", {});
    Write(out, "windowed_online", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    Write(out, "fullscreen_offline", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Write(out, "short", {1, 0, 0});
    Write(out, "long", {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0x80, 7, 7, 7, 7});
}

void LevelSeeds(const fs::path& out, const fs::path& program) {
    std::string full;
    // Nine lines of nine even values from 0 to 14; the first line is 0 2 4 6 8 10 12 14 0. The
    // text ends in a newline, so "overlong" can join two copies without running two numbers
    // together.
    for (int i = 0; i < 81; ++i)
        full += std::to_string((i * 2) % 16) + (i % 9 == 8 ? "\n" : " ");
    Write(out, "full", Text(full));
    Write(out, "short", Text("0 2 4 1 1\n6"));
    // Some of these values do not fit the board's 16-bit cells, and two are the limits of a signed
    // 32-bit number.
    Write(out, "odd_values", Text("-1 3 99999 -2147483648 2147483647 15 16 1"));
    Write(out, "junk_stop", Text("0 2 x 4 6"));
    Write(out, "empty", {});
    Write(out, "overlong", Text(full + full));
    if (fs::is_directory(program / "gfx"))
        for (const auto& entry : fs::directory_iterator(program / "gfx"))
            if (entry.path().extension() == ".dat")
                Write(out, entry.path().filename().string(), ReadAll(entry.path()));
}

// Takes the root and not one target's folder, because each sound is written for two targets: WAV
// files for the chunk search and the effect loader, OGG files for the effect and the stream.
void AudioSeeds(const fs::path& root, const fs::path& program) {
    const Bytes wavs[] = {Wav(1, 22050, 8, 64, false, false), Wav(2, 44100, 16, 64, false, true),
                          Wav(1, 11025, 16, 1, false, false), Wav(2, 44100, 16, 16, true, false)};
    for (const char* target : {"fuzz_wav_chunks", "fuzz_wav_effect"}) {
        int n = 0;
        for (const Bytes& wav : wavs)
            Write(root / target, "made" + std::to_string(n++) + ".wav", wav);
        // The length is given because the literal holds NUL bytes, at which a plain conversion
        // would stop. The size of 4 covers "WAVE" alone, so there are no chunks.
        Write(root / target, "riff_only", Text(std::string("RIFF\x04\0\0\0WAVE", 12)));
    }
    if (!fs::is_directory(program / "snd"))
        return;
    for (const auto& entry : fs::directory_iterator(program / "snd")) {
        std::string ext = entry.path().extension().string();
        if (entry.file_size() > kLargestAssetSeed)
            continue;
        std::string name = entry.path().filename().string();
        if (ext == ".wav") {
            Write(root / "fuzz_wav_chunks", name, ReadAll(entry.path()));
            Write(root / "fuzz_wav_effect", name, ReadAll(entry.path()));
        } else if (ext == ".ogg") {
            Write(root / "fuzz_ogg_effect", name, ReadAll(entry.path()));
            Write(root / "fuzz_ogg_stream", name, ReadAll(entry.path()));
        }
    }
    for (const char* target : {"fuzz_ogg_effect", "fuzz_ogg_stream"})
        Write(root / target, "not_ogg", Text("OggS but not really"));
}

void WebSeeds(const fs::path& root) {
    std::string large(20000, 'x');
    // Letters that vary along the run of x's ('a' at 0, 't' at 97, 'm' at 194) make a lost or
    // misplaced piece show up when the body is compared.
    for (size_t i = 0; i < large.size(); i += 97)
        large[i] = static_cast<char>('a' + i % 26);
    const std::string bodies[] = {"yes", "no", "", "yes\n", std::string(300, 'y'), large};
    int n = 0;
    for (const std::string& body : bodies)
        for (uint8_t framing = 0; framing < 3; ++framing) {
            // The low two bits are the framing, and the target takes the byte shifted right by
            // two, plus one, as the chunk size. For n = 1 with framing 1 the byte is 33 and the
            // chunks are 9 bytes; the sizes run from 1 to 57.
            Bytes input{static_cast<uint8_t>(framing | (n % 8) << 5)};
            input.insert(input.end(), body.begin(), body.end());
            Write(root / "fuzz_web_body", "body" + std::to_string(n++), input);
        }
    // Framing 3 sends the rest of the input as the whole answer, so this one brings its own status
    // line and has no length header.
    Bytes raw{3};
    std::string answer = "HTTP/1.0 404 Not Found\r\n\r\n<html>gone</html>";
    raw.insert(raw.end(), answer.begin(), answer.end());
    Write(root / "fuzz_web_body", "raw404", raw);
    // The high-score client: the player's name, a newline, the service's answer.
    const char* answers[] = {"MARTA\nyes",
                             "\nno",
                             "a b&c=d?#\nyes!",
                             "\xE9t\xE9 %41\nno",
                             "THIRTYTWOCHARACTERSLONGNAMEXXXXX\n<html>error</html>",
                             "NAME\n"};
    // The counter runs on from the 18 body seeds, so these files are answer18 to answer23.
    for (const char* answer : answers)
        Write(root / "fuzz_highscore", "answer" + std::to_string(n++), Text(answer));
}

void ImageSeeds(const fs::path& out, const fs::path& program) {
    for (const seeds::ImageSeed& seed : seeds::MakeImageSeeds())
        Write(out, seed.name, seed.bytes);
    if (!fs::is_directory(program / "gfx"))
        return;
    for (const auto& entry : fs::directory_iterator(program / "gfx")) {
        // The index is -1 for a name with none of the picture extensions; those are skipped before
        // the cast to a byte below.
        int format = seeds::FormatOfName(entry.path().filename().string());
        if (format < 0 || entry.file_size() > kLargestAssetSeed)
            continue;
        // The image target takes the format from the first byte, so it goes in front of the
        // asset's own bytes. The made seeds already carry theirs.
        Bytes input{static_cast<uint8_t>(format)};
        Bytes file = ReadAll(entry.path());
        input.insert(input.end(), file.begin(), file.end());
        Write(out, entry.path().filename().string(), input);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <out folder> [program folder]\n");
        return 2;
    }
    fs::path root(argv[1]);
    // Without a second argument this path is empty, and "gfx" and "snd" are then looked up in the
    // current directory.
    fs::path program(argc > 2 ? argv[2] : "");
    PrefsSeeds(root / "fuzz_prefs");
    LevelSeeds(root / "fuzz_level", program);
    AudioSeeds(root, program);
    WebSeeds(root);
    ImageSeeds(root / "fuzz_image", program);
    std::printf("seeds written to %s\n", root.c_str());
    return 0;
}
