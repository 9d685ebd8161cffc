/*
 * Cuts an outline into triangles and glues them back into larger convex pieces. DecomposeConvex
 * cleans the points, rejects flat or crossing outlines, turns the rest counter-clockwise, then
 * runs EarClip and MergePieces. That order matters: the ear and convexity tests read a positive
 * cross product as a left turn, so they work only on counter-clockwise input. Pieces stay lists of
 * indices into the cleaned points until the end, which lets shared edges be matched exactly. One
 * tolerance, scaled to the outline's size, serves all the cross product tests.
 */
#include "platform/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using Outline = std::vector<glm::vec2>;

// Twice the signed area of triangle abc, positive when c lies left of a->b: (0,0), (1,0), (0,1)
// gives 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Drops repeated points and points on a straight run, so that every corner turns.
Outline Clean(std::span<const glm::vec2> outline, float eps) {
    Outline pts;
    for (glm::vec2 p : outline)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    // An outline that repeats its first point at the end would otherwise have a closing edge of no
    // length.
    while (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= 1e-6f)
        pts.pop_back();
    // Removing a point changes the turn at its neighbours, and the loop steps past the one that
    // slides into its place, so passes repeat until one removes nothing.
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            glm::vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            if (std::abs(Cross(a, b, c)) <= eps) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
            }
        }
    }
    return pts;
}

// Whether segments ab and cd cross or touch (collinear overlaps included).
bool SegmentsMeet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float eps) {
    // Each value tells on which side of one segment an end of the other lies. For (0,0)-(2,2) and
    // (0,2)-(2,0) they are 4, -4, -4 and 4: opposite signs in both pairs, so the segments cross.
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
        ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    // A cross product near zero only puts r on the endless line through p and q; the box check
    // limits it to the segment.
    auto onSegment = [eps](glm::vec2 p, glm::vec2 q, glm::vec2 r, float cross) {
        return std::abs(cross) <= eps && r.x >= std::min(p.x, q.x) && r.x <= std::max(p.x, q.x) &&
               r.y >= std::min(p.y, q.y) && r.y <= std::max(p.y, q.y);
    };
    return onSegment(a, b, c, d1) || onSegment(a, b, d, d2) || onSegment(c, d, a, d3) ||
           onSegment(c, d, b, d4);
}

// True when two edges that are not neighbours meet: ear clipping would produce overlapping pieces.
bool CrossesItself(const Outline& pts, float eps) {
    size_t n = pts.size();
    // Starting at i + 2 skips the next edge, which shares a corner and would count as touching.
    // With four corners only edges 0-2 and 1-3 are compared.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // the closing edge neighbours the first
            if (SegmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n], eps)) return true;
        }
    return false;
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c, float eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool IsEar(const Outline& pts, const std::vector<int>& ring, size_t i, float eps) {
    size_t n = ring.size();
    glm::vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    // A corner that turns right or runs straight cannot be cut off as an ear.
    if (Cross(a, b, c) <= eps) return false;
    for (size_t j = 0; j < n; ++j) {
        glm::vec2 p = pts[ring[j]];
        // InTriangle accepts points on the border, so the triangle's own corners must be left out
        // or no ear would ever be found.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c, eps)) return false;
    }
    return true;
}

// Triangles as index triples; false when no ear is left (a crossing outline).
bool EarClip(const Outline& pts, std::vector<std::vector<int>>& triangles, float eps) {
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<int>(i);
    // Each cut takes one corner off the ring, so five corners give two ears plus the last three as
    // the final triangle.
    while (ring.size() > 3) {
        size_t ear = ring.size();
        for (size_t i = 0; i < ring.size() && ear == ring.size(); ++i)
            if (IsEar(pts, ring, i, eps)) ear = i;
        if (ear == ring.size()) return false;
        size_t n = ring.size();
        triangles.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<long>(ear));
    }
    triangles.push_back(ring);
    return true;
}

bool IsConvex(const Outline& pts, const std::vector<int>& poly, float eps) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) < -eps) return false;
    return true;
}

