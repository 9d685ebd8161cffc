#include "minigames/FindTheDifference/FindTheDifferenceGameManager.h"

#include "interaction/GameEvent_Int.h"
#include "minigames/FindTheDifference/Difference.h"
#include "minigames/FindTheDifference/FindTheDifferenceData.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(FindTheDifferenceGameManager) {
    type.Base<platform::Component>()
        .Field("miniGameIndex", &FindTheDifferenceGameManager::miniGameIndex)
        .Field("miniGameDone", &FindTheDifferenceGameManager::miniGameDone)
        .Field("m_data", &FindTheDifferenceGameManager::m_data)
        .Field("selectorCircleSprite", &FindTheDifferenceGameManager::selectorCircleSprite)
        .Method("Restart", &FindTheDifferenceGameManager::Restart)
        .Method("LoadLevel", &FindTheDifferenceGameManager::LoadLevel)
        .Method("FoundDifference", &FindTheDifferenceGameManager::FoundDifference)
        .Method("Help", &FindTheDifferenceGameManager::Help)
        .Method("ShowMiniGame", &FindTheDifferenceGameManager::ShowMiniGame);
}

namespace {

constexpr const char* kLeftPicture = "AnimationHolder/BookHolder/AnimationHolder/LeftPicture";
constexpr const char* kRightPicture = "AnimationHolder/BookHolder/AnimationHolder/RightPicture";
constexpr const char* kLeftDifferences = "AnimationHolder/BookHolder/AnimationHolder/LeftPicture/Differences";
constexpr const char* kRightDifferences =
    "AnimationHolder/BookHolder/AnimationHolder/RightPicture/Differences";

platform::Image* CircleOf(SceneObject* area) {
    SceneObject* circle = area && area->childCount() > 0 ? area->GetChild(0) : nullptr;
    return circle ? circle->GetComponent<platform::Image>() : nullptr;
}

bool NotFound(SceneObject* area) {
    auto* difference = area ? area->GetComponent<Difference>() : nullptr;
    return difference && difference->enabled();
}

} // namespace

void FindTheDifferenceGameManager::OnCreate() {
    BecomeInstance(this);
    SceneObject* left = sceneObject().FindChild(kLeftPicture);
    SceneObject* right = sceneObject().FindChild(kRightPicture);
    leftPic = left ? left->GetComponent<platform::Image>() : nullptr;
    rightPic = right ? right->GetComponent<platform::Image>() : nullptr;
    leftDifferences = sceneObject().FindChild(kLeftDifferences);
    rightDifferences = sceneObject().FindChild(kRightDifferences);
    if (!leftPic || !rightPic || !leftDifferences || !rightDifferences)
        Log::Error("FindTheDifferenceGameManager on " + sceneObject().Path() + ": it needs the images " +
                   kLeftPicture + " and " + kRightPicture + ", each with a child \"Differences\"");
}

void FindTheDifferenceGameManager::OnEnable() {
    Restart();
    ShowMiniGame();
}

void FindTheDifferenceGameManager::OnStart() {
    const int count = LevelCount();
    if (count == 0) return;
    const int levelIndex = platform::Random::Range(0, count);
    LoadLevel(levelIndex);
    index = (levelIndex + 1) % count;
}

int FindTheDifferenceGameManager::LevelCount() const {
    return m_data ? static_cast<int>(m_data->levels.size()) : 0;
}

void FindTheDifferenceGameManager::Restart() {
    ShowExitButton(*this, true);
    const int count = LevelCount();
    if (count == 0) {
        // Nothing to play: the exit button stays, so the child can always leave.
        Log::Error("FindTheDifferenceGameManager on " + sceneObject().Path() + ": m_data " +
                   (m_data ? "\"" + m_data->path() + "\" has no levels" : std::string("is not set")));
        return;
    }
    const int r = platform::Random::Range(0, count);
    LoadLevel(index % count); // the data may have shrunk since the index was drawn
    index = (r + 1) % count;
}

