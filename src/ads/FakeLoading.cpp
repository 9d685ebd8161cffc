/*
 * Covers the game with a screen when it is paused and takes the screen away after the return,
 * leaving time for the start-up interstitial in between. OnPause schedules both the ad and a
 * fallback removal, and SetShowFakeLoading replaces that removal when an ad closes. The static
 * flags are shared with the launch code, which keeps the screen unused until it hands over to the
 * splash stage.
 */
#include "ads/FakeLoading.h"

#include "ads/StartInterstitial.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/StageSearch.h"

#include <charconv>

namespace game {

REGISTER_TYPE(FakeLoading) {
    type.Base<platform::Component>()
        .Method("SetShowFakeLoading", &FakeLoading::SetShowFakeLoading)
        .Method("ActivateFakeLoading", &FakeLoading::ActivateFakeLoading)
        .Method("DisableFakeLoadingPopup", &FakeLoading::DisableFakeLoadingPopup)
        .Method("ShowDelayedInterstitial", &FakeLoading::ShowDelayedInterstitial);
}

FakeLoading* FakeLoading::Instance() {
    if (!instance) instance = FindFirstInStages<FakeLoading>();
    return instance.Get();
}

void FakeLoading::OnCreate() {
    platform::SceneObject::MakePersistent(&sceneObject());
    if (!instance) instance = this;
}

void FakeLoading::OnDestroy() {
    if (instance == this) instance = {};
}

bool FakeLoading::screenShowing() const {
    platform::SceneObject* screen = sceneObject().GetChild(0);
    return screen && screen->activeSelf();
}

void FakeLoading::ActivateFakeLoading(bool status) {
    if (platform::SceneObject* screen = sceneObject().GetChild(0))
        screen->SetActive(status);
    else
        platform::Log::Warning("FakeLoading on " + sceneObject().Path() + ": no screen (first child)");
}

void FakeLoading::DisableFakeLoadingPopup() {
    // Clearing the flag also stops a delayed interstitial that is still pending from showing.
    fakeLoadingCurrentlyActive = false;
    ActivateFakeLoading(false);
}

void FakeLoading::OnPause(bool paused) {
    if (!showFakeLoading || StartInterstitial::appStart) return;
    if (paused) {
        // A removal left over from an earlier return would otherwise take the screen down during
        // this pause.
        CancelInvoke("DisableFakeLoadingPopup");
        ActivateFakeLoading(true);
        fakeLoadingCurrentlyActive = true;
    } else {
        // With the default of 8 the screen stays for six seconds after the ad attempt at second 2,
        // unless a closing ad removes it sooner.
        Invoke("DisableFakeLoadingPopup", static_cast<float>(fakeLoadingRemovalTimer));
        Invoke("ShowDelayedInterstitial", 2.0f);
    }
}

void FakeLoading::ShowDelayedInterstitial() {
    if (!fakeLoadingCurrentlyActive && !StartInterstitial::appStart) return;
    platform::Log::Info("START INTERSTITIAL PUSHTEN");
    if (StartInterstitial* start = StartInterstitial::Instance()) start->ShowAd();
}

// "3" removes the screen after three seconds. "", "3s", "0" and "-1" remove it at once, because
// the whole text must parse to a number above zero; the negated comparison also catches NaN. The
// permission flag is set even when no screen is showing.
void FakeLoading::SetShowFakeLoading(const std::string& message) {
    showFakeLoading = true;
    if (!screenShowing()) return;
    CancelInvoke("DisableFakeLoadingPopup");
    float seconds = 0.0f;
    auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), seconds);
    if (message.empty() || ec != std::errc() || end != message.data() + message.size() || !(seconds > 0.0f))
        DisableFakeLoadingPopup();
    else
        Invoke("DisableFakeLoadingPopup", seconds);
}

} // namespace game
