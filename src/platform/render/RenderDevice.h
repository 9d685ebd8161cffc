#pragma once

#include "platform/Color.h"
#include "platform/render/PixelBlit.h"
#include "platform/render/RgbaImage.h"

#include <SDL_rect.h>
#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace platform {

struct ScreenRectangle;

// Sub-rectangle of a texture in normalised coordinates; v0 is the top row.
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Which part of an image stays visible. `origin` for Horizontal: 0 left, 1 right; Vertical:
// 0 bottom, 1 top; Radial360: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left.
// Bottom/left/... are the image's own sides (corner 0 is its bottom-left), whatever its rotation.
struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1.0f; // 0..1
    bool clockwise = true;
};

enum class LineJoin { Mitre, Round };

// Four corners of an axis-aligned rectangle in the order the draw calls take: bl, tl, tr, br.
std::array<glm::vec2, 4> RectCorners(float x, float y, float width, float height);

// A texture of `format` (ARGB8888 or BGRA32 for the headless device's own compositing) holding
// `pixels` (`pitch` bytes a row), blended. Made streaming on SDL's software renderer, where that
// lets the headless device read its pixels back; static on every other. nullptr on failure.
SDL_Texture* CreateReadableTexture(SDL_Renderer* renderer, std::uint32_t format, int width, int height,
                                   const void* pixels, int pitch);

// The renderer and its target: a window (accelerated, vsync) or an off-screen surface drawn by
// SDL's software renderer. Every position is in SCREEN PIXELS with the origin at the TOP-LEFT and
// y down; callers convert from the engine's bottom-left, y-up screen coordinates. Corner arrays
// are the quad's own bottom-left, top-left, top-right, bottom-right, in that order. Textures are
// expected with straight alpha and SDL_BLENDMODE_BLEND; colours and tints are straight alpha.
class RenderDevice {
public:
    // nullptr and `error` when there is no display or no accelerated renderer, so the caller
    // can fall back to CreateHeadless.
    static std::unique_ptr<RenderDevice> CreateWindow(const std::string& title, int width, int height,
                                                      bool resizable, std::string& error);
    // Needs no display (works with SDL_VIDEODRIVER=dummy); nullptr and `error` on failure.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height, std::string& error);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Window* Window() const { return window; } // nullptr when headless
    bool IsHeadless() const { return window == nullptr; }

    // Size of the drawing target in pixels (the window's drawable size, not its logical size).
    glm::ivec2 DrawableSize() const;
    // Headless only: replaces the off-screen surface (contents are lost). False for a window,
    // whose size follows the user.
    bool Resize(int width, int height);

    // A window only: full screen at the desktop's resolution (true) or back to the window (false).
    // False, with SDL's reason in `error`, when it cannot be switched or there is no window.
    bool SetFullscreen(bool fullscreen, std::string& error);
    bool IsFullscreen() const;
    // A window only: the icon the window system shows for it (straight RGBA).
    void SetIcon(const RgbaImage& icon);

    // Clears the whole target, whatever the viewport.
    void Clear(Color color);
    // Draw calls from now on place (0, 0) at (x, y) of the target and are cut off outside the
    // width x height area; ResetViewport goes back to the whole target.
    void SetViewport(int x, int y, int width, int height);
    void ResetViewport();
    void Present();

    // A texture on an arbitrary quad (rotated, scaled, skewed as a parallelogram). The tint
    // multiplies colour and alpha. nullptr texture draws nothing.
    void DrawTexturedQuad(SDL_Texture* texture, const glm::vec2 corners[4], UvRect uv = {}, Color tint = {},
                          bool flipX = false, bool flipY = false);
    // True when DrawTexturedQuad of these would paint every pixel of the target with opaque
    // art: a clear before it would be painted over.
    bool CoversTargetOpaquely(SDL_Texture* texture, const glm::vec2 corners[4], UvRect uv, Color tint) const;
    // The same for DrawFilledQuad of an opaque colour.
    bool CoversTargetWithColour(const glm::vec2 corners[4], Color color) const;
    // The same, showing only the part that `fill` keeps; a nullptr texture shows the tint alone.
    void DrawTexturedQuadFilled(SDL_Texture* texture, const glm::vec2 corners[4], UvRect uv, Color tint,
                                bool flipX, bool flipY, ImageFill fill);

