/*
 * Tells the physics world about an object whenever its RigidBody is enabled, disabled or switched,
 * and does nothing more when no world exists.
 */
#include "platform/physics/RigidBody.h"

#include "platform/Engine.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>()) world->RigidBodyChanged(sceneObject());
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>()) world->RigidBodyChanged(sceneObject());
}

void RigidBody::SetSimulated(bool on) {
    if (simulated == on) return;
    // Stored before the world is told, so the new value is already readable during that call.
    simulated = on;
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>()) world->RigidBodyChanged(sceneObject());
}

REGISTER_TYPE(RigidBody) {
    type.Base<Component>().Field("simulated", &RigidBody::simulated);
}

} // namespace platform
