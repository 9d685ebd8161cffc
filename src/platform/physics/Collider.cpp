#include "platform/physics/Collider.h"

#include "platform/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

Collider::~Collider() {
    // Normally OnDisable has already left the world; this covers a collider freed without it.
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>(); world && worldIndex_ >= 0)
        world->Remove(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    return rigidBody_.Get();
}

bool Collider::IsSimulated() const {
    RigidBody* rb = rigidBody_.Get();
    return worldIndex_ >= 0 && (!rb || rb->simulated);
}

bool Collider::OverlapPoint(glm::vec2 world) const {
    PhysicsWorld* physics = Engine::Get().GetSystem<PhysicsWorld>();
    return physics && physics->Contains(*this, world);
}

void Collider::ResolveRigidBody() {
    RigidBody* rb = GetComponent<RigidBody>();
    rigidBody_ = rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisable() {
    // Its contacts end at the next fixed step, when the world sees it gone.
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>(); world && worldIndex_ >= 0)
        world->Remove(*this);
}

void Collider::OnDestroy() {
    // The collider is about to be freed: its contacts end now, while it can still be named.
    if (PhysicsWorld* world = Engine::Get().GetSystem<PhysicsWorld>()) world->ColliderDestroyed(*this);
}

REGISTER_TYPE(Collider) {
    type.Base<Component>().Field("isTrigger", &Collider::isTrigger).Field("offset", &Collider::offset);
}

} // namespace platform
