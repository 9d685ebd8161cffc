#include "platform/render/SpriteCache.h"

#include "platform/Assets.h"
#include "platform/SceneTree.h"
#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {
namespace {

SDL_Color ToBytes(Color c) {
    const auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Cairo's premultiplied words made straight alpha in place, with `tint` multiplied in by the same
// arithmetic as SDL's colour and alpha modulation, so baked and modulated tints match. The words
// are what SDL calls ARGB8888, the format of the software renderer's own target, whose blits from
// it take SDL's fast paths (a plain copy for opaque art). True when every pixel is opaque.
bool ToStraightAlpha(std::uint32_t* rows, int width, int height, int pitchWords, SDL_Color tint) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    std::uint32_t opaque = 255;
    for (int y = 0; y < height; ++y)
        for (std::uint32_t *p = rows + std::size_t(y) * pitchWords, *end = p + width; p != end; ++p) {
            std::uint32_t a = *p >> 24, r = (*p >> 16) & 0xff, g = (*p >> 8) & 0xff, b = *p & 0xff;
            if (a == 0) {
                opaque = 0;
                continue; // premultiplied: nothing but zeros
            }
            if (a != 255) {
                const auto un = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
                r = un(r), g = un(g), b = un(b);
            }
            if (tinted)
                r = r * tint.r / 255, g = g * tint.g / 255, b = b * tint.b / 255, a = a * tint.a / 255;
            opaque &= a;
            *p = a << 24 | r << 16 | g << 8 | b;
        }
    return opaque == 255;
}

// Rows per band of a picture rasterised over several calls: about a quarter of a million pixels,
// a few milliseconds of the busiest art.
constexpr int kBandPixels = 1 << 18;

// Parsed pictures are many small blocks amid others that live on: freed, they stay resident in the
// C library's heap unless it is asked to hand whole free pages back.
void GiveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::vector<std::string> roots, ErrorCallback onError)
    : SpriteCache(renderer, std::move(roots), std::move(onError), Limits{}) {}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::vector<std::string> roots, ErrorCallback onError,
                         Limits limits)
    : renderer(renderer), roots(std::move(roots)), onError(std::move(onError)), limits(limits) {}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [key, entry] : textures)
        SDL_DestroyTexture(entry.texture);
    textures.clear();
    partials.clear();
    documents.clear();
    failed.clear();
    textureBytes = 0;
}

SDL_Texture* SpriteCache::Get(const std::string& spritePath, int width, int height) {
    return Get(spritePath, width, height, Color{});
}

SDL_Texture* SpriteCache::Get(const std::string& spritePath, int width, int height, Color tint) {
    if (width <= 0 || height <= 0 || failed.count(spritePath)) return nullptr;
    const Key key = KeyOf(spritePath, width, height, tint);
    auto it = textures.find(key);
    if (it == textures.end()) {
        SDL_Texture* texture = Create(spritePath, width, height, tint);
        return texture ? Insert(key, texture) : nullptr;
    }
    it->second.lastUse = ++useClock;
    it->second.frameUsed = frame;
    return it->second.texture;
}

SDL_Texture* SpriteCache::Insert(const Key& key, SDL_Texture* texture) {
    const auto& [spritePath, width, height, tint] = key;
    auto it = textures.emplace(key, Entry{texture, std::size_t(width) * height * 4}).first;
    textureBytes += it->second.bytes;
    it->second.lastUse = ++useClock;
    it->second.frameUsed = frame;
    TrimSizes(spritePath);
    TrimMemory();
    return texture;
}

bool SpriteCache::Prepare(const std::string& spritePath, int width, int height, Color tint, double seconds) {
    if (width <= 0 || height <= 0 || failed.count(spritePath)) return true;
    const Key key = KeyOf(spritePath, width, height, tint);
    if (textures.count(key)) return true;
    auto found = partials.find(key);
    if (found == partials.end()) {
        std::optional<Partial> begun = Begin(spritePath, key);
        if (!begun) return true;
        found = partials.emplace(key, std::move(*begun)).first;
    }
    Partial& raster = found->second;
    raster.frameUsed = frame;
    const bool drawn = RasterizeRows(spritePath, raster, seconds);
    if (drawn && raster.rowsDone < height) return false;
    SDL_Texture* texture = drawn ? Finish(spritePath, raster, tint) : nullptr;
    partials.erase(found);
    if (texture) Insert(key, texture);
    return true;
}

SpriteCache::Key SpriteCache::KeyOf(const std::string& spritePath, int width, int height, Color tint) {
    const SDL_Color t = ToBytes(tint);
    return Key{spritePath, width, height, std::uint32_t(t.r) << 24 | t.g << 16 | t.b << 8 | t.a};
}

SDL_Texture* SpriteCache::Find(const std::string& spritePath, int width, int height, Color tint) {
    auto it = textures.find(KeyOf(spritePath, width, height, tint));
    if (it == textures.end()) return nullptr;
    it->second.lastUse = ++useClock;
    it->second.frameUsed = frame;
    return it->second.texture;
}

