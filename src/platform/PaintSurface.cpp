#include "platform/PaintSurface.h"
#include "platform/PaintFillRule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

namespace platform {
namespace {

// The lock mask is made afresh for each stroke: one stamp does.
constexpr std::uint8_t kLockStamp = 1;

std::uint32_t Load(const Rgba8* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(Rgba8* p, std::uint32_t v) {
    std::memcpy(static_cast<void*>(p), &v, sizeof v);
}

// A fill mask is never cleared between fills: each fill has its own stamp, and a mask value below
// it is a pixel this fill has not looked at yet. `stamp` marks an edge pixel, `stamp + 1` one of
// the region.
struct FillGrid {
    Rgba8* px;
    std::uint8_t* mask;
    int w;
    int h;
    std::vector<PaintSpan>& spans;
    std::uint8_t stamp;
};

// Paints `flat` over the pixels from x on (below end) that are exactly `exact`, eight at a time
// while it can, since most of a region is one flat colour; returns the first column it left.
int PaintExactRight(Rgba8* row, int x, int end, std::uint32_t exact, std::uint32_t flat) {
    for (; x + 8 <= end; x += 8) {
        std::uint32_t diff = 0;
        for (int k = 0; k < 8; ++k)
            diff |= Load(row + x + k) ^ exact;
        if (diff != 0) break;
        for (int k = 0; k < 8; ++k)
            Store(row + x + k, flat);
    }
    for (; x < end && Load(row + x) == exact; ++x)
        Store(row + x, flat);
    return x;
}

// The same leftwards from x down to begin; returns the last column it left, or begin - 1.
int PaintExactLeft(Rgba8* row, int x, int begin, std::uint32_t exact, std::uint32_t flat) {
    for (; x - 7 >= begin; x -= 8) {
        std::uint32_t diff = 0;
        for (int k = 0; k < 8; ++k)
            diff |= Load(row + x - k) ^ exact;
        if (diff != 0) break;
        for (int k = 0; k < 8; ++k)
            Store(row + x - k, flat);
    }
    for (; x >= begin && Load(row + x) == exact; --x)
        Store(row + x, flat);
    return x;
}

// Span flood fill over a 4-connected region with an explicit stack. The policy says which pixels
// join the region (Joins), how they are painted (Paint) and what happens to each pixel that
// borders the region, 8-connected, without joining it (Edge, called once per pixel): that is where
// the anti-aliased fringe of an outline gets recoloured without the fill spreading through it.
// With kExactRuns the policy paints pixels of exactly its `exact` colour `flat`, another colour:
// such a pixel is then unvisited whatever the mask says, and runs of it are painted in blocks.
// When painted pixels can never join the region again (kPaintedLeave), the pixels themselves tell
// what is filled and the mask is only read for the edge.
template <bool kExactRuns, bool kPaintedLeave, class Policy> class ScanlineFiller {
public:
    ScanlineFiller(FillGrid grid, const Policy& policy) : g(grid), policy(policy) {}

    void Fill(int sx, int sy) {
        g.spans.clear();
        FillRunFrom(sx, sy, {sy, sx, sx, 0, sx, sx});
        while (!g.spans.empty()) {
            const PaintSpan s = g.spans.back();
            g.spans.pop_back();
            if (s.dir == 0) {
                ScanRow(s, s.y - 1, s.x0 - 1, s.x1 + 1);
                ScanRow(s, s.y + 1, s.x0 - 1, s.x1 + 1);
                continue;
            }
            ScanRow(s, s.y + s.dir, s.x0 - 1, s.x1 + 1);
            // Back towards the parent row only where this run reaches past the parent's run: the
            // rest of that row is the parent itself.
            ScanRow(s, s.y - s.dir, s.x0 - 1, s.parentX0 - 1);
            ScanRow(s, s.y - s.dir, s.parentX1 + 1, s.x1 + 1);
        }
    }

private:
    bool Visited(std::size_t i) const { return g.mask[i] >= g.stamp; }

    bool IsExact(std::size_t i) const {
        if constexpr (kExactRuns)
            return Load(g.px + i) == policy.exact;
        else
            return false;
    }

    // Whether pixel i is still to be filled.
    bool Joins(std::size_t i) const {
        if (IsExact(i)) return true;
        if constexpr (kPaintedLeave)
            return policy.Joins(g.px[i]);
        else
            return !Visited(i) && policy.Joins(g.px[i]);
    }

    // Paints pixel i, which joins, and returns the colours it had and has.
    std::pair<std::uint32_t, std::uint32_t> PaintPixel(std::size_t i) {
        const std::uint32_t before = Load(g.px + i);
        policy.Paint(g.px[i]);
        return {before, Load(g.px + i)};
    }

    // A pixel just painted is usually followed by more of its colour (a gradient changes colour
    // every few rows or columns, not every pixel): they join and are painted alike, in blocks.
    // Where painted pixels may still join, one already painted must not be painted again: a pixel
    // of a colour the fill never paints is not painted yet.
    int PaintLikeRight(std::size_t row, int x, std::pair<std::uint32_t, std::uint32_t> colours) {
        if (kPaintedLeave || !policy.MayBePainted(colours.first)) {
            return PaintExactRight(g.px + row, x, g.w, colours.first, colours.second);
        } else {
            for (; x + 8 <= g.w && LikeAndUnvisited(row + x, colours.first); x += 8)
                for (int k = 0; k < 8; ++k)
                    Store(g.px + row + x + k, colours.second);
            for (; x < g.w && Load(g.px + row + x) == colours.first && !Visited(row + x); ++x)
                Store(g.px + row + x, colours.second);
            return x;
        }
    }

    // Whether the eight pixels from i on are all of `colour` and none is visited yet.
    bool LikeAndUnvisited(std::size_t i, std::uint32_t colour) const {
        std::uint32_t diff = 0;
        for (int k = 0; k < 8; ++k)
            diff |= Load(g.px + i + k) ^ colour;
        if (diff != 0) return false;
        std::uint8_t highest = 0;
        for (int k = 0; k < 8; ++k)
            highest = std::max(highest, g.mask[i + k]);
        return highest < g.stamp;
    }

    int PaintLikeLeft(std::size_t row, int x, std::pair<std::uint32_t, std::uint32_t> colours) {
        if (kPaintedLeave || !policy.MayBePainted(colours.first)) {
            return PaintExactLeft(g.px + row, x, 0, colours.first, colours.second);
        } else {
            for (; x - 7 >= 0 && LikeAndUnvisited(row + x - 7, colours.first); x -= 8)
                for (int k = 0; k < 8; ++k)
                    Store(g.px + row + x - k, colours.second);
            for (; x >= 0 && Load(g.px + row + x) == colours.first && !Visited(row + x); --x)
                Store(g.px + row + x, colours.second);
            return x;
        }
    }

    // x is painted; paints the joining pixels right of it and returns the run's last column.
    int ExtendRight(std::size_t row, int x) {
        for (;;) {
            if constexpr (kExactRuns)
                x = PaintExactRight(g.px + row, x + 1, g.w, policy.exact, policy.flat) - 1;
            if (x + 1 >= g.w || !Joins(row + x + 1)) return x;
            ++x;
            x = PaintLikeRight(row, x + 1, PaintPixel(row + x)) - 1;
        }
    }

    int ExtendLeft(std::size_t row, int x) {
        for (;;) {
            if constexpr (kExactRuns) x = PaintExactLeft(g.px + row, x - 1, 0, policy.exact, policy.flat) + 1;
            if (x <= 0 || !Joins(row + x - 1)) return x;
            --x;
            x = PaintLikeLeft(row, x - 1, PaintPixel(row + x)) + 1;
        }
    }

    // Fills the whole run through the joining pixel (x, y) and returns its last column; `from` is
    // the span whose scan found it.
    int FillRunFrom(int x, int y, const PaintSpan& from) {
        const std::size_t row = std::size_t(y) * g.w;
        const auto colours = PaintPixel(row + x);
        const int x0 = ExtendLeft(row, PaintLikeLeft(row, x - 1, colours) + 1);
        const int x1 = ExtendRight(row, PaintLikeRight(row, x + 1, colours) - 1);
        std::memset(g.mask + row + x0, g.stamp + 1, std::size_t(x1 - x0 + 1));
        if (x0 > 0) Touch(row + x0 - 1);
        if (x1 + 1 < g.w) Touch(row + x1 + 1);
        g.spans.push_back({y, x0, x1, y - from.y, from.x0, from.x1});
        return x1;
    }

    // Pixel i borders the region and does not join it.
    void Touch(std::size_t i) {
        if (Visited(i)) return;
        policy.Edge(g.px[i]);
        g.mask[i] = g.stamp;
    }
    // Looks at columns xa..xb of row y next to span s: pixels straight above or below s continue
    // the region; those only diagonal to it are edge candidates at most, or the fill would slip
    // through a diagonal line.
    void ScanRow(const PaintSpan& s, int y, int xa, int xb) {
        if (y < 0 || y >= g.h) return;
        const std::size_t row = std::size_t(y) * g.w;
        xa = std::max(xa, 0);
        xb = std::min(xb, g.w - 1);
        for (int x = xa; x <= xb; ++x) {
            const std::size_t i = row + x;
            bool joins = IsExact(i);
            if (!joins) {
                if (Visited(i)) continue;
                joins = policy.Joins(g.px[i]);
            }
            if (!joins)
                Touch(i);
            else if (x >= s.x0 && x <= s.x1)
                x = FillRunFrom(x, y, s);
        }
    }

    FillGrid g;
    const Policy& policy;
};

template <bool kExactRuns, bool kPaintedLeave, class Policy>
void RunScanlineFill(FillGrid grid, int sx, int sy, const Policy& policy) {
    ScanlineFiller<kExactRuns, kPaintedLeave, Policy>(grid, policy).Fill(sx, sy);
}

// A fill rule whose edge recolouring is remembered per colour for the length of one fill, in a
// small table that a new fill number makes stale without clearing it.
class MemoFillRule {
public:
    static constexpr int kMemoBits = 9;

    MemoFillRule(const PaintFillRule& rule, PaintEdgeMemo* memo, std::uint32_t fill)
        : exact(rule.exact), flat(rule.flat), rule(rule), memo(memo), fill(fill) {}

    bool Joins(Rgba8 p) const { return rule.Joins(p); }
    bool MayBePainted(std::uint32_t bits) const { return rule.MayBePainted(bits); }
    void Paint(Rgba8& p) const { rule.Paint(p); }
    void Edge(Rgba8& p) const {
        const std::uint32_t from = PaintFillRule::Bits(p);
        PaintEdgeMemo& slot = memo[(from * 0x9E3779B1u) >> (32 - kMemoBits)];
        if (slot.fill != fill || slot.from != from) {
            Rgba8 to = p;
            rule.Edge(to);
            slot = {from, PaintFillRule::Bits(to), fill};
        }
        p = PaintFillRule::FromBits(slot.to);
    }

    std::uint32_t exact, flat;

private:
    const PaintFillRule& rule;
    PaintEdgeMemo* memo;
    std::uint32_t fill;
};

// Marking the non-outline region around a point, painting nothing.
struct OutlinedRegion {
    bool Joins(Rgba8 p) const { return !PaintSurface::IsBlack(p); }
    bool MayBePainted(std::uint32_t) const { return true; } // marked pixels keep their colour
    void Paint(Rgba8&) const {}
    void Edge(Rgba8&) const {}
};

// The stamp of the next fill on a mask of `size` pixels, clearing the mask when the stamps run out
// (once in 126 fills) or when the size is new.
std::uint8_t NextStamp(std::vector<std::uint8_t>& mask, std::uint8_t& lastStamp, std::size_t size) {
    if (mask.size() != size || lastStamp >= 252) {
        mask.assign(size, 0);
        lastStamp = 0;
    }
    lastStamp = std::uint8_t(lastStamp + 2);
    return lastStamp;
}

// Coverage 0..255 of the pixel whose centre is (dx, dy) from the centre of an ellipse.
int EllipseCoverage(float dx, float dy, float rx, float ry, bool soft) {
    const float nx = dx / rx;
    const float ny = dy / ry;
    const float n2 = nx * nx + ny * ny;
    if (!soft) return n2 <= 1.0f ? 255 : 0;
    const float n = std::sqrt(n2);
    if (n < 1e-6f) return 255;
    // How far past the rim the pixel centre lies along the ray from the centre; a one-pixel ramp.
    const float past = std::sqrt(dx * dx + dy * dy) * (1.0f - 1.0f / n);
    const float c = std::clamp(0.5f - past, 0.0f, 1.0f);
    return int(c * 255.0f + 0.5f);
}

// dst holds src laid over the original pixel at opacity o0; brings it to o1 without the original.
Rgba8 Over(Rgba8 dst, Rgba8 src, int o0, int o1) {
    const float f = float(o1 - o0) / float(255 - o0);
    const auto mix = [f](int d, int s) { return std::uint8_t(float(d) + float(s - d) * f + 0.5f); };
    return {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), mix(dst.a, 255)};
}

Rgba8 Add(Rgba8 dst, Rgba8 src, int o0, int o1) {
    const int k = o1 - o0;
    const auto add = [k](int d, int s) { return std::uint8_t(std::min(255, d + (s * k + 127) / 255)); };
    return {add(dst.r, src.r), add(dst.g, src.g), add(dst.b, src.b), std::uint8_t(std::min(255, dst.a + k))};
}

Rgba8 PatternAt(const PaintSurface& pattern, int x, int y) {
    return pattern.GetPixel(x % pattern.Width(), y % pattern.Height());
}

// The part [u0, u1] of the segment p + u * d, u in [0, 1], inside the box; false when none.
bool ClipSegment(double px, double py, double dx, double dy, double lo, double hiX, double hiY, double& u0,
                 double& u1) {
    u0 = 0.0;
    u1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - lo, hiX - px, py - lo, hiY - py};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            u0 = std::max(u0, r);
        else
            u1 = std::min(u1, r);
    }
    return u0 <= u1;
}

} // namespace

