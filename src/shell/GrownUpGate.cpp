#include "shell/GrownUpGate.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/MenuManager.h"
#include "shell/TextCatalogue.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(GrownUpGate) {
    type.Base<platform::Component>().Method("Refuse", &GrownUpGate::Refuse);
}

namespace {

constexpr int kSlots = 3;

std::string AnswerPath(int slot) {
    return fmt::format("AnimationHolder/Body/Answers/Answer{}", slot);
}

} // namespace

void GrownUpGate::Guard(MenuManager& menus, std::function<void()> go) {
    if (!enabled) {
        go();
        return;
    }
    SceneObject* popUp = menus.sceneObject().FindChild(kPopUpPath);
    GrownUpGate* gate = popUp ? popUp->GetComponent<GrownUpGate>() : nullptr;
    // Without a gate `go` is dropped, not run: a stage lacking the pop-up logs a warning and opens
    // nothing.
    if (!gate) {
        Log::Warning("No grown-up gate on " + menus.sceneObject().Path() + ": the address stays closed");
        return;
    }
    gate->Open(menus, std::move(go));
}

void GrownUpGate::Open(MenuManager& menus, std::function<void()> go) {
    menus_ = &menus;
    pending_ = std::move(go);
    // Two numbers a pre-reader cannot read, and three answers in shuffled places. The gate draws
    // from a stream of its own, so its questions follow the run's seed whatever the stage drew.
    static platform::RandomStream random("GrownUpGate");
    const int a = random.Range(3, 10);
    const int b = random.Range(2, 10);
    answer_ = a + b;
    rightSlot_ = random.Range(0, kSlots);
    const int offsets[2] = {random.Range(1, 4), -random.Range(1, 4)};
    int wrong = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int value = slot == rightSlot_ ? answer_ : answer_ + offsets[wrong++];
        if (SceneObject* o = sceneObject().FindChild(AnswerPath(slot) + "/Text"))
            if (auto* t = o->GetComponent<platform::Text>()) t->text = std::to_string(value);
        SetHold(slot, 0.0f);
    }
    if (SceneObject* q = sceneObject().FindChild("AnimationHolder/Body/Question"))
        if (auto* t = q->GetComponent<platform::Text>())
            t->text =
                TextCatalogue::Format("gate.question", {{"a", std::to_string(a)}, {"b", std::to_string(b)}});
    Log::Info("Grown-up gate opened");
    menus.ShowPopUpMenu(&sceneObject());
}

void GrownUpGate::SetHold(int slot, float seconds) {
    held_[slot] = seconds;
    // The fill shows the share of the hold that is done: 1.5 seconds give 0.5.
    if (SceneObject* o = sceneObject().FindChild(AnswerPath(slot) + "/Hold"))
        if (auto* image = o->GetComponent<platform::Image>()) image->fillAmount = seconds / kHoldSeconds;
}

void GrownUpGate::OnFrame() {
    if (!pending_) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        SceneObject* o = sceneObject().FindChild(AnswerPath(slot));
        auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
        if (!button) continue;
        if (button->isPressed()) {
            // Time adds up per slot, frame by frame: at 0.5 seconds a frame, the sixth pressed
            // frame reaches 3.0 and decides.
            SetHold(slot, held_[slot] + platform::Engine::Get().deltaTime());
            if (held_[slot] >= kHoldSeconds) {
                if (slot == rightSlot_)
                    Pass();
                else
                    Refuse();
                // The gate is closed and its hold times are cleared by now, so the remaining slots
                // must not be examined.
                return;
            }
        } else if (held_[slot] > 0.0f) {
            Refuse(); // let go too early
            return;
        }
    }
}

void GrownUpGate::Pass() {
    Log::Info("Grown-up gate passed");
    // Close empties `pending_`, so the action is moved out first. It runs last, when the gate is
    // already closed and may be opened again by the action itself.
    std::function<void()> go = std::move(pending_);
    Close();
    if (go) go();
}

void GrownUpGate::Refuse() {
    // A close press can still arrive while the pop-up plays its closing motion; with nothing
    // pending it is ignored.
    if (!pending_) return;
    Log::Info("Grown-up gate refused");
    Close();
}

void GrownUpGate::Close() {
    pending_ = nullptr;
    for (int slot = 0; slot < kSlots; ++slot)
        SetHold(slot, 0.0f);
    if (MenuManager* menus = menus_.Get()) menus->ClosePopUpMenu(&sceneObject());
}

} // namespace game
