#pragma once

#include "minigames/PopUpGame.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <memory>

namespace platform {
class Image;
class SceneObject;
} // namespace platform

namespace game {

class FindTheDifferenceData;
class GameEvent_Int;

// Find the difference: two pictures side by side in an open book; the child taps the places where
// they differ and each found place gets a circle. The hint button flashes the circles of the places
// not found yet. With every place found the game raises `miniGameDone` with `miniGameIndex` and
// fades out while its pop-up closes.
//
// The places are built from `m_data` at every opening, under
// "AnimationHolder/BookHolder/AnimationHolder/LeftPicture/Differences" and its "RightPicture" twin:
// an invisible area "Diff" with a `Difference` and its circle "Diff" as the only child. The first
// opening shows a random puzzle; every later one the puzzle drawn at the opening before.
// `Instance()` is the manager created last.
class FindTheDifferenceGameManager : public platform::Component,
                                     public LastCreated<FindTheDifferenceGameManager> {
public:
    int32_t miniGameIndex = 0;
    std::shared_ptr<GameEvent_Int> miniGameDone;
    std::shared_ptr<FindTheDifferenceData> m_data;
    platform::Sprite selectorCircleSprite;

    void Restart();
    void LoadLevel(int levelIndex);
    void FoundDifference();
    void Help();
    void ShowMiniGame();

    int foundCount() const { return foundDifferences; }
    int toFindCount() const { return differencesToFound; }
    int nextIndex() const { return index; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void Finished();
    int LevelCount() const;
    platform::Sequence HintOn(platform::Ref<platform::SceneObject> area);

    platform::Ref<platform::Image> leftPic, rightPic;
    platform::Ref<platform::SceneObject> leftDifferences, rightDifferences;
    int32_t foundDifferences = 0;
    int32_t differencesToFound = 0;
    int32_t index = 0;
};

} // namespace game
