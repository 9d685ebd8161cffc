#pragma once

#include "platform/Engine.h"

#include <vector>

namespace platform {

class AnimationController;

// Advances every live AnimationController in frame phase 7, in the order they became live.
// Controllers register themselves in OnEnable and leave in OnDisable, so add this system before
// any stage with controllers is loaded. Steady frames allocate nothing.
class AnimationSystem : public EngineSystem {
public:
    ~AnimationSystem() override;
    void Animate(float dt) override;

    // Called by AnimationController; a controller added during Animate first advances next frame.
    void Add(AnimationController& controller);
    void Remove(AnimationController& controller);
    size_t liveCount() const { return live_.size() - holes_; }

private:
    void Compact();

    std::vector<AnimationController*> live_; // null where one left during Animate
    size_t holes_ = 0;
    bool walking_ = false;
};

} // namespace platform
