#pragma once

#include "platform/Engine.h"
#include "platform/Sequence.h"

// Inside a sequence: waits until the next fixed step has begun. A sequence started in the physics
// phase (from a contact) would otherwise resume in the same fixed step, doing two units of work in
// it; counting steps keeps the game's step counts at one unit per fixed step.
#define FIXED_STEP_WAIT()                                                                                    \
    do {                                                                                                     \
        const uint64_t fixedStepBefore_ = ::platform::Engine::Get().fixedStepCount();                        \
        do {                                                                                                 \
            co_await ::platform::WaitForFixedStep();                                                         \
        } while (::platform::Engine::Get().fixedStepCount() == fixedStepBefore_);                            \
    } while (false)
