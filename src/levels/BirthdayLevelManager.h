#pragma once

#include "levels/CareLevelManager.h"
#include "platform/CallbackList.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

namespace platform {
class HitTester;
class SceneObject;
class Transform;
} // namespace platform

namespace game {

class DataHolder;
struct Item;

// The birthday level: the child dresses up the baby's party, in any order, from five categories:
// a hat, a cake, glasses, a balloon and extra decorations. Its one phase has one item per
// category, and a category counts the first time something is chosen in it; the first balloon
// flies away (every button of the scene rests while it goes) and counts nothing. When every
// category is done the level is done.
//
// A category button (a child of `selectCategoryContentHolder`, its child 0 the done mark) calls
// SelectCategory; a choice button in a panel (a child of `categoriesHolder`) calls
// CheckIfCategoryIsDone, and its place among its siblings is the entry of the category's data.
class BirthdayLevelManager : public CareLevelManager {
public:
    platform::Ref<platform::Transform> categoriesHolder;
    platform::Ref<platform::Transform> selectCategoryContentHolder;
    std::shared_ptr<DataHolder> hats, cakes, glasses, baloons;
    // Children by index: 0 the hat image, 1 the cake holder, 2 the glasses image, 3 the balloon
    // holder (an image and an animation controller with "BalloonAway" below it).
    platform::Ref<platform::Transform> accessoriesHolder;
    platform::Ref<platform::Transform> miscHolder; // the extra decorations, hidden at first
    std::vector<platform::Ref<platform::Transform>> aspectFix;

    void OnCreate() override;
    void OnDestroy() override;

    void SelectCategory();
    void CheckIfCategoryIsDone();
    void ChangeHat();
    void ChangeCake();
    void ChangeGlasses();
    void ChangeBaloon();
    void MiscAction();
    void DiscoBallMusicChange();

    // Wide screens shrink the `aspectFix` transforms: 0.7 from 2:1, 0.8 from 1.6:1.
    void FitAspect(float aspect);

    int currentCategory() const { return currentCategoryIndex; }
    const std::vector<bool>& doneCategories() const { return categoriesDone; }
    bool balloonFlownAway() const { return baloonFlag; }

private:
    // The sibling index of the pressed button; -1 (with a log line) when nothing is pressed.
    int PressedIndex(const char* what) const;
    // Entry `index` of `data`; null with a log line naming the list.
    const Item* Entry(const std::shared_ptr<DataHolder>& data, const char* name, int index) const;
    platform::SceneObject* Accessory(int index) const;
    void ShowSprite(int accessory, const std::shared_ptr<DataHolder>& data, const char* name);
    void PauseInput();
    void ResumeInput();

    platform::CallbackList<> categoryItemCliced;
    int currentCategoryIndex = 0;
    std::vector<bool> categoriesDone;
    bool baloonFlag = false;
    bool discoPlaying_ = false;
    std::vector<platform::Ref<platform::HitTester>> paused_;
};

} // namespace game
