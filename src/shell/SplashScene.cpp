#include "shell/SplashScene.h"

#include "platform/Preferences.h"
#include "platform/Stages.h"
#include "platform/TypeBuilder.h"
#include "shell/AdsHooks.h"

#include <cstdint>

namespace game {

REGISTER_TYPE(SplashScene) {
    type.Base<platform::Component>();
}

void SplashScene::OnStart() {
    sceneToLoad = "MainScene";
    using platform::Preferences;
    // 32-bit wrap-around: a stored counter at the maximum (a doctored store) must not overflow.
    appStartedNumber =
        Preferences::HasKey("appStartedNumber")
            ? static_cast<int>(static_cast<uint32_t>(Preferences::GetInt("appStartedNumber")) + 1u)
            : 1;
    // Saved with the rest of the store when the game is paused.
    Preferences::SetInt("appStartedNumber", appStartedNumber);
    StartSequence("LoadingProgress", LoadingProgress());
    AdsHooks::Initialize();
}

platform::Sequence SplashScene::LoadingProgress() {
    // The pace of the splash only; nothing shows myProgress.
    while (myProgress < 1.0f) {
        myProgress += 0.05f;
        co_await platform::WaitForSeconds(0.05f);
    }
    progress = platform::Stages::LoadAsync(sceneToLoad);
    co_await platform::WaitUntil([this] { return progress->isDone; });
}

} // namespace game
