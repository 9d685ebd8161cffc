#pragma once

#include "platform/Component.h"

#include <functional>
#include <string>

namespace game {

class MenuManager;

// A question for grown-ups before the game opens any web address: a written sum, and the answer
// must be held for three seconds. Only the right answer held to the end goes on; a short tap, a
// wrong answer, the close button or the back key close the gate and nothing happens. Lives on
// the pop-up "PopUps/PopUpGrownUpGate" of the shared canvas. Without a gate on the stage the
// address stays closed.
class GrownUpGate : public platform::Component {
public:
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr const char* kPopUpPath = "PopUps/PopUpGrownUpGate";
    // On by default; a launch option turns it off (tests that need the plain behaviour).
    static inline bool enabled = true;

    // Runs `go` once a grown-up has answered (at once while the gate is off).
    static void Guard(MenuManager& menus, std::function<void()> go);

    void Open(MenuManager& menus, std::function<void()> go);
    void Refuse();
    bool isOpen() const { return static_cast<bool>(pending_); }
    int rightAnswer() const { return answer_; }

    void OnFrame() override;

private:
    void Pass();
    void Close();
    void SetHold(int slot, float seconds);

    std::function<void()> pending_;
    platform::Ref<MenuManager> menus_;
    int answer_ = 0;
    int rightSlot_ = 0;
    float held_[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace game
