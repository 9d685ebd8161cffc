#include "studio/SceneController.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "shell/GameController.h"
#include "shell/PlayTimeLimit.h"
#include "studio/UndoController.h"

#include <cmath>

namespace game {

using namespace platform;

REGISTER_TYPE(SceneController) {
    using S = SceneController;
    type.Base<Component>()
        .Field("mode", &S::mode)
        .Field("scenes", &S::scenes)
        .Field("selectScenePanel", &S::selectScenePanel)
        .Field("selectEpisodePanel", &S::selectEpisodePanel)
        .Field("bgSprites", &S::bgSprites)
        .Field("episodeSprites", &S::episodeSprites)
        .Field("episodeIcons", &S::episodeIcons)
        .Field("sceneButtons", &S::sceneButtons)
        .Field("interactionBlocker", &S::interactionBlocker)
        .Field("buttonsHolder", &S::buttonsHolder)
        .Field("drawButtonGroup", &S::drawButtonGroup)
        .Field("constructButtonGroup", &S::constructButtonGroup)
        .Field("puzzleButtonGroup", &S::puzzleButtonGroup)
        .Field("constructDrawButtonGroup", &S::constructDrawButtonGroup)
        .Field("objectsPanel", &S::objectsPanel)
        .Field("objectListPanel", &S::objectListPanel)
        .Field("colorsPanel", &S::colorsPanel)
        .Field("panelsButton", &S::panelsButton)
        .Field("colorPaletteConfig", &S::colorPaletteConfig)
        .Field("puzzleTargetOffset", &S::puzzleTargetOffset)
        .Field("dialogOpen", &S::dialogOpen)
        .Field("buildButtonsAnimator", &S::buildButtonsAnimator)
        .Field("currentColor", &S::currentColor)
        .Field("iconPrefab", &S::iconPrefab)
        .Field("drawSparkles", &S::drawSparkles)
        .Field("undoController", &S::undoController)
        .Field("objectInterfacePrefab", &S::objectInterfacePrefab)
        .Field("maxNumberOfObjectsPerScene", &S::maxNumberOfObjectsPerScene)
        .Field("saveMessage", &S::saveMessage)
        .Field("saveButton", &S::saveButton)
        .Field("galleryPanel", &S::galleryPanel)
        .Method("SelectScene", &S::SelectScene)
        .Method("SetEpisodes", &S::SetEpisodes)
        .Method("SelectEpisode", &S::SelectEpisode)
        .Method("InitLoad", &S::InitLoad)
        .Method("UnlockSceneVideo", &S::UnlockSceneVideo)
        .Method("WatchVideoForEpisode", &S::WatchVideoForEpisode)
        .Method("GoToMainMenu", &S::GoToMainMenu)
        .Method("LoadMenu", &S::LoadMenu)
        .Method("GoToScenes", &S::GoToScenes)
        .Method("GoToEpisodes", &S::GoToEpisodes)
        .Method("BackButton", &S::BackButton)
        .Method("ShowTransition", &S::ShowTransition)
        .Method("CloseTransition", &S::CloseTransition)
        .Method("UnloadEpisode", &S::UnloadEpisode)
        .Method("SetUpScenes", &S::SetUpScenes)
        .Method("MoveCanvas", &S::MoveCanvas)
        .Method("ButtonClickSound", &S::ButtonClickSound)
        .Method("BackPressed", &S::BackPressed)
        .Method("SwitchToDrawMode", &S::SwitchToDrawMode)
        .Method("SwitchToConstructMode", &S::SwitchToConstructMode)
        .Method("DelayChangeMode", &S::DelayChangeMode)
        .Method("SetModeDraw", &S::SetModeDraw)
        .Method("SetModeMove", &S::SetModeMove)
        .Method("ProcessButtonClick", &S::ProcessButtonClick)
        .Method("ColorsPanelToggle", &S::ColorsPanelToggle)
        .Method("ObjectsPanelToggle", &S::ObjectsPanelToggle)
        .Method("ShowCtrlButtons", &S::ShowCtrlButtons)
        .Method("HideCtrlButtons", &S::HideCtrlButtons)
        .Method("LoadPalette", &S::LoadPalette)
        .Method("SetColor", &S::SetColor)
        .Method("RefreshDrawingColors", &S::RefreshDrawingColors)
        .Method("SelectFirstColor", &S::SelectFirstColor)
        .Method("TargetDraw2", &S::TargetDraw2)
        .Method("CleanDraw", &S::CleanDraw)
        .Method("LoadObjects", &S::LoadObjects)
        .Method("ConstuctSpawn", &S::ConstuctSpawn)
        .Method("ObjCtrl_ScaleUp", &S::ObjCtrl_ScaleUp)
        .Method("ObjCtrl_ScaleDown", &S::ObjCtrl_ScaleDown)
        .Method("ObjCtrl_Flip", &S::ObjCtrl_Flip)
        .Method("ObjCtrl_BringToFront", &S::ObjCtrl_BringToFront)
        .Method("ObjCtrl_MoveToBack", &S::ObjCtrl_MoveToBack)
        .Method("CleanSprites", &S::CleanSprites)
        .Method("DimmSprites", &S::DimmSprites)
        .Method("Clean", &S::Clean)
        .Method("SetPuzzle", &S::SetPuzzle)
        .Method("SpawnPuzzlePiece", &S::SpawnPuzzlePiece)
        .Method("Victory", &S::Victory)
        .Method("SavePicture", &S::SavePicture);
}

// Tries multiples of the ratio until one is whole to two decimals. For 1920 x 1080 the ratio is
// 1.7778: times 2 is 3.56, times 3 is 5.33, and so on up to times 9, which is 16.00, giving (16,
// 9). The second number is at least 1 on every path, so OnStart can divide by it.
std::pair<float, int> SceneController::GetAspectRatio(int x, int y) {
    if (x <= 0 || y <= 0) return {0.0f, 1};
    const float ratio = static_cast<float>(x) / static_cast<float>(y);
    // Every shape meets the rule within a few hundred multiples; the bound only guards odd sizes.
    for (int m = 1; m <= 10000; ++m) {
        const float r = ratio * static_cast<float>(m);
        const float twoDecimals = std::nearbyint(r * 100.0f) / 100.0f;
        // An exact comparison works here because both sides have been rounded. It also makes the
        // first number whole, which the equality tests in OnStart rely on.
        if (twoDecimals == std::nearbyint(r)) return {twoDecimals, m};
    }
    // No multiple matched: the plain ratio over 1 still divides out to the right shape.
    return {ratio, 1};
}

// Goes by child order, not by name, so reordering a panel's children changes what is found. Null
// when the panel, its second child or that child's first child is absent.
SceneObject* SceneController::PanelContent(SceneObject* panel) {
    SceneObject* scroll = panel && panel->childCount() > 1 ? panel->GetChild(1) : nullptr;
    return scroll && scroll->childCount() > 0 ? scroll->GetChild(0) : nullptr;
}

SceneObject* SceneController::FindUi(const char* path) const {
    return SceneObject::FindPath(path, true);
}

AnimationController* SceneController::TransitionAnimator() const {
    SceneObject* canvas = SceneObject::Find("Canvas");
    SceneObject* holder = canvas ? canvas->FindChild("TransitionHolder") : nullptr;
    return holder ? holder->GetComponent<AnimationController>() : nullptr;
}

void SceneController::PlayState(SceneObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<AnimationController>()) animator->Play(state);
}

