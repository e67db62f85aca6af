#include "tools/assetgen/typefaces.h"

#include <cairo-ft.h>

#include <cstdio>

Typefaces typefaces;

static bool OpenFace(const std::string& file, FT_Face* face, cairo_font_face_t** cairoFace) {
    if (FT_New_Face(typefaces.library, file.c_str(), 0, face) != 0) {
        std::fprintf(stderr, "assetgen: cannot read the font file %s\n", file.c_str());
        return false;
    }
    *cairoFace = cairo_ft_font_face_create_for_ft_face(*face, 0);
    return true;
}

bool LoadTypefaces(const std::string& regularFile, const std::string& boldFile) {
    if (FT_Init_FreeType(&typefaces.library) != 0)
        return false;
    return OpenFace(regularFile, &typefaces.regular, &typefaces.cairoRegular) &&
           OpenFace(boldFile, &typefaces.bold, &typefaces.cairoBold);
}

void FreeTypefaces() {
    // The Cairo faces keep their FreeType faces alive in Cairo's own cache until the process
    // ends, so only the references taken here are dropped.
    if (typefaces.cairoRegular)
        cairo_font_face_destroy(typefaces.cairoRegular);
    if (typefaces.cairoBold)
        cairo_font_face_destroy(typefaces.cairoBold);
    typefaces.cairoRegular = typefaces.cairoBold = nullptr;
}
