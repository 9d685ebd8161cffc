#include "platform/render/SpriteOutline.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/PolygonDecomposition.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace platform {

namespace {

// ---- Largest region ----------------------------------------------------------------------

// Marks the pixels of the largest 4-connected opaque region (1) in a w x h mask; false if none.
bool LargestRegion(const RgbaImage& image, std::uint8_t threshold, std::vector<std::uint8_t>& mask) {
    const int w = image.width, h = image.height;
    std::vector<int> label(std::size_t(w) * h, 0);
    std::vector<int> stack;
    int best = 0, bestCount = 0, next = 0;
    for (int start = 0; start < w * h; ++start) {
        if (label[start] != 0 || image.pixels[std::size_t(start) * 4 + 3] < threshold) continue;
        const int id = ++next;
        int count = 0;
        label[start] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++count;
            const int x = p % w, y = p / w;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int q = n[1] * w + n[0];
                if (label[q] != 0 || image.pixels[std::size_t(q) * 4 + 3] < threshold) continue;
                label[q] = id;
                stack.push_back(q);
            }
        }
        if (count > bestCount) best = id, bestCount = count;
    }
    mask.assign(label.size(), 0);
    for (std::size_t i = 0; i < label.size(); ++i)
        mask[i] = label[i] == best ? 1 : 0;
    return bestCount > 0;
}

// ---- Marching squares --------------------------------------------------------------------

// Samples sit on pixel centres with a transparent ring around the image, so every region's
// boundary closes. Sample (i, j) is pixel (i - 1, j - 1), at (i - 0.5, j - 0.5) in pixel units.
// A crossing lives on the edge between two neighbouring samples; edges are numbered
// horizontal (i, j)-(i + 1, j) first, then vertical (i, j)-(i, j + 1).
class Contour {
public:
    Contour(const RgbaImage& image, const std::vector<std::uint8_t>& mask, std::uint8_t threshold)
        : image_(image), mask_(mask), threshold_(threshold), sw_(image.width + 2), sh_(image.height + 2) {}

    // The boundary through the left edge of the region's top-left pixel: its outer one.
    std::vector<glm::vec2> TraceOuter() const {
        std::vector<int> next(std::size_t(sw_) * sh_ * 2, -1);
        for (int j = 0; j + 1 < sh_; ++j)
            for (int i = 0; i + 1 < sw_; ++i)
                LinkCell(i, j, next);
        const auto first = std::find(mask_.begin(), mask_.end(), 1) - mask_.begin();
        const int px = int(first % image_.width), py = int(first / image_.width);
        const int start = HorizontalEdge(px, py + 1);
        std::vector<glm::vec2> points;
        for (int e = start; e >= 0;) {
            points.push_back(Crossing(e));
            e = next[e];
            if (e == start || points.size() > next.size()) break;
        }
        return points;
    }

private:
    bool Inside(int i, int j) const {
        const int x = i - 1, y = j - 1;
        return x >= 0 && y >= 0 && x < image_.width && y < image_.height &&
               mask_[std::size_t(y) * image_.width + x];
    }
    // The alpha, with pixels of other regions (never next to this one) and the ring outside.
    float Value(int i, int j) const {
        const int x = i - 1, y = j - 1;
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return 0.0f;
        const float a = image_.At(x, y)[3];
        return Inside(i, j) ? a : std::min(a, threshold_ - 1.0f);
    }
    int HorizontalEdge(int i, int j) const { return j * sw_ + i; }
    int VerticalEdge(int i, int j) const { return sw_ * sh_ + j * sw_ + i; }

