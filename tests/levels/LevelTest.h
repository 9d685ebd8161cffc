#pragma once

#include "Harness.h"

#include "levels/LevelManagerBase.h"
#include "platform/SceneObject.h"

#include <array>
#include <string>
#include <vector>

namespace testing_support {

// A level of as many phases as `items` has entries (entry i: the number of items of phase i)
// whose handlers script `scripted` actions of each phase and record every call, with the
// phase changes and the level's end.
class ScriptedLevel : public game::LevelManagerBase {
public:
    std::vector<std::string> calls;
    int scripted = 3;

    void OnCreate() override {
        BindLevelScript(this);
        OnPhaseDone.AddListener(this, "Record",
                                [this](int p) { calls.push_back("phase done " + std::to_string(p)); });
    }
    void SetPhase(int phaseToSet) {
        static constexpr std::array<PhaseScript<ScriptedLevel>, 4> kScripts{{
            {"PhaseOneActions", &ScriptedLevel::PhaseOneActions},
            {"PhaseTwoActions", &ScriptedLevel::PhaseTwoActions},
            {"PhaseThreeActions", &ScriptedLevel::PhaseThreeActions},
            {"PhaseFourActions", &ScriptedLevel::PhaseFourActions},
        }};
        BindPhaseScript(this, phaseToSet, kScripts);
    }
    void PhaseOneActions(int a) { Handle(0, a); }
    void PhaseTwoActions(int a) { Handle(1, a); }
    void PhaseThreeActions(int a) { Handle(2, a); }
    void PhaseFourActions(int a) { Handle(3, a); }
    void LevelDone() { calls.push_back("level done"); }

    platform::SceneObject* Item(int phase, int item) const { return ItemOfPhase(phase, item); }

private:
    void Handle(int phase, int a) {
        if (a >= scripted) {
            LogActionNotHandled(a);
            return;
        }
        calls.push_back("handler " + std::to_string(phase) + ":" + std::to_string(a));
    }
};

// Phases with `items[i]` placeholder items each, held under one object "Items".
inline std::vector<game::Phase> MakePhases(const std::vector<int>& items) {
    platform::SceneObject* holder = platform::SceneObject::Create("Items");
    std::vector<game::Phase> phases;
    for (size_t p = 0; p < items.size(); ++p) {
        game::Phase phase;
        for (int i = 0; i < items[p]; ++i)
            phase.itemsInPhase.emplace_back(
                platform::SceneObject::Create("Item" + std::to_string(p) + "_" + std::to_string(i), holder));
        phases.push_back(std::move(phase));
    }
    return phases;
}

} // namespace testing_support
