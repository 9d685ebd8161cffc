#include "levels/BirthdayLevelManager.h"

#include "levels/LevelSteps.h"
#include "minigames/SelectItem/DataHolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(BirthdayLevelManager) {
    type.Base<CareLevelManager>()
        .Field("categoriesHolder", &BirthdayLevelManager::categoriesHolder)
        .Field("selectCategoryContentHolder", &BirthdayLevelManager::selectCategoryContentHolder)
        .Field("hats", &BirthdayLevelManager::hats)
        .Field("cakes", &BirthdayLevelManager::cakes)
        .Field("glasses", &BirthdayLevelManager::glasses)
        .Field("baloons", &BirthdayLevelManager::baloons)
        .Field("accessoriesHolder", &BirthdayLevelManager::accessoriesHolder)
        .Field("miscHolder", &BirthdayLevelManager::miscHolder)
        .Field("aspectFix", &BirthdayLevelManager::aspectFix)
        .Method("SelectCategory", &BirthdayLevelManager::SelectCategory)
        .Method("CheckIfCategoryIsDone", &BirthdayLevelManager::CheckIfCategoryIsDone)
        .Method("ChangeHat", &BirthdayLevelManager::ChangeHat)
        .Method("ChangeCake", &BirthdayLevelManager::ChangeCake)
        .Method("ChangeGlasses", &BirthdayLevelManager::ChangeGlasses)
        .Method("ChangeBaloon", &BirthdayLevelManager::ChangeBaloon)
        .Method("MiscAction", &BirthdayLevelManager::MiscAction)
        .Method("DiscoBallMusicChange", &BirthdayLevelManager::DiscoBallMusicChange);
}

namespace {

constexpr int kBalloonCategory = 3;

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_SoundFX(AudioName::ButtonClick);
}

// The handler of each category, by index.
struct CategoryHandler {
    const char* name;
    void (BirthdayLevelManager::*handler)();
};
constexpr CategoryHandler kHandlers[] = {
    {"ChangeHat", &BirthdayLevelManager::ChangeHat},
    {"ChangeCake", &BirthdayLevelManager::ChangeCake},
    {"ChangeGlasses", &BirthdayLevelManager::ChangeGlasses},
    {"ChangeBaloon", &BirthdayLevelManager::ChangeBaloon},
    {"MiscAction", &BirthdayLevelManager::MiscAction},
};

} // namespace

void BirthdayLevelManager::FitAspect(float aspect) {
    const float scale = aspect >= 2.0f ? 0.7f : (aspect >= 1.6f ? 0.8f : 0.0f);
    if (scale == 0.0f) return;
    for (const auto& t : aspectFix)
        if (t) t->SetLocalScale(glm::vec3(scale));
}

void BirthdayLevelManager::OnCreate() {
    FitAspect(platform::Screen::aspect());
    const size_t categories = levelConfig.empty() ? 0 : levelConfig.front().itemsInPhase.size();
    categoriesDone.assign(categories, false);
    LevelSetUp setUp;
    setUp.firstPhase = LevelSetUp::FirstPhase::None;
    SetUpLevel(setUp);
}

void BirthdayLevelManager::OnDestroy() {
    // The disco music is this party's: the next stage starts with the game's own music again.
    if (discoPlaying_)
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->Stop_Audio(AudioName::GameplayDisco);
            sound->Play_Music(AudioName::GameplayMusic);
        }
    ResumeInput();
}

int BirthdayLevelManager::PressedIndex(const char* what) const {
    SceneObject* pressed = platform::EventSystem::currentSelected();
    if (!pressed) {
        Log::Warning(
            fmt::format("{} on {}: no {} was pressed", sceneObject().name, sceneObject().Path(), what));
        return -1;
    }
    return pressed->transform().GetSiblingIndex();
}

void BirthdayLevelManager::SelectCategory() {
    ClickSound();
    categoryItemCliced.RemoveAllListeners();
    const int index = PressedIndex("category button");
    if (index < 0) return;
    currentCategoryIndex = index;
    if (categoriesHolder) {
        SceneObject& holder = *categoriesHolder->sceneObject();
        for (int i = 0; i < holder.childCount(); ++i)
            holder.GetChild(i)->SetActive(false);
        if (index < holder.childCount()) {
            SceneObject* panel = holder.GetChild(index);
            panel->SetActive(true);
            if (auto* animator = panel->GetComponent<platform::AnimationController>())
                animator->SetBool("IsOpen", true);
        } else {
            Log::Error(fmt::format("{} on {}: there is no category panel {} under {}", sceneObject().name,
                                   sceneObject().Path(), index, holder.Path()));
        }
    }
    if (index < static_cast<int>(std::size(kHandlers))) {
        const CategoryHandler h = kHandlers[index];
        categoryItemCliced.AddListener(this, h.name, [this, h] { (this->*h.handler)(); });
    }
}

