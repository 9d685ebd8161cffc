#include "platform/render/RenderDevice.h"
#include "platform/PngImage.h"
#include "platform/render/RenderGeometry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

std::array<glm::vec2, 4> RectCorners(float x, float y, float width, float height) {
    return {glm::vec2{x, y + height}, glm::vec2{x, y}, glm::vec2{x + width, y},
            glm::vec2{x + width, y + height}};
}

namespace {

// Where a copy puts the texture's part `source` (uv made ascending) of `rect`; false when
// nothing shows.
bool CopyPlacement(SDL_Texture* texture, const ScreenRectangle& rect, UvRect uv, SDL_Rect& source,
                   SDL_FRect& dest) {
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0) return false;
    if (uv.u1 < uv.u0) std::swap(uv.u0, uv.u1);
    if (uv.v1 < uv.v0) std::swap(uv.v0, uv.v1);
    source = SDL_Rect{int(std::lround(uv.u0 * texW)), int(std::lround(uv.v0 * texH)),
                      int(std::lround((uv.u1 - uv.u0) * texW)), int(std::lround((uv.v1 - uv.v0) * texH))};
    if (source.w <= 0 || source.h <= 0) return false;
    dest = SDL_FRect{rect.centre.x - rect.width * 0.5f, rect.centre.y - rect.height * 0.5f, rect.width,
                     rect.height};
    // Art rasterised at its drawn size lands on whole pixels: an unscaled blit, several times
    // faster than a scaled one, at the cost of at most half a pixel of position.
    if (std::abs(rect.width - float(source.w)) <= 0.5f && std::abs(rect.height - float(source.h)) <= 0.5f)
        dest =
            SDL_FRect{std::round(rect.centre.x - float(source.w) * 0.5f),
                      std::round(rect.centre.y - float(source.h) * 0.5f), float(source.w), float(source.h)};
    return true;
}

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateWindow(const std::string& title, int width, int height,
                                                         bool resizable, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("no display (video driver '") + driver + "')";
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        error = std::string("cannot open an accelerated window: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto device = std::unique_ptr<RenderDevice>(new RenderDevice(window, renderer, nullptr));
    device->ownsVideo = true;
    return device;
}

namespace {

// Pictures come and go in buffers of megabytes (rasterised sprites, their textures, the software
// renderer's scratch surfaces). The C library's default raises the size above which it maps such
// a buffer on its own each time one is freed, after which they all come from the heap, where
// freed ones stay resident between smaller blocks: a game that draws at 1920x1080 would keep a
// third more memory than it uses. A fixed threshold gives every freed big picture back at once.
// It sits at 4 MB, above the scratch surfaces the software renderer makes for every scaled or
// turned sprite of every frame (about 1 MB each for a floating logo): mapped afresh each time,
// those cost a quarter of a frame in page faults; from the heap they cost nothing.
void KeepBigBuffersMapped() {
#ifdef __GLIBC__
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024) == 1; }();
    (void)once;
#endif
}

} // namespace

