/*
 * Forwards point queries to the engine's PhysicsWorld, which is looked up on every call, so no
 * pointer to it is kept here.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

std::vector<Collider*> Physics2D::OverlapPointAll(glm::vec2 world) {
    std::vector<Collider*> out;
    OverlapPointAll(world, out);
    return out;
}

int Physics2D::OverlapPointAll(glm::vec2 world, std::vector<Collider*>& out) {
    // Cleared here as well, so without a world the result is 0 and not old hits.
    out.clear();
    if (PhysicsWorld* physics = Engine::Get().GetSystem<PhysicsWorld>()) physics->OverlapPointAll(world, out);
    return static_cast<int>(out.size());
}

Collider* Physics2D::OverlapPoint(glm::vec2 world) {
    PhysicsWorld* physics = Engine::Get().GetSystem<PhysicsWorld>();
    return physics ? physics->OverlapPoint(world) : nullptr;
}

} // namespace platform
