/*
 * Keeps a menu's open state in its animation controller instead of a field of its own, so reading
 * and setting it go through the same parameter. OnCreate caches the controller and stretches the
 * menu; the remaining methods are registered by name and switch objects off.
 */
#include "shell/Menu.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/UiRect.h"

namespace game {

REGISTER_TYPE(Menu) {
    type.Base<platform::Component>()
        .Method("ResetObject", &Menu::ResetObject)
        .Method("DisableObject", &Menu::DisableObject)
        .Method("SetIsOpen", &Menu::SetIsOpen);
}

void Menu::OnCreate() {
    _animtor = GetComponent<platform::AnimationController>();
    // A menu always fills its parent, whatever size it was authored at.
    if (platform::UiRect* rect = platform::UiRect::Of(&sceneObject())) {
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
}

// A menu without a controller counts as closed.
bool Menu::IsOpen() const {
    // Before OnCreate (an inactive menu) the controller is read directly.
    platform::AnimationController* animator =
        _animtor ? _animtor.Get() : GetComponent<platform::AnimationController>();
    return animator && animator->GetBool("IsOpen");
}

void Menu::SetIsOpen(bool open) {
    platform::AnimationController* animator =
        _animtor ? _animtor.Get() : GetComponent<platform::AnimationController>();
    // Without a controller there is nowhere to store the state, so the request is logged and
    // dropped.
    if (!animator) {
        platform::Log::Warning("Menu " + sceneObject().Path() + " has no animation controller");
        return;
    }
    animator->SetBool("IsOpen", open);
}

void Menu::ResetObject() {
    sceneObject().SetActive(false);
}

void Menu::DisableObject(const std::string& name) {
    platform::SceneObject* object = platform::SceneObject::Find(name);
    // An object that is missing or already switched off is left alone, so repeated calls do no
    // harm.
    if (object && object->activeSelf()) object->SetActive(false);
}

} // namespace game
