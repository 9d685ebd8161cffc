#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A rectangle of `size` (local units) centred on `offset`; under a skewing parent it becomes the
// matching parallelogram.
class BoxCollider : public Collider {
public:
    glm::vec2 size{1.0f};

    void BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) override;
    bool ShapeChanged() const override { return size != builtSize_ || offset != builtOffset_; }

private:
    glm::vec2 builtSize_{-1.0f};
    glm::vec2 builtOffset_{0.0f};
};

} // namespace platform
