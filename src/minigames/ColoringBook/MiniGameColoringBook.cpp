#include "minigames/ColoringBook/MiniGameColoringBook.h"

#include "interaction/GameEvent_Int.h"
#include "minigames/ColoringBook/ButtonColor.h"
#include "minigames/PopUpGame.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"
#include "shell/PlayTimeLimit.h"
#include "studio/ColorPalette.h"
#include "studio/RegionPaint.h"
#include "studio/UndoController.h"

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(MiniGameColoringBook) {
    type.Base<platform::Component>()
        .Field("miniGameIndex", &MiniGameColoringBook::miniGameIndex)
        .Field("miniGameDone", &MiniGameColoringBook::miniGameDone)
        .Field("colorPalette", &MiniGameColoringBook::colorPalette)
        .Field("colorsContentHolder", &MiniGameColoringBook::colorsContentHolder)
        .Field("colorPrefab", &MiniGameColoringBook::colorPrefab)
        .Field("episodes", &MiniGameColoringBook::episodes)
        .Field("undoController", &MiniGameColoringBook::undoController)
        .Field("coloringBookUI", &MiniGameColoringBook::coloringBookUI)
        .Field("graphicRaycaster", &MiniGameColoringBook::graphicRaycaster)
        .Method("ToggleColors", &MiniGameColoringBook::ToggleColors)
        .Method("ColoringDone", &MiniGameColoringBook::ColoringDone)
        .Method("TargetDraw", &MiniGameColoringBook::TargetDraw);
}

void MiniGameColoringBook::OnCreate() {
    const float aspect = platform::Screen::aspect();
    if (aspect >= 2.0f)
        transform().SetLocalScale(glm::vec3(0.9f));
    else if (aspect <= 1.4f)
        transform().SetLocalScale(glm::vec3(1.3f));
    hits_.reserve(8);
}

void MiniGameColoringBook::OnStart() {
    StartSequence("InitializeColors", InitializeColors());
}

platform::Sequence MiniGameColoringBook::InitializeColors() {
    SceneObject* holder = colorsContentHolder ? colorsContentHolder->sceneObject() : nullptr;
    const size_t count = colorPalette ? colorPalette->colors.size() : 0;
    if (!holder || !colorPrefab || !colorPrefab->root() || count == 0) {
        Log::Error(GameName(*this) + ": no colour buttons can be built (" +
                   (!holder                                ? "colorsContentHolder is not set"
                    : !colorPrefab || !colorPrefab->root() ? "colorPrefab is not set"
                                                           : "the palette has no colours") +
                   "); the book paints in " + (count ? "its first colour" : "red"));
        co_return;
    }
    if (platform::UiRect* rect = platform::UiRect::Of(holder))
        rect->SetSizeDelta({kColumnWidth, kColorPitch * static_cast<float>(count)});
    platform::Ref<SceneObject> column = holder;
    for (size_t i = 0; i < count; ++i) {
        SceneObject* button = SceneObject::Instantiate(*colorPrefab->root(), holder);
        button->name = "Color" + std::to_string(i);
        // One place per colour down the column, from its top.
        if (platform::UiRect* rect = platform::UiRect::Of(button)) {
            rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rect->SetAnchoredPosition({0.0f, -kColorPitch * (static_cast<float>(i) + 0.5f)});
        }
        auto* colorButton = button->GetComponent<ButtonColor>();
        if (colorButton && colorButton->color)
            colorButton->color->color = colorPalette->colors[i];
        else
            Log::Error(GameName(*this) +
                       ": the colour button template has no ButtonColor with its color image");
    }
    co_await platform::WaitForNextFrame();
    if (!column || column->childCount() == 0) co_return;
    if (auto* first = column->GetChild(0)->GetComponent<ButtonColor>()) first->OnButtonClick();
}

