#pragma once

#include "platform/Color.h"

#include <initializer_list>
#include <string_view>

namespace platform {
class Image;
class SceneObject;
} // namespace platform

namespace game {

class ItemDrag;

// The recurring steps of the levels' phase scripts, done on the items of a phase. Each one
// names the object and what it lacks in a log line and skips itself when the content does not
// provide what it needs; a null object (already reported where it was looked up) is skipped
// silently.
class LevelSteps {
public:
    // The item's ItemDrag; null, with a log line, when it has none.
    static ItemDrag* DragOf(platform::SceneObject* item);
    // Makes a draggable item available again from where it stands.
    static void ItemReset(platform::SceneObject* item);
    // Fresh targets, then available again.
    static void RefreshAndRelease(platform::SceneObject* item);
    // Opens the item as a pop-up through the menu manager on "Canvas"; an item without a Menu
    // is no pop-up and is not opened.
    static void OpenPopUp(platform::SceneObject* item);
    // The interactable flag of the item's Button.
    static void SetInteractable(platform::SceneObject* item, bool interactable);
    static void SetActive(platform::SceneObject* object, bool active);
    // Plays `state` on the animation controller of the object or of its nearest ancestor that has one.
    static void PlayOnNearestAnimator(platform::SceneObject* object, std::string_view state);
    // Plays `state` on the first animation controller on or under the baby that has it, on the
    // layer that has it.
    static void PlayOnBaby(platform::SceneObject* baby, std::string_view state);
    // The object of the item's first target.
    static platform::SceneObject* FirstTargetOf(platform::SceneObject* item);
    // Runs entry `index` of the ItemEffect list on the object.
    static void RunEffect(platform::SceneObject* object, int index);
    // The descendant reached by child indices ({0, 0}: child 0 of child 0); null with a log line.
    static platform::SceneObject* ChildAt(platform::SceneObject* object, std::initializer_list<int> path);
    // The Image on the object; null with a log line.
    static platform::Image* ImageOf(platform::SceneObject* object);
    // Sets the colour of the Image on the object.
    static void Tint(platform::SceneObject* object, platform::Color color);
    // Switches the Image component on the object on or off.
    static void SetImageEnabled(platform::SceneObject* object, bool enabled);
};

} // namespace game