// Removes corners that no longer turn after a merge.
void DropStraight(const Outline& pts, std::vector<int>& poly, float eps) {
    // After an erase the index stays put, so the corner that moved into its place is tested too.
    for (size_t i = 0; i < poly.size() && poly.size() > 3;) {
        size_t n = poly.size();
        if (std::abs(Cross(pts[poly[(i + n - 1) % n]], pts[poly[i]], pts[poly[(i + 1) % n]])) <= eps)
            poly.erase(poly.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

// The union of two counter-clockwise pieces sharing the edge u->v of `p` (v->u in `q`).
std::vector<int> Join(const std::vector<int>& p, const std::vector<int>& q, size_t pu, size_t qv) {
    // With p = 0,1,2 and q = 0,2,3 sharing the edge 2->0, pu is 2 and qv is 0: p gives 0,1,2, q
    // adds 3, and the shared corners appear once.
    std::vector<int> out;
    size_t pn = p.size(), qn = q.size();
    for (size_t k = 0; k < pn; ++k)
        out.push_back(p[(pu + 1 + k) % pn]); // v ... u
    for (size_t k = 2; k < qn; ++k)
        out.push_back(q[(qv + k) % qn]); // after u ... before v
    return out;
}

bool TryMerge(const Outline& pts, std::vector<int>& p, const std::vector<int>& q, int maxVertices,
              float eps) {
    for (size_t i = 0; i < p.size(); ++i) {
        int u = p[i], v = p[(i + 1) % p.size()];
        for (size_t j = 0; j < q.size(); ++j) {
            // Both pieces run counter-clockwise, so a shared edge has opposite directions in them.
            if (q[j] != v || q[(j + 1) % q.size()] != u) continue;
            std::vector<int> joined = Join(p, q, i, j);
            // Straight corners go before the count, so a union over the limit may still fit. On
            // refusal p is left unchanged.
            DropStraight(pts, joined, eps);
            if (static_cast<int>(joined.size()) > maxVertices || !IsConvex(pts, joined, eps)) return false;
            p = std::move(joined);
            return true;
        }
    }
    return false;
}

void MergePieces(const Outline& pts, std::vector<std::vector<int>>& polys, int maxVertices, float eps) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t a = 0; a < polys.size() && !merged; ++a)
            for (size_t b = a + 1; b < polys.size() && !merged; ++b)
                if (TryMerge(pts, polys[a], polys[b], maxVertices, eps)) {
                    // As b > a, erasing b leaves the grown piece in place. The search then
                    // restarts, since that piece may now fit with others; each merge removes one
                    // piece, so the loop ends.
                    polys.erase(polys.begin() + static_cast<long>(b));
                    merged = true;
                }
    }
}

} // namespace

// The shoelace sum: a counter-clockwise unit square adds 0, 1, 1 and 0, halved to 1.
float SignedArea(std::span<const glm::vec2> outline) {
    float sum = 0.0f;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

bool DecomposeConvex(std::span<const glm::vec2> outline, int maxVertices,
                     std::vector<std::vector<glm::vec2>>& pieces) {
    pieces.clear();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // An empty outline would otherwise get its extent from the starting bounds. An extent of 3 by
    // 4 gives a tolerance of 25e-6.
    glm::vec2 extent = outline.empty() ? glm::vec2(0.0f) : hi - lo;
    // Tolerance on cross products, relative to the outline's size.
    float eps = 1e-6f * std::max(1e-12f, extent.x * extent.x + extent.y * extent.y);
    Outline pts = Clean(outline, eps);
    if (pts.size() < 3 || std::abs(SignedArea(pts)) <= eps || CrossesItself(pts, eps)) return false;
    if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<int>> polys;
    bool ok = EarClip(pts, polys, eps);
    // A limit below three is raised to three, as a triangle cannot have fewer points.
    MergePieces(pts, polys, std::max(3, maxVertices), eps);
    for (const auto& poly : polys) {
        std::vector<glm::vec2>& piece = pieces.emplace_back();
        for (int index : poly)
            piece.push_back(pts[static_cast<size_t>(index)]);
    }
    return ok;
}

} // namespace platform
