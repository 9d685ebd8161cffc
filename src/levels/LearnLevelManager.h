#pragma once

#include "levels/CareLevelManager.h"

#include <vector>

namespace game {

// The learn level: a corner of learning games beside the baby. Phase 0 holds one launch object
// per mini-game, entry i for the game whose index is i; each carries a child "HandTutorial", a
// pointing hand shown until that game has been finished once. The games report their end on one
// integer channel, heard by the GameEventListener_Int on this manager's object; when every game
// has been finished once the level is done, and a second later the next button shows.
class LearnLevelManager : public CareLevelManager {
public:
    void OnCreate() override;

    // Records that the mini-game with this index was finished.
    void CheckLearnMiniGame(int miniGameIndex);
    void LevelDone() override;

    const std::vector<bool>& finished() const { return miniGamesFinished; }

    // On a screen at most 1.4 times as wide as high, "Canvas/Background" goes to the origin.
    static void FitAspect(float aspect);

private:
    void ListenForGames();

    std::vector<bool> miniGamesFinished;
};

} // namespace game
