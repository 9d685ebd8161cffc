#pragma once

#include "platform/Component.h"

#include <string>

namespace game {

// The grown-ups' corner, a pop-up of the main menu behind the grown-up gate: the music and sound
// switches (the same "MusicOn" and "SoundOn" as the menu's sound button), the play-time limit and
// the language. Every change is stored and saved at once.
//
// Its parts, under "AnimationHolder/Body": "Music/Switch" and "Sounds/Switch" (each with an "Off"
// mark shown while it is off), "PlayTime/Limit<minutes>" and "Language/Language<code>" (each
// with a "Selected" look shown on the current choice).
class GrownUpsCorner : public platform::Component {
public:
    // The main menu's button: the gate first, then the corner.
    void Open();
    void Close();
    void ToggleMusic();
    void ToggleSounds();
    void SetPlayTimeLimit(int minutes);
    void SetLanguage(const std::string& language);

    void OnEnable() override;

private:
    // Shows each switch and choice as it stands.
    void Refresh();
    void ShowMark(const std::string& path, bool shown);
    // The stage's other sound button shows the same state.
    void RefreshSoundButtons();
    void StoreSwitches();
    static void Click();
};

} // namespace game