SDL_Texture* SpriteCache::FindNear(const std::string& spritePath, int width, int height, Color tint,
                                   float ratio) {
    const std::uint32_t tintKey = std::get<3>(KeyOf(spritePath, width, height, tint));
    const auto off = [](int have, int want) { return std::abs(std::log(float(have) / float(want))); };
    const float limit = std::log(ratio);
    auto best = textures.end();
    float bestOff = limit;
    for (auto it = textures.lower_bound(Key{spritePath, INT32_MIN, INT32_MIN, 0});
         it != textures.end() && std::get<0>(it->first) == spritePath; ++it) {
        if (std::get<3>(it->first) != tintKey) continue;
        const float o = std::max(off(std::get<1>(it->first), width), off(std::get<2>(it->first), height));
        if (o <= bestOff) best = it, bestOff = o;
    }
    if (best == textures.end()) return nullptr;
    best->second.lastUse = ++useClock;
    best->second.frameUsed = frame;
    return best->second.texture;
}

std::optional<SvgBounds> SpriteCache::NaturalSize(const std::string& spritePath) {
    if (failed.count(spritePath)) return std::nullopt;
    const SpritePath path = SpritePath::Parse(spritePath);
    const SvgRasterizer* svg = Document(path.file);
    if (!svg) {
        Fail(spritePath, "");
        return std::nullopt;
    }
    std::string error;
    auto bounds = svg->Bounds(path.id, error);
    if (!bounds) Fail(spritePath, error);
    return bounds;
}

std::string SpriteCache::Resolve(const std::string& file, std::string& refusal) const {
    // Sprites come from the sprite folders only, links in them included.
    const std::vector<std::filesystem::path> folders(roots.begin(), roots.end());
    const std::optional<std::filesystem::path> found = Assets::ResolveIn(folders, file, refusal);
    return found ? found->string() : "";
}

// Parses each file once; a failed file is remembered (as nullptr) and reported once for it.
const SvgRasterizer* SpriteCache::Document(const std::string& file) {
    auto found = documents.find(file);
    if (found != documents.end()) {
        found->second.frameUsed = frame;
        return found->second.svg.get();
    }
    std::string error;
    std::unique_ptr<SvgRasterizer> svg;
    std::string refusal;
    const std::string resolved = Resolve(file, refusal);
    if (!refusal.empty()) {
        error = "sprite file '" + file + "': " + refusal;
    } else if (resolved.empty()) {
        error = "sprite file '" + file + "' not found in any assets folder";
        for (const auto& root : roots)
            error += (&root == &roots.front() ? " (" : ", ") + root;
        if (!roots.empty()) error += ")";
    } else {
        svg = SvgRasterizer::Open(resolved, error);
        ++filesParsed;
    }
    if (!svg && onError) onError(error);
    return documents.emplace(file, ParsedFile{std::move(svg), frame}).first->second.svg.get();
}

std::size_t SpriteCache::DocumentCount() const {
    return std::size_t(std::count_if(documents.begin(), documents.end(),
                                     [](const auto& entry) { return entry.second.svg != nullptr; }));
}

void SpriteCache::ReleaseUnused(std::uint64_t idleFrames) {
    const auto idle = [&](std::uint64_t used) { return used + idleFrames < frame; };
    const std::size_t bytesBefore = textureBytes, documentsBefore = documents.size();
    std::set<std::string> drawnFrom;
    for (auto it = textures.begin(); it != textures.end();) {
        auto next = std::next(it);
        if (idle(it->second.frameUsed))
            Erase(it);
        else
            drawnFrom.insert(SpritePath::Parse(std::get<0>(it->first)).file);
        it = next;
    }
    for (auto it = partials.begin(); it != partials.end();)
        it = idle(it->second.frameUsed) ? partials.erase(it) : std::next(it);
    // A failed file stays remembered, so that it is reported once only.
    for (auto it = documents.begin(); it != documents.end();)
        it = it->second.svg && idle(it->second.frameUsed) && !drawnFrom.count(it->first) ? documents.erase(it)
                                                                                         : std::next(it);
    if (textureBytes < bytesBefore || documents.size() < documentsBefore) GiveBackFreedMemory();
}

SDL_Texture* SpriteCache::Create(const std::string& spritePath, int width, int height, Color tint) {
    const Key key = KeyOf(spritePath, width, height, tint);
    // What Prepare has begun is carried on from where it stopped.
    std::optional<Partial> begun;
    if (auto found = partials.find(key); found != partials.end()) {
        begun = std::move(found->second);
        partials.erase(found);
    } else {
        begun = Begin(spritePath, key);
    }
    if (!begun) return nullptr;
    Partial& raster = *begun;
    if (!RasterizeRows(spritePath, raster, std::numeric_limits<double>::infinity())) return nullptr;
    return Finish(spritePath, raster, tint);
}