void BirthdayLevelManager::CheckIfCategoryIsDone() {
    ClickSound();
    const int index = currentCategoryIndex;
    if (index == kBalloonCategory && !baloonFlag) {
        // The baby lets go of the first balloon: nothing answers while it flies away.
        PauseInput();
        Baby("Action_Splash");
        SceneObject* balloon = Accessory(kBalloonCategory);
        if (auto* animator =
                balloon ? balloon->GetComponentInChildren<platform::AnimationController>(true) : nullptr)
            animator->Play("BalloonAway");
        platform::Ref<BirthdayLevelManager> self(this);
        After(2.0f, [self] {
            if (!self) return;
            SceneObject* holder = self->Accessory(kBalloonCategory);
            if (auto* image = holder ? holder->GetComponentInChildren<platform::Image>(true) : nullptr)
                image->SetEnabled(false);
            self->ResumeInput();
        });
        baloonFlag = true;
    } else if (index >= 0 && static_cast<size_t>(index) < categoriesDone.size() &&
               !categoriesDone[static_cast<size_t>(index)]) {
        categoriesDone[static_cast<size_t>(index)] = true;
        Log::Info(fmt::format("currentCategoryIndex {}", index));
        if (selectCategoryContentHolder && index < selectCategoryContentHolder->sceneObject()->childCount())
            LevelSteps::SetActive(
                LevelSteps::ChildAt(selectCategoryContentHolder->sceneObject()->GetChild(index), {0}), true);
        ActionDoneInPhase();
    }
    categoryItemCliced.Invoke();
}

const Item* BirthdayLevelManager::Entry(const std::shared_ptr<DataHolder>& data, const char* name,
                                        int index) const {
    if (index < 0) return nullptr;
    if (!data) {
        Log::Error(fmt::format("{} on {}: {} is not set; the choice is not shown", sceneObject().name,
                               sceneObject().Path(), name));
        return nullptr;
    }
    if (static_cast<size_t>(index) >= data->items.size()) {
        Log::Error(fmt::format("{} on {}: {} has no entry {} (it has {}); the choice is not shown",
                               sceneObject().name, sceneObject().Path(), name, index, data->items.size()));
        return nullptr;
    }
    return &data->items[static_cast<size_t>(index)];
}

SceneObject* BirthdayLevelManager::Accessory(int index) const {
    if (!accessoriesHolder) return nullptr;
    SceneObject* holder = accessoriesHolder->sceneObject();
    return LevelSteps::ChildAt(holder, {index});
}

void BirthdayLevelManager::ShowSprite(int accessory, const std::shared_ptr<DataHolder>& data,
                                      const char* name) {
    const Item* entry = Entry(data, name, PressedIndex("choice"));
    SceneObject* target = Accessory(accessory);
    if (!entry || !target) return;
    platform::Image* image = target->GetComponentInChildren<platform::Image>(true);
    if (!image) {
        Log::Error(target->Path() + ": there is no Image to show the choice on");
        return;
    }
    image->SetEnabled(true);
    image->SetSprite(entry->item.sprite);
}

void BirthdayLevelManager::ChangeHat() {
    ShowSprite(0, hats, "hats");
}

void BirthdayLevelManager::ChangeGlasses() {
    ShowSprite(2, glasses, "glasses");
}

void BirthdayLevelManager::ChangeBaloon() {
    ShowSprite(kBalloonCategory, baloons, "baloons");
}

void BirthdayLevelManager::ChangeCake() {
    const Item* entry = Entry(cakes, "cakes", PressedIndex("choice"));
    SceneObject* holder = Accessory(1);
    if (!entry || !holder) return;
    if (!entry->item.objectTemplate || !entry->item.objectTemplate->root()) {
        Log::Error(fmt::format("{} on {}: the cake of entry {} has no template; the cake stays as it is",
                               sceneObject().name, sceneObject().Path(), PressedIndex("choice")));
        return;
    }
    // However quickly cakes are chosen, one stands under the holder: every cake there goes (at
    // the end of the frame, hidden at once).
    for (int i = 0; i < holder->childCount(); ++i) {
        SceneObject* old = holder->GetChild(i);
        old->SetActive(false);
        SceneObject::Destroy(old);
    }
    SceneObject* cake = SceneObject::Instantiate(*entry->item.objectTemplate->root(), holder);
    cake->transform().SetLocalPosition(glm::vec3(0.0f));
    cake->transform().SetLocalScale(glm::vec3(1.0f));
}

void BirthdayLevelManager::MiscAction() {
    const int index = PressedIndex("choice");
    if (index < 0 || !miscHolder) return;
    SceneObject& holder = *miscHolder->sceneObject();
    if (index == 0) {
        for (int i = 0; i < holder.childCount(); ++i)
            holder.GetChild(i)->SetActive(false);
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->Stop_Audio(AudioName::GameplayDisco);
            sound->Play_Music(AudioName::GameplayMusic);
        }
        discoPlaying_ = false;
        return;
    }
    if (index - 1 < holder.childCount())
        holder.GetChild(index - 1)->SetActive(true);
    else
        Log::Error(fmt::format("{} on {}: there is no decoration {} under {}", sceneObject().name,
                               sceneObject().Path(), index - 1, holder.Path()));
}

void BirthdayLevelManager::DiscoBallMusicChange() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Stop_Audio(AudioName::GameplayMusic);
        sound->Play_Music(AudioName::GameplayDisco);
        discoPlaying_ = true;
    }
}

void BirthdayLevelManager::PauseInput() {
    // Every input receiver of this stage; the ones that were off already stay off afterwards.
    for (const auto& root : platform::Engine::Get().currentStage().roots())
        for (platform::HitTester* tester : root->GetComponentsInChildren<platform::HitTester>(true))
            if (tester->enabled()) {
                tester->SetEnabled(false);
                paused_.emplace_back(tester);
            }
}

void BirthdayLevelManager::ResumeInput() {
    for (const auto& tester : paused_)
        if (tester) tester->SetEnabled(true);
    paused_.clear();
}

} // namespace game
