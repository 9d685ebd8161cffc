#pragma once

#include "Harness.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"
#include "shell/GameController.h"
#include "shell/MenuManager.h"
#include "studio/MenuButtonController.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"

#include <string>

namespace testing_support {

// The studio stage with the small studio fixture (tests/fixtures/studio) in front of the game's
// assets: scene 1 episode 1 is a house, a tree, a sun, a flower and two puzzle pieces.
class StudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Assets::SetRoots(
            {FAIRYTALE_TEST_FIXTURES "/studio", FAIRYTALE_TEST_FIXTURES, FAIRYTALE_ASSETS_DIR});
        platform::Screen::SetSize(1920, 1080);
        platform::Input::Reset();
        platform::Engine& engine = platform::Engine::Get();
        platform::AudioSystem::Install(true);
        engine.AddSystem(std::make_unique<platform::PhysicsWorld>());
        engine.AddSystem(std::make_unique<platform::EventSystem>());
        engine.AddSystem(std::make_unique<platform::AnimationSystem>());
        game::GameController::instance.Reset();
        game::GameController::scene1video = false;
    }
    void TearDown() override {
        game::GameController::gameMode = 2;
        platform::Input::Reset();
        EngineTest::TearDown();
    }

    // Loads "Gameplay" in the given play variant and runs its first frame.
    void StartStudio(int gameMode, int width = 1920, int height = 1080) {
        game::GameController::gameMode = gameMode;
        platform::Screen::SetSize(width, height);
        std::string error;
        ASSERT_TRUE(platform::Stages::Load("Gameplay", &error)) << error;
        Step(2); // the switch, then the first frame (before it, every component's start)
        ASSERT_EQ(platform::Stages::CurrentName(), "Gameplay");
        studio = Camera()->GetComponent<game::SceneController>();
        undo = Camera()->GetComponent<game::UndoController>();
        ASSERT_TRUE(studio && undo);
    }
    // Scene 1, episode 1 (the construct variant: the episode its scene picks), until the picture
    // takes touches: the first mode switch (to Puzzle, Draw or Move by the variant) is over.
    void OpenPicture(int scene = 1, int episode = 1) {
        studio->SelectScene(scene);
        Step();
        if (game::GameController::gameMode != 1) studio->SelectEpisode(episode);
        StepSeconds(6.5f);
    }
    static platform::SceneObject* Camera() { return platform::SceneObject::Find("Main Camera"); }
    platform::SceneObject* Part(const std::string& path) const {
        platform::SceneObject* episode = studio->episodeInstance();
        return episode ? episode->FindChild(path) : nullptr;
    }
    static platform::Color Tint(platform::SceneObject* part) {
        return part->GetComponent<platform::SpriteRenderer>()->color;
    }
    static glm::vec2 ScreenOf(glm::vec3 world) {
        return glm::vec2(platform::Camera::main()->WorldToScreenPoint(world));
    }
    void Press(glm::vec2 screen) {
        platform::Input::SetPointerPosition(screen);
        platform::Input::SetPointerPressed(true);
        Step();
    }
    void MoveTo(glm::vec2 screen, int frames = 3) {
        platform::Input::SetPointerPosition(screen);
        Step(frames);
    }
    void Release() {
        platform::Input::SetPointerPressed(false);
        Step();
    }
    void TapWorld(glm::vec3 world) {
        Press(ScreenOf(world));
        Release();
    }
    void TapPart(const std::string& path) { TapWorld(Part(path)->transform().position()); }

    game::SceneController* studio = nullptr;
    game::UndoController* undo = nullptr;
};

inline const platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace testing_support
