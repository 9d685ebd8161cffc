/*
 * Splits a polygon outline into convex pieces and hands them over in the body's frame. BuildPieces
 * re-splits only when the points, sprite or outline switch differ from the copies Decompose took;
 * otherwise it reuses the cached local pieces and just shifts and transforms them. ShapeChanged
 * checks the same copies, plus the offset.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/Log.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/PolygonDecomposition.h"

namespace platform {

namespace {
// Box2D's limit on the points of one convex shape.
constexpr int kMaxPieceVertices = 8;

// A function-local static is constructed on first use, so a source can be installed during
// start-up in any order.
PolygonCollider::OutlineSource& Source() {
    static PolygonCollider::OutlineSource source;
    return source;
}
} // namespace

void PolygonCollider::SetSpriteOutlineSource(OutlineSource source) {
    Source() = std::move(source);
}

bool PolygonCollider::ShapeChanged() const {
    return !built_ || offset != builtOffset_ || useSpriteOutline != builtUseSprite_ ||
           sprite != builtSprite_ || points != builtPoints_;
}

void PolygonCollider::Decompose() {
    // The inputs are recorded before the outcome is known, so an outline that fails is not split
    // again until one of them changes.
    builtPoints_ = points;
    builtSprite_ = sprite;
    builtUseSprite_ = useSpriteOutline;
    built_ = true;
    std::vector<glm::vec2> outline;
    bool fromSprite = useSpriteOutline && Source() && Source()(*this, outline);
    // Both warnings share warned_, so a collider logs at most one of them.
    if (useSpriteOutline && !fromSprite && !warned_) {
        Log::Warning("PolygonCollider on " + sceneObject().Path() +
                     ": no sprite outline available, using its points");
        warned_ = true;
    }
    if (!fromSprite) outline = points;
    if (!DecomposeConvex(outline, kMaxPieceVertices, pieces_) && !warned_) {
        Log::Warning("PolygonCollider on " + sceneObject().Path() + ": the outline of " +
                     std::to_string(outline.size()) + " points encloses no area or crosses itself");
        warned_ = true;
    }
}

void PolygonCollider::BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) {
    if (!built_ || useSpriteOutline != builtUseSprite_ || sprite != builtSprite_ || points != builtPoints_)
        Decompose();
    // The offset is added after the split, so changing it alone needs no new decomposition.
    builtOffset_ = offset;
    for (const auto& local : pieces_) {
        ColliderPiece piece;
        piece.count = static_cast<int>(std::min(local.size(), piece.points.size()));
        for (int i = 0; i < piece.count; ++i)
            piece.points[i] = toBody * (local[i] + offset);
        out.push_back(piece);
    }
}

REGISTER_TYPE(PolygonCollider) {
    type.Base<Collider>()
        .Field("points", &PolygonCollider::points)
        .Field("useSpriteOutline", &PolygonCollider::useSpriteOutline)
        .Field("sprite", &PolygonCollider::sprite);
}

} // namespace platform
