#include "platform/render/TextRasterizer.h"
#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Bounds font sizes and rim widths alike. Get refuses a larger font size, while FitPixelSize
// clamps to it.
constexpr int kMaxPixelSize = 1024;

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

// Grows the alpha of a white ARGB surface by `radius` pixels in every direction (a round
// brush), into a new white surface of the same size. Each output row takes, for each row
// offset dy within the brush, the running maximum of the source row over the brush's half
// width at that offset.
SDL_Surface* Dilate(SDL_Surface* source, int radius) {
    // The size stays the same, so the caller must leave `radius` empty pixels around the text or
    // the rim is cut off.
    const int w = source->w, h = source->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    std::vector<uint8_t> alpha(count), grown(count, 0), rowMax(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                            std::ptrdiff_t(y) * source->pitch);
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = uint8_t(row[x] >> 24);
    }
    // Holds column indices whose alpha falls from front to back, so the front is always the
    // maximum.
    std::deque<int> window;
    for (int dy = -radius; dy <= radius; ++dy) {
        // For radius 3 the half widths are 3 at dy 0, 2 at dy 1 and 2, and 0 at dy 3, which makes
        // the brush round.
        const int half = int(std::floor(std::sqrt(double(radius * radius - dy * dy))));
        for (int y = 0; y < h; ++y) {
            const int sy = y + dy;
            if (sy < 0 || sy >= h) continue;
            const uint8_t* src = &alpha[std::size_t(sy) * w];
            // Sliding maximum over [x - half, x + half].
            window.clear();
            int next = 0;
            for (int x = 0; x < w; ++x) {
                // `next` is not reset between columns, so each source column enters the window
                // once and a row costs the same for any radius.
                for (; next < w && next <= x + half; ++next) {
                    // An earlier column that is no higher can never be the maximum again, since
                    // the new one also stays in the window longer.
                    while (!window.empty() && src[window.back()] <= src[next])
                        window.pop_back();
                    window.push_back(next);
                }
                // The window cannot run empty: the last column pushed is at x or to its right.
                while (window.front() < x - half)
                    window.pop_front();
                rowMax[std::size_t(x)] = src[window.front()];
            }
            uint8_t* dst = &grown[std::size_t(y) * w];
            for (int x = 0; x < w; ++x)
                dst[x] = std::max(dst[x], rowMax[std::size_t(x)]);
        }
    }
    // Colour is white even where alpha is 0, so filtered scaling does not pull dark fringes into
    // the rim.
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = (uint32_t(grown[std::size_t(y) * w + x]) << 24) | 0x00ffffffu;
    }
    return out;
}

} // namespace

TextRasterizer::TextRasterizer(SDL_Renderer* renderer, ErrorCallback onError, std::string regularFont,
                               std::string boldFont, std::size_t maxEntries)
    : renderer(renderer), onError(std::move(onError)), fontPaths{std::move(regularFont), std::move(boldFont)},
      maxEntries(maxEntries) {
    // A failed start does not throw; Get then returns null and FitPixelSize its clamped maximum.
    ttfReady = TTF_Init() == 0; // reference counted by SDL_ttf
    // The parameter has been moved from by now, so the member has to be used.
    if (!ttfReady && this->onError)
        this->onError(std::string("cannot start the font library: ") + TTF_GetError());
}

// The renderer must still be alive, because SDL frees a renderer's textures along with it. Fonts
// must be closed before TTF_Quit shuts the library down.
TextRasterizer::~TextRasterizer() {
    for (auto& [key, entry] : entries) {
        SDL_DestroyTexture(entry.rendered.texture);
        if (entry.rendered.outline) SDL_DestroyTexture(entry.rendered.outline);
    }
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    if (ttfReady) TTF_Quit();
}

