#pragma once

#include "levels/CareLevelManager.h"

namespace game {

// The lunch level: the baby is fed in four phases. Buttons open the kitchen pop-ups (cooking,
// the magic potion, the milk), which report back through their channels; the child then feeds
// the baby and wipes its mouth, while the baby's thought shows what it wants next (`thoughts`
// 0 at set-up, 1, 2, 3 after phases 0, 1, 2).
//
// Phases (items by index):
//   0: 0 cook button, 1 its pop-up, 2 spoon, 3 potion button, 4 its pop-up, 5 spoon, 6 napkin
//   1: 0 food, 1 napkin
//   2: 0 milk button, 1 its pop-up, 2 bottle, 3 napkin
//   3: 0 juice button, 1 juice glass, 2 napkin
class LunchLevelManager : public CareLevelManager {
public:
    void OnCreate() override;

    void SetPhase(int phaseToSet) override;
    void PhaseOneActions(int compleatedAction);
    void PhaseTwoActions(int compleatedAction);
    void PhaseThreeActions(int compleatedAction);
    void PhaseFourActions(int compleatedAction);

    // Layout for very wide screens: "AspectFix" is scaled and moved down when wider than 2:1.
    static void FitAspect(float aspect);
};

} // namespace game
