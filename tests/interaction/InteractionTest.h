#pragma once

#include "Harness.h"

#include "platform/SceneObject.h"

#include <string>

namespace testing_support {

// A fresh engine plus helpers to build small scenes in code for the interaction components.
class InteractionTest : public EngineTest {
protected:
    // An inactive object: components added to it wait for SetActive(true) to be created, so their
    // fields can be set first.
    static platform::SceneObject* MakeInactive(const std::string& name,
                                               platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = platform::SceneObject::Create(name, parent);
        o->SetActive(false);
        return o;
    }
    // Steps whole frames of exactly one fixed step each.
    void FixedSteps(int n) { Step(n, 0.02f); }
};

} // namespace testing_support