// A font that failed to open is stored as null, so the same style and size is not tried again.
TTF_Font* TextRasterizer::Font(TextStyle style, int pixelSize) {
    const auto key = std::make_pair(style, pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    const std::string& path = fontPaths[style == TextStyle::Bold ? 1 : 0];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    // Each new size of a missing font fails afresh, but its path is reported only once.
    if (!font && reportedFonts.insert(path).second && onError)
        onError("cannot open font '" + path + "': " + TTF_GetError());
    fonts.emplace(key, font);
    return font;
}

namespace {

// At least how large the font library's surface of `text` would be, from the glyphs' metrics
// alone: the widest line (or the wrap width) by the lines it takes at the least, rim included.
bool LargerThanMaxSide(TTF_Font* font, const std::string& text, int wrapWidth, int outline) {
    long long lines = 0, widest = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        int width = 0, height = 0;
        if (end > start) TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &width, &height);
        if (wrapWidth > 0 && width > wrapWidth) {
            lines += (width + wrapWidth - 1) / wrapWidth;
            widest = wrapWidth;
        } else {
            lines += 1;
            widest = std::max<long long>(widest, width);
        }
        start = end + 1;
    }
    const long long rim = 2LL * outline;
    return widest + rim > TextRasterizer::kMaxSide ||
           lines * TTF_FontLineSkip(font) + rim > TextRasterizer::kMaxSide;
}

} // namespace

SDL_Surface* TextRasterizer::Render(const std::string& text, int pixelSize, TextStyle style, int wrapWidth,
                                    TextAlignX alignX, int outline, SDL_Surface** rim, bool* tooLarge) {
    TTF_Font* font = Font(style, pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, WrappedAlign(alignX));
    if (outline > 0 && wrapWidth > 0) wrapWidth = std::max(1, wrapWidth - 2 * outline);
    // Refused before anything is drawn: such a surface would take hundreds of megabytes.
    if (LargerThanMaxSide(font, text, wrapWidth, outline)) {
        if (tooLarge) *tooLarge = true;
        return nullptr;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrapWidth));
    if (!surface || outline <= 0) return surface; // no surface: e.g. only whitespace, nothing to draw
    // Room for the rim on every side, then the rim itself.
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(
        0, surface->w + 2 * outline, surface->h + 2 * outline, 32, SDL_PIXELFORMAT_ARGB8888);
    if (padded) {
        SDL_FillRect(padded, nullptr, 0x00ffffffu);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_Rect at{outline, outline, surface->w, surface->h};
        SDL_BlitSurface(surface, nullptr, padded, &at);
    }
    SDL_FreeSurface(surface);
    if (padded && rim) *rim = Dilate(padded, outline);
    return padded;
}

// Text surfaces are ARGB8888, which the headless device composites itself from a readable texture.
SDL_Texture* TextRasterizer::TextureOf(SDL_Surface* surface) const {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface))
        return SDL_CreateTextureFromSurface(renderer, surface);
    return CreateReadableTexture(renderer, SDL_PIXELFORMAT_ARGB8888, surface->w, surface->h, surface->pixels,
                                 surface->pitch);
}

