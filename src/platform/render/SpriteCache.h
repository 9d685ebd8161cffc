#pragma once

#include "platform/Color.h"
#include "platform/render/SvgRasterizer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Rasterised SVG sprites as textures of one renderer, keyed by (sprite path incl. "#id", w, h).
// Textures use straight alpha with SDL_BLENDMODE_BLEND. Each file is parsed once and kept; a sprite
// that fails (missing file, bad SVG, unknown id) is reported once through `onError` and then
// yields nullptr without further work.
class SpriteCache {
public:
    using ErrorCallback = std::function<void(const std::string&)>;

    struct Limits {
        std::size_t memoryCapBytes = 48u << 20; // texture bytes kept before evicting
        int maxVariantsPerSprite = 3;           // distinct (size, tint) textures kept per sprite
    };

    // `roots`: folders searched in order for a relative sprite file (a test folder first, then
    // the game's assets/sprites). The renderer must outlive the cache.
    SpriteCache(SDL_Renderer* renderer, std::vector<std::string> roots, ErrorCallback onError);
    SpriteCache(SDL_Renderer* renderer, std::vector<std::string> roots, ErrorCallback onError, Limits limits);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Marks the start of a frame: textures handed out from now on survive until the next call,
    // even when the memory cap is exceeded meanwhile.
    void BeginFrame() { ++frame; }

    // The texture of `spritePath` at width x height pixels (rasterised on first use; owned by the
    // cache). nullptr when the sprite failed or the size is not positive.
    SDL_Texture* Get(const std::string& spritePath, int width, int height);
    // The same with `tint` multiplied into the pixels, to be drawn untinted: SDL's software
    // blitter draws untinted textures about four times faster than colour- or alpha-modulated ones.
    // Each tint is a separate texture, counted against maxVariantsPerSprite.
    SDL_Texture* Get(const std::string& spritePath, int width, int height, Color tint);

    // The texture if it is rasterised already (counted as used), else nullptr; never rasterises.
    SDL_Texture* Find(const std::string& spritePath, int width, int height, Color tint = {});

    // A texture of the sprite already rasterised at a size within `ratio` of width x height either
    // way (the nearest), to be drawn scaled; nullptr when there is none.
    SDL_Texture* FindNear(const std::string& spritePath, int width, int height, Color tint, float ratio);

    // Ahead of a frame that will want it (the next stage's art behind the loading stage), works on
    // the texture of `spritePath` at width x height with `tint` baked in for about `seconds`, in
    // bands of rows, keeping what is done between calls: a picture as large as the screen is spread
    // over several calls. At least one band is drawn each call. True once the texture is in the
    // cache (Get and Find hand it out at once) or the sprite has failed.
    bool Prepare(const std::string& spritePath, int width, int height, Color tint, double seconds);

    // Natural size of the file or element in SVG pixels (for preserving aspect); nullopt on failure.
    std::optional<SvgBounds> NaturalSize(const std::string& spritePath);

    std::size_t TextureBytes() const { return textureBytes; }
    std::size_t TextureCount() const { return textures.size(); }
    int FilesParsed() const { return filesParsed; }
    // Parsed files held now (failed ones not counted).
    std::size_t DocumentCount() const;

    // Drops the textures no frame has used in the last `idleFrames` frames, and then the parsed
    // files that no kept texture came from and that nothing asked for in that time: what the
    // stages showed before stays in memory only until what they show now has settled.
    void ReleaseUnused(std::uint64_t idleFrames);

    // Drops every texture and parsed file and forgets reported failures.
    void Clear();

private:
    using Key = std::tuple<std::string, int, int, std::uint32_t>; // path, w, h, tint as RGBA bytes
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t frameUsed = 0;
    };

    // A texture being rasterised band by band. Where the renderer lets its texture be locked (the
    // software renderer) the art is drawn straight into it; elsewhere into `argb`, uploaded when
    // done. Either way the pixels are cairo's premultiplied words until Finish.
    struct Partial {
        Key key;
        std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture{nullptr, nullptr};
        bool locked = false; // drawn into the texture itself
        std::vector<std::uint32_t> argb;
        int rowsDone = 0;
        std::uint64_t frameUsed = 0;
    };

    static Key KeyOf(const std::string& spritePath, int width, int height, Color tint);
    SDL_Texture* Insert(const Key& key, SDL_Texture* texture);
    // A fresh raster of `key`, its texture made; nullopt (reported) when it cannot be.
    std::optional<Partial> Begin(const std::string& spritePath, const Key& key);
    struct PixelRows {
        std::uint32_t* pixels = nullptr;
        int pitch = 0; // bytes
    };
    // Where the rows of `raster` are drawn (locking its texture if that is where); empty on failure.
    PixelRows Lock(Partial& raster);
    // Rasterises the rows of `raster` that are left, stopping once `seconds` have passed; false
    // (the sprite failed and is reported) on an error.
    bool RasterizeRows(const std::string& spritePath, Partial& raster, double seconds);
    // The texture of a finished raster (`tint` multiplied in); nullptr (reported) on failure.
    SDL_Texture* Finish(const std::string& spritePath, Partial& raster, Color tint);
    const SvgRasterizer* Document(const std::string& file);
    // The file in the sprite folders; empty when absent, or (said in `refusal`) leading out of them.
    std::string Resolve(const std::string& file, std::string& refusal) const;
    // Rasterises the texture whole (carrying on with what Prepare began for it).
    SDL_Texture* Create(const std::string& spritePath, int width, int height, Color tint);
    void Fail(const std::string& spritePath, const std::string& message);
    void TrimSizes(const std::string& spritePath);
    void TrimMemory();
    void Erase(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer;
    std::vector<std::string> roots;
    ErrorCallback onError;
    Limits limits;
    struct ParsedFile {
        std::unique_ptr<SvgRasterizer> svg; // nullptr: the file failed
        std::uint64_t frameUsed = 0;
    };
    std::map<std::string, ParsedFile> documents;
    std::map<Key, Entry> textures;
    std::set<std::string> failed;    // sprite paths already reported
    std::map<Key, Partial> partials; // the textures Prepare is working on
    std::size_t textureBytes = 0;
    std::uint64_t useClock = 0;
    std::uint64_t frame = 1;
    int filesParsed = 0;
};

} // namespace platform
