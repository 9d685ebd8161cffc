#pragma once

#include "levels/CareLevelManager.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace platform {
class SceneObject;
class Transform;
} // namespace platform

namespace game {

// The playground level: the baby builds a sand castle, storey by storey, then plays on the swing
// and the slide. Phases 0 to 4 are the castle (one handler for all five): item 0 a draggable
// item (the bucket or the spade) whose completion shows the next storey and opens item 1, the
// castle pop-up, whose end releases the next phase's item. In phase 2 the baby splashes and
// knocks storey "Level2" down; phase 3 builds it again. Phase 5 is the play: item 0 goes onto
// the swing, items 1 to 3 slide down the slide one after another.
//
// The storeys are the children of `castleHolder`, "Level0" to "Level3", each with an ItemEffect
// list whose effect 0 shows it ("Level2" also has effect 1, knocked down). `sandPile` has an
// ItemEffect list: effect 0 when the baby splashes, effect 1 when "Level2" is built again.
class PlaygroundLevelManager : public CareLevelManager {
public:
    platform::Ref<platform::Transform> slideEndPos;
    platform::Ref<platform::Transform> castleHolder;
    platform::Ref<platform::SceneObject> sandPile;

    void OnCreate() override;
    void OnStart() override;

    void SetPhase(int phaseToSet) override;
    void PhaseCastleActions(int compleatedAction);
    void PhasePlayActions(int compleatedAction);
    // Log line at once; the sound and the next button 2 s later.
    void LevelDone() override;

    // The slide of one item down to `slideEndPos` (a timed sequence of the manager; several may
    // run at once on different items).
    platform::Sequence BabySlide(platform::Ref<platform::Transform> baby);

private:
    // The storey "Level" + `index` under `castleHolder`; null with a log line.
    platform::SceneObject* Storey(int index) const;
    void ShowStorey(int index);
    void StartSlide(platform::SceneObject* item);
};

} // namespace game