    // Walking a cell's corners in one turning direction, every entry into the region is joined
    // to the next exit. Neighbouring cells walk a shared edge in opposite directions, so each
    // crossing starts exactly one segment, and the region always lies on the same side.
    // Diagonal-only contacts (saddles) stay apart, as 4-connected regions are.
    void LinkCell(int i, int j, std::vector<int>& next) const {
        const bool in[4] = {Inside(i, j), Inside(i + 1, j), Inside(i + 1, j + 1), Inside(i, j + 1)};
        const int edge[4] = {HorizontalEdge(i, j), VerticalEdge(i + 1, j), HorizontalEdge(i, j + 1),
                             VerticalEdge(i, j)};
        for (int k = 0; k < 4; ++k) {
            if (in[k] || !in[(k + 1) % 4]) continue;
            int m = (k + 1) % 4;
            while (!(in[m] && !in[(m + 1) % 4]))
                m = (m + 1) % 4;
            next[edge[k]] = edge[m];
        }
    }

    // Where the alpha crosses the threshold along the edge, in pixel coordinates.
    glm::vec2 Crossing(int e) const {
        const bool vertical = e >= sw_ * sh_;
        const int local = vertical ? e - sw_ * sh_ : e;
        const int i = local % sw_, j = local / sw_;
        const int i2 = vertical ? i : i + 1, j2 = vertical ? j + 1 : j;
        const float a = Value(i, j), b = Value(i2, j2);
        const float f = std::clamp((float(threshold_) - a) / (b - a), 0.0f, 1.0f);
        const glm::vec2 p(i - 0.5f, j - 0.5f);
        return vertical ? p + glm::vec2(0.0f, f) : p + glm::vec2(f, 0.0f);
    }

    const RgbaImage& image_;
    const std::vector<std::uint8_t>& mask_;
    std::uint8_t threshold_;
    int sw_, sh_;
};

// ---- Corners ------------------------------------------------------------------------------

bool AxisAligned(glm::vec2 d, bool& horizontal) {
    constexpr float kFlat = 1e-3f;
    horizontal = std::abs(d.y) < kFlat;
    return horizontal != (std::abs(d.x) < kFlat);
}

// Marching through pixel centres cuts every corner of a hard edge by half a pixel, which on a
// box loses a tenth of its area once simplified. A diagonal step between a horizontal and a
// vertical run is put back on the corner where the runs meet.
std::vector<glm::vec2> SquareCorners(const std::vector<glm::vec2>& ring) {
    const std::size_t n = ring.size();
    std::vector<int> corner(n, -1); // where a diagonal step from point k starts: its corner's index
    std::vector<glm::vec2> corners;
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec2 a = ring[(k + n - 1) % n], p = ring[k], q = ring[(k + 1) % n], b = ring[(k + 2) % n];
        bool inH = false, outH = false, stepH = false;
        if ((k > 0 && corner[k - 1] >= 0) || !AxisAligned(p - a, inH) || !AxisAligned(b - q, outH) ||
            inH == outH || AxisAligned(q - p, stepH) || glm::distance(p, q) > 0.75f)
            continue;
        corner[k] = int(corners.size());
        corners.push_back(inH ? glm::vec2(q.x, p.y) : glm::vec2(p.x, q.y));
    }
    if (n > 0 && corner[n - 1] >= 0 && corner[0] >= 0) corner[n - 1] = -1; // both would take point 0
    std::vector<glm::vec2> out;
    for (std::size_t k = 0; k < n; ++k) {
        if (corner[k] >= 0)
            out.push_back(corners[std::size_t(corner[k])]);
        else if (corner[(k + n - 1) % n] < 0)
            out.push_back(ring[k]);
    }
    return out;
}

// ---- Simplification ----------------------------------------------------------------------

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Douglas-Peucker on the open run points[from..to], appending the kept points after `from`.
void SimplifyRun(const std::vector<glm::vec2>& points, std::size_t from, std::size_t to, float tolerance,
                 std::vector<glm::vec2>& out) {
    float worst = -1.0f;
    std::size_t at = from;
    for (std::size_t k = from + 1; k < to; ++k) {
        const float d = DistanceToSegment(points[k], points[from], points[to % points.size()]);
        if (d > worst) worst = d, at = k;
    }
    if (worst > tolerance) {
        SimplifyRun(points, from, at, tolerance, out);
        SimplifyRun(points, at, to, tolerance, out);
    } else {
        out.push_back(points[to % points.size()]);
    }
}

