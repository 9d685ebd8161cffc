#pragma once
// Private to the physics world's sources: one convex shape of a collider in the broad-phase.

#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

namespace platform {

struct PhysicsWorld::Piece {
    Collider* collider = nullptr; // null while the slot is free
    uint32_t generation = 0;      // bumped when the slot is freed, so stale candidates are seen
    int proxy = b2_nullNode;
    bool queued = false; // in the world's list of pieces to look around at the next step
    bool circle = false;
    b2CircleShape circleShape;
    b2PolygonShape polygonShape;
    b2Transform xf; // the collider's pose: world position and z rotation
    b2AABB box;     // tight, in world units

    const b2Shape& shape() const {
        return circle ? static_cast<const b2Shape&>(circleShape) : static_cast<const b2Shape&>(polygonShape);
    }
};

// The piece index stored as a proxy's user data.
inline void* PieceTag(int index) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(index));
}
inline int PieceOf(const b2DynamicTree& tree, int proxy) {
    return static_cast<int>(reinterpret_cast<intptr_t>(tree.GetUserData(proxy)));
}

} // namespace platform
