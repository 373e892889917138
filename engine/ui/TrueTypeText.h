#pragma once
// A label's TrueType text as pixels. The desktop draws it with SDL_ttf, a
// phone with stb_truetype: each library has one of the two.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/sprites/Image.h"
#include "engine/ui/Label.h"

namespace engine {

// The text in white, straight alpha, lines broken at `wrap` pixels when it is
// above 0 and at every '\n'; null (with a log line) when it cannot be drawn.
RefPtr<Image> renderTrueTypeText(const std::string& fontPath, int pixelSize, const std::string& text,
                                 int wrap, TextHAlignment alignment);
// From one line's top to the next one's, in pixels; 0 when the font does not open.
int trueTypeLineSkip(const std::string& fontPath, int pixelSize);

}  // namespace engine
