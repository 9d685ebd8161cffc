#pragma once

#include "platform/Sprite.h"
#include "platform/physics/Collider.h"

#include <functional>

namespace platform {

// A polygon outline (local units, either winding, shifted by `offset`). Concave outlines are
// split into convex pieces of at most 8 points. With `useSpriteOutline` the outline comes from the
// object's sprite through the source installed with SetSpriteOutlineSource (the renderer knows the
// sprite's size); without a source, or when it has no answer, `points` is used.
class PolygonCollider : public Collider {
public:
    std::vector<glm::vec2> points;
    bool useSpriteOutline = false;
    Sprite sprite; // the sprite whose outline is used; empty: the one the object's renderer shows

    // Fills `outline` (local units) for the collider's sprite; false when it cannot.
    using OutlineSource =
        std::function<bool(const PolygonCollider& collider, std::vector<glm::vec2>& outline)>;
    static void SetSpriteOutlineSource(OutlineSource source);

    // The convex pieces of the outline in local units (before `offset`), as last built.
    const std::vector<std::vector<glm::vec2>>& convexPieces() const { return pieces_; }

    void BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) override;
    bool ShapeChanged() const override;

private:
    void Decompose();

    std::vector<std::vector<glm::vec2>> pieces_;
    std::vector<glm::vec2> builtPoints_;
    glm::vec2 builtOffset_{0.0f};
    Sprite builtSprite_;
    bool builtUseSprite_ = false;
    bool built_ = false;
    bool warned_ = false;
};

} // namespace platform
