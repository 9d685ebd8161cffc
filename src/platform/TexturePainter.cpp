#include "platform/TexturePainter.h"

#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/render/SvgRasterizer.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

PaintSurface TexturePainter::GenerateColoredTex(int width, int height, Rgba8 color) {
    return PaintSurface::Solid(width, height, color);
}

namespace {
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Rgba8 TexturePainter::ToRgba8(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

void TexturePainter::OnCreate() {
    // Fractions are cut off and each side is at least 1, so 0.5 becomes 1.
    int w = std::max(1, static_cast<int>(surfaceSize.x)), h = std::max(1, static_cast<int>(surfaceSize.y));
    surface_ = PaintSurface::Solid(w, h, {255, 255, 255, 255});
    if (!initialSurface.Empty()) {
        // Only the part before '#' names a file on disk; the id is put back on the resolved path
        // for the rasterizer.
        std::optional<std::filesystem::path> file =
            Assets::Resolve("sprites/" + SpritePath::Parse(initialSurface.path).file);
        RgbaImage image;
        std::string error;
        std::string path = file ? file->string() : initialSurface.path;
        std::string id = SpritePath::Parse(initialSurface.path).id;
        if (file && SvgRasterizer::RasterizeFile(id.empty() ? path : path + "#" + id, w, h, image, error)) {
            // The picture was rasterised at the surface's own w and h, so its bytes are copied in
            // one block. Both must keep the same pixel layout.
            std::memcpy(surface_.Data(), image.pixels.data(), image.pixels.size());
        } else {
            Log::Error(file ? error : "TexturePainter: no sprite file " + initialSurface.path);
        }
    }
    // The authored values are copied into the working brush and tool here only; later changes to
    // those fields do not reach them.
    brush_.color = ToRgba8(paintColor);
    brush_.width = brush_.height = brushSize;
    tool_ = tool;
    MarkChanged();
}

void TexturePainter::SetPaintColor(Rgba8 color) {
    brush_.color = color;
}

// The open stroke ends before its brush is replaced. The new options replace the old ones whole,
// colour included.
void TexturePainter::SelectVectorBrush(const BrushOptions& brush) {
    if (stroking_) surface_.EndStroke();
    stroking_ = false;
    brush_ = brush;
    tool_ = Tool::VectorBrush;
}

// Brush size and the paint-over-black option carry over from the previous brush.
void TexturePainter::SelectFloodFill(Rgba8 color, bool useLockMask) {
    if (stroking_) surface_.EndStroke();
    stroking_ = false;
    brush_.color = color;
    brush_.useLockMask = useLockMask;
    tool_ = Tool::FloodFill;
}

void TexturePainter::ReplaceSurface(const PaintSurface& surface, FilterMode filter) {
    stroking_ = false;
    surface_.Assign(surface);
    filter_ = filter;
    // The mapping divides by the surface size, so it is recomputed only after the new pixels are
    // in place.
    MarkChanged();
    RecomputePixelMapping();
}

void TexturePainter::RecomputePixelMapping() {
    // Cleared first, so every early return leaves the painter unmapped and ScreenToSurface yields
    // nothing.
    mapped_ = false;
    UiRect* rect = UiRect::Of(&sceneObject());
    Canvas* canvas = Canvas::RootOf(sceneObject());
    Camera* camera = canvas ? canvas->camera() : Camera::main();
    if (!rect || !camera || surface_.Width() == 0 || surface_.Height() == 0) return;
    glm::vec3 corners[4]; // bottom-left, top-left, top-right, bottom-right
    rect->GetWorldCorners(corners);
    glm::vec2 tl = glm::vec2(camera->WorldToScreenPoint(corners[1]));
    glm::vec2 tr = glm::vec2(camera->WorldToScreenPoint(corners[2]));
    glm::vec2 bl = glm::vec2(camera->WorldToScreenPoint(corners[0]));
    origin_ = tl;
    // Each axis is the screen step for one surface pixel: a 512-pixel-wide surface shown 256
    // pixels wide gives a step of 0.5. Using corner differences also covers a rotated rectangle.
    axisX_ = (tr - tl) / static_cast<float>(surface_.Width());
    axisY_ = (bl - tl) / static_cast<float>(surface_.Height());
    mapped_ = glm::length(axisX_) > 0.0f && glm::length(axisY_) > 0.0f;
}

// With origin (100, 400) and axes (0.5, 0) and (0, -0.5), screen point (150, 380) is offset by
// (50, -20) and maps to (100, 40).
std::optional<glm::vec2> TexturePainter::ScreenToSurface(glm::vec2 screen) const {
    if (!mapped_) return std::nullopt;
    // Solve screen = origin + u * axisX + v * axisY.
    glm::mat2 m(axisX_, axisY_);
    float det = glm::determinant(m);
    // Parallel axes pass the length test in the mapping but have no inverse.
    if (det == 0.0f) return std::nullopt;
    glm::vec2 uv = glm::inverse(m) * (screen - origin_);
    if (uv.x < 0 || uv.y < 0 || uv.x > static_cast<float>(surface_.Width()) ||
        uv.y > static_cast<float>(surface_.Height()))
        return std::nullopt;
    return uv;
}

void TexturePainter::OnFrame() {
    if (!drawingEnabled || !pointerDrawingEnabled) {
        if (stroking_) surface_.EndStroke();
        stroking_ = false;
        return;
    }
    RecomputePixelMapping(); // cheap, and the image may move (pop-ups animate in)
    std::optional<glm::vec2> at = ScreenToSurface(Input::pointerPosition());
    if (tool_ == Tool::FloodFill) {
        // Fills on the press frame only, cutting the position down to a whole pixel, and raises
        // the version only if the fill reports a change.
        if (Input::GetPointerDown() && at &&
            surface_.FloodFill(static_cast<int>(at->x), static_cast<int>(at->y), brush_.color,
                               brush_.paintOverBlack))
            MarkChanged();
        return;
    }
    // A stroke must start on the surface; a press outside that is dragged in paints nothing.
    if (Input::GetPointerDown() && at) {
        surface_.BeginStroke(at->x, at->y, brush_);
        stroking_ = true;
        MarkChanged();
    } else if (stroking_ && Input::GetPointer()) {
        // Off the surface the stroke goes on (clipped), so a line through the edge is not broken.
        glm::mat2 m(axisX_, axisY_);
        glm::vec2 uv = glm::inverse(m) * (Input::pointerPosition() - origin_);
        surface_.StrokeTo(uv.x, uv.y);
        MarkChanged();
    }
    // Tested after the start above, so a press and release within one frame still closes the
    // stroke. A pointer no longer held also ends it, even without a release event.
    if (stroking_ && (Input::GetPointerUp() || !Input::GetPointer())) {
        surface_.EndStroke();
        stroking_ = false;
    }
}

// Without this, a stroke cut off by disabling would still count as open when the component runs
// again.
void TexturePainter::OnDisable() {
    if (stroking_) surface_.EndStroke();
    stroking_ = false;
}

// Registration lets the "tool" field be read from data, since reading an unregistered enumeration
// fails.
REGISTER_TYPE_NAMED(TexturePainter::Tool, "TexturePainterTool", TexturePainterTool) {
    type.Value("VectorBrush", TexturePainter::Tool::VectorBrush)
        .Value("FloodFill", TexturePainter::Tool::FloodFill);
}

// These names are the keys a data file may set, and an unknown key fails the load, so renaming one
// breaks existing files.
REGISTER_TYPE(TexturePainter) {
    type.Base<Component>()
        .Field("tool", &TexturePainter::tool)
        .Field("paintColor", &TexturePainter::paintColor)
        .Field("brushSize", &TexturePainter::brushSize)
        .Field("initialSurface", &TexturePainter::initialSurface)
        .Field("surfaceSize", &TexturePainter::surfaceSize)
        .Field("drawingEnabled", &TexturePainter::drawingEnabled)
        .Field("pointerDrawingEnabled", &TexturePainter::pointerDrawingEnabled)
        .Method("RecomputePixelMapping", &TexturePainter::RecomputePixelMapping);
}

} // namespace platform