// A closed ring split at its first point and the point farthest from it.
std::vector<glm::vec2> SimplifyClosed(const std::vector<glm::vec2>& ring, float tolerance) {
    std::size_t far = 0;
    for (std::size_t k = 1; k < ring.size(); ++k)
        if (glm::distance(ring[k], ring[0]) > glm::distance(ring[far], ring[0])) far = k;
    std::vector<glm::vec2> out{ring[0]};
    SimplifyRun(ring, 0, far, tolerance, out);
    SimplifyRun(ring, far, ring.size(), tolerance, out);
    out.pop_back(); // the ring's first point again
    return out;
}

// Drops points that repeat their predecessor or lie on the line through their neighbours.
void DropDegenerate(std::vector<glm::vec2>& ring) {
    for (bool changed = true; changed && ring.size() >= 3;) {
        changed = false;
        for (std::size_t k = 0; k < ring.size() && ring.size() >= 3; ++k) {
            const glm::vec2 a = ring[(k + ring.size() - 1) % ring.size()], p = ring[k],
                            b = ring[(k + 1) % ring.size()];
            const glm::vec2 ab = b - a;
            const float cross = ab.x * (p.y - a.y) - ab.y * (p.x - a.x);
            if (glm::distance(a, p) < 1e-4f || std::abs(cross) <= 1e-4f * glm::length(ab)) {
                ring.erase(ring.begin() + std::ptrdiff_t(k));
                changed = true;
            }
        }
    }
}

} // namespace