PaintSurface::PaintSurface(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      pixels(std::size_t(this->width) * std::size_t(this->height)) {}

PaintSurface PaintSurface::Solid(int width, int height, Rgba8 color) {
    PaintSurface surface(width, height);
    surface.Fill(color);
    return surface;
}

void PaintSurface::Fill(Rgba8 color) {
    std::fill(pixels.begin(), pixels.end(), color);
}

Rgba8 PaintSurface::GetPixel(int x, int y) const {
    return Contains(x, y) ? pixels[std::size_t(y) * width + x] : Rgba8{};
}

void PaintSurface::SetPixel(int x, int y, Rgba8 color) {
    if (Contains(x, y)) pixels[std::size_t(y) * width + x] = color;
}

void PaintSurface::Assign(const PaintSurface& other) {
    if (&other == this) return;
    stroking = false;
    width = other.width;
    height = other.height;
    pixels = other.pixels;
}

bool PaintSurface::FloodFill(int x, int y, Rgba8 color, bool paintOverBlack) {
    if (!Contains(x, y)) return false;
    const Rgba8 seed = pixels[std::size_t(y) * width + x];
    if (seed == color || (!paintOverBlack && IsBlack(seed))) return false;

    const std::uint8_t stamp = NextStamp(scratch.fillMask, scratch.fillStamp, pixels.size());
    const FillGrid grid{pixels.data(), scratch.fillMask.data(), width, height, scratch.spans, stamp};
    const PaintFillRule rule(seed, color, paintOverBlack);
    if (scratch.edgeMemo.empty() || ++scratch.fillCount == 0) {
        scratch.edgeMemo.assign(std::size_t(1) << MemoFillRule::kMemoBits, PaintEdgeMemo{});
        scratch.fillCount = 1;
    }
    const MemoFillRule policy(rule, scratch.edgeMemo.data(), scratch.fillCount);
    if (rule.PaintedLeaveRegion())
        RunScanlineFill<true, true>(grid, x, y, policy);
    else
        RunScanlineFill<true, false>(grid, x, y, policy);
    return true;
}

void PaintSurface::BuildLockMask(float x, float y) {
    scratch.lockMask.assign(pixels.size(), 0);
    const int sx = int(std::floor(x));
    const int sy = int(std::floor(y));
    if (!Contains(sx, sy) || IsBlack(pixels[std::size_t(sy) * width + sx])) return; // paints nothing
    const FillGrid grid{pixels.data(), scratch.lockMask.data(), width, height, scratch.spans, kLockStamp};
    RunScanlineFill<false, false>(grid, sx, sy, OutlinedRegion{});
}

void PaintSurface::BeginStroke(float x, float y, const BrushOptions& options) {
    EndStroke();
    if (!std::isfinite(x) || !std::isfinite(y) || pixels.empty()) return;
    brush = options;
    const auto size = [](float s) { return std::isfinite(s) ? std::clamp(s, 1.0f, 4096.0f) : 1.0f; };
    brush.width = size(brush.width);
    brush.height = size(brush.height);
    if (brush.pattern && (brush.pattern->Width() == 0 || brush.pattern->Height() == 0))
        brush.pattern = nullptr;
    stroking = true;
    scratch.strokeCoverage.assign(pixels.size(), 0);
    if (brush.useLockMask) BuildLockMask(x, y);
    lastX = x;
    lastY = y;
    Sweep(x, y, x, y);
}

void PaintSurface::StrokeTo(float x, float y) {
    if (!stroking || !std::isfinite(x) || !std::isfinite(y)) return;
    const double dx = double(x) - lastX;
    const double dy = double(y) - lastY;
    // Only the part that can touch the surface is swept, so a wild position costs nothing.
    const double reach = 0.5 * std::max(brush.width, brush.height) + 2.0;
    double u0 = 0.0;
    double u1 = 1.0;
    if (ClipSegment(lastX, lastY, dx, dy, -reach, width + reach, height + reach, u0, u1)) {
        // Pieces about as long as the brush keep each piece's bounding box close to its shape.
        const double pieceLength = std::max(2.0 * reach - 4.0, 4.0);
        const int pieces = std::max(1, int(std::ceil((u1 - u0) * std::hypot(dx, dy) / pieceLength)));
        for (int k = 0; k < pieces; ++k) {
            const double ua = u0 + (u1 - u0) * k / pieces;
            const double ub = u0 + (u1 - u0) * (k + 1) / pieces;
            Sweep(float(lastX + dx * ua), float(lastY + dy * ua), float(lastX + dx * ub),
                  float(lastY + dy * ub));
        }
    }
    lastX = x;
    lastY = y;
}

void PaintSurface::EndStroke() {
    stroking = false;
}

// Paints the brush swept from a to b: each pixel is covered as by the brush position on the
// segment nearest to it (nearest in brush-shaped units, so an ellipse sweeps correctly).
void PaintSurface::Sweep(float ax, float ay, float bx, float by) {
    // Never below 0.75 px, so that the brush always covers the pixel under its centre.
    const float rx = std::max(0.5f * brush.width, 0.75f);
    const float ry = std::max(0.5f * brush.height, 0.75f);
    // Clamped as floats first: the converted values must fit an int whatever the positions.
    const auto column = [this](float v) { return int(std::clamp(v, -1.0f, float(width))); };
    const auto row = [this](float v) { return int(std::clamp(v, -1.0f, float(height))); };
    const int xa = std::max(0, column(std::floor(std::min(ax, bx) - rx - 1.0f)));
    const int xb = std::min(width - 1, column(std::ceil(std::max(ax, bx) + rx + 1.0f)));
    const int ya = std::max(0, row(std::floor(std::min(ay, by) - ry - 1.0f)));
    const int yb = std::min(height - 1, row(std::ceil(std::max(ay, by) + ry + 1.0f)));
    const float sx = bx - ax;
    const float sy = by - ay;
    const float ux = sx / rx;
    const float uy = sy / ry;
    const float len2 = ux * ux + uy * uy;
    for (int y = ya; y <= yb; ++y) {
        const float py = float(y) + 0.5f;
        for (int x = xa; x <= xb; ++x) {
            const float px = float(x) + 0.5f;
            float t = 0.0f;
            if (len2 > 0.0f) t = std::clamp(((px - ax) / rx * ux + (py - ay) / ry * uy) / len2, 0.0f, 1.0f);
            const int c = EllipseCoverage(px - ax - t * sx, py - ay - t * sy, rx, ry, brush.useBrushAlpha);
            if (c > 0) ApplyCoverage(x, y, c);
        }
    }
}

void PaintSurface::ApplyCoverage(int x, int y, int coverage) {
    const std::size_t i = std::size_t(y) * width + x;
    std::uint8_t& done = scratch.strokeCoverage[i];
    if (coverage <= done) return;
    if (brush.useLockMask && scratch.lockMask[i] != kLockStamp + 1) return;
    Rgba8& p = pixels[i];
    // Only what was outline before this stroke is protected, not what the stroke itself darkened.
    if (!brush.paintOverBlack && done == 0 && IsBlack(p)) return;
    const Rgba8 src = brush.pattern ? PatternAt(*brush.pattern, x, y) : brush.color;
    const auto opacity = [this, src](int c) { return brush.useBrushAlpha ? c * src.a / 255 : c; };
    const int o0 = opacity(done);
    const int o1 = opacity(coverage);
    done = std::uint8_t(coverage);
    if (o1 <= o0) return;
    p = brush.additive ? Add(p, src, o0, o1) : Over(p, src, o0, o1);
}

} // namespace platform
