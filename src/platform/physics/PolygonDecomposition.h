#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace platform {

// Splits a simple polygon outline (either winding, no self-crossings) into convex pieces of at
// most `maxVertices` points each, counter-clockwise: ear clipping, then neighbouring pieces merged
// while the union stays convex. Repeated and collinear points are dropped first.
// Returns false, with `pieces` empty, when the outline encloses no area or crosses itself.
// Cost: O(n^3) in the worst case; outlines are short.
bool DecomposeConvex(std::span<const glm::vec2> outline, int maxVertices,
                     std::vector<std::vector<glm::vec2>>& pieces);

// Signed area: positive for a counter-clockwise outline.
float SignedArea(std::span<const glm::vec2> outline);

} // namespace platform
