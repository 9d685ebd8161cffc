#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

// The persistent holder of the studio's process-wide state. The first one lives for the whole
// run; a copy that arrives with a later stage destroys its own object.
class GameController : public platform::Component {
public:
    // The live instance; when none is recorded, the first one in the loaded stages (may be null).
    static GameController* Instance();
    static inline platform::Ref<GameController> instance;

    // The studio's play variant: 1 or 2.
    static inline int gameMode = 2;
    // Set when studio scenes 1 to 4 are unlocked by a rewarded video; memory only.
    static inline bool scene1video = false;
    static inline bool scene2video = false;
    static inline bool scene3video = false;
    static inline bool scene4video = false;

    int sceneSelected = 0;
    int episodeSelected = 0;

    void OnCreate() override;
    void OnPause(bool paused) override;
};

} // namespace game
