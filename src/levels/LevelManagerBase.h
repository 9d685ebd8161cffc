#pragma once

#include "levels/IntEvent.h"
#include "levels/Phase.h"
#include "platform/CallbackList.h"
#include "platform/Component.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class Transform;
}

namespace game {

// Counts the actions of a level's phases. Every completed item, pressed button or finished
// pop-up reports one action through ActionDoneInPhase; when a phase has as many actions as items
// the level moves to the next phase, and after the last phase it is done. Base of every care
// level manager and of the kitchen pop-ups that run phases of their own.
//
// A concrete manager scripts its phases with one handler per phase, bound by SetPhase through
// BindPhaseScript, and sets itself up with BindLevelScript and PlaceBaby.
class LevelManagerBase : public platform::Component {
public:
    std::vector<Phase> levelConfig; // phase 0 is played first

    // Records one completed action of the current phase (nothing once the level is done).
    void ActionDoneInPhase();
    // Back to the first action of the first phase; the scene and the callback lists stay as they are.
    void ResetLevel();

    // Read-only views of the counters, for listeners and tests.
    int actionsDoneInPhaseCount() const { return actionsDoneInPhase; }
    int phasesDoneCount() const { return phasesDone; }
    bool levelFinishedState() const { return levelFinished; }

    // The character template a level loads: "Characters/" + the chosen character, or
    // "Characters/BabyBoy" while none is chosen.
    static std::string CharacterTemplatePath();

protected:
    IntEvent OnActionDone; // the index, in the current phase, of the action just done
    IntEvent OnPhaseDone;  // the number of phases done, the index of the phase now starting
    platform::CallbackList<> OnLevelDone;
    int phasesDone = 0;

    // One phase's handler: its method name (how it is known on OnActionDone) and the method.
    template <class M> struct PhaseScript {
        const char* name;
        void (M::*handler)(int);
    };

    // The common form of SetPhase: logs "Set Phase: N", then binds the handler of phase N to
    // OnActionDone in place of the one bound before; without one (past the end of `scripts`, or
    // an entry with no handler) it logs "Phase not handeled: N" and leaves the previous handler
    // bound, so a later phase can go on with an earlier phase's handler.
    template <class M, std::size_t N>
    void BindPhaseScript(M* self, int phaseToSet, const std::array<PhaseScript<M>, N>& scripts) {
        LogSetPhase(phaseToSet);
        if (phaseToSet < 0 || static_cast<std::size_t>(phaseToSet) >= N ||
            !scripts[static_cast<std::size_t>(phaseToSet)].handler) {
            LogPhaseNotHandled(phaseToSet);
            return;
        }
        const PhaseScript<M> script = scripts[static_cast<std::size_t>(phaseToSet)];
        OnActionDone.RemoveAllListeners();
        OnActionDone.AddListener(self, script.name,
                                 [self, script](int action) { (self->*script.handler)(action); });
    }

    // Set-up of a care level, in its order: binds the manager's LevelDone to OnLevelDone, calls
    // SetPhase with 0 (unless the level binds its first phase itself), and binds SetPhase to
    // OnPhaseDone. Logs when levelConfig is empty: such a level stays inert.
    template <class M> void BindLevelScript(M* self, bool setFirstPhase = true) {
        WarnIfNoPhases();
        OnLevelDone.RemoveAllListeners();
        OnLevelDone.AddListener(self, "LevelDone", [self] { self->LevelDone(); });
        if (setFirstPhase) self->SetPhase(0);
        OnPhaseDone.RemoveAllListeners();
        OnPhaseDone.AddListener(self, "SetPhase", [self](int phase) { self->SetPhase(phase); });
    }

    // Loads "Characters/" + the chosen character ("BabyBoy" when none is chosen), clones it under
    // `holder` at local position zero with local scale `scale`, and returns the clone; null (with a
    // log line naming the template) when the template or the holder is missing.
    platform::SceneObject* PlaceBaby(platform::Transform* holder, float scaleX = 1.0f, float scaleY = 1.0f);

    // The common end of a level: the sound LevelDone, the next button shown, the home button
    // hidden, "Level is done".
    void PresentLevelDone(platform::SceneObject* buttonNext, platform::SceneObject* buttonHome);

    // Entry `item` of phase `phase` of levelConfig, or null with a log line when there is none.
    platform::SceneObject* ItemOfPhase(int phase, int item) const;
    // Item `item` of the current phase.
    platform::SceneObject* CurrentItem(int item) const { return ItemOfPhase(phasesDone, item); }
    // Item `item` of the phase after the current one.
    platform::SceneObject* NextPhaseItem(int item) const { return ItemOfPhase(phasesDone + 1, item); }

    // The default branch of every phase handler: "Action not handeled: N".
    static void LogActionNotHandled(int compleatedAction);

private:
    void LogSetPhase(int phaseToSet) const;
    void LogPhaseNotHandled(int phaseToSet) const;
    void WarnIfNoPhases() const;

    int actionsDoneInPhase = 0;
    bool levelFinished = false;
};

} // namespace game