void FindTheDifferenceGameManager::LoadLevel(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= LevelCount()) {
        Log::Error("FindTheDifferenceGameManager on " + sceneObject().Path() + ": there is no level " +
                   std::to_string(levelIndex) + " among " + std::to_string(LevelCount()));
        return;
    }
    const FindTheDifferenceLevel& level = m_data->levels[static_cast<size_t>(levelIndex)];
    if (leftPic) leftPic->sprite = level.picture1;
    if (rightPic) rightPic->sprite = level.picture2;
    for (SceneObject* holder : {leftDifferences.Get(), rightDifferences.Get()})
        if (holder)
            for (int i = holder->childCount() - 1; i >= 0; --i)
                SceneObject::Destroy(holder->GetChild(i));
    foundDifferences = 0;
    differencesToFound = static_cast<int32_t>(level.differences.size());
    for (const DifferenceObject& record : level.differences) {
        SceneObject* holder = record.pictureId == DifferencePicture::RightPicture ? rightDifferences.Get()
                                                                                  : leftDifferences.Get();
        if (!holder) continue;
        SceneObject* area = SceneObject::Create("Diff", holder);
        platform::UiRect& rect = platform::UiRect::Ensure(*area);
        rect.SetLocalScale(glm::vec3(1.0f));
        rect.SetAnchors(record.anchorMin, record.anchorMax);
        rect.SetSizeDelta(record.sizeDelta);
        rect.SetAnchoredPosition3D(record.anchoredPosition3D);
        auto* touch = area->AddComponent<platform::Image>();
        touch->color = {1.0f, 1.0f, 1.0f, 0.0f};
        area->AddComponent<Difference>();

        SceneObject* circle = SceneObject::Create("Diff", area);
        platform::UiRect& circleRect = platform::UiRect::Ensure(*circle);
        circleRect.SetLocalScale(glm::vec3(1.0f));
        circleRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        circleRect.SetSizeDelta({0.0f, 0.0f});
        circleRect.SetPivot({0.5f, 0.5f});
        circleRect.SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
        auto* ring = circle->AddComponent<platform::Image>();
        ring->sprite = selectorCircleSprite;
        ring->preserveAspect = true;
        ring->raycastTarget = false;
        ring->SetEnabled(false);
    }
}

void FindTheDifferenceGameManager::FoundDifference() {
    ++foundDifferences;
    if (foundDifferences != differencesToFound) return;
    RaiseDone(*this, miniGameDone.get(), miniGameIndex, nullptr);
    Finished();
}

void FindTheDifferenceGameManager::Finished() {
    Log::Info("Finished find the difference miniGame");
    ShowExitButton(*this, false);
    CloseOwnPopUp(*this);
    FadeOutGame(*this, kFadeOutSlow);
}

void FindTheDifferenceGameManager::ShowMiniGame() {
    FadeInGame(*this, kFadeIn);
}

void FindTheDifferenceGameManager::Help() {
    // A hint stops what runs, fades included; a game caught fading in is shown whole rather than
    // left half see-through.
    if (IsRunning("FadeIn")) {
        if (platform::CanvasGroup* group = CanvasGroupOf(*this)) group->alpha = 1.0f;
    }
    StopAllSequences();
    for (SceneObject* holder : {leftDifferences.Get(), rightDifferences.Get()}) {
        if (!holder) continue;
        for (int i = 0; i < holder->childCount(); ++i) {
            SceneObject* area = holder->GetChild(i);
            if (area->IsDestroyRequested() || !NotFound(area)) continue;
            StartSequence("HintOn", HintOn(area));
        }
    }
}

platform::Sequence FindTheDifferenceGameManager::HintOn(platform::Ref<SceneObject> area) {
    platform::Image* circle = CircleOf(area.Get());
    if (!circle) co_return;
    platform::Ref<platform::Image> ring = circle;
    if (!NotFound(area.Get())) {
        ring->color = {1.0f, 1.0f, 1.0f, 1.0f};
        co_return;
    }
    ring->SetEnabled(true);
    float a = 1.0f;
    do {
        a -= 0.02f;
        if (!area || !ring) co_return;
        ring->color = {1.0f, 1.0f, 1.0f, NotFound(area.Get()) ? a : 1.0f};
        co_await platform::WaitForSeconds(0.01f);
    } while (a > 0.0f);
    if (area && ring && NotFound(area.Get())) ring->SetEnabled(false);
}

} // namespace game
