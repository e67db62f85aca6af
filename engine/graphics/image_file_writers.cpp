// The TGA and JPEG writers of the image module.

#include "engine/graphics/image_file_writers.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// The size limits are the largest values the header's 16-bit fields can hold. Rows go through a
// one-row buffer, and the first failed write ends the loop and makes the result false.
bool WriteTgaFile(const char* fileName, const uint8_t* rgba, uint32_t width, uint32_t height) {
    if (fileName == nullptr || rgba == nullptr || width == 0 || height == 0 || width > 0xFFFF ||
        height > 0xFFFF)
        return false;
    uint8_t header[18] = {};
    header[2] = 2; // uncompressed true colour
    // Sizes are stored low byte first: a width of 800 (0x0320) becomes 0x20, 0x03.
    header[12] = static_cast<uint8_t>(width & 0xFF);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height & 0xFF);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;
    header[17] = 0x28; // 8 alpha bits, first row at the top

    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (uint32_t y = 0; ok && y < height; ++y) {
        const uint8_t* source = rgba + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            // TGA keeps blue first, so red and blue change places while green and alpha stay.
            row[x * 4 + 0] = source[x * 4 + 2];
            row[x * 4 + 1] = source[x * 4 + 1];
            row[x * 4 + 2] = source[x * 4 + 0];
            row[x * 4 + 3] = source[x * 4 + 3];
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // buffered data that could not be written.
    return std::fclose(file) == 0 && ok;
}

namespace {

// manager must stay the first member: libjpeg keeps a pointer to it alone, and OnJpegError casts
// that pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// WriteJpegFile.
void OnJpegError(j_common_ptr info) {
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

} // namespace

bool WriteJpegFile(const char* fileName, const uint8_t* rgba, uint32_t width, uint32_t height,
                   int quality, bool fullChroma) {
    if (fileName == nullptr || rgba == nullptr || width == 0 || height == 0 || width > 65500 ||
        height > 65500)
        return false;
    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr)
        return false;
    // Built before setjmp, so a jump back skips no destructor.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);

    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set first; it also resets quality and sampling, so those
    // come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (fullChroma)
        for (int c = 0; c < info.num_components; ++c) {
            // The defaults sample the first component 2 x 2 and the others 1 x 1; equal factors
            // keep the colour at full size.
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which also picks the source row.
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = rgba + static_cast<size_t>(info.next_scanline) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3 + 0] = source[x * 4 + 0];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
