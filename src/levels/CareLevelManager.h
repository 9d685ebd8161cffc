#pragma once

#include "levels/BabyClothesStyle.h"
#include "levels/LevelManagerBase.h"
#include "platform/Object.h"
#include "platform/Sprite.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class SceneObject;
class Transform;
} // namespace platform

namespace game {

class BabyCharacter;

// The base of every care level (bathroom, lunch, playground, playroom, learn, birthday, sleep):
// the baby, its thought bubble, the next and home buttons, and the set-up every level does alike.
// A level keeps only its own phase scripts and where its set-up differs:
//
//   void MyLevelManager::OnCreate() {
//       LevelSetUp setUp;                      // the common set-up, except:
//       setUp.clothes = BabyClothesStyle::Play;
//       SetUpLevel(setUp);                     // buttons, script, baby
//       ShowThought(0);                        // what is the level's own
//   }
//   void MyLevelManager::SetPhase(int phaseToSet) { BindPhaseScript(this, phaseToSet, kScripts); }
//
// `SetPhase` and `LevelDone` are virtual, so the set-up binds the level's own; a level without
// phase handlers (or with a LevelDone of its own) overrides only what differs.
class CareLevelManager : public LevelManagerBase {
public:
    std::vector<platform::Sprite> thoughts; // the sprites the phase scripts show in the thought bubble
    platform::Ref<platform::Transform> characterHolder;
    platform::Ref<platform::SceneObject> buttonNext;
    platform::Ref<platform::SceneObject> buttonHome;

    // Binds the handler of phase `phaseToSet`. This form knows no phases: it logs "Set Phase: N"
    // and "Phase not handeled: N".
    virtual void SetPhase(int phaseToSet);
    // The common end of a level: the LevelDone sound, the next button shown, the home button
    // hidden, "Level is done".
    virtual void LevelDone();

    // The baby placed at set-up (null when its template or the holder is missing).
    platform::SceneObject* baby() const { return baby_.Get(); }
    // The BabyCharacter on the baby; null without a baby.
    BabyCharacter* Character() const;

    // How a level's set-up differs from the common one.
    struct LevelSetUp {
        // When SetPhase(0) binds the first phase: before the baby is placed (most levels), after
        // it (the playroom), or never (levels without phase handlers: binding SetPhase to the
        // phase changes is skipped too).
        enum class FirstPhase { BeforeBaby, AfterBaby, None };
        FirstPhase firstPhase = FirstPhase::BeforeBaby;
        float babyScale = 1.0f;                  // the baby's local scale on x and y
        std::optional<BabyClothesStyle> clothes; // how the baby is dressed; unchanged when empty
    };

protected:
    // The common set-up, in its order: the next button hidden and the home button shown;
    // LevelDone bound to the level's end; SetPhase(0) and SetPhase bound to the phase changes
    // (as `setUp.firstPhase` says); the chosen baby cloned under `characterHolder` at local
    // position zero; its clothes.
    void SetUpLevel(const LevelSetUp& setUp);
    // Same, with every step in its common form.
    void SetUpLevel() { SetUpLevel(LevelSetUp{}); }

    // Plays `state` on the baby's animation controller (the layer that has it).
    void Baby(std::string_view state);
    // Shows entry `index` of `thoughts` in the baby's thought bubble (a log line when there is no
    // such entry).
    void ShowThought(int index);
    void HideThought();

    // Runs `step` once, `seconds` from now, as a timed sequence of this manager: leaving the
    // stage (or deactivating the manager) drops it.
    void After(float seconds, std::function<void()> step);

private:
    platform::Ref<platform::SceneObject> baby_;
};

} // namespace game
