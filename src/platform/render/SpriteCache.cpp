#include "platform/render/SpriteCache.h"

#include "platform/Assets.h"
#include "platform/SceneTree.h"
#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// The same arithmetic as SDL's colour and alpha modulation, so baked and modulated tints match.
void MultiplyPixels(RgbaImage& image, SDL_Color tint) {
    const std::uint8_t factors[4] = {tint.r, tint.g, tint.b, tint.a};
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = std::uint8_t(image.pixels[i] * factors[i & 3] / 255);
}

// RGBA bytes to BGRA, the byte order of the software renderer's own target, whose blits from the
// same format take SDL's fast paths (a plain copy for opaque art); true when every pixel is opaque.
bool ToTargetOrder(RgbaImage& image) {
    std::uint8_t alpha = 255;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        std::swap(image.pixels[i], image.pixels[i + 2]);
        alpha &= image.pixels[i + 3];
    }
    return alpha == 255;
}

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
        SDL_Texture* texture = Create(SpritePath::Parse(spritePath), spritePath, width, height, tint);
        if (!texture) return nullptr;
        it = textures.emplace(key, Entry{texture, std::size_t(width) * height * 4}).first;
        textureBytes += it->second.bytes;
        it->second.lastUse = ++useClock;
        it->second.frameUsed = frame;
        TrimSizes(spritePath);
        TrimMemory();
        return texture;
    }
    it->second.lastUse = ++useClock;
    it->second.frameUsed = frame;
    return it->second.texture;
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
    // A failed file stays remembered, so that it is reported once only.
    for (auto it = documents.begin(); it != documents.end();)
        it = it->second.svg && idle(it->second.frameUsed) && !drawnFrom.count(it->first) ? documents.erase(it)
                                                                                         : std::next(it);
    if (textureBytes < bytesBefore || documents.size() < documentsBefore) GiveBackFreedMemory();
}

SDL_Texture* SpriteCache::Create(const SpritePath& path, const std::string& spritePath, int width, int height,
                                 Color tint) {
    const SvgRasterizer* svg = Document(path.file);
    if (!svg) {
        Fail(spritePath, ""); // the file's own error has been reported already
        return nullptr;
    }
    RgbaImage image;
    std::string error;
    if (!svg->Rasterize(path.id, width, height, image, error)) {
        Fail(spritePath, error);
        return nullptr;
    }
    if (tint != Color{}) MultiplyPixels(image, ToBytes(tint));
    const bool opaque = ToTargetOrder(image);
    SDL_Texture* texture = CreateReadableTexture(renderer, SDL_PIXELFORMAT_BGRA32, width, height,
                                                 image.pixels.data(), width * 4);
    if (!texture) {
        Fail(spritePath, "cannot create texture for sprite '" + spritePath + "': " + SDL_GetError());
        return nullptr;
    }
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
