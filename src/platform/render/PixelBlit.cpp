#include "platform/render/PixelBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr double kFixedOne = 4294967296.0; // texel positions carry 32 fractional bits
constexpr double kEpsilon = 1e-9;
constexpr int kPiece = 256; // pixels a row is drawn in at a time
constexpr int kPrefetchRows = 2;

inline std::uint32_t Modulate(std::uint32_t s, PixelModulation m) {
    const std::uint32_t a = ((s >> 24) * m.a) / 255u;
    const std::uint32_t r = (((s >> 16) & 0xffu) * m.r) / 255u;
    const std::uint32_t g = (((s >> 8) & 0xffu) * m.g) / 255u;
    const std::uint32_t b = ((s & 0xffu) * m.b) / 255u;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Straight-alpha "over" of one pixel: colour = (s * a + d * (255 - a)) / 255, alpha = a + dA *
// (255 - a) / 255, rounded.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t rest = 255 - a;
    const auto channel = [&](int shift) {
        return Div255(((s >> shift) & 0xffu) * a + ((d >> shift) & 0xffu) * rest) << shift;
    };
    return (Div255(255 * a + (d >> 24) * rest) << 24) | channel(16) | channel(8) | channel(0);
}

// Blends a row of `count` source pixels over as many target pixels.
void OverRow(std::uint32_t* out, const std::uint32_t* in, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i ones = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(128);
    // Each pixel's alpha lane reads 255 on the source side, which makes the same formula give
    // a + dA * (255 - a) / 255.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sv = _mm_or_si128(s16, alphaLane);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(d16, _mm_sub_epi16(ones, a)));
        x = _mm_add_epi16(x, round);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        auto* at = reinterpret_cast<__m128i*>(out + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = Over(in[i], out[i]);
}

// The range of whole x for which lo <= a + k * x < hi; empty as first >= last.
inline void SolveSpan(double a, double k, double lo, double hi, double& first, double& last) {
    if (std::abs(k) < kEpsilon) {
        if (a < lo || a >= hi) first = 1, last = 0;
        return;
    }
    double from = (lo - a) / k, to = (hi - a) / k;
    if (k < 0.0) std::swap(from, to);
    first = std::max(first, std::ceil(from - kEpsilon));
    last = std::min(last, std::ceil(to - kEpsilon));
}

struct Mapping {
    // Texel position (fixed point) of pixel (x, y): u = u0 + x * dudx + y * dudy, the same for v.
    double u0, dudx, dudy, v0, dvdx, dvdy;
    // Position inside the placement (unflipped, unscaled): the span test.
    double lx0, dlxdx, dlxdy, ly0, dlydx, dlydy;
};

Mapping MapOf(const PixelSource& source, const PixelPlacement& p) {
    const double radians = p.angleDegrees * (3.14159265358979323846 / 180.0);
    const double c = p.angleDegrees == 0.0 ? 1.0 : std::cos(radians);
    const double s = p.angleDegrees == 0.0 ? 0.0 : std::sin(radians);
    const double cx = p.x + p.width * 0.5, cy = p.y + p.height * 0.5;
    Mapping m{};
    // Pixel centres: local x = c * (x + 0.5 - cx) + s * (y + 0.5 - cy) + w / 2, local y =
    // -s * (x + 0.5 - cx) + c * (y + 0.5 - cy) + h / 2.
    m.dlxdx = c;
    m.dlxdy = s;
    m.lx0 = c * (0.5 - cx) + s * (0.5 - cy) + p.width * 0.5;
    m.dlydx = -s;
    m.dlydy = c;
    m.ly0 = -s * (0.5 - cx) + c * (0.5 - cy) + p.height * 0.5;
    const double scaleX = source.width / p.width, scaleY = source.height / p.height;
    // u = x0 + (flipX ? w - lx : lx) * scaleX.
    const double signX = p.flipX ? -1.0 : 1.0, signY = p.flipY ? -1.0 : 1.0;
    const double baseX = source.x + (p.flipX ? p.width * scaleX : 0.0);
    const double baseY = source.y + (p.flipY ? p.height * scaleY : 0.0);
    m.u0 = baseX + signX * scaleX * m.lx0;
    m.dudx = signX * scaleX * m.dlxdx;
    m.dudy = signX * scaleX * m.dlxdy;
    m.v0 = baseY + signY * scaleY * m.ly0;
    m.dvdx = signY * scaleY * m.dlydx;
    m.dvdy = signY * scaleY * m.dlydy;
    return m;
}

// A turned source is read across its rows, which defeats the processor's own prefetching: each
// piece of a row read is a wait for memory. The texels a later row will read are asked for ahead,
// one per cache line, so that those waits overlap.
void PrefetchRow(const PixelSource& source, const Mapping& m, int y, int x0, int x1) {
    const int step = 64 / 4 / 2; // a texel path crosses lines aslant: two asks a line
    const double uLast = source.x + source.width - 1, vLast = source.y + source.height - 1;
    for (int x = x0; x < x1; x += step) {
        const int tx = int(std::clamp(m.u0 + x * m.dudx + y * m.dudy, double(source.x), uLast));
        const int ty = int(std::clamp(m.v0 + x * m.dvdx + y * m.dvdy, double(source.y), vLast));
#if defined(__GNUC__)
        __builtin_prefetch(source.pixels + std::ptrdiff_t(ty) * source.pitch + tx);
#endif
    }
}

template <bool Blend, bool Mod>
void Rows(const PixelTarget& target, const PixelSource& source, const PixelPlacement& placement,
          PixelModulation modulation) {
    const Mapping m = MapOf(source, placement);
    const PixelBox rows = Intersection(BoundsOf(placement), target.clip);
    const int uMin = source.x, uMax = source.x + source.width - 1;
    const int vMin = source.y, vMax = source.y + source.height - 1;
    const bool unitRow = placement.angleDegrees == 0.0 && !placement.flipX && m.dudx == 1.0;
    for (int y = rows.y0; y < rows.y1; ++y) {
        double first = rows.x0, last = rows.x1;
        SolveSpan(m.lx0 + y * m.dlxdy, m.dlxdx, 0.0, placement.width, first, last);
        SolveSpan(m.ly0 + y * m.dlydy, m.dlydx, 0.0, placement.height, first, last);
        if (first >= last) continue;
        int x0 = int(first), x1 = int(last);
        std::uint32_t* out = target.pixels + std::ptrdiff_t(y) * target.pitch;
        const double u = m.u0 + x0 * m.dudx + y * m.dudy, v = m.v0 + x0 * m.dvdx + y * m.dvdy;
        const std::uint32_t* in = nullptr;
        auto uf = std::int64_t(std::floor(u * kFixedOne)), vf = std::int64_t(std::floor(v * kFixedOne));
        const auto du = std::int64_t(m.dudx * kFixedOne), dv = std::int64_t(m.dvdx * kFixedOne);
        if (unitRow) {
            // An unscaled, unturned row: the source row is read as it is.
            const int ty = std::clamp(int(std::floor(v)), vMin, vMax);
            const int tx = std::clamp(int(std::floor(u)), uMin, uMax);
            x1 = std::min(x1, x0 + uMax + 1 - tx);
            in = source.pixels + std::ptrdiff_t(ty) * source.pitch + tx;
        } else {
            // Rounding can put an end pixel's texel just outside the source; texels run in a
            // straight line, so once both ends are inside every pixel between is.
            const auto inside = [&](std::int64_t a, std::int64_t b) {
                const std::int64_t tx = a >> 32, ty = b >> 32;
                return tx >= uMin && tx <= uMax && ty >= vMin && ty <= vMax;
            };
            for (; x0 < x1 && !inside(uf, vf); ++x0)
                uf += du, vf += dv;
            while (x1 > x0 && !inside(uf + du * (x1 - 1 - x0), vf + dv * (x1 - 1 - x0)))
                --x1;
        }
        const int count = x1 - x0;
        if (dv != 0 && !unitRow) PrefetchRow(source, m, y + kPrefetchRows, x0, x1);
        // In pieces through a buffer: the texels are fetched (and modulated) first, then blended
        // several at a time.
        std::uint32_t fetched[kPiece];
        for (int done = 0; done < count;) {
            const int n = std::min(kPiece, count - done);
            std::uint32_t* to = out + x0 + done;
            const std::uint32_t* from = in ? in + done : fetched;
            if (!in) {
                std::uint32_t* put = Blend || Mod ? fetched : to;
                if (dv == 0) {
                    const std::uint32_t* row = source.pixels + (vf >> 32) * source.pitch;
                    for (int i = 0; i < n; ++i, uf += du)
                        put[i] = row[uf >> 32];
                } else {
                    const std::ptrdiff_t pitch = source.pitch;
                    for (int i = 0; i < n; ++i, uf += du, vf += dv)
                        put[i] = source.pixels[(vf >> 32) * pitch + (uf >> 32)];
                }
                from = put;
            }
            if constexpr (Mod) {
                for (int i = 0; i < n; ++i)
                    fetched[i] = Modulate(from[i], modulation);
                from = fetched;
            }
            if constexpr (Blend)
                OverRow(to, from, n);
            else if (from != to)
                std::memcpy(to, from, std::size_t(n) * 4);
            done += n;
        }
    }
}

} // namespace

