#pragma once

#include "InteractionTest.h"

#include "interaction/ItemDrag.h"
#include "platform/Input.h"
#include "platform/Stages.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace testing_support {

// The interaction lab fixture with physics and pointer events, driven by the pointer in frames of
// exactly one fixed step. Lab positions are interface units from the screen's centre; at the
// default 1920 x 1080 screen they are pixels from (960, 540).
class LabTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        platform::Input::Reset();
        platform::Engine::Get().AddSystem(std::make_unique<platform::PhysicsWorld>());
        platform::Engine::Get().AddSystem(std::make_unique<platform::EventSystem>());
        ASSERT_TRUE(platform::Stages::Load("InteractionLab"));
        FixedSteps(3); // the stage switches, items start, then record their start a frame later
    }
    void TearDown() override {
        platform::Input::Reset();
        InteractionTest::TearDown();
    }

    static glm::vec2 Screen(float x, float y) { return {960.0f + x, 540.0f + y}; }
    void Press(float x, float y) {
        platform::Input::SetPointerPosition(Screen(x, y));
        platform::Input::SetPointerPressed(true);
        FixedSteps(1);
    }
    void MoveTo(float x, float y) {
        platform::Input::SetPointerPosition(Screen(x, y));
        FixedSteps(1);
    }
    void Release() {
        platform::Input::SetPointerPressed(false);
        FixedSteps(1);
    }
    // Presses the item at `from`, drags it up to `to` in two moves (past the drag threshold).
    void PickUpAndMove(glm::vec2 from, glm::vec2 to) {
        Press(from.x, from.y);
        MoveTo(from.x + (to.x - from.x) * 0.5f, from.y + (to.y - from.y) * 0.5f);
        MoveTo(to.x, to.y);
    }
    // Steps until a log line contains `text`; returns the steps taken (-1 after `limit`).
    int StepsUntilLog(const std::string& text, int limit = 400) {
        const int before = LogCount(text);
        for (int i = 1; i <= limit; ++i) {
            FixedSteps(1);
            if (LogCount(text) > before) return i;
        }
        return -1;
    }

    static platform::SceneObject* Lab(const std::string& path) {
        platform::SceneObject* o = platform::SceneObject::FindPath("Canvas/Content/" + path, true);
        if (!o) o = platform::SceneObject::FindPath("Canvas/" + path, true);
        return o;
    }
    template <class T> static T* LabComponent(const std::string& path) {
        platform::SceneObject* o = Lab(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static game::ItemDrag* Item(const std::string& name) { return LabComponent<game::ItemDrag>(name); }
};

} // namespace testing_support
