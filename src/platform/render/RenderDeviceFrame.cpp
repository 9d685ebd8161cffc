// The headless device's frame: SDL's software renderer draws straight into pixels the device owns,
// and the device composites readable textures into them itself (see PixelBlit.h), between SDL's
// own draws. It also remembers what has been drawn since the backdrop (an opaque copy over the
// whole viewport, the usual full-screen background) was last laid: laying the same backdrop again
// restores only those parts, since the rest of the frame holds it still. At 1920x1080 the frame is
// 8 MB, and copying it whole every frame costs more than everything drawn over it.

#include "platform/render/PixelBlit.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderGeometry.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

// Readable textures carry a number of their own in SDL's user data: a texture made later at the
// same address is another texture.
std::uintptr_t NextTextureNumber() {
    static std::atomic<std::uintptr_t> next{0};
    return ++next;
}

std::uintptr_t NumberOf(SDL_Texture* texture) {
    return reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// More separate parts than this are merged into one box around them all.
constexpr std::size_t kMaxDamageParts = 64;

} // namespace

SDL_Texture* CreateReadableTexture(SDL_Renderer* renderer, std::uint32_t format, int width, int height,
                                   const void* pixels, int pitch) {
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* texture = SDL_CreateTexture(
        renderer, format, software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    if (pixels) SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (software) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(NextTextureNumber()));
    return texture;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "bad headless size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::unique_ptr<RenderDevice>(new RenderDevice(nullptr, renderer, surface));
    device->framePixels = std::move(pixels);
    device->ResetViewport();
    return device;
}

// The software renderer keeps the surface it was made for, and every texture belongs to that
// renderer: the surface takes the new size in place, and SDL, which reads its size and pixels at
// each draw, follows. The old frame's pixels are dropped.
bool RenderDevice::Resize(int width, int height) {
    if (!IsHeadless() || width <= 0 || height <= 0) return false;
    SDL_RenderFlush(renderer);
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    framePixels.swap(pixels);
    surface->pixels = framePixels.data();
    surface->w = width;
    surface->h = height;
    surface->pitch = width * 4;
    SDL_SetClipRect(surface, nullptr);
    ResetViewport();
    DamageAll();
    return true;
}

PixelBox RenderDevice::ViewportBox() const {
    const PixelBox frame{0, 0, surface ? surface->w : 0, surface ? surface->h : 0};
    return Intersection(frame,
                        PixelBox{viewport.x, viewport.y, viewport.x + viewport.w, viewport.y + viewport.h});
}

void RenderDevice::Damage(PixelBox box) {
    if (damagedAll || !surface) return;
    box = Intersection(box, ViewportBox());
    if (box.Empty()) return;
    for (const PixelBox& part : damage)
        if (part.Contains(box)) return;
    if (damage.size() < kMaxDamageParts) {
        damage.push_back(box);
        return;
    }
    for (const PixelBox& part : damage)
        box = Union(box, part);
    damage.assign(1, box);
}

void RenderDevice::DamageAll() {
    damagedAll = true;
    damage.clear();
}

void RenderDevice::DamagePoints(const SDL_FPoint* points, std::size_t count, std::size_t stride,
                                float spread) {
    if (!surface || count == 0) return;
    float x0 = points->x, y0 = points->y, x1 = x0, y1 = y0;
    for (std::size_t i = 1; i < count; ++i) {
        const auto* p =
            reinterpret_cast<const SDL_FPoint*>(reinterpret_cast<const unsigned char*>(points) + i * stride);
        x0 = std::min(x0, p->x), y0 = std::min(y0, p->y), x1 = std::max(x1, p->x), y1 = std::max(y1, p->y);
    }
    // Positions are relative to the viewport; a pixel more on each side for anti-aliasing.
    const auto low = [&](float v, int offset) {
        return int(std::floor(std::max(v - spread, -1e9f))) + offset - 1;
    };
    const auto high = [&](float v, int offset) {
        return int(std::ceil(std::min(v + spread, 1e9f))) + offset + 1;
    };
    Damage({low(x0, viewport.x), low(y0, viewport.y), high(x1, viewport.x), high(y1, viewport.y)});
}

bool RenderDevice::FillOwnPixels(const ScreenRectangle& rect, SDL_Color color) {
    if (framePixels.empty()) return false;
    if (color.a == 0) return true;
    SDL_RenderFlush(renderer); // SDL's queued draws land first
    const PixelPlacement placement{double(viewport.x) + rect.centre.x - rect.width * 0.5,
                                   double(viewport.y) + rect.centre.y - rect.height * 0.5,
                                   rect.width,
                                   rect.height,
                                   rect.angleDegrees,
                                   false,
                                   false};
    Damage(BoundsOf(placement));
    const std::uint32_t argb = (std::uint32_t(color.a) << 24) | (std::uint32_t(color.r) << 16) |
                               (std::uint32_t(color.g) << 8) | std::uint32_t(color.b);
    FillPixels(PixelTarget{framePixels.data(), surface->pitch / 4, ViewportBox()}, placement, argb);
    return true;
}

// Headless, a texture the device can read is composited here in one pass, where SDL's software
// renderer would scale, turn and blend through scratch surfaces.
bool RenderDevice::BlitOwnPixels(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                                 double angleDegrees, bool flipX, bool flipY, SDL_Color tint) {
    if (framePixels.empty()) return false;
    Uint32 format = 0;
    int access = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
        NumberOf(texture) == 0 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) ||
        SDL_GetTextureScaleMode(texture, &scale) != 0)
        return false;
    const bool exactSize = dest.w == float(source.w) && dest.h == float(source.h) && angleDegrees == 0.0;
    if (scale != SDL_ScaleModeNearest && !exactSize) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer); // SDL's queued draws land first
    const PixelSource from{
        static_cast<const std::uint32_t*>(pixels), pitch / 4, source.x, source.y, source.w, source.h};
    const PixelPlacement placement{
        double(viewport.x) + dest.x, double(viewport.y) + dest.y, dest.w, dest.h, angleDegrees, flipX, flipY};
    const PixelModulation modulation{tint.r, tint.g, tint.b, tint.a};
    const PixelBox area = ViewportBox();
    PixelTarget frame{framePixels.data(), surface->pitch / 4, area};
    const bool blend = mode == SDL_BLENDMODE_BLEND;
    // A backdrop: the same opaque art copied whole, unturned, over the whole viewport.
    const SDL_Rect placed{int(dest.x), int(dest.y), int(dest.w), int(dest.h)};
    const bool backdrop = !blend && modulation.IsNone() && exactSize && !flipX && !flipY &&
                          float(placed.x) == dest.x && float(placed.y) == dest.y && placed.x <= 0 &&
                          placed.y <= 0 && placed.x + placed.w >= viewport.w &&
                          placed.y + placed.h >= viewport.h;
    if (!backdrop) {
        Damage(BoundsOf(placement));
    } else if (!damagedAll && backdropNumber == NumberOf(texture) && SameRect(backdropSource, source) &&
               SameRect(backdropPlace, placed) && SameRect(backdropViewport, viewport)) {
        for (const PixelBox& part : damage) {
            frame.clip = part;
            BlitPixels(frame, from, placement, modulation, false);
        }
        damage.clear();
        SDL_UnlockTexture(texture);
        return true;
    } else {
        damagedAll = false;
        damage.clear();
        backdropNumber = NumberOf(texture);
        backdropSource = source;
        backdropPlace = placed;
        backdropViewport = viewport;
    }
    BlitPixels(frame, from, placement, modulation, blend);
    SDL_UnlockTexture(texture);
    return true;
}

} // namespace platform
