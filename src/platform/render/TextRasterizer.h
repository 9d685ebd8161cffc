#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

enum class TextStyle { Regular, Bold };
enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Upper, Middle, Lower };

// Anti-aliased text as textures of one renderer. Text is rendered white with straight alpha
// (SDL_BLENDMODE_BLEND) so that a tint gives its colour without re-rendering. Cached per
// (text, pixel size, style, wrap width, line alignment); the least recently used beyond a count
// are dropped. A font that cannot be opened is reported once through `onError`; its text is skipped.
class TextRasterizer {
public:
    using ErrorCallback = std::function<void(const std::string&)>;

    static constexpr const char* defaultRegularFont = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
    static constexpr const char* defaultBoldFont = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

    struct Rendered {
        SDL_Texture* texture = nullptr; // owned by the rasterizer
        int width = 0;                  // pixels
        int height = 0;
        // With an outline: the rim round the letters (white, to be tinted and drawn first, at
        // the same place and size as `texture`, which then has room for the rim on every side).
        SDL_Texture* outline = nullptr;
    };

    // The renderer must outlive the rasterizer.
    TextRasterizer(SDL_Renderer* renderer, ErrorCallback onError,
                   std::string regularFont = defaultRegularFont, std::string boldFont = defaultBoldFont,
                   std::size_t maxEntries = 256);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // UTF-8 `text` at `pixelSize` (font point size = pixel height), wrapped to `wrapWidth` pixels
    // (0: only at '\n'); wrapped lines are aligned by `alignX`. With `outline` pixels above 0 the
    // result has a rim of that width round every letter and is that much larger on every side
    // (the wrap width counts the rim). nullptr for empty text, a bad size or a missing font.
    // Valid until the next Get (which may evict) or destruction.
    const Rendered* Get(const std::string& text, int pixelSize, TextStyle style = TextStyle::Regular,
                        int wrapWidth = 0, TextAlignX alignX = TextAlignX::Left, int outline = 0);
    // The largest pixel size from `maxPixelSize` down to `minPixelSize` at which the text (as
    // Get would draw it, wrapped to the box's width when `wrap`) fits a box of `boxWidth` x
    // `boxHeight` pixels; `minPixelSize` when none does. Remembered per question.
    int FitPixelSize(const std::string& text, TextStyle style, int maxPixelSize, int minPixelSize,
                     int boxWidth, int boxHeight, bool wrap, int outline = 0);

    // Where text of the given size goes inside `box` (screen pixels, top-left origin, y down).
    static SDL_FRect Place(const Rendered& text, SDL_FRect box, TextAlignX alignX, TextAlignY alignY);

    std::size_t EntryCount() const { return entries.size(); }
    // Pixel bytes of the textures kept. Beyond kMemoryCapBytes the least recently used go, so
    // that text whose size or box changes every frame (a title that floats) does not pile up.
    std::size_t TextureBytes() const { return textureBytes; }
    static constexpr std::size_t kMemoryCapBytes = 8u << 20;
    // The largest text drawn, in pixels on a side, as for sprites: larger text (a huge size, a
    // long text wrapped into a narrow box) is reported once and not drawn.
    static constexpr int kMaxSide = 8192;

private:
    using Key = std::tuple<std::string, int, TextStyle, int, TextAlignX, int>;
    using FitKey = std::tuple<std::string, TextStyle, int, int, int, int, bool, int>;
    using ExtentKey = std::tuple<std::string, TextStyle, int, int>; // text, style, size, outline
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;
    };

    TTF_Font* Font(TextStyle style, int pixelSize);
    SDL_Texture* TextureOf(SDL_Surface* surface) const;
    // The text as a white surface, outline room included (nullptr: nothing to draw); `rim`
    // receives the outline's surface when `outline` > 0. A surface larger than kMaxSide on a side
    // is not drawn: nullptr, and `tooLarge` says why.
    SDL_Surface* Render(const std::string& text, int pixelSize, TextStyle style, int wrapWidth,
                        TextAlignX alignX, int outline, SDL_Surface** rim, bool* tooLarge = nullptr);
    // The unwrapped text's drawn size (outline room included), remembered; 0 x 0 when nothing
    // is drawn.
    std::pair<int, int> Extent(const std::string& text, TextStyle style, int pixelSize, int outline);
    // Makes room for an entry of `incoming` bytes.
    void Evict(std::size_t incoming);

    SDL_Renderer* renderer;
    ErrorCallback onError;
    std::string fontPaths[2];
    std::size_t maxEntries;
    std::map<std::pair<TextStyle, int>, TTF_Font*> fonts; // nullptr: could not open
    std::set<std::string> reportedFonts;
    std::set<Key> reportedTooLarge;
    std::map<Key, Entry> entries;
    std::map<FitKey, int> fits;
    // The drawn size of unwrapped text at each pixel size asked: it does not depend on the box,
    // so a box that changes every frame (a title that floats) is fitted without drawing again.
    std::map<ExtentKey, std::pair<int, int>> extents;
    std::uint64_t useClock = 0;
    std::size_t textureBytes = 0;
    bool ttfReady = false;
};

} // namespace platform