std::vector<glm::vec2> TraceOutline(const RgbaImage& image, std::uint8_t alphaThreshold, float tolerancePx) {
    if (image.Empty() || image.pixels.size() < std::size_t(image.width) * image.height * 4) return {};
    const std::uint8_t threshold = std::max<std::uint8_t>(alphaThreshold, 1);
    std::vector<std::uint8_t> mask;
    if (!LargestRegion(image, threshold, mask)) return {};
    const std::vector<glm::vec2> ring = SquareCorners(Contour(image, mask, threshold).TraceOuter());
    if (ring.size() < 3) return {};
    std::vector<glm::vec2> out;
    for (float tolerance = std::max(tolerancePx, 1e-3f);; tolerance *= 1.5f) {
        out = SimplifyClosed(ring, tolerance);
        DropDegenerate(out);
        if (int(out.size()) <= kMaxOutlinePoints) break;
    }
    if (out.size() < 3) return {};
    if (SignedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
    return out;
}

// ---- Sprites -----------------------------------------------------------------------------

namespace {

struct CachedOutline {
    bool ok = false;
    std::vector<glm::vec2> units; // u right, v down, 0..1 over the sprite's box
    float aspect = 1.0f;          // width / height of the sprite's box
    std::string error;
};

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, CachedOutline>& Cache() {
    static std::map<std::string, CachedOutline> cache;
    return cache;
}

CachedOutline Trace(const std::string& spritePath) {
    CachedOutline result;
    const SpritePath path = SpritePath::Parse(spritePath);
    const auto file = Assets::Resolve("sprites/" + path.file);
    if (!file) {
        result.error = "sprite '" + spritePath + "' not found";
        return result;
    }
    std::string error;
    auto svg = SvgRasterizer::Open(file->string(), error);
    const auto bounds = svg ? svg->Bounds(path.id, error) : std::nullopt;
    if (!bounds || bounds->width <= 0.0 || bounds->height <= 0.0) {
        result.error = error.empty() ? "sprite '" + spritePath + "' has no size" : error;
        return result;
    }
    const double aspect = bounds->Aspect();
    const int w = aspect >= 1.0 ? kOutlineRasterPx : std::max(1, int(std::lround(kOutlineRasterPx * aspect)));
    const int h = aspect >= 1.0 ? std::max(1, int(std::lround(kOutlineRasterPx / aspect))) : kOutlineRasterPx;
    RgbaImage image;
    if (!svg->Rasterize(path.id, w, h, image, error)) {
        result.error = error;
        return result;
    }
    // Half a pixel at 128 px is well under what a finger can tell apart.
    const std::vector<glm::vec2> pixels = TraceOutline(image, 128, 0.75f);
    if (pixels.empty()) {
        result.error = "sprite '" + spritePath + "' has no opaque pixels";
        return result;
    }
    for (glm::vec2 p : pixels)
        result.units.push_back({p.x / float(w), p.y / float(h)});
    result.aspect = float(aspect);
    result.ok = true;
    return result;
}

const Sprite* RendererSprite(const SceneObject& object) {
    if (auto* r = object.GetComponent<SpriteRenderer>(); r && !r->sprite.Empty()) return &r->sprite;
    if (auto* i = object.GetComponent<Image>(); i && !i->sprite.Empty()) return &i->sprite;
    return nullptr;
}

// Where the sprite's box lies in the object's local units (y up) and whether it is mirrored.
struct Placement {
    glm::vec2 min{-0.5f};
    glm::vec2 size{1.0f};
    bool flipX = false;
    bool flipY = false;
};

bool Place(const SceneObject& object, float aspect, Placement& out) {
    if (auto* r = object.GetComponent<SpriteRenderer>()) {
        out = {-r->size * 0.5f, r->size, r->flipX, r->flipY};
        return true;
    }
    if (auto* image = object.GetComponent<Image>()) {
        const UiRect* rect = UiRect::Of(&object);
        if (!rect) return false;
        const UiRectArea area = rect->rect();
        out = {area.min(), area.size()};
        if (image->preserveAspect) {
            const glm::vec2 fitted = Image::FitToAspect(area.size(), aspect);
            out.min = area.center() - fitted * 0.5f;
            out.size = fitted;
        }
        return true;
    }
    return true; // a sprite of its own and nothing drawn: a unit square
}

} // namespace

bool SpriteOutlineUnits(const std::string& spritePath, std::vector<glm::vec2>& outline, float& aspect,
                        std::string& error) {
    std::lock_guard lock(CacheMutex());
    auto it = Cache().find(spritePath);
    if (it == Cache().end()) {
        it = Cache().emplace(spritePath, Trace(spritePath)).first;
        if (!it->second.ok) Log::Warning("Sprite outline: " + it->second.error);
    }
    outline = it->second.units;
    aspect = it->second.aspect;
    error = it->second.error;
    return it->second.ok;
}

void ClearSpriteOutlineCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

bool SpriteOutlineForCollider(const PolygonCollider& collider, std::vector<glm::vec2>& outline) {
    const SceneObject& object = collider.sceneObject();
    const Sprite* sprite = collider.sprite.Empty() ? RendererSprite(object) : &collider.sprite;
    if (!sprite) return false;
    std::vector<glm::vec2> units;
    float aspect = 1.0f;
    std::string error;
    Placement place;
    if (!SpriteOutlineUnits(sprite->path, units, aspect, error) || !Place(object, aspect, place))
        return false;
    outline.clear();
    for (glm::vec2 uv : units) {
        const float u = place.flipX ? 1.0f - uv.x : uv.x;
        const float v = place.flipY ? uv.y : 1.0f - uv.y; // image rows run down, local y runs up
        outline.push_back(place.min + glm::vec2(u, v) * place.size);
    }
    if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    return true;
}

void InstallSpriteOutlineSource() {
    PolygonCollider::SetSpriteOutlineSource(&SpriteOutlineForCollider);
}

namespace {
[[maybe_unused]] const bool installed = (InstallSpriteOutlineSource(), true);
} // namespace

} // namespace platform
