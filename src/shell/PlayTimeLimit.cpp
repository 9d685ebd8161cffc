#include "shell/PlayTimeLimit.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/GrownUpGate.h"
#include "shell/MenuManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace game {

using platform::Log;
using platform::Preferences;
using platform::SceneObject;

REGISTER_TYPE(PlayTimeLimit) {
    type.Base<platform::Component>()
        .Field("bedtime", &PlayTimeLimit::bedtime)
        .Method("AskGrownUp", &PlayTimeLimit::AskGrownUp);
}

namespace {

struct State {
    std::optional<int> limit; // read from the store when first asked
    float played = 0.0f;
    float overdue = 0.0f; // since the time ran out
    bool up = false;
    bool shown = false;
};

State& Current() {
    static State state;
    return state;
}

bool IsChoice(int minutes) {
    return std::find(PlayTimeLimit::kChoices.begin(), PlayTimeLimit::kChoices.end(), minutes) !=
           PlayTimeLimit::kChoices.end();
}

} // namespace

int PlayTimeLimit::LimitMinutes() {
    State& state = Current();
    if (!state.limit) {
        const int stored = Preferences::GetInt(kLimitPreference, 0);
        if (!IsChoice(stored)) {
            Log::Error(
                fmt::format("{}: \"{}\" is {}, which is none of off, 15, 30 or 60 minutes; no limit is kept",
                            Preferences::File(), kLimitPreference, stored));
            state.limit = 0;
        } else {
            state.limit = stored;
        }
    }
    return *state.limit;
}

void PlayTimeLimit::SetLimitMinutes(int minutes) {
    if (!IsChoice(minutes)) {
        Log::Error(fmt::format("PlayTimeLimit: {} minutes is not one of the choices; the limit stays {}",
                               minutes, LimitMinutes()));
        return;
    }
    State& state = Current();
    state.limit = minutes;
    state.played = 0.0f;
    // A time that ran out while the grown-up was in the corner is forgotten with the old limit;
    // a bedtime screen already showing stays until it is closed through the gate.
    if (!state.shown) state.up = false;
    Preferences::SetInt(kLimitPreference, minutes);
    Preferences::Save();
    Log::Info(minutes == 0 ? std::string("Play-time limit off")
                           : fmt::format("Play-time limit {} minutes", minutes));
}

float PlayTimeLimit::PlayedSeconds() {
    return Current().played;
}

bool PlayTimeLimit::TimeIsUp() {
    return Current().up;
}

bool PlayTimeLimit::BedtimeShown() {
    return Current().shown;
}

void PlayTimeLimit::Forget() {
    Current() = State{};
}

void PlayTimeLimit::OnStart() {
    State& state = Current();
    // A start while the screen waited for a grown-up shows it again (in the first frame, once
    // the menu manager has hidden its pop-ups); so does a new stage.
    if (Preferences::GetInt(kBedtimePreference, 0) == 1) state.up = true;
    state.shown = false;
}

bool PlayTimeLimit::StepUnderWay(const MenuManager& menus) const {
    if (platform::Input::GetPointer()) return true;
    for (const auto& popUp : menus.disabledObjects)
        if (popUp && popUp.Get() != bedtime.Get() && popUp->activeInHierarchy()) return true;
    return false;
}

void PlayTimeLimit::OnFrame() {
    State& state = Current();
    if (state.shown) return;
    const float dt = platform::Engine::Get().deltaTime();
    if (!state.up) {
        const int limit = LimitMinutes();
        if (limit <= 0) return;
        state.played += dt;
        if (state.played < static_cast<float>(limit) * 60.0f) return;
        state.up = true;
        state.overdue = 0.0f;
        Log::Info("Play time is up");
        return;
    }
    MenuManager* menus = GetComponent<MenuManager>();
    if (!menus) return;
    state.overdue += dt;
    if (state.overdue < kGraceSeconds && StepUnderWay(*menus)) return;
    ShowBedtime(*menus);
}

void PlayTimeLimit::ShowBedtime(MenuManager& menus) {
    SceneObject* screen = bedtime.Get();
    if (!screen) {
        Log::Error("PlayTimeLimit on " + sceneObject().Path() + ": no bedtime screen to show");
        return;
    }
    State& state = Current();
    state.shown = true;
    if (Preferences::GetInt(kBedtimePreference, 0) != 1) {
        Preferences::SetInt(kBedtimePreference, 1);
        Preferences::Save();
    }
    Log::Info("Bedtime screen shown");
    menus.ShowPopUpMenu(screen);
    // Over whatever else is open; the gate stays over it, for the grown-up who closes it.
    screen->transform().SetAsLastSibling();
    if (SceneObject* gate = menus.sceneObject().FindChild(GrownUpGate::kPopUpPath))
        if (gate->parent() == screen->parent()) gate->transform().SetAsLastSibling();
}

void PlayTimeLimit::AskGrownUp() {
    MenuManager* menus = GetComponent<MenuManager>();
    if (!menus || !Current().shown) return;
    platform::Ref<PlayTimeLimit> self(this);
    GrownUpGate::Guard(*menus, [self] {
        if (self) self->CloseBedtime();
    });
}

void PlayTimeLimit::CloseBedtime() {
    State& state = Current();
    state.up = false;
    state.shown = false;
    state.played = 0.0f;
    Preferences::DeleteKey(kBedtimePreference);
    Preferences::Save();
    Log::Info("Bedtime screen closed by a grown-up");
    if (MenuManager* menus = GetComponent<MenuManager>())
        if (SceneObject* screen = bedtime.Get()) menus->ClosePopUpMenu(screen);
}

} // namespace game
