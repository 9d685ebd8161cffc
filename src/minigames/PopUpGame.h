#pragma once

namespace platform {
class Component;
class SceneObject;
} // namespace platform

namespace game {

// What every pop-up mini-game does alike.

// On a screen at least twice as wide as high the game shrinks to 0.9 of its size.
void ScaleForWideScreen(platform::Component& game);
// The pop-up a game sits in: the object of the nearest Menu from the game's object up, or null
// (with a log line naming the game).
platform::SceneObject* PopUpOf(platform::Component& game);
// Closes `popUp` through the menu manager on "Canvas"; a log line naming the game when either is
// missing.
void ClosePopUp(platform::Component& game, platform::SceneObject* popUp);
// Each active draggable item under the game takes where it stands as its start one second from
// now (the pop-up's opening motion is over by then). With `logFirst` the line "Inicijalizujemo: "
// and the item's name is written at once, otherwise together with the re-initialisation.
void InitializeItemsAfterOpening(platform::Component& game, bool logFirst);

} // namespace game
