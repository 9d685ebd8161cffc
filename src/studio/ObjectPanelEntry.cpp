/*
 * Turns a press on a panel entry into a spawn request to the SceneController on "Main Camera".
 */
#include "studio/ObjectPanelEntry.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/EventSystem.h"
#include "studio/SceneController.h"

namespace game {

using namespace platform;

REGISTER_TYPE(ObjectPanelEntry) {
    type.Base<Component>().Field("target", &ObjectPanelEntry::target);
}

void ObjectPanelEntry::OnPointerDown(PointerEventData&) {
    SceneObject* camera = SceneObject::Find("Main Camera");
    SceneController* studio = camera ? camera->GetComponent<SceneController>() : nullptr;
    // With no studio or no target nothing is spawned, and the drag of the list goes on
    // undisturbed.
    if (!studio || !target) return;
    studio->ConstuctSpawn(target.Get());
    // The press now drags the copy, not the panel's list.
    EventSystem::CancelDrag(nullptr);
}

} // namespace game
