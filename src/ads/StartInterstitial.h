#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/ads/AdsSdk.h"

namespace game {

// The start-up interstitial, a second interstitial apart from the between-stages one, shown at
// launch (by the interstitial intro) and after returns from the background (by the fake loading
// screen). Initialises the ads SDK. Persistent.
class StartInterstitial : public platform::Component {
public:
    // Loaded and not yet shown.
    bool adLoaded = false;
    // The launch sequence is still under way (until the intro hands over to the splash).
    static inline bool appStart = true;

    static StartInterstitial* Instance();

    // Shows the ad while the fake loading screen is up or at launch; otherwise does nothing.
    void ShowStartInterstitial();
    // Shows the ad if it is loaded, whatever the state.
    void ShowAd();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    platform::AdHandle startInterstitial;

private:
    platform::Sequence InitializeAndLoad();
    void Subscribe();
    void HandleLoaded();
    void HandleFailed();
    void HandleClosed();
    static inline platform::Ref<StartInterstitial> instance;
};

} // namespace game