void MiniGameColoringBook::OnEnable() {
    if (coloringBookUI) coloringBookUI->SetActive(true);
    SetRaycaster(false);
    if (episodes.empty()) {
        Log::Error(GameName(*this) + ": episodes is empty; there is no picture to colour");
        return;
    }
    if (sceneObject().childCount() == 0) {
        Log::Error(GameName(*this) + ": it has no child to hold the picture");
        return;
    }
    const auto& episode =
        episodes[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(episodes.size())))];
    if (!episode || !episode->root()) {
        Log::Error(GameName(*this) + ": an entry of episodes is not a picture");
        return;
    }
    SceneObject* clone = SceneObject::Instantiate(*episode->root(), sceneObject().GetChild(0));
    clone->transform().SetLocalPosition(glm::vec3(0.0f));
    clone->transform().SetLocalScale(glm::vec3(1.0f));
}

void MiniGameColoringBook::OnFrame() {
    // Under the bedtime screen (which may come over an open book) the picture is out of reach.
    if (platform::Input::GetPointerDown() && !PlayTimeLimit::BedtimeShown()) TargetDraw();
}

void MiniGameColoringBook::TargetDraw() {
    Log::Info("TargetDraw!");
    const platform::Camera* camera = platform::Camera::main();
    const glm::vec3 world =
        camera ? camera->ScreenToWorldPoint({platform::Input::pointerPosition(), 0.0f}) : glm::vec3(0.0f);
    platform::Physics2D::OverlapPointAll({world.x, world.y}, hits_);
    platform::Collider* hit = hits_.empty() ? nullptr : hits_.front();
    if (!hit) {
        Log::Info("Hit collider was null!");
        return;
    }
    SceneObject& part = hit->sceneObject();
    Log::Info("HIT! " + part.name + part.tag);
    // "Sky" is never filled; the other regions as the studio fills them.
    if (part.CompareTag("Drawable") || part.CompareTag("Background"))
        PaintRegion(part, currentColor, undoController.Get());
}

void MiniGameColoringBook::ToggleColors() {
    platform::AnimationController* ui =
        coloringBookUI ? coloringBookUI->GetComponent<platform::AnimationController>() : nullptr;
    if (!ui) {
        Log::Error(GameName(*this) +
                   ": coloringBookUI has no animation controller to show or hide the colours");
        return;
    }
    ui->SetBool("ShowColors", !ui->GetBool("ShowColors"));
}

void MiniGameColoringBook::ColoringDone() {
    RaiseDone(*this, miniGameDone.get(), miniGameIndex, nullptr);
    SetRaycaster(enabled());
    if (coloringBookUI) coloringBookUI->SetActive(false);
    CloseOwnPopUp(*this);
}

void MiniGameColoringBook::OnDisable() {
    if (coloringBookUI) coloringBookUI->SetActive(false);
    SetRaycaster(true);
    SceneObject* holder = sceneObject().childCount() > 0 ? sceneObject().GetChild(0) : nullptr;
    if (holder && holder->childCount() > 0) SceneObject::Destroy(holder->GetChild(0));
}

SceneObject* MiniGameColoringBook::picture() const {
    SceneObject* holder = sceneObject().childCount() > 0 ? sceneObject().GetChild(0) : nullptr;
    if (!holder || holder->childCount() == 0) return nullptr;
    SceneObject* shown = holder->GetChild(0);
    return shown->IsDestroyRequested() ? nullptr : shown;
}

void MiniGameColoringBook::SetRaycaster(bool on) {
    // The one switched off is the one switched on again, even if the field changed meanwhile: the
    // stage must never stay untouchable.
    platform::HitTester* raycaster = on && switchedOff_ ? switchedOff_.Get() : graphicRaycaster.Get();
    if (!raycaster) {
        if (!on)
            Log::Warning(GameName(*this) +
                         ": graphicRaycaster is not set; the stage behind the book stays touchable");
        return;
    }
    raycaster->SetEnabled(on);
    switchedOff_ = on ? nullptr : raycaster;
}

} // namespace game
