#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <array>

namespace platform {
class SceneObject;
}

namespace game {

class MenuManager;

// The play-time limit a grown-up sets in the corner: off, 15, 30 or 60 minutes of game time from
// the start (or from the moment the limit was set, or the bedtime screen was last closed). When
// it runs out the game lets the child finish what is under way (the finger lifted, no pop-up game
// open; at most kGraceSeconds more), then shows the calm bedtime screen, which only a grown-up
// closes, through the gate. The screen comes back at the next start until a grown-up has closed it.
// Lives on the shared "Canvas", so every stage with a menu counts and can show the screen.
class PlayTimeLimit : public platform::Component {
public:
    // Minutes, one of kChoices; stored and kept across starts.
    static constexpr const char* kLimitPreference = "PlayTimeLimit";
    // 1 while the bedtime screen waits for a grown-up.
    static constexpr const char* kBedtimePreference = "PlayTimeUp";
    static constexpr std::array<int, 4> kChoices = {0, 15, 30, 60};
    static constexpr float kGraceSeconds = 120.0f;

    // The bedtime screen: a pop-up of the stage's menu manager (authored).
    platform::Ref<platform::SceneObject> bedtime;

    // The limit in minutes, 0 for none. A stored value that is none of kChoices keeps no limit,
    // with an error line naming the store; the value stays there until a grown-up sets another.
    static int LimitMinutes();
    // A grown-up's choice: stored and saved; the time counts from now (a time up that has not yet
    // brought the bedtime screen is forgotten).
    static void SetLimitMinutes(int minutes);
    // Game time played since the count last started.
    static float PlayedSeconds();
    // True from the moment the time ran out until a grown-up closes the bedtime screen.
    static bool TimeIsUp();
    static bool BedtimeShown();
    // Back to the state of a fresh start (tests).
    static void Forget();

    // The bedtime screen's grown-up button: the gate, then the screen closes and play goes on.
    void AskGrownUp();

    void OnStart() override;
    void OnFrame() override;

private:
    // Whether the child is in the middle of something: a finger down or a pop-up game open.
    bool StepUnderWay(const MenuManager& menus) const;
    void ShowBedtime(MenuManager& menus);
    void CloseBedtime();
};

} // namespace game
