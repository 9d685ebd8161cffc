#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

#include <memory>
#include <vector>

namespace platform {
class SceneObject;
}

namespace game {

class GameEvent;
class GameEvent_Int;
class MatchTheColorItem;

// The match-the-colour pop-up: a column of fruits faces a column of coloured shapes in an open
// book ("AnimationHolder/BookHolder/AnimationHolder/Fruits" and ".../ColorShape" under the
// manager). Every fruit colour connected once ends the game: it raises `miniGameDone` with
// `miniGameIndex` (or, without it, `actionDoneInPhase`) and closes its pop-up, with a fade, or in
// the playroom with the "WiresConnect" animation instead. "HandPointer" shows the hint,
// "ButtonExit" leaves (it is not offered in the playroom, where the robot waits for its repair).
class MatchTheColorGameManager : public platform::Component {
public:
    // Authored.
    int miniGameIndex = 0;
    std::shared_ptr<GameEvent_Int> miniGameDone;  // may be empty
    std::shared_ptr<GameEvent> actionDoneInPhase; // may be empty

    // The last manager created, and the item where the current drag began.
    static inline platform::Ref<MatchTheColorGameManager> Instance;
    static inline platform::Ref<MatchTheColorItem> startedMatching;

    void Restart();
    void Matched(int index);
    void Help();
    void ShowMiniGame();
    void Finished();
    // The exit button: closes the pop-up without finishing the game.
    void ExitGame();

    // The colours still to connect, each once.
    const std::vector<int>& colorsToMatch() const { return toBeMatched; }
    std::vector<MatchTheColorItem*> Fruits() const;
    std::vector<MatchTheColorItem*> Shapes() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    std::vector<MatchTheColorItem*> ItemsUnder(const char* path) const;
    platform::Sequence ClosingSequence();
    platform::Sequence HintSequence(platform::Ref<platform::SceneObject> from,
                                    platform::Ref<platform::SceneObject> to);
    void SetExitShown(bool shown);

    std::vector<int> toBeMatched;
};

} // namespace game
