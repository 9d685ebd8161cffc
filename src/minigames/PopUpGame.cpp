#include "minigames/PopUpGame.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEvent_Int.h"
#include "interaction/ItemDrag.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Screen.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"
#include "shell/Timer.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

std::string GameName(const platform::Component& game) {
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().OfObject(game);
    return fmt::format("{} on {}", type ? type->name : game.sceneObject().name, game.sceneObject().Path());
}

void ScaleForWideScreen(platform::Component& game) {
    // Sets the scale outright rather than multiplying it, so repeated calls stay at 0.9. A 2400 x
    // 1080 screen (about 2.2) shrinks, a 1920 x 1080 one (about 1.8) does not.
    if (platform::Screen::aspect() >= 2.0f) game.transform().SetLocalScale(glm::vec3(0.9f));
}

platform::CanvasGroup* CanvasGroupOf(platform::Component& game) {
    if (auto* group = game.GetComponent<platform::CanvasGroup>()) return group;
    Log::Error(GameName(game) + ": the game has no CanvasGroup, so it cannot fade");
    return nullptr;
}

platform::Sequence FadeCanvasGroup(platform::Ref<platform::CanvasGroup> group, FadeSteps steps) {
    const bool up = steps.step > 0.0f;
    for (;;) {
        platform::CanvasGroup* g = group.Get();
        if (!g || (up ? !(g->alpha < 1.0f) : !(g->alpha > 0.0f))) co_return;
        g->alpha += steps.step;
        co_await platform::WaitForSeconds(steps.wait);
    }
}

void FadeInGame(platform::Component& game, FadeSteps steps) {
    platform::CanvasGroup* group = CanvasGroupOf(game);
    if (group) group->alpha = 0.0f;
    game.sceneObject().SetActive(true);
    if (group) game.StartSequence("FadeIn", FadeCanvasGroup(group, steps));
}

void FadeOutGame(platform::Component& game, FadeSteps steps) {
    platform::CanvasGroup* group = CanvasGroupOf(game);
    if (!group) return;
    group->alpha = 1.0f;
    game.StartSequence("FadeOut", FadeCanvasGroup(group, steps));
}

void RaiseDone(platform::Component& game, GameEvent_Int* miniGameDone, int miniGameIndex,
               GameEvent* actionDoneInPhase, std::string_view unheard) {
    if (miniGameDone) {
        miniGameDone->Rise(miniGameIndex);
    } else if (actionDoneInPhase) {
        actionDoneInPhase->Rise();
    } else if (!unheard.empty()) {
        Log::Info(std::string(unheard));
    } else {
        Log::Error(GameName(game) + ": no done channel is set; nobody hears the end");
    }
}

void RaiseDone(platform::Component& game, GameEvent* channel, std::string_view field, std::string_view what) {
    if (channel)
        channel->Rise();
    else
        Log::Error(fmt::format("{}: {} is not set; nobody hears {}", GameName(game), field, what));
}

SceneObject* PopUpOf(platform::Component& game) {
    if (Menu* menu = game.GetComponentInParent<Menu>()) return &menu->sceneObject();
    Log::Warning(game.sceneObject().Path() + ": no Menu above the game, so there is no pop-up to close");
    return nullptr;
}

void ClosePopUp(platform::Component& game, SceneObject* popUp) {
    if (!popUp) return;
    MenuManager* menus = MenuManager::OfStage();
    if (!menus) {
        Log::Warning(game.sceneObject().Path() + ": no MenuManager on 'Canvas' to close the pop-up");
        return;
    }
    menus->ClosePopUpMenu(popUp);
}

void CloseOwnPopUp(platform::Component& game) {
    ClosePopUp(game, PopUpOf(game));
}

void ShowExitButton(platform::Component& game, bool shown) {
    if (SceneObject* exit = game.sceneObject().FindChild("ButtonExit"))
        exit->SetActive(shown);
    else
        Log::Warning(GameName(game) + ": no \"ButtonExit\" to " + (shown ? "show" : "hide"));
}

namespace {

// Active below the game: the game's own OnEnable runs before its children are brought in, so
// their own flags say whether they are (about to be) active.
bool ActiveBelow(const SceneObject& object, const SceneObject& game) {
    // Stops short of the game, whose own flag is not asked; the null check ends the walk for an
    // object that is not below it.
    for (const SceneObject* o = &object; o && o != &game; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

} // namespace

void InitializeItemsAfterOpening(platform::Component& game, bool logFirst) {
    for (ItemDrag* item : game.sceneObject().GetComponentsInChildren<ItemDrag>(true)) {
        if (!item->enabled() || !ActiveBelow(item->sceneObject(), game.sceneObject())) continue;
        const std::string line = "Inicijalizujemo: " + item->sceneObject().name;
        if (logFirst) Log::Info(line);
        // The item may be destroyed within the second, so the callback holds a reference it can
        // test. The log line is built beforehand for the same delayed use.
        platform::Ref<ItemDrag> ref(item);
        Timer::Schedule(&game, 1.0f, [ref, line, logFirst] {
            if (!ref) return;
            ref->Initialize();
            if (!logFirst) Log::Info(line);
        });
    }
}

} // namespace game