std::optional<SpriteCache::Partial> SpriteCache::Begin(const std::string& spritePath, const Key& key) {
    const int width = std::get<1>(key), height = std::get<2>(key);
    Partial raster;
    raster.key = key;
    raster.texture = {CreateReadableTexture(renderer, SDL_PIXELFORMAT_ARGB8888, width, height, nullptr, 0),
                      SDL_DestroyTexture};
    int access = 0;
    if (!raster.texture || SDL_QueryTexture(raster.texture.get(), nullptr, &access, nullptr, nullptr) != 0) {
        Fail(spritePath, "cannot create texture for sprite '" + spritePath + "': " + SDL_GetError());
        return std::nullopt;
    }
    raster.locked = access == SDL_TEXTUREACCESS_STREAMING;
    if (!raster.locked) raster.argb.resize(std::size_t(width) * height);
    return raster;
}

bool SpriteCache::RasterizeRows(const std::string& spritePath, Partial& raster, double seconds) {
    const SpritePath path = SpritePath::Parse(spritePath);
    const SvgRasterizer* svg = Document(path.file);
    if (!svg) {
        Fail(spritePath, ""); // the file's own error has been reported already
        return false;
    }
    const int width = std::get<1>(raster.key), height = std::get<2>(raster.key);
    const PixelRows rows = Lock(raster);
    if (!rows.pixels) {
        Fail(spritePath, "cannot draw into the texture of sprite '" + spritePath + "': " + SDL_GetError());
        return false;
    }
    const int band = std::clamp(kBandPixels / width, 8, height);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    bool ok = true;
    do {
        const int bottom = std::min(height, raster.rowsDone + band);
        auto* first =
            reinterpret_cast<unsigned char*>(rows.pixels) + std::size_t(raster.rowsDone) * rows.pitch;
        std::memset(first, 0, std::size_t(bottom - raster.rowsDone) * rows.pitch);
        ok = svg->RasterizeRows(path.id, width, height, raster.rowsDone, bottom,
                                reinterpret_cast<unsigned char*>(rows.pixels), rows.pitch, error);
        raster.rowsDone = bottom;
    } while (ok && raster.rowsDone < height &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
    if (raster.locked) SDL_UnlockTexture(raster.texture.get());
    if (!ok) Fail(spritePath, error);
    return ok;
}

SpriteCache::PixelRows SpriteCache::Lock(Partial& raster) {
    if (!raster.locked) return {raster.argb.data(), std::get<1>(raster.key) * 4};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(raster.texture.get(), nullptr, &pixels, &pitch) != 0) return {};
    return {static_cast<std::uint32_t*>(pixels), pitch};
}

SDL_Texture* SpriteCache::Finish(const std::string& spritePath, Partial& raster, Color tint) {
    const int width = std::get<1>(raster.key), height = std::get<2>(raster.key);
    const PixelRows rows = Lock(raster);
    if (!rows.pixels) {
        Fail(spritePath, "cannot draw into the texture of sprite '" + spritePath + "': " + SDL_GetError());
        return nullptr;
    }
    const bool opaque = ToStraightAlpha(rows.pixels, width, height, rows.pitch / 4, ToBytes(tint));
    if (raster.locked)
        SDL_UnlockTexture(raster.texture.get());
    else if (SDL_UpdateTexture(raster.texture.get(), nullptr, rows.pixels, rows.pitch) != 0) {
        Fail(spritePath, "cannot fill the texture of sprite '" + spritePath + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* texture = raster.texture.release();
    // Opaque art is copied, not blended; the device blends it again under a translucent tint.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

void SpriteCache::Fail(const std::string& spritePath, const std::string& message) {
    if (!failed.insert(spritePath).second) return;
    if (!message.empty() && onError) onError(message);
}

void SpriteCache::Erase(std::map<Key, Entry>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    textureBytes -= it->second.bytes;
    textures.erase(it);
}

// An animated size (a growing pop-up) would otherwise leave one texture per frame behind. Textures
// handed out this frame stay, since the caller may still draw them.
void SpriteCache::TrimSizes(const std::string& spritePath) {
    for (;;) {
        auto first = textures.lower_bound(Key{spritePath, INT32_MIN, INT32_MIN, 0});
        int count = 0;
        auto oldest = textures.end();
        for (auto it = first; it != textures.end() && std::get<0>(it->first) == spritePath; ++it, ++count)
            if (it->second.frameUsed != frame &&
                (oldest == textures.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (count <= limits.maxVariantsPerSprite || oldest == textures.end()) return;
        Erase(oldest);
    }
}

void SpriteCache::TrimMemory() {
    while (textureBytes > limits.memoryCapBytes) {
        auto oldest = textures.end();
        for (auto it = textures.begin(); it != textures.end(); ++it)
            if (it->second.frameUsed != frame &&
                (oldest == textures.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == textures.end()) return; // everything is in use this frame
        Erase(oldest);
    }
}

} // namespace platform
