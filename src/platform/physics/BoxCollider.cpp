/*
 * Describes a box as one four-point convex piece in the body's frame and remembers the size and
 * offset it used, so ShapeChanged can tell when they differ.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/TypeBuilder.h"

namespace platform {

void BoxCollider::BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) {
    builtSize_ = size;
    builtOffset_ = offset;
    // A negative size gives the same box: (-2, 4) has half extents (1, 2).
    glm::vec2 half = glm::abs(size) * 0.5f;
    ColliderPiece piece;
    piece.count = 4;
    piece.points[0] = toBody * (offset + glm::vec2(-half.x, -half.y));
    piece.points[1] = toBody * (offset + glm::vec2(half.x, -half.y));
    piece.points[2] = toBody * (offset + glm::vec2(half.x, half.y));
    piece.points[3] = toBody * (offset + glm::vec2(-half.x, half.y));
    out.push_back(piece);
}

REGISTER_TYPE(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

} // namespace platform
