// EventSystem: presses on world colliders, for the pointer that no interface element took.
#include "platform/ui/EventSystem.h"

#include "platform/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

// Every component of the collider's object hears it, while the object stays active; a hook may
// destroy the collider or change the components, so each step re-reads through the Ref.
void Deliver(const Ref<Collider>& target, bool press) {
    for (size_t i = 0;; ++i) {
        Collider* c = target.Get();
        if (!c) return;
        SceneObject& object = c->sceneObject();
        if (!object.activeInHierarchy() || i >= object.components().size()) return;
        Component* component = object.components()[i].get();
        if (press)
            component->OnPress();
        else
            component->OnRelease();
    }
}

} // namespace

void EventSystem::PressWorld(glm::vec2 screen) {
    PhysicsWorld* physics = Engine::Get().GetSystem<PhysicsWorld>();
    Collider* front = physics ? physics->OverlapPoint(PhysicsWorld::ScreenToWorld(screen)) : nullptr;
    if (!front) return;
    pressedCollider_ = front;
    Deliver(pressedCollider_, true);
}

void EventSystem::ReleaseWorld() {
    Ref<Collider> released = pressedCollider_;
    pressedCollider_.Reset();
    Deliver(released, false);
}

} // namespace platform
