#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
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
    };

    // The renderer must outlive the rasterizer.
    TextRasterizer(SDL_Renderer* renderer, ErrorCallback onError,
                   std::string regularFont = defaultRegularFont, std::string boldFont = defaultBoldFont,
                   std::size_t maxEntries = 256);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // UTF-8 `text` at `pixelSize` (font point size = pixel height), wrapped to `wrapWidth` pixels
    // (0: only at '\n'); wrapped lines are aligned by `alignX`. nullptr for empty text, a bad
    // size or a missing font. Valid until the next Get (which may evict) or destruction.
    const Rendered* Get(const std::string& text, int pixelSize, TextStyle style = TextStyle::Regular,
                        int wrapWidth = 0, TextAlignX alignX = TextAlignX::Left);

    // Where text of the given size goes inside `box` (screen pixels, top-left origin, y down).
    static SDL_FRect Place(const Rendered& text, SDL_FRect box, TextAlignX alignX, TextAlignY alignY);

    std::size_t EntryCount() const { return entries.size(); }

private:
    using Key = std::tuple<std::string, int, TextStyle, int, TextAlignX>;
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUse = 0;
    };

    TTF_Font* Font(TextStyle style, int pixelSize);
    void Evict();

    SDL_Renderer* renderer;
    ErrorCallback onError;
    std::string fontPaths[2];
    std::size_t maxEntries;
    std::map<std::pair<TextStyle, int>, TTF_Font*> fonts; // nullptr: could not open
    std::set<std::string> reportedFonts;
    std::map<Key, Entry> entries;
    std::uint64_t useClock = 0;
    bool ttfReady = false;
};

} // namespace platform
