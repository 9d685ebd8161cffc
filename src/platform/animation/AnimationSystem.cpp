/*
 * Keeps a list of live controllers and advances them once per Animate call. Each controller stores
 * its own index in the list, so Add and Remove need no search. Removal empties the slot, and
 * Compact closes the gaps at once or, during a walk, when the walk is over.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationController.h"

namespace platform {

AnimationSystem::~AnimationSystem() {
    for (AnimationController* c : live_)
        if (c) c->systemSlot_ = -1;
}

void AnimationSystem::Add(AnimationController& controller) {
    if (controller.systemSlot_ >= 0 && static_cast<size_t>(controller.systemSlot_) < live_.size() &&
        live_[static_cast<size_t>(controller.systemSlot_)] == &controller)
        return;
    controller.systemSlot_ = static_cast<int>(live_.size());
    live_.push_back(&controller);
}

void AnimationSystem::Remove(AnimationController& controller) {
    int slot = controller.systemSlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= live_.size() ||
        live_[static_cast<size_t>(slot)] != &controller)
        return;
    controller.systemSlot_ = -1;
    // Leave a hole rather than shifting: indices stay valid while Animate walks the list.
    live_[static_cast<size_t>(slot)] = nullptr;
    ++holes_;
    if (!walking_) Compact();
}

void AnimationSystem::Compact() {
    if (holes_ == 0) return;
    size_t out = 0;
    for (AnimationController* c : live_) {
        if (!c) continue;
        // The write index never passes the read position, so packing in place loses nothing: [A,
        // null, B] becomes [A, B], and B's slot changes from 2 to 1.
        c->systemSlot_ = static_cast<int>(out);
        live_[out++] = c;
    }
    live_.resize(out);
    holes_ = 0;
}

void AnimationSystem::Animate(float dt) {
    Engine::BusyScope busy;
    walking_ = true;
    const size_t count = live_.size(); // controllers that become live meanwhile start next frame
    for (size_t i = 0; i < count; ++i)
        if (AnimationController* c = live_[i]) c->Advance(dt);
    walking_ = false;
    Compact();
}

} // namespace platform