const TextRasterizer::Rendered* TextRasterizer::Get(const std::string& text, int pixelSize, TextStyle style,
                                                    int wrapWidth, TextAlignX alignX, int outline) {
    if (!ttfReady || text.empty() || pixelSize <= 0 || pixelSize > kMaxPixelSize) return nullptr;
    if (wrapWidth < 0) wrapWidth = 0;
    outline = std::clamp(outline, 0, kMaxPixelSize);
    // Text narrower than its wrap width is drawn the same whatever that width is: one entry
    // serves every width, so a box that changes every frame does not draw it again.
    if (wrapWidth > 0 && Extent(text, style, pixelSize, outline).first <= wrapWidth) wrapWidth = 0;
    Key key{text, pixelSize, style, wrapWidth, alignX, outline};
    auto found = entries.find(key);
    if (found != entries.end()) {
        found->second.lastUse = ++useClock;
        return &found->second.rendered;
    }
    SDL_Surface* rim = nullptr;
    bool tooLarge = false;
    SDL_Surface* surface = Render(text, pixelSize, style, wrapWidth, alignX, outline, &rim, &tooLarge);
    if (!surface) {
        if (rim) SDL_FreeSurface(rim);
        if (tooLarge && onError && reportedTooLarge.insert(key).second) {
            size_t shown = std::min<size_t>(text.size(), 40);
            while (shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
                --shown; // not inside a letter
            onError("text \"" + text.substr(0, shown) + (shown < text.size() ? "..." : "") + "\" at " +
                    std::to_string(pixelSize) + " pixels would be larger than " + std::to_string(kMaxSide) +
                    " pixels on a side; it is not drawn");
        }
        if (reportedTooLarge.size() > maxEntries) reportedTooLarge.clear();
        return nullptr;
    }
    SDL_Texture* texture = TextureOf(surface);
    SDL_Texture* rimTexture = rim ? TextureOf(rim) : nullptr;
    const Rendered rendered{texture, surface->w, surface->h, rimTexture};
    SDL_FreeSurface(surface);
    if (rim) SDL_FreeSurface(rim);
    if (!texture || (outline > 0 && !rimTexture)) {
        if (texture) SDL_DestroyTexture(texture);
        if (rimTexture) SDL_DestroyTexture(rimTexture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (rimTexture) SDL_SetTextureBlendMode(rimTexture, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = std::size_t(rendered.width) * rendered.height * 4 * (rimTexture ? 2 : 1);
    Evict(bytes);
    auto& entry = entries[std::move(key)];
    entry = Entry{rendered, ++useClock, bytes};
    textureBytes += bytes;
    return &entry.rendered;
}

std::pair<int, int> TextRasterizer::Extent(const std::string& text, TextStyle style, int pixelSize,
                                           int outline) {
    ExtentKey key{text, style, pixelSize, outline};
    if (auto found = extents.find(key); found != extents.end()) return found->second;
    bool tooLarge = false;
    SDL_Surface* surface = Render(text, pixelSize, style, 0, TextAlignX::Left, outline, nullptr, &tooLarge);
    // Too large to draw fits no box; nothing to draw fits any.
    const std::pair<int, int> extent = surface    ? std::pair(surface->w, surface->h)
                                       : tooLarge ? std::pair(kMaxSide + 1, kMaxSide + 1)
                                                  : std::pair(0, 0);
    if (surface) SDL_FreeSurface(surface);
    if (extents.size() >= 16 * maxEntries) extents.clear();
    extents.emplace(std::move(key), extent);
    return extent;
}

int TextRasterizer::FitPixelSize(const std::string& text, TextStyle style, int maxPixelSize, int minPixelSize,
                                 int boxWidth, int boxHeight, bool wrap, int outline) {
    minPixelSize = std::clamp(minPixelSize, 1, kMaxPixelSize);
    maxPixelSize = std::clamp(maxPixelSize, minPixelSize, kMaxPixelSize);
    if (!ttfReady || text.empty() || boxWidth <= 0 || boxHeight <= 0) return maxPixelSize;
    FitKey key{text, style, maxPixelSize, minPixelSize, boxWidth, boxHeight, wrap, outline};
    if (auto found = fits.find(key); found != fits.end()) return found->second;
    auto fitsAt = [&](int size) {
        std::pair<int, int> extent = Extent(text, style, size, outline);
        if (wrap && extent.first > boxWidth) {
            // Wrapped to the box it takes more lines: measured as drawn.
            bool tooLarge = false;
            SDL_Surface* surface =
                Render(text, size, style, boxWidth, TextAlignX::Left, outline, nullptr, &tooLarge);
            if (tooLarge) return false;
            extent = surface ? std::pair(surface->w, surface->h) : std::pair(0, 0);
            if (surface) SDL_FreeSurface(surface);
        }
        return extent.first <= boxWidth && extent.second <= boxHeight; // nothing to draw fits anywhere
    };
    // Text grows with its size, so the sizes that fit are all below the first that does not.
    int best = minPixelSize;
    if (fitsAt(maxPixelSize)) {
        best = maxPixelSize;
    } else {
        int low = minPixelSize, high = maxPixelSize - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (fitsAt(mid)) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }
    if (fits.size() >= maxEntries) fits.clear();
    fits.emplace(std::move(key), best);
    return best;
}

// Scans for the smallest `lastUse` until both the count and the bytes leave room for the new
// entry. An entry above the cap by itself empties the cache and is still stored by Get.
void TextRasterizer::Evict(std::size_t incoming) {
    while (!entries.empty() && (entries.size() >= maxEntries || textureBytes + incoming > kMemoryCapBytes)) {
        auto oldest = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        SDL_DestroyTexture(oldest->second.rendered.texture);
        if (oldest->second.rendered.outline) SDL_DestroyTexture(oldest->second.rendered.outline);
        // Takes off the amount recorded at insertion, which keeps the total in step with the
        // entries left.
        textureBytes -= oldest->second.bytes;
        entries.erase(oldest);
    }
}

// Moves the text without scaling or clipping it. Text larger than its box sticks out: 140 wide,
// centred in a box of 100 at x 0, starts at -20. Left and top alignment keep the box's corner.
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
