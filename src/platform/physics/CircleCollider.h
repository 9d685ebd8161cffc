#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A circle of `radius` (local units) centred on `offset`. Under a non-uniform scale it stays a
// circle, scaled by the larger of the two axes.
class CircleCollider : public Collider {
public:
    float radius = 0.5f;

    void BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) override;
    bool ShapeChanged() const override { return radius != builtRadius_ || offset != builtOffset_; }

private:
    float builtRadius_ = -1.0f;
    glm::vec2 builtOffset_{0.0f};
};

} // namespace platform
