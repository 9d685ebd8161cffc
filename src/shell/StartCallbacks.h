#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"

namespace game {

// Runs its authored callbacks once, before its first frame: how a stage started on its own
// (a test fixture) calls what the stages before it would have called.
class StartCallbacks : public platform::Component {
public:
    platform::CallbackList<> onStart;

    void OnStart() override { onStart.Invoke(); }
};

} // namespace game
