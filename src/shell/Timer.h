#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <functional>

namespace game {

// One-shot delayed tasks. A task runs as a timed sequence of the component that scheduled it, so
// stopping that component's sequences, or deactivating or destroying its object, drops the task.
class Timer {
public:
    using Task = std::function<void()>;

    // Runs `task` once, `delay` seconds of game time from now (0: the next frame). Returns at once.
    static void Schedule(platform::Component* component, float delay, Task task);

    // The component of the most recent Schedule call.
    static inline platform::Ref<platform::Component> behaviour;
};

} // namespace game
