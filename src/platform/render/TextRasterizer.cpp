#include "platform/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <utility>

namespace platform {
namespace {

constexpr int maxPixelSize = 1024;

int WrappedAlign(TextAlignX alignX) {
    switch (alignX) {
    case TextAlignX::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignX::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

} // namespace

TextRasterizer::TextRasterizer(SDL_Renderer* renderer, ErrorCallback onError, std::string regularFont,
                               std::string boldFont, std::size_t maxEntries)
    : renderer(renderer), onError(std::move(onError)), fontPaths{std::move(regularFont), std::move(boldFont)},
      maxEntries(maxEntries) {
    ttfReady = TTF_Init() == 0; // reference counted by SDL_ttf
    if (!ttfReady && this->onError)
        this->onError(std::string("cannot start the font library: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, entry] : entries)
        SDL_DestroyTexture(entry.rendered.texture);
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    if (ttfReady) TTF_Quit();
}

TTF_Font* TextRasterizer::Font(TextStyle style, int pixelSize) {
    const auto key = std::make_pair(style, pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    const std::string& path = fontPaths[style == TextStyle::Bold ? 1 : 0];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && reportedFonts.insert(path).second && onError)
        onError("cannot open font '" + path + "': " + TTF_GetError());
    fonts.emplace(key, font);
    return font;
}

const TextRasterizer::Rendered* TextRasterizer::Get(const std::string& text, int pixelSize, TextStyle style,
                                                    int wrapWidth, TextAlignX alignX) {
    if (!ttfReady || text.empty() || pixelSize <= 0 || pixelSize > maxPixelSize) return nullptr;
    if (wrapWidth < 0) wrapWidth = 0;
    Key key{text, pixelSize, style, wrapWidth, alignX};
    auto found = entries.find(key);
    if (found != entries.end()) {
        found->second.lastUse = ++useClock;
        return &found->second.rendered;
    }
    TTF_Font* font = Font(style, pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, WrappedAlign(alignX));
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrapWidth));
    if (!surface) return nullptr; // e.g. only whitespace: nothing to draw
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const Rendered rendered{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Evict();
    auto& entry = entries[std::move(key)];
    entry = Entry{rendered, ++useClock};
    return &entry.rendered;
}

void TextRasterizer::Evict() {
    while (!entries.empty() && entries.size() >= maxEntries) {
        auto oldest = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        SDL_DestroyTexture(oldest->second.rendered.texture);
        entries.erase(oldest);
    }
}

SDL_FRect TextRasterizer::Place(const Rendered& text, SDL_FRect box, TextAlignX alignX, TextAlignY alignY) {
    const float w = float(text.width), h = float(text.height);
    float x = box.x, y = box.y;
    if (alignX == TextAlignX::Center) x += (box.w - w) * 0.5f;
    if (alignX == TextAlignX::Right) x += box.w - w;
    if (alignY == TextAlignY::Middle) y += (box.h - h) * 0.5f;
    if (alignY == TextAlignY::Lower) y += box.h - h;
    return SDL_FRect{x, y, w, h};
}

} // namespace platform
