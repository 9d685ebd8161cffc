#include "minigames/PrepareMilk/MiniGamePrepareMilk.h"

#include "interaction/GameEvent.h"
#include "interaction/ItemDrag.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

namespace game {

using platform::Log;

REGISTER_TYPE(MiniGamePrepareMilk) {
    type.Base<LevelManagerBase>()
        .Field("miniGameFinished", &MiniGamePrepareMilk::miniGameFinished)
        .Method("ActionDone", &MiniGamePrepareMilk::ActionDone)
        .Method("MiniGameFinished", &MiniGamePrepareMilk::MiniGameFinished);
}

void MiniGamePrepareMilk::OnCreate() {
    OnLevelDone.RemoveAllListeners();
    OnLevelDone.AddListener(this, "MiniGameFinished", [this] { MiniGameFinished(); });
    OnActionDone.RemoveAllListeners();
    OnActionDone.AddListener(this, "ActionDone", [this](int action) { ActionDone(action); });
}

void MiniGamePrepareMilk::OnEnable() {
    ScaleForWideScreen(*this);
    InitializeItemsAfterOpening(*this, false);
}

void MiniGamePrepareMilk::ActionDone(int compleatedAction) {
    Log::Info("akcija doned mlekce " + std::to_string(compleatedAction));
    // Actions 0 to 2 have an item after them: action 0 leads to item 1, action 2 to item 3. Other
    // numbers, 3 included, are passed to LogActionNotHandled and reset nothing.
    if (compleatedAction < 0 || compleatedAction > 2) {
        LogActionNotHandled(compleatedAction);
        return;
    }
    platform::SceneObject* next = ItemOfPhase(0, compleatedAction + 1);
    ItemDrag* item = next ? next->GetComponent<ItemDrag>() : nullptr;
    if (!item) {
        if (next)
            Log::Error(next->Path() + ": item " + std::to_string(compleatedAction + 1) +
                       " of the milk is not an ItemDrag");
        return;
    }
    // Action 2 leads to item 3, the one item whose targets are also reset here, ahead of its own
    // reset.
    if (compleatedAction == 2) item->ResetTargets();
    item->ItemReset();
}

void MiniGamePrepareMilk::MiniGameFinished() {
    RaiseDone(*this, miniGameFinished.get(), "miniGameFinished");
    CloseOwnPopUp(*this);
}

} // namespace game
