/*
 * Gives tests a running game without a renderer and helpers to load a stage, find objects by path
 * and drive the pointer. The pointer helpers set the input state first and then step the engine,
 * so the game has seen a press, move or release when the call returns. Input and screen size are
 * shared by the whole process, so they are reset on both sides of each test.
 */
#pragma once

#include "Harness.h"

#include "app/Systems.h"
#include "platform/AutomationTargets.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/Transform.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

#include <glm/glm.hpp>
#include <string>

namespace testing_support {

// A fixture stage with every system the game runs with (no renderer), driven by the real pointer
// at the game's default screen of 1920 x 1080 in frames of 1/60 s.
class StageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Input::Reset();
        platform::Screen::SetSize(1920, 1080);
        game::InstallGameSystems(nullptr, true);
    }
    void TearDown() override {
        platform::Input::Reset();
        platform::Screen::SetSize(1920, 1080);
        EngineTest::TearDown();
    }

    // The assertion leaves only this function, so a test that must stop on a failed load has to
    // check for it itself. The switch is forced at once, and one frame then runs before any object
    // is looked up.
    void LoadStage(const std::string& name) {
        ASSERT_TRUE(platform::Stages::Load(name)) << name;
        platform::Engine::Get().SwitchStageNow();
        Step(1);
    }

    static platform::SceneObject* Object(const std::string& path) {
        return platform::SceneObject::FindPath(path, true);
    }
    template <class T> static T* Get(const std::string& path) {
        platform::SceneObject* o = Object(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string StateOf(const std::string& path, int layer = 0) {
        auto* anim = Get<platform::AnimationController>(path);
        return anim ? std::string(anim->GetCurrentState(layer).name) : std::string("<no controller>");
    }
    // A missing object or one without a screen centre gives (-1, -1), which lies outside the
    // screen, so a tap there misses instead of failing the test.
    static glm::vec2 CentreOf(const std::string& path) {
        platform::SceneObject* o = Object(path);
        if (!o) return glm::vec2(-1.0f);
        return platform::ScreenCentreOf(*o).value_or(glm::vec2(-1.0f));
    }

    void PointerDown(glm::vec2 at) {
        platform::Input::SetPointerPosition(at);
        platform::Input::SetPointerPressed(true);
        Step(1);
    }
    void PointerMove(glm::vec2 to) {
        platform::Input::SetPointerPosition(to);
        Step(1);
    }
    void PointerUp() {
        platform::Input::SetPointerPressed(false);
        Step(1);
    }
    void Tap(const std::string& path) {
        PointerDown(CentreOf(path));
        PointerUp();
    }
    // Presses at `from`, moves to `to` in even steps over `frames` frames; keeps holding.
    void DragTo(glm::vec2 from, glm::vec2 to, int frames = 20) {
        PointerDown(from);
        // Starts at 1 because the press already covered `from`: with 20 frames the first move goes
        // 1/20 of the way and the last lands exactly on `to`.
        for (int i = 1; i <= frames; ++i)
            PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    // Steps until `done` holds; the seconds it took, or -1 after `limit` seconds.
    template <class F> float SecondsUntil(F done, float limit = 20.0f) {
        const double start = platform::Engine::Get().time();
        // The condition is tested before each step, so one that already holds gives 0 and no frame
        // runs.
        while (platform::Engine::Get().time() - start < limit) {
            if (done()) return static_cast<float>(platform::Engine::Get().time() - start);
            Step(1);
        }
        return -1.0f;
    }
};

} // namespace testing_support
