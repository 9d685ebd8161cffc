#pragma once

#include "levels/CareLevelManager.h"

#include <vector>

namespace platform {
class Image;
}

namespace game {

// The sleep level: the baby in its sleeping clothes gets ready for bed in three phases. Its
// thought bubble shows the level's own pictures of what it wants next (`imagesToReplace`, whose
// girl versions `replacementSprites` are swapped in at set-up); toys, a blanket and a night-light
// are chosen in select-item pop-ups; the bedtime book is read; and at the end the baby sleeps.
// The stage holds "RattleTarget" (moved onto the baby's body at set-up) and "ItemsHolder".
//
// Phases (items by index):
//   0: 0 rattle, 1 the toys pop-up
//   1: 0 the rattle again (2 s after phase 0), 1 cup, 2 the blankets pop-up, 3 book button,
//      4 the bedtime book, 5 biscuit
//   2: 0 cloth (4 s after phase 1), 1 toothbrush, 2 the night-lights pop-up, 3 lamp button,
//      4 the good-night pop-up (its child 1, child 0 holds the boy and the girl)
class SleepLevelManager : public CareLevelManager {
public:
    std::vector<platform::Ref<platform::Image>> imagesToReplace;
    std::vector<platform::Sprite> replacementSprites;

    void OnCreate() override;

    void SetPhase(int phaseToSet) override;
    void PhaseOneActions(int compleatedAction);
    void PhaseTwoActions(int compleatedAction);
    void PhaseThreeActions(int compleatedAction);
    // The baby falls asleep dreaming of `thoughts` entry 0.
    void LevelDone() override;

private:
    // "RattleTarget" onto the baby's "AnimationHolder/Torso" at sibling index 3.
    void AttachRattleTarget();
    void SwapGirlPictures();
    // ShowThought with the current sprite of `imagesToReplace` entry `index`.
    void ShowImageThought(int index);
    // Marks the first choice of the item's select-item pop-up and opens it.
    void OpenSelection(platform::SceneObject* popUp);
};

} // namespace game