RenderDevice::RenderDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : window(window), renderer(renderer), surface(surface) {
    KeepBigBuffersMapped();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
    for (auto& [id, stream] : streams)
        SDL_DestroyTexture(stream.texture);
    if (disc) SDL_DestroyTexture(disc);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderDevice::SetFullscreen(bool fullscreen, std::string& error) {
    if (!window) {
        error = "there is no window";
        return false;
    }
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool RenderDevice::IsFullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderDevice::SetIcon(const RgbaImage& icon) {
    if (!window || icon.Empty()) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

glm::ivec2 RenderDevice::DrawableSize() const {
    if (surface) return {surface->w, surface->h};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
}

void RenderDevice::Clear(Color color) {
    const SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
    DamageAll();
}

void RenderDevice::SetViewport(int x, int y, int width, int height) {
    const SDL_Rect area{x, y, width, height};
    SDL_RenderSetViewport(renderer, &area);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderGetViewport(renderer, &viewport);
}

void RenderDevice::ResetViewport() {
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderGetViewport(renderer, &viewport);
}

void RenderDevice::Present() {
    SDL_RenderPresent(renderer);
}

void RenderDevice::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    DamagePoints(&vertices.front().position, vertices.size(), sizeof(SDL_Vertex), 1.0f);
    SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

void RenderDevice::DrawTexturedQuad(SDL_Texture* texture, const glm::vec2 corners[4], UvRect uv, Color tint,
                                    bool flipX, bool flipY) {
    if (!texture) return;
    const BlendUnderTint blend(texture, tint);
    // SDL's software renderer blits rectangles several times faster than it fills textured
    // triangles, so quads that are rectangles (the usual sprite) go through RenderCopy.
    if (const auto rect = RectangleOf(corners)) {
        if (CopyRectangle(texture, *rect, uv, tint, flipX, flipY)) return;
    }
    const QuadMap map(corners, uv, flipX, flipY);
    const SDL_Color c = ToSdlColor(tint);
    vertexScratch.clear();
    for (const glm::vec2 st : {glm::vec2{0, 0}, glm::vec2{0, 1}, glm::vec2{1, 1}, glm::vec2{1, 0}})
        vertexScratch.push_back(map.Vertex(st, c));
    indexScratch.assign({0, 1, 2, 0, 2, 3});
    Geometry(texture, vertexScratch, indexScratch);
}

bool RenderDevice::CoversTargetOpaquely(SDL_Texture* texture, const glm::vec2 corners[4], UvRect uv,
                                        Color tint) const {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!texture || ToSdlColor(tint).a != 255 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_NONE)
        return false;
    const auto rect = RectangleOf(corners);
    SDL_Rect source;
    SDL_FRect dest;
    if (!rect || rect->angleDegrees != 0.0 || !CopyPlacement(texture, *rect, uv, source, dest)) return false;
    return CoversViewport(dest);
}

bool RenderDevice::CoversTargetWithColour(const glm::vec2 corners[4], Color color) const {
    const auto rect = RectangleOf(corners);
    if (ToSdlColor(color).a != 255 || !rect || rect->angleDegrees != 0.0) return false;
    return CoversViewport(SDL_FRect{rect->centre.x - rect->width * 0.5f, rect->centre.y - rect->height * 0.5f,
                                    rect->width, rect->height});
}

bool RenderDevice::CoversViewport(const SDL_FRect& dest) const {
    SDL_Rect area; // a window's viewport follows its size
    SDL_RenderGetViewport(renderer, &area);
    const int w = area.w, h = area.h;
    return dest.x <= 0.0f && dest.y <= 0.0f && dest.x + dest.w >= float(w) && dest.y + dest.h >= float(h);
}

bool RenderDevice::CopyRectangle(SDL_Texture* texture, const ScreenRectangle& rect, UvRect uv, Color tint,
                                 bool flipX, bool flipY) {
    if (SDL_QueryTexture(texture, nullptr, nullptr, nullptr, nullptr) != 0) return false;
    // A reversed uv range is a flip of the normal range.
    if (uv.u1 < uv.u0) flipX = !flipX;
    if (uv.v1 < uv.v0) flipY = !flipY;
    if (rect.mirrored) flipX = !flipX;
    SDL_Rect source;
    SDL_FRect dest;
    if (!CopyPlacement(texture, rect, uv, source, dest)) return true; // nothing visible
    const SDL_Color c = ToSdlColor(tint);
    if (BlitOwnPixels(texture, source, dest, rect.angleDegrees, flipX, flipY, c)) return true;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    Damage(BoundsOf(PixelPlacement{double(viewport.x) + dest.x, double(viewport.y) + dest.y, dest.w, dest.h,
                                   rect.angleDegrees}));
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const bool ok = SDL_RenderCopyExF(renderer, texture, &source, &dest, rect.angleDegrees, nullptr,
                                      SDL_RendererFlip(flip)) == 0;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return ok;
}

void RenderDevice::DrawRgbaPixels(int surfaceId, const std::uint8_t* rgba, int width, int height,
                                  std::uint64_t version, const glm::vec2 corners[4], Color tint) {
    if (!rgba || width <= 0 || height <= 0) return;
    StreamSurface& stream = streams[surfaceId];
    if (!stream.texture || stream.width != width || stream.height != height) {
        if (stream.texture) SDL_DestroyTexture(stream.texture);
        stream = StreamSurface{};
        stream.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!stream.texture) return;
        SDL_SetTextureBlendMode(stream.texture, SDL_BLENDMODE_BLEND);
        stream.width = width;
        stream.height = height;
        stream.version = version + 1; // force the first upload
    }
    if (stream.version != version) {
        SDL_UpdateTexture(stream.texture, nullptr, rgba, width * 4);
        stream.version = version;
        ++rgbaUploads;
    }
    DrawTexturedQuad(stream.texture, corners, UvRect{}, tint);
}

void RenderDevice::ReleaseRgbaSurface(int surfaceId) {
    auto found = streams.find(surfaceId);
    if (found == streams.end()) return;
    SDL_DestroyTexture(found->second.texture);
    streams.erase(found);
}

RgbaImage RenderDevice::ReadPixels() {
    RgbaImage image;
    const glm::ivec2 size = DrawableSize();
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(std::size_t(size.x) * size.y * 4);
    if (image.Empty() ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), size.x * 4) != 0)
        return RgbaImage{};
    return image;
}

bool RenderDevice::SavePng(const std::string& path, std::string& error) {
    RgbaImage image = ReadPixels();
    if (image.Empty()) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    std::string png;
    if (!PngImage::Encode(image, png, error)) {
        error = "cannot write '" + path + "': " + error;
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    const bool ok = static_cast<bool>(out);
    if (!ok) error = "cannot write '" + path + "': " + std::strerror(errno);
    return ok;
}

} // namespace platform
