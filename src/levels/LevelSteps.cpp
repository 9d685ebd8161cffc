#include "levels/LevelSteps.h"

#include "interaction/ItemDrag.h"
#include "interaction/ItemEffect.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"

#include <fmt/format.h>

namespace game {

namespace {

// Takes a reference, so callers must have ruled out a null object first.
void Missing(const platform::SceneObject& object, std::string_view what) {
    platform::Log::Error(fmt::format("Level step on {}: {}; the step is skipped", object.Path(), what));
}

} // namespace

ItemDrag* LevelSteps::DragOf(platform::SceneObject* item) {
    if (!item) return nullptr;
    auto* drag = item->GetComponent<ItemDrag>();
    if (!drag) Missing(*item, "it has no ItemDrag");
    return drag;
}

void LevelSteps::ItemReset(platform::SceneObject* item) {
    if (ItemDrag* drag = DragOf(item)) drag->ItemReset();
}

// Targets are reset while the item is still waiting, before ItemReset makes it available. Use
// ItemReset alone when the targets should be left as they are.
void LevelSteps::RefreshAndRelease(platform::SceneObject* item) {
    if (ItemDrag* drag = DragOf(item)) {
        drag->ResetTargets();
        drag->ItemReset();
    }
}

void LevelSteps::OpenPopUp(platform::SceneObject* item) {
    if (!item) return;
    if (!item->GetComponent<Menu>()) {
        Missing(*item, "it is not a pop-up (it has no Menu), so it is not opened");
        return;
    }
    MenuManager* menus = MenuManager::OfStage();
    if (!menus) {
        Missing(*item, "there is no MenuManager on \"Canvas\" to open it");
        return;
    }
    menus->ShowPopUpMenu(item);
}

// Changes only the flag; whether the button is shown is up to SetActive, and the scripts often
// call both.
void LevelSteps::SetInteractable(platform::SceneObject* item, bool interactable) {
    if (!item) return;
    if (auto* button = item->GetComponent<platform::Button>())
        button->interactable = interactable;
    else
        Missing(*item, "it has no Button");
}

void LevelSteps::SetActive(platform::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Does not check that the controller has the state, unlike PlayOnBaby, and names no layer.
void LevelSteps::PlayOnNearestAnimator(platform::SceneObject* object, std::string_view state) {
    if (!object) return;
    auto* animator = object->GetComponentInParent<platform::AnimationController>();
    if (!animator) {
        Missing(*object, fmt::format("no animation controller on it or above it to play \"{}\"", state));
        return;
    }
    animator->Play(state);
}

// Searches controller by controller and, within each, from layer 0 up. If the first controller
// lacks the state and the second has it on layers 1 and 3, it plays on layer 1 of the second only.
void LevelSteps::PlayOnBaby(platform::SceneObject* baby, std::string_view state) {
    if (!baby) return;
    for (auto* animator : baby->GetComponentsInChildren<platform::AnimationController>(true))
        for (int layer = 0; layer < animator->layerCount(); ++layer)
            if (animator->HasState(layer, state)) {
                animator->Play(state, layer);
                return;
            }
    Missing(*baby, fmt::format("the baby has no animation state \"{}\"", state));
}

platform::SceneObject* LevelSteps::FirstTargetOf(platform::SceneObject* item) {
    ItemDrag* drag = DragOf(item);
    if (!drag) return nullptr;
    // DragOf returns null for a null item, so item can be dereferenced from here on.
    if (drag->targets.empty() || !drag->targets.front()) {
        Missing(*item, "it has no first target");
        return nullptr;
    }
    return &drag->targets.front()->sceneObject();
}

void LevelSteps::RunEffect(platform::SceneObject* object, int index) {
    if (!object) return;
    if (auto* effects = object->GetComponent<ItemEffect>())
        effects->ExecuteEffect(index);
    else
        Missing(*object, fmt::format("it has no ItemEffect list to run effect {}", index));
}

// Follows the path one level at a time. For {0, 2} on an object whose first child has two
// children, the log line names that child, where the walk stopped, and not the starting object. An
// empty path gives the object itself.
platform::SceneObject* LevelSteps::ChildAt(platform::SceneObject* object, std::initializer_list<int> path) {
    platform::SceneObject* at = object;
    for (int index : path) {
        if (!at) return nullptr;
        if (index < 0 || index >= at->childCount()) {
            Missing(*at, fmt::format("it has no child {}", index));
            return nullptr;
        }
        at = at->GetChild(index);
    }
    return at;
}

platform::Image* LevelSteps::ImageOf(platform::SceneObject* object) {
    if (!object) return nullptr;
    auto* image = object->GetComponent<platform::Image>();
    if (!image) Missing(*object, "it has no Image");
    return image;
}

// Replaces the whole colour, alpha included, so a tint can also hide or reveal the image.
void LevelSteps::Tint(platform::SceneObject* object, platform::Color color) {
    if (platform::Image* image = ImageOf(object)) image->color = color;
}

// Switches the component and leaves the object's own active state alone.
void LevelSteps::SetImageEnabled(platform::SceneObject* object, bool enabled) {
    if (platform::Image* image = ImageOf(object)) image->SetEnabled(enabled);
}

} // namespace game