PixelBox Intersection(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox BoundsOf(const PixelPlacement& p) {
    const double radians = p.angleDegrees * (3.14159265358979323846 / 180.0);
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const double halfW = 0.5 * (c * p.width + s * p.height), halfH = 0.5 * (s * p.width + c * p.height);
    const double cx = p.x + p.width * 0.5, cy = p.y + p.height * 0.5;
    const auto low = [](double v) { return int(std::max(-1e9, std::floor(v))) - 1; };
    const auto high = [](double v) { return int(std::min(1e9, std::ceil(v))) + 1; };
    return {low(cx - halfW), low(cy - halfH), high(cx + halfW), high(cy + halfH)};
}

namespace {

// Beyond a scale of a million either way nothing sensible shows, and texel steps would leave the
// range of their fixed point.
constexpr double kPlacementLimit = 1e6;

bool SanePlacement(const PixelTarget& target, const PixelPlacement& placement, int texelsX, int texelsY) {
    const double limit = kPlacementLimit;
    const auto sane = [&](double size, int texels) {
        return std::isfinite(size) && size > 0.0 && size < limit * texels && texels < limit * size;
    };
    return target.pixels && !target.clip.Empty() && sane(placement.width, texelsX) &&
           sane(placement.height, texelsY) && std::isfinite(placement.x) && std::isfinite(placement.y) &&
           std::isfinite(placement.angleDegrees) && std::abs(placement.x) <= limit &&
           std::abs(placement.y) <= limit;
}

} // namespace

void BlitPixels(const PixelTarget& target, const PixelSource& source, const PixelPlacement& placement,
                PixelModulation modulation, bool blend) {
    if (!source.pixels || source.width <= 0 || source.height <= 0 ||
        !SanePlacement(target, placement, source.width, source.height))
        return;
    const bool mod = !modulation.IsNone();
    if (blend)
        mod ? Rows<true, true>(target, source, placement, modulation)
            : Rows<true, false>(target, source, placement, modulation);
    else
        mod ? Rows<false, true>(target, source, placement, modulation)
            : Rows<false, false>(target, source, placement, modulation);
}

void FillPixels(const PixelTarget& target, const PixelPlacement& placement, std::uint32_t colour) {
    const std::uint32_t alpha = colour >> 24;
    if (alpha == 0 || !SanePlacement(target, placement, 1, 1)) return;
    PixelPlacement unflipped = placement;
    unflipped.flipX = unflipped.flipY = false;
    const Mapping m = MapOf(PixelSource{nullptr, 1, 0, 0, 1, 1}, unflipped);
    const PixelBox rows = Intersection(BoundsOf(placement), target.clip);
    std::uint32_t run[kPiece];
    std::fill(run, run + kPiece, colour);
    for (int y = rows.y0; y < rows.y1; ++y) {
        double first = rows.x0, last = rows.x1;
        SolveSpan(m.lx0 + y * m.dlxdy, m.dlxdx, 0.0, placement.width, first, last);
        SolveSpan(m.ly0 + y * m.dlydy, m.dlydx, 0.0, placement.height, first, last);
        if (first >= last) continue;
        std::uint32_t* out = target.pixels + std::ptrdiff_t(y) * target.pitch;
        const int x0 = int(first), x1 = int(last);
        if (alpha == 255) {
            std::fill(out + x0, out + x1, colour);
            continue;
        }
        for (int x = x0; x < x1; x += kPiece)
            OverRow(out + x, run, std::min(kPiece, x1 - x));
    }
}

} // namespace platform
