/*
 * Builds a small interface scene for a test and drives it with a simulated pointer. SetUp fixes
 * the screen size and clears the input before it makes the camera, the canvas and the event
 * system, so the layout starts from known values. The pointer helpers write the new state to Input
 * and then run a frame with Step, so a test can check the result as soon as the helper returns.
 * Input and Screen are reached through static calls and not through the scene, which is why
 * TearDown puts both back.
 */
#pragma once

#include "Harness.h"

#include "platform/Input.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <vector>

namespace testing_support {

// A main camera at (0, 0, -10), a 1920x1080 screen and a canvas with a scaler and a hit
// tester: one interface unit is one pixel, and positions below are from the bottom-left.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Screen::SetSize(1920, 1080);
        platform::Input::Reset();
        platform::SceneObject* cam = platform::SceneObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<platform::Camera>();
        canvas = MakeCanvas("Canvas");
        eventSystem = platform::Engine::Get().AddSystem(std::make_unique<platform::EventSystem>());
    }
    void TearDown() override {
        platform::Input::Reset();
        platform::Screen::SetSize(1920, 1080);
        EngineTest::TearDown();
    }

    static platform::Canvas* MakeCanvas(const std::string& name) {
        platform::SceneObject* o = platform::SceneObject::Create(name);
        platform::UiRect::Ensure(*o);
        o->AddComponent<platform::CanvasScaler>();
        auto* c = o->AddComponent<platform::Canvas>();
        o->AddComponent<platform::HitTester>();
        return c;
    }

    // A rect anchored at its parent's bottom-left corner, centred on `center`.
    template <class G = platform::RaycastTargetGraphic>
    static platform::SceneObject* Element(const std::string& name, platform::SceneObject* parent,
                                          glm::vec2 center, glm::vec2 size) {
        platform::SceneObject* o = platform::SceneObject::Create(name, parent);
        platform::UiRect& r = platform::UiRect::Ensure(*o);
        // With both anchors on one point the rect does not stretch with its parent, so the size
        // delta is its whole size: {100, 50} gives 100 by 50.
        r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(center);
        // Passing void as G gives a bare rect with no graphic, for containers such as lists and
        // groups.
        if constexpr (!std::is_same_v<G, void>) o->AddComponent<G>();
        return o;
    }

    void MoveTo(glm::vec2 p) {
        platform::Input::SetPointerPosition(p);
        Step();
    }
    void PressAt(glm::vec2 p) {
        platform::Input::SetPointerPosition(p);
        platform::Input::SetPointerPressed(true);
        Step();
    }
    void ReleaseAt(glm::vec2 p) {
        platform::Input::SetPointerPosition(p);
        platform::Input::SetPointerPressed(false);
        Step();
    }
    // Press and release take a frame each; set within one frame, the release would overwrite the
    // press before Step ran.
    void Tap(glm::vec2 p) {
        PressAt(p);
        ReleaseAt(p);
    }

    platform::Camera* camera = nullptr;
    platform::Canvas* canvas = nullptr;
    platform::EventSystem* eventSystem = nullptr;
};

} // namespace testing_support
