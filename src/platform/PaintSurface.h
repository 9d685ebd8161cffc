#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One pixel of a paint surface: 8 bits per channel, straight alpha.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(Rgba8, Rgba8) = default;
};

class PaintSurface;

// A run of filled pixels on one row, kept on the flood fill's explicit stack, with the run on the
// row it was reached from (dir is +1 when reached from above, -1 from below, 0 for the seed's run).
struct PaintSpan {
    int y, x0, x1;
    int dir, parentX0, parentX1;
};

// One remembered edge recolouring of a flood fill: the pixel colour `from` became `to` in the fill
// numbered `fill`. Outline fringes repeat few colours, and working one out is the dearest step.
struct PaintEdgeMemo {
    std::uint32_t from = 0, to = 0, fill = 0;
};

// A round (elliptical when width != height) vector brush. Sizes are in surface pixels.
struct BrushOptions {
    Rgba8 color{0, 0, 0, 255};
    float width = 5.0f;
    float height = 5.0f;
    // When set, the colour of each painted pixel comes from this picture tiled over the surface.
    // It must outlive the stroke.
    const PaintSurface* pattern = nullptr;
    bool additive = false;      // add the colour instead of laying it over
    bool paintOverBlack = true; // when off, dark outline pixels are left as they are
    bool useLockMask = false;   // when on, a stroke stays inside the region where it began
    bool useBrushAlpha = true;  // when off, the brush is hard-edged and fully opaque
};

// An RGBA8 picture that children paint on: rows top to bottom, no padding. Holds the pixel
// algorithms of the painter (brush strokes and the outline-aware flood fill) and the scratch
// buffers they reuse, so that painting allocates nothing once the first stroke or fill is done.
class PaintSurface {
public:
    // A pixel is outline ("black") when its brightest channel is below this. The brightest
    // channel rather than luminance, so that a saturated blue a child painted is not an outline.
    static constexpr int kBlackThreshold = 64;
    // Largest per-channel difference to the seed colour that still belongs to the filled region.
    static constexpr int kFillTolerance = 48;
    // Largest per-channel distance from the seed-to-black shade line for an edge pixel to count
    // as the anti-aliased fringe of an outline (and be recoloured with the region).
    static constexpr int kFringeTolerance = 40;

    PaintSurface() = default;
    PaintSurface(int width, int height); // transparent black; negative sizes count as 0
    static PaintSurface Solid(int width, int height, Rgba8 color);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    void Fill(Rgba8 color);
    Rgba8 GetPixel(int x, int y) const;       // outside the surface: transparent black
    void SetPixel(int x, int y, Rgba8 color); // outside the surface: ignored
    const Rgba8* Data() const { return pixels.data(); }
    Rgba8* Data() { return pixels.data(); }
    // Replaces size and pixels with a copy of another surface; ends a stroke in progress.
    void Assign(const PaintSurface& other);

    // Inline and without branches: the flood fill asks it of nearly every pixel it looks at.
    static bool IsBlack(Rgba8 c) {
        const int brightest = c.r > c.g ? (c.r > c.b ? c.r : c.b) : (c.g > c.b ? c.g : c.b);
        return (c.a >= 128) & (brightest < kBlackThreshold);
    }

    // Brush strokes: positions in pixels (x right, y down). Each StrokeTo sweeps the brush along
    // the straight path from the previous position (in pieces no longer than the brush), so a fast
    // pointer leaves no gaps and no beads. Each pixel takes the strongest coverage of the stroke
    // once, so overlapping pieces do not darken the soft edge.
    void BeginStroke(float x, float y, const BrushOptions& options);
    void StrokeTo(float x, float y);
    void EndStroke();
    bool IsStroking() const { return stroking; }

    // Recolours the 4-connected region around the seed whose colour is within kFillTolerance of
    // the seed's, plus the anti-aliased fringe along its outline, darkened as the fringe was.
    // Returns false (and changes nothing) when the seed is outside, on an outline pixel while
    // paintOverBlack is off, or already has the colour.
    bool FloodFill(int x, int y, Rgba8 color, bool paintOverBlack = false);

private:
    // Scratch memory: never copied with the pixels, only reused by the owner.
    struct Scratch {
        std::vector<std::uint8_t> fillMask; // stamped per fill: cleared only now and then
        std::uint8_t fillStamp = 0;
        std::vector<std::uint8_t> strokeCoverage;
        std::vector<std::uint8_t> lockMask;
        std::vector<PaintSpan> spans;
        std::vector<PaintEdgeMemo> edgeMemo;
        std::uint32_t fillCount = 0;

        Scratch() = default;
        Scratch(const Scratch&) {}
        Scratch& operator=(const Scratch&) { return *this; }
    };

    void Sweep(float ax, float ay, float bx, float by);
    void ApplyCoverage(int x, int y, int coverage);
    void BuildLockMask(float x, float y);

    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;
    Scratch scratch;

    bool stroking = false;
    BrushOptions brush;
    float lastX = 0.0f;
    float lastY = 0.0f;
};

} // namespace platform
