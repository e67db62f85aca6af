// The two DejaVu faces the art is lettered with, loaded once through FreeType and shared with
// Cairo. Only the art thread uses them.
#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

struct Typefaces {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
    cairo_font_face_t* cairoRegular = nullptr;
    cairo_font_face_t* cairoBold = nullptr;
};

extern Typefaces typefaces;

// Opens both files; false (with a message on stderr) when either cannot be read.
bool LoadTypefaces(const std::string& regularFile, const std::string& boldFile);
void FreeTypefaces();
