#pragma once

#include "shell/ShellTest.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

#include <memory>

namespace testing_support {

// A care level's stage with the systems a level runs on (sound recorded, contacts, pointer,
// animation), the girl chosen, and the screen put back to 1920 x 1080 afterwards.
class CareLevelStageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::Engine& engine = platform::Engine::Get();
        platform::AudioSystem::Install(true);
        engine.AddSystem(std::make_unique<platform::PhysicsWorld>());
        engine.AddSystem(std::make_unique<platform::EventSystem>());
        engine.AddSystem(std::make_unique<platform::AnimationSystem>());
        game::GlobalVariables::selectedCharacter = "BabyGirl";
    }
    void TearDown() override {
        platform::Screen::SetSize(1920, 1080);
        ShellTest::TearDown();
    }
};

} // namespace testing_support
