/*
 * Describes a circle as one round piece in the body's frame and remembers the radius and offset
 * for ShapeChanged.
 */
#include "platform/physics/CircleCollider.h"

#include "platform/TypeBuilder.h"

#include <algorithm>

namespace platform {

void CircleCollider::BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) {
    builtRadius_ = radius;
    builtOffset_ = offset;
    ColliderPiece piece;
    piece.circle = true;
    piece.center = toBody * offset;
    // The columns' lengths are the axis scales: with 2 and 3, radius 0.5 becomes 1.5.
    piece.radius = std::abs(radius) * std::max(glm::length(toBody[0]), glm::length(toBody[1]));
    out.push_back(piece);
}

REGISTER_TYPE(CircleCollider) {
    type.Base<Collider>().Field("radius", &CircleCollider::radius);
}

} // namespace platform
