#pragma once

#include "Harness.h"

#include "platform/AutomationTargets.h"
#include "platform/DataLoader.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Stages.h"
#include "platform/ui/Device.h"
#include "shell/AdsHooks.h"
#include "shell/GlobalVariables.h"
#include "shell/GrownUpGate.h"
#include "shell/MenuManager.h"
#include "shell/PromotionHooks.h"
#include "shell/SoundManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A fresh engine plus the shell's process-wide state put back to a first run: empty strings,
// sound on, no main menu seen yet, no ads manager, no promotion panel, an empty preferences file.
class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::GlobalVariables::applicationID.clear();
        game::GlobalVariables::sceneToLoad.clear();
        game::GlobalVariables::selectedCharacter.clear();
        game::SoundManager::musicOn = 1;
        game::SoundManager::soundOn = 1;
        game::MenuManager::mainSceneLoaded = false;
        game::AdsHooks::Current() = {};
        game::PromotionHooks::Current() = {};
        // The shell's own tests see the plain behaviour; the gate's tests switch it on.
        game::GrownUpGate::enabled = false;
        platform::Device::ClearOpenedURLs();
        platform::Input::SetMultiTouchEnabled(true);
        prefsDir = std::filesystem::temp_directory_path() / ("fairytale-shell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(prefsDir);
        prefsFile = (prefsDir / "prefs.json").string();
        std::filesystem::remove(prefsFile);
        platform::Preferences::Open(prefsFile);
        platform::Preferences::DeleteAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        game::GrownUpGate::enabled = true;
        game::AdsHooks::Current() = {};
        game::PromotionHooks::Current() = {};
        std::filesystem::remove_all(prefsDir);
    }

    // Builds the fixture stage `file` under the stage name `name` and switches to it (one frame).
    void LoadStageAs(const std::string& file, const std::string& name) {
        const std::string relative = "stages/" + file + ".json";
        auto path = platform::Assets::Resolve(relative);
        ASSERT_TRUE(path) << relative;
        platform::LoadContext ctx(relative);
        nlohmann::json j = platform::DataLoader::ParseFile(*path, relative);
        platform::Engine& engine = platform::Engine::Get();
        engine.QueueStage(platform::DataLoader::BuildStage(name, j, ctx), nullptr, engine.frameCount());
        Step();
        ASSERT_EQ(platform::Stages::CurrentName(), name);
    }

    // An ads manager that writes down every call made to it.
    void InstallFakeAds() {
        game::AdsHooks& ads = game::AdsHooks::Current();
        ads.exists = [] { return true; };
        ads.showBanner = [this](bool b) {
            adsCalls.push_back(std::string("showBanner(") + (b ? "true)" : "false)"));
        };
        ads.hideBanner = [this](bool b) {
            adsCalls.push_back(std::string("hideBanner(") + (b ? "true)" : "false)"));
        };
        ads.refreshUIBannerHeight = [this] { adsCalls.push_back("refresh"); };
        ads.initialize = [this] { adsCalls.push_back("initialize"); };
        ads.showInterstitial = [this] { adsCalls.push_back("interstitial"); };
        ads.showVideoReward = [this] { adsCalls.push_back("video"); };
        ads.setBannerHeight = [this](int h) {
            adsCalls.push_back("bannerHeight(" + std::to_string(h) + ")");
        };
        ads.privacyPolicyLink = [] { return std::string("https://example.org/privacy"); };
    }

    // Presses the object at its centre with the pointer, keeps it down `seconds` longer than one
    // frame, and lets go.
    void PressFor(platform::SceneObject* object, float seconds) {
        ASSERT_NE(object, nullptr);
        std::optional<glm::vec2> at = platform::ScreenCentreOf(*object);
        ASSERT_TRUE(at) << object->Path();
        platform::Input::SetPointerPosition(*at);
        Step();
        platform::Input::SetPointerPressed(true);
        Step();
        StepSeconds(seconds);
        platform::Input::SetPointerPressed(false);
        Step();
    }

    // Presses a key for one frame.
    void PressKey(platform::Key key) {
        platform::Input::SetKeyPressed(key, true);
        Step();
        platform::Input::SetKeyPressed(key, false);
        Step();
    }

    std::vector<std::string> adsCalls;
    std::filesystem::path prefsDir;
    std::string prefsFile;
};

} // namespace testing_support
