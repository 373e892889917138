// TrueType text through SDL_ttf (FreeType), on the desktop.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/ResourceStream.h"
#include "engine/ui/TrueTypeText.h"

namespace engine {

namespace {

// Fonts stay open for the life of the process: labels re-render often and
// opening a large Japanese font costs far more than keeping it.
TTF_Font* openFont(const std::string& fullPath, int pixelSize) {
    // Never destroyed, so the open fonts stay reachable until the process ends.
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>();
    auto key = std::make_pair(fullPath, pixelSize);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logError("Label: TrueType init failed: %s", TTF_GetError());
        return nullptr;
    }
    // Through the file layer, so a font in the package archive opens too.
    SDL_RWops* stream = ResourceStream::open(fullPath);
    if (!stream) return nullptr;  // the file layer has said why
    TTF_Font* font = TTF_OpenFontRW(stream, 1, pixelSize);
    if (!font) {
        logError("Label: cannot open font %s: %s", fullPath.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts[key] = font;
    return font;
}

// The text in white, straight alpha; null (with a log line) when it cannot be drawn.
}  // namespace

RefPtr<Image> renderTrueTypeText(const std::string& fontPath, int pixelSize, const std::string& text,
                                 int wrap, TextHAlignment alignment) {
    TTF_Font* font = openFont(fontPath, pixelSize);
    if (!font) return nullptr;
    const bool multiLine = wrap > 0 || text.find('\n') != std::string::npos;
    const SDL_Color white{255, 255, 255, 255};
    TTF_SetFontWrappedAlign(font, alignment == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered = multiLine ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrap)
                                      : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!rgba) {
        logError("Label: cannot render \"%s\": %s", text.c_str(), TTF_GetError());
        return nullptr;
    }
    std::vector<uint8_t> pixels(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + size_t(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    RefPtr<Image> image = Image::create();
    if (!image->initWithRawData(std::move(pixels), w, h, false)) return nullptr;
    return image;
}

int trueTypeLineSkip(const std::string& fontPath, int pixelSize) {
    TTF_Font* font = openFont(fontPath, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace engine
