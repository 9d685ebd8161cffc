#pragma once

#include "platform/physics/Collider.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

// Queries of the current PhysicsWorld in world units. Without a world they find nothing.
// Colliders switched off by their rigid body are never found; triggers are.
class Physics2D {
public:
    // Every collider containing the point, front-most first (smallest world z; on equal z the one
    // drawn over the other, i.e. later in hierarchy order). Allocates the returned vector.
    static std::vector<Collider*> OverlapPointAll(glm::vec2 world);
    // The same into `out` (cleared first); no allocation once `out` has capacity. Returns the count.
    static int OverlapPointAll(glm::vec2 world, std::vector<Collider*>& out);
    // The front-most collider containing the point, or null.
    static Collider* OverlapPoint(glm::vec2 world);
};

} // namespace platform
