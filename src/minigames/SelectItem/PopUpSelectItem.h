#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <memory>
#include <string>

namespace platform {
class Image;
class SceneObject;
class Template;
class Transform;
} // namespace platform

namespace game {

class DataHolder;
class GameEvent;

// A scrollable list of pictures from which the child picks one for the baby. The list is the
// item list "ContentData/" + `ItemsNamePrefix` + "Girl" or "Boy" (by the chosen character), built
// once when the pop-up is created: one choice button per entry, named `ItemsNamePrefix` + "_" + i,
// locked as the entry says. A click shows the choice on `target`; the confirm button raises
// `actionDoneInPhase` and closes the pop-up.
class PopUpSelectItem : public platform::Component {
public:
    std::string ItemsNamePrefix;
    float buttonHeight = 150.0f;
    platform::Ref<platform::Transform> contentHolder; // the scroll content, with a vertical ListLayout
    platform::Ref<platform::Image> target;
    // A choice button: a Button, an ItemState, children "ItemImage" (Image) and "SelectedImage".
    std::shared_ptr<platform::Template> itemTemplate;
    std::shared_ptr<GameEvent> actionDoneInPhase;

    void OnCreate() override;
    void OnEnable() override;
    // Added to each choice button's clicks: shows the pressed choice on `target`.
    void ItemSelected();
    // The confirm button (once per opening).
    void SelectionDone();

    // The level's preselection before it opens the pop-up: the first choice's picture on
    // `target` and its "SelectedImage" shown (a log line when the list is empty).
    void MarkFirstChoice(bool showOnTarget);

    const DataHolder* data() const { return dataHolder.get(); }
    platform::SceneObject* lastCreated() const { return item.Get(); }

private:
    void BuildList();

    std::shared_ptr<DataHolder> dataHolder;
    platform::Ref<platform::SceneObject> item;
    bool closing_ = false; // confirmed; the pop-up is on its way out
};

} // namespace game
