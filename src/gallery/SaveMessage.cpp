#include "gallery/SaveMessage.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "shell/SoundManager.h"

namespace game {

using platform::SceneObject;

REGISTER_TYPE(SaveMessage) {
    type.Base<platform::Component>().Field("showSeconds", &SaveMessage::showSeconds);
}

void SaveMessage::Show(bool saved) {
    SceneObject& self = sceneObject();
    self.SetActive(true);
    if (SceneObject* yes = self.FindChild("Saved")) yes->SetActive(saved);
    if (SceneObject* no = self.FindChild("NotSaved")) no->SetActive(!saved);
    if (auto* animator = self.GetComponent<platform::AnimationController>())
        if (animator->HasState(0, "Show")) animator->Play("Show");
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->Play_SoundFX(saved ? AudioName::Pop : AudioName::ButtonClick);
    StopSequence("HideLater");
    StartSequence("HideLater", HideLater());
}

bool SaveMessage::showingSaved() const {
    SceneObject* yes = sceneObject().FindChild("Saved");
    return sceneObject().activeInHierarchy() && yes && yes->activeSelf();
}

bool SaveMessage::showingNotSaved() const {
    SceneObject* no = sceneObject().FindChild("NotSaved");
    return sceneObject().activeInHierarchy() && no && no->activeSelf();
}

platform::Sequence SaveMessage::HideLater() {
    co_await platform::WaitForSeconds(showSeconds);
    sceneObject().SetActive(false);
}

} // namespace game
