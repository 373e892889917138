#pragma once
// Packs rendered frames into sheets and writes the sheet PNG, its plist atlas
// and a contact sheet for reviewing the art by eye.

#include <cairo.h>

#include <string>
#include <vector>

#include "Manifest.h"

namespace art {

struct Placed {
    const Frame* frame = nullptr;
    cairo_surface_t* image = nullptr;  // owned by the caller
    int x = 0, y = 0;
};

// Skyline packing with 2 px between frames; picks the sheet of least area up
// to 2048 x 2048 (sides are multiples of 4, not powers of two: the GL backend
// clamps and never mipmaps). Returns false when the frames do not fit.
bool packSheet(std::vector<Placed>& items, int& sheetWidth, int& sheetHeight);

bool writeSheetPng(const std::string& path, const std::vector<Placed>& items, int width, int height);
bool writePlist(const std::string& path, const std::string& textureFile, const std::vector<Placed>& items,
                int width, int height);
bool writeContactSheet(const std::string& path, const std::string& title, const std::vector<Placed>& items);

}  // namespace art
