#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/PaintSurface.h"
#include "platform/Sprite.h"

#include <glm/glm.hpp>
#include <optional>

namespace platform {

class Image;

// Paints with the pointer on an RGBA8 surface shown on the Image of its object: a circular
// vector brush whose strokes follow the pointer (interpolated between samples), or a flood fill
// on press. Drawing by the pointer needs both switches on.
class TexturePainter : public Component {
public:
    enum class Tool { VectorBrush, FloodFill };
    enum class FilterMode { Point, Bilinear };

    bool drawingEnabled = false;        // the painter's own switch
    bool pointerDrawingEnabled = false; // drawing follows the pointer
    // Authored start: the tool, its colour and brush size, and a picture to start from
    // (an SVG rasterised at `surfaceSize`; empty: plain white).
    Tool tool = Tool::VectorBrush;
    Color paintColor{0.0f, 0.0f, 0.0f, 1.0f};
    float brushSize = 5.0f;
    Sprite initialSurface;
    glm::vec2 surfaceSize{512.0f, 380.0f};

    // A new surface of one colour (no reduced-size levels; 8 bits per channel).
    static PaintSurface GenerateColoredTex(int width, int height, Rgba8 color);
    // A colour as 8-bit channels, each rounded to the nearest step.
    static Rgba8 ToRgba8(const Color& color);

    void SetPaintColor(Rgba8 color);
    Rgba8 currentPaintColor() const { return brush_.color; }
    // The circular vector brush: width and height in surface pixels, colour and options.
    void SelectVectorBrush(const BrushOptions& brush);
    void SelectFloodFill(Rgba8 color, bool useLockMask);
    void SetPaintOverBlack(bool allowed) { brush_.paintOverBlack = allowed; }
    void ReplaceSurface(const PaintSurface& surface, FilterMode filter);
    // Maps the image's rectangle on screen to surface pixels again (after the surface or the
    // rectangle changed).
    void RecomputePixelMapping();

    Tool currentTool() const { return tool_; }
    const BrushOptions& brush() const { return brush_; }
    FilterMode filter() const { return filter_; }
    const PaintSurface& surface() const { return surface_; }
    PaintSurface& surface() { return surface_; }
    // Grows whenever the pixels change, so the renderer uploads only then.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Screen pixel (origin bottom-left) -> surface pixel (origin top-left), if on the surface.
    std::optional<glm::vec2> ScreenToSurface(glm::vec2 screen) const;

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    PaintSurface surface_;
    BrushOptions brush_;
    Tool tool_ = Tool::VectorBrush;
    FilterMode filter_ = FilterMode::Bilinear;
    uint64_t version_ = 1;
    bool stroking_ = false;
    // The surface's rectangle on screen: origin, x and y axes (per surface pixel).
    glm::vec2 origin_{0.0f}, axisX_{1.0f, 0.0f}, axisY_{0.0f, 1.0f};
    bool mapped_ = false;
};

} // namespace platform
