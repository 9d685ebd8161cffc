#pragma once

#include "levels/CareLevelManager.h"

#include <vector>

namespace platform {
class Image;
}

namespace game {

// The bathroom level: the undressed baby is bathed in three phases and then chooses a toy. The
// level's nappy, onesie and dirt pictures take the chosen character's own; `progressBar` shows
// while the items that are rubbed in are in play.
//
// Phases (items by index):
//   0: 0 bubble bath, 1 duck, 2 shower button, 3 soap (4 s after the shower), 4 sponge
//   1: 0 shampoo (3 s after phase 0), 1 jug, 2 sponge again, 3 plug button, 4 towel (its second
//      target, the body, 5 s after the plug)
//   2: 0 nappy, 1 the select-item pop-up
class BathroomLevelManager : public CareLevelManager {
public:
    platform::Ref<platform::SceneObject> progressBar;
    std::vector<platform::Ref<platform::Image>> onesie; // three: the body and the sleeves
    platform::Ref<platform::Image> diper;
    std::vector<platform::Ref<platform::Image>> dirt;

    void OnCreate() override;

    void SetPhase(int phaseToSet) override;
    void PhaseOneActions(int compleatedAction);
    void PhaseTwoActions(int compleatedAction);
    void PhaseThreeActions(int compleatedAction);

private:
    // The character's nappy, onesie and dirt pictures onto the level's own images.
    void CopyCharacterPictures();
    void ShowProgressBar(bool shown);
};

} // namespace game
