/*
 * Runs the launch screen: a coroutine fills the bar, then either shows the start-up ad or loads
 * the splash stage. StartInterstitial calls SpeedUp once the ad has loaded or failed, and after a
 * shown ad closes it calls back to continue to the splash. Every path of the launch ends in
 * LoadSplashAfterIntro, which also switches the shared flags from launch to normal play.
 */
#include "ads/StartInterstitialIntro.h"

#include "ads/FakeLoading.h"
#include "ads/StartInterstitial.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "shell/StageSearch.h"

namespace game {

using platform::Log;

REGISTER_TYPE(StartInterstitialIntro) {
    type.Base<platform::Component>()
        .Field("progressBar", &StartInterstitialIntro::progressBar)
        .Field("blackBg", &StartInterstitialIntro::blackBg)
        .Method("SpeedUp", &StartInterstitialIntro::SpeedUp)
        .Method("EnableFakeLoadingAndLoadSplash", &StartInterstitialIntro::EnableFakeLoadingAndLoadSplash);
}

StartInterstitialIntro* StartInterstitialIntro::Instance() {
    if (!instance) instance = FindFirstInStages<StartInterstitialIntro>();
    return instance.Get();
}

void StartInterstitialIntro::OnCreate() {
    if (!instance) instance = this;
}

void StartInterstitialIntro::OnDestroy() {
    if (instance == this) instance = {};
}

void StartInterstitialIntro::OnStart() {
    speedupStep = 0.017f;
    StartSequence("Progress", Progress());
}

platform::Sequence StartInterstitialIntro::Progress() {
    co_await platform::WaitForSeconds(0.2f);
    platform::Engine& engine = platform::Engine::Get();
    // Taken after the short wait, so the timeout counts from here.
    const double start = engine.time();
    for (;;) {
        const float elapsed = static_cast<float>(engine.time() - start);
        if (elapsed > timeout || stopTimer) break;
        platform::Image* bar = progressBar.Get();
        if (!bar) {
            Log::Error("StartInterstitialIntro on " + sceneObject().Path() + ": no progressBar");
            // Leaves only the loop: the launch still goes on to the ad or the splash without a
            // bar.
            break;
        }
        if (!speedUp) {
            // While waiting, step is the filled fraction itself: 3 seconds of 15 give 0.2. After
            // SpeedUp it is an amount added per frame, so a bar at 0.2 gains 0.017 each time and
            // needs about 48 frames for the rest.
            step = elapsed / timeout;
            bar->fillAmount = step;
        } else {
            bar->fillAmount += step;
        }
        if (bar->fillAmount == 1.0f) stopTimer = true;
        co_await platform::WaitForNextFrame();
    }
    if (platform::Image* bar = progressBar.Get()) bar->fillAmount = 1.0f;
    HandleStartInterstitial();
}

// Overwriting step is essential, as it still holds the filled fraction; adding that each frame
// would make the bar leap.
void StartInterstitialIntro::SpeedUp() {
    speedUp = true;
    step = speedupStep;
}

void StartInterstitialIntro::HandleStartInterstitial() {
    StartInterstitial* start = StartInterstitial::Instance();
    if (!start || !start->adLoaded) {
        Log::Info("START INTERSTITIAL, AD NIJE LOADED UCITAJ SPLASH SCENU");
        LoadSplashAfterIntro();
        return;
    }
    Log::Info("START INTERSTITIAL, AD JE LOADED POZOVI START");
    // Set before the ad is shown, so that the resume after it does not make OnPause discard
    // adLoaded. The splash is not loaded here: that waits for the ad's closed callback.
    interstitialCalled = true;
    if (platform::Image* bg = blackBg.Get()) bg->sceneObject().SetActive(true);
    start->ShowStartInterstitial();
}

void StartInterstitialIntro::EnableFakeLoadingAndLoadSplash() {
    LoadSplashAfterIntro();
}

// Static so that StartInterstitial can finish the launch without an intro object. Only a failure
// already known when LoadAsync returns is logged.
void StartInterstitialIntro::LoadSplashAfterIntro() {
    FakeLoading::showFakeLoading = true;
    StartInterstitial::appStart = false;
    std::shared_ptr<platform::AsyncLoad> load = platform::Stages::LoadAsync("Splash");
    if (load->failed) Log::Error("Can't load scene: " + load->error);
}

// A return from the background before the ad was called drops the loaded mark, so the intro ends
// with the splash instead of an ad.
void StartInterstitialIntro::OnPause(bool paused) {
    if (paused) return;
    StartInterstitial* start = StartInterstitial::Instance();
    if (!start || !start->adLoaded) return;
    if (interstitialCalled) {
        Log::Info("VEC JE BIO POZVAN INTERSTITIAL, NE RADIM NISTA");
        return;
    }
    Log::Info("APLIKACIJA JE NASTAVLJENA, SAMO RESETUJEM ADLOADED");
    start->adLoaded = false;
}

} // namespace game
