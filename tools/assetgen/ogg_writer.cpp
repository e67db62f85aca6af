/*
 * Encodes a Sound as variable-bitrate Vorbis and writes it out as one Ogg stream. WriteOggVorbis
 * sets up the library state, writes the three header packets, then feeds in the samples by chunks.
 * After each chunk Drain carries finished blocks through packets into full pages on disk. The
 * library state lives in Encoder, so every return path tears it down.
 */
#include "tools/assetgen/sound_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
}

struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once all the init calls are done. If the encoder setup fails, only info has been
    // initialised, and the destructor must clear nothing else.
    bool ready = false;

    ~Encoder() {
        if (ready) {
            // Torn down in reverse order of setup: the block refers to dsp and dsp refers to info,
            // so info goes last.
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
};

// Hands every finished block to the stream and writes the pages that are full.
bool Drain(Encoder& e, std::FILE* file) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            // Gives a page only once enough data has gathered; the rest waits in the stream for
            // later packets or the final flush.
            while (ogg_stream_pageout(&e.stream, &page))
                if (!WritePage(file, page))
                    return false;
        }
    }
    return true;
}

} // namespace

bool WriteOggVorbis(const Sound& sound, const std::string& path, float quality, int serial) {
    Encoder e;
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, sound.channels, sampleRate, quality) != 0)
        return false;
    vorbis_comment_init(&e.comment);
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, serial);
    e.ready = true;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    bool ok = true;
    // Flushing, unlike pageout, forces out part-filled pages, so the audio starts on a fresh page
    // as Vorbis in Ogg requires.
    while (ok && ogg_stream_flush(&e.stream, &page))
        ok = WritePage(file, page);

    const size_t frames = sound.Frames();
    const size_t chunk = 4096;
    // The last chunk may be shorter: 10000 frames go in as 4096, 4096 and 1808.
    for (size_t at = 0; ok && at < frames; at += chunk) {
        const size_t n = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (size_t f = 0; f < n; ++f)
            for (int c = 0; c < sound.channels; ++c)
                buffer[c][f] = sound.samples[(at + f) * size_t(sound.channels) + size_t(c)];
        vorbis_analysis_wrote(&e.dsp, int(n));
        ok = Drain(e, file);
    }
    // A count of zero tells the analyser that the input has ended, so the next Drain gets the
    // remaining blocks and the end-of-stream mark.
    vorbis_analysis_wrote(&e.dsp, 0);
    ok = ok && Drain(e, file);
    while (ok && ogg_stream_flush(&e.stream, &page))
        ok = WritePage(file, page);
    // fclose stands first so that the file is closed even after a failed write; its result also
    // catches errors in data still buffered.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
