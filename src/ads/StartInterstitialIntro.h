#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace platform {
class Image;
}

namespace game {

// Drives the interstitial intro: a progress bar fills while the start-up ad loads (linearly over
// `timeout` seconds, quickly once the SDK has answered), then the ad shows over `blackBg`, or the
// game goes on to the splash stage without it.
class StartInterstitialIntro : public platform::Component {
public:
    platform::Ref<platform::Image> progressBar;
    platform::Ref<platform::Image> blackBg;

    static inline float timeout = 15.0f;
    static inline float speedupStep = 0.017f;
    static inline float step = 0.0f;

    static StartInterstitialIntro* Instance();

    void SpeedUp();
    void EnableFakeLoadingAndLoadSplash();
    void HandleStartInterstitial();
    // The hand-over to the splash stage: the launch is over, the fake loading screen may show.
    static void LoadSplashAfterIntro();

    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    platform::Sequence Progress();

    bool stopTimer = false;
    bool speedUp = false;
    bool interstitialCalled = false;
    static inline platform::Ref<StartInterstitialIntro> instance;
};

} // namespace game
