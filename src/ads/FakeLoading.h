#pragma once

#include "platform/Component.h"

#include <string>

namespace game {

// The fake loading screen: covers the game when it goes to the background and, after a return,
// shows the start-up interstitial two seconds later and goes away when that ad closes (or after
// `fakeLoadingRemovalTimer` seconds). The component's first child is the screen, a canvas of its
// own in front of the game's interface that follows the main camera of every stage.
class FakeLoading : public platform::Component {
public:
    // The screen may be used (false until the launch sequence is over).
    static inline bool showFakeLoading = false;
    // The screen shows because of a return from the background.
    static inline bool fakeLoadingCurrentlyActive = false;
    static inline int fakeLoadingRemovalTimer = 8;

    static FakeLoading* Instance();

    // Every ad-closed handler calls it with "": the screen goes at once. A number of seconds
    // removes it after that long instead.
    void SetShowFakeLoading(const std::string& message);
    void ActivateFakeLoading(bool status);
    void DisableFakeLoadingPopup();
    void ShowDelayedInterstitial();
    bool screenShowing() const;

    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    static inline platform::Ref<FakeLoading> instance;
};

} // namespace game
