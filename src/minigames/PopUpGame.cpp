/*
 * Gives pop-up mini-games their shared steps: shrinking on wide screens, finding and closing the
 * pop-up, and initialising draggable items after a delay. ClosePopUp accepts the null that PopUpOf
 * may return, so a game can chain the two, and the failed lookup is logged only once.
 */
#include "minigames/PopUpGame.h"

#include "interaction/ItemDrag.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Screen.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"
#include "shell/Timer.h"

namespace game {

using platform::Log;
using platform::SceneObject;

void ScaleForWideScreen(platform::Component& game) {
    // Sets the scale outright rather than multiplying it, so repeated calls stay at 0.9. A 2400 x
    // 1080 screen (about 2.2) shrinks, a 1920 x 1080 one (about 1.8) does not.
    if (platform::Screen::aspect() >= 2.0f) game.transform().SetLocalScale(glm::vec3(0.9f));
}

SceneObject* PopUpOf(platform::Component& game) {
    if (Menu* menu = game.GetComponentInParent<Menu>()) return &menu->sceneObject();
    Log::Warning(game.sceneObject().Path() + ": no Menu above the game, so there is no pop-up to close");
    return nullptr;
}

void ClosePopUp(platform::Component& game, SceneObject* popUp) {
    if (!popUp) return;
    SceneObject* canvas = SceneObject::Find("Canvas");
    MenuManager* menus = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!menus) {
        Log::Warning(game.sceneObject().Path() + ": no MenuManager on 'Canvas' to close the pop-up");
        return;
    }
    menus->ClosePopUpMenu(popUp);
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