void SceneController::OnCreate() {
    // A controller that is already set is kept; otherwise the one on this same object is used.
    if (!undoController) undoController = GetComponent<UndoController>();
    // The studio's menus lie under the shared pop-ups and curtain of the canvas, right after its content.
    SceneObject* menus = SceneObject::FindPath("Canvas/Menus", true);
    SceneObject* content = SceneObject::FindPath("Canvas/Content", true);
    // Sibling indices count within one parent, so the two can be compared only when they share it.
    if (menus && content && menus->parent() == content->parent())
        menus->SetSiblingIndex(content->GetSiblingIndex() + 1);
}

void SceneController::OnStart() {
    SceneObject* canvasObject = SceneObject::Find("Canvas");
    Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (canvas) canvas->planeDistance = 20.0f;
    if (AnimationController* transition = TransitionAnimator()) transition->Play("EndTransition");
    // Makes the first palette colour current; the colours panel refresh later replaces it with the
    // configured default.
    LoadPalette();
    // Any other gameMode leaves `mode` at the value it already has, which is Draw unless the field
    // was set otherwise.
    if (GameController::gameMode == 2) {
        mode = SceneMode::Puzzle;
        Log::Info("IM PUZZLE ON START!");
    } else if (GameController::gameMode == 1) {
        mode = SceneMode::Move;
    }
    // The delays keep the order: MoveCanvas comes half a second after SetUpScenes. scenePanelOpen
    // is set at once, so it is already true during the wait.
    Invoke("SetUpScenes", 3.0f);
    Invoke("MoveCanvas", 3.5f);
    scenePanelOpen = true;
    auto [w, h] = GetAspectRatio(Screen::width(), Screen::height());
    // Shapes are matched exactly, width first: 1024 x 768 gives (4, 3) and an offset of 1.6, while
    // 1280 x 800 gives (8, 5) and 1.0. A shape not listed, such as (16, 9), keeps the field's own
    // value.
    if ((w == 4.0f && h == 3) || (w == 3.0f && h == 2))
        puzzleTargetOffset = 1.6f;
    else if ((w == 5.0f && h == 3) || (w == 8.0f && h == 5))
        puzzleTargetOffset = 1.0f;
    // Shrinks the main menu's buttons on very wide screens: 2400 x 1080 gives 20 / 9 = 2.22 and is
    // scaled, 1920 x 1080 gives 1.78 and is not. A ratio of exactly 2 counts as wide.
    if (w / static_cast<float>(h) >= 2.0f)
        if (SceneObject* holder = FindUi("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder"))
            for (int i = 0; i < holder->childCount(); ++i)
                holder->GetChild(i)->transform().SetLocalScale({0.88f, 0.88f, 1.0f});
}

void SceneController::OnFrame() {
    saver_.Poll();
    // Under the bedtime screen the picture is out of reach, whatever the variant looks for.
    if (gameEnabled && !PlayTimeLimit::BedtimeShown()) ProcessGameInteraction();
    // The save button offers itself only for a picture that is done with its puzzle.
    if (SceneObject* save = saveButton.Get(); save && save->activeSelf() != (mode != SceneMode::Puzzle))
        save->SetActive(mode != SceneMode::Puzzle);
    if (Input::GetKeyUp(Key::Back)) BackPressed();
}

// The key and the on-screen button share this route, so both are ignored while `escaping` or
// `switchingMode` is set and a second press cannot start another step back in the meantime.
void SceneController::BackPressed() {
    if (!escaping && !switchingMode) ProcessBackPress();
}

// Depth is dropped, since the callers' point queries are flat. With no main camera the result is
// the world origin, which a caller cannot tell from a real press at (0, 0).
glm::vec2 SceneController::PointerWorld() const {
    const Camera* camera = Camera::main();
    if (!camera) return glm::vec2(0.0f);
    glm::vec3 p = camera->ScreenToWorldPoint({Input::pointerPosition(), 0.0f});
    return {p.x, p.y};
}

} // namespace game