    // A plain colour over a quad: painted by the device itself headless, by SDL's fill or geometry
    // in a window; never a stretched texture.
    void DrawFilledQuad(const glm::vec2 corners[4], Color color);
    // A convex polygon, drawn as a fan from its first point; fewer than 3 points draw nothing.
    void DrawPolygon(std::span<const glm::vec2> points, Color color);
    // A polyline `width` pixels thick. With alpha below 1 a Round join's overlap shows darker.
    void DrawThickLine(std::span<const glm::vec2> points, float width, Color color,
                       LineJoin join = LineJoin::Mitre);
    // An anti-aliased disc (a cached soft-edged texture), for particles.
    void DrawCircle(glm::vec2 centre, float radius, Color color);

    // Draws an RGBA8 buffer (straight alpha, tightly packed rows, top row first) that changes over
    // time, such as a painting surface. A streaming texture is kept per `surfaceId`; pixels are
    // uploaded only when `version` or the size differs from the last upload.
    void DrawRgbaPixels(int surfaceId, const std::uint8_t* rgba, int width, int height, std::uint64_t version,
                        const glm::vec2 corners[4], Color tint = {});
    void ReleaseRgbaSurface(int surfaceId);
    int RgbaUploadCount() const { return rgbaUploads; } // total uploads, for tests and stats

    // The current frame (before Present) as straight RGBA8; empty on failure.
    RgbaImage ReadPixels();
    // Writes the current frame as PNG; false and `error` on failure.
    bool SavePng(const std::string& path, std::string& error);

private:
    struct StreamSurface {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;
    };

    RenderDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                  const std::vector<int>& indices);
    SDL_Texture* DiscTexture();
    bool CopyRectangle(SDL_Texture* texture, const ScreenRectangle& rect, UvRect uv, Color tint, bool flipX,
                       bool flipY);
    bool CoversViewport(const SDL_FRect& dest) const;
    // Headless: a plain colour painted into the frame by the device itself; false elsewhere.
    bool FillOwnPixels(const ScreenRectangle& rect, SDL_Color color);
    bool BlitOwnPixels(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                       double angleDegrees, bool flipX, bool flipY, SDL_Color tint);
    // Headless: marks what a draw may have changed since the backdrop was laid (see
    // RenderDeviceFrame.cpp). Every draw calls one of these.
    PixelBox ViewportBox() const;
    void Damage(PixelBox box);
    void DamageAll();
    // Points relative to the viewport, `stride` bytes apart, grown by `spread` pixels.
    void DamagePoints(const SDL_FPoint* points, std::size_t count, std::size_t stride, float spread);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;         // headless: the frame the software renderer draws into
    std::vector<std::uint32_t> framePixels; // headless: that frame's pixels (ARGB8888)
    SDL_Rect viewport{};                    // in target pixels, as SDL keeps it
    // Headless: the backdrop last laid, and what has been drawn over it since.
    std::uintptr_t backdropNumber = 0;
    SDL_Rect backdropSource{}, backdropPlace{}, backdropViewport{};
    std::vector<PixelBox> damage;
    bool damagedAll = true;
    SDL_Texture* disc = nullptr;
    std::map<int, StreamSurface> streams;
    int rgbaUploads = 0;
    bool ownsVideo = false;
    // Reused between draws so that a steady frame does not allocate.
    std::vector<SDL_Vertex> vertexScratch;
    std::vector<int> indexScratch;
    std::vector<glm::vec2> pointScratch;
};

} // namespace platform
