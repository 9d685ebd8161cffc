#pragma once

#include "platform/Object.h"
#include "platform/Sequence.h"

#include <string>
#include <string_view>

namespace platform {
class CanvasGroup;
class Component;
class SceneObject;
} // namespace platform

namespace game {

class GameEvent;
class GameEvent_Int;

// What every pop-up mini-game does alike. A game is a component on its own root object inside
// the pop-up (the object of the nearest Menu above it): the calls below take the game.

// On a screen at least twice as wide as high the game shrinks to 0.9 of its size.
void ScaleForWideScreen(platform::Component& game);

// --- Fading the game in and out --------------------------------------------------------------

// The steps of the games' fades: alpha changes by `step` each round, then waits `wait` seconds.
struct FadeSteps {
    float step;
    float wait = 0.01f;
};
inline constexpr FadeSteps kFadeIn{0.04f};       // 0 to 1 in 25 rounds
inline constexpr FadeSteps kFadeOutSlow{-0.01f}; // 1 to just under 0 in 101 rounds
inline constexpr FadeSteps kFadeOut{-0.02f};     // 1 to just under 0 in 51 rounds

// The canvas group on the game's object; null, with a log line naming the game, when it has none.
platform::CanvasGroup* CanvasGroupOf(platform::Component& game);
// Changes the group's alpha by `steps.step`, then waits, while the alpha is below 1 (a step up) or
// above 0 (a step down). Ends early when the group goes. Allocates nothing per round.
platform::Sequence FadeCanvasGroup(platform::Ref<platform::CanvasGroup> group, FadeSteps steps);
// The fade-in every game opens with: alpha 0, the game's object activated, then the fade up as
// the game's sequence "FadeIn".
void FadeInGame(platform::Component& game, FadeSteps steps = kFadeIn);
// From alpha 1 down to transparent, as the game's sequence "FadeOut". A game whose fade-out
// waits or closes first writes its own sequence around FadeCanvasGroup.
void FadeOutGame(platform::Component& game, FadeSteps steps);

// --- Reporting the end -----------------------------------------------------------------------

// Raises the game's done channel: `miniGameDone` with `miniGameIndex` when it is set, else
// `actionDoneInPhase`. With neither set it writes one log line, `unheard`, or when that is
// empty "<Type> on <path>: no done channel is set; nobody hears the end".
void RaiseDone(platform::Component& game, GameEvent_Int* miniGameDone, int miniGameIndex,
               GameEvent* actionDoneInPhase, std::string_view unheard = {});
// A game with one plain channel: raises it, or writes "<Type> on <path>: <field> is not set;
// nobody hears <what>".
void RaiseDone(platform::Component& game, GameEvent* channel, std::string_view field,
               std::string_view what = "the end");

// --- The pop-up and its exit button ----------------------------------------------------------

// The pop-up a game sits in: the object of the nearest Menu from the game's object up, or null
// (with a log line naming the game).
platform::SceneObject* PopUpOf(platform::Component& game);
// Closes `popUp` through the stage's menu manager; a log line naming the game when there is none.
void ClosePopUp(platform::Component& game, platform::SceneObject* popUp);
// Closes the pop-up the game sits in (PopUpOf).
void CloseOwnPopUp(platform::Component& game);
// Shows or hides the game's child "ButtonExit" (a log line naming the game when it has none).
void ShowExitButton(platform::Component& game, bool shown);

// Each active draggable item under the game takes where it stands as its start one second from
// now (the pop-up's opening motion is over by then). With `logFirst` the line "Inicijalizujemo: "
// and the item's name is written at once, otherwise together with the re-initialisation.
void InitializeItemsAfterOpening(platform::Component& game, bool logFirst);

// The name of the game's type and its object's path, for log lines: "MiniGameCooking on Canvas/...".
std::string GameName(const platform::Component& game);

// --- Instance ----------------------------------------------------------------------------------

// The games' `Instance` rule: the manager created last (a game calls BecomeInstance from its
// OnCreate), or null once that one is gone. A game derives from it beside Component:
//   class JigsawManager : public platform::Component, public LastCreated<JigsawManager> { ... };
template <class T> class LastCreated {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    static void BecomeInstance(T* self) { instance_ = self; }

private:
    static inline platform::Ref<T> instance_;
};

} // namespace game
