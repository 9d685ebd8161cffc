// The per-frame dispatch, the back key, the animated mode switch and the side panels.
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRect.h"
#include "shell/GameController.h"
#include "shell/GrownUpGate.h"
#include "shell/MenuManager.h"
#include "studio/DynamicContentSize.h"
#include "studio/MenuButtonController.h"
#include "studio/SceneController.h"
#include "studio/StudioGallery.h"

namespace game {

using namespace platform;

namespace {
// True for the modes in which a held pointer drags the selected object. Draw and Menu are left
// out, so holding the pointer there moves nothing.
bool Moves(SceneMode m) {
    return m == SceneMode::Move || m == SceneMode::Construct || m == SceneMode::Puzzle;
}

// Sets the local z angle outright instead of adding to it, so a repeated call with the same value
// changes nothing. A null object is accepted, which lets callers pass the result of a failed child
// lookup.
void Turn(SceneObject* object, float degrees) {
    if (object) object->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

SceneObject* FirstChild(SceneObject* object) {
    return object && object->childCount() > 0 ? object->GetChild(0) : nullptr;
}

// The dialog pop-up: the third of the stage's pop-ups.
SceneObject* DialogPopUp(MenuManager* menus) {
    return menus && menus->disabledObjects.size() > 2 ? menus->disabledObjects[2].Get() : nullptr;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
} // namespace

// Handles one pointer phase per call, because the press and hold branches return early: a press
// goes to TargetDraw, and to MoveZ only when that returns false, a hold drags the selection, and a
// release hands over to ProcessDeselection.
void SceneController::ProcessGameInteraction() {
    if (Input::GetPointerDown()) {
        // In Draw mode a press over the interface is dropped, so that pressing a button does not
        // also act on the picture beneath it. The other modes go on to TargetDraw even over the
        // interface.
        if (mode != SceneMode::Draw || !EventSystem::IsPointerOverInterface())
            if (!TargetDraw()) MoveZ();
        return;
    }
    if (Input::GetPointer()) {
        if (!selectedGameObject) return;
        if (Moves(mode)) MoveObject();
        // Dragging an object out of the open panel closes the panel. Corner 2 gives its right and
        // top edges: with that corner at (3, 4), an object at (3.5, 1) closes it and one at (2, 1)
        // does not. The toggle clears objectsPanelOpen, so the next frames of the same drag skip
        // this block.
        if (Moves(mode) && objectsPanelOpen && selectedGameObject) {
            SceneObject* panel = FindUi("Canvas/Menus/MainMenu/GamePlayPanelsHolder/ObjectsPanel");
            if (UiRect* rect = UiRect::Of(panel)) {
                glm::vec3 corners[4];
                rect->GetWorldCorners(corners);
                glm::vec3 p = selectedGameObject->transform().position();
                if (p.x > corners[2].x || p.y > corners[2].y) ObjectsPanelToggle(nullptr);
            }
        }
        return;
    }
    if (Input::GetPointerUp()) ProcessDeselection();
}

void SceneController::ProcessBackPress() {
    MenuManager* menus = MenuManager::OfStage();
    SceneObject* dialog = DialogPopUp(menus);
    if (SceneObject* gallery = galleryPanel.Get(); gallery && gallery->activeInHierarchy()) {
        // Back from the gallery is back to the scenes; a grown-up gate over it is the menu
        // manager's to close.
        SceneObject* gate = menus ? menus->sceneObject().FindChild(GrownUpGate::kPopUpPath) : nullptr;
        if (gate && gate->activeInHierarchy()) return;
        Log::Info("BACK - GALLERY");
        if (auto* panel = gallery->GetComponent<StudioGallery>()) panel->Close();
        return;
    }
    if (!episodePanelOpen && !scenePanelOpen && gameEnabled) {
        if (dialog && dialog->activeInHierarchy()) {
            menus->ClosePopUpMenu(dialog);
            return;
        }
        Log::Info("BACK - TO EPISODES");
        if (!switchingMode) GoToEpisodes();
        return;
    }
    if (dialogOpen && (scenePanelOpen || episodePanelOpen)) {
        Log::Info("BACK - PANEL");
        if (menus && dialog) menus->ClosePopUpMenu(dialog);
        return;
    }
    if (!dialogOpen && episodePanelOpen) {
        Log::Info("BACK - TO SCENES");
        GoToScenes();
        episodePanelOpen = false;
        return;
    }
    if (scenePanelOpen) {
        Log::Info("BACK - TO M MENU");
        scenePanelOpen = false;
        GoToMainMenu();
    }
}

// The switch runs as a sequence over many frames, with two waits of 1.1 seconds, so callers must
// not expect the panels, the buttons or the flags to be settled when this returns.
void SceneController::StartModeSwitch(SceneMode from, SceneMode to) {
    StartSequence("InterfaceModeSwitch", InterfaceModeSwitch(from, to));
}

// The mode being left is passed as a constant and not read from mode. It decides which button
// group plays its closing animation. DelayChangeMode starts the same switch without the episode
// panel test.
void SceneController::SwitchToDrawMode() {
    if (!episodePanelOpen) StartModeSwitch(SceneMode::Move, SceneMode::Draw);
}

// The target is SceneMode::Move, which shares the construct button group and the objects panel
// with SceneMode::Construct.
void SceneController::SwitchToConstructMode() {
    if (!episodePanelOpen) StartModeSwitch(SceneMode::Draw, SceneMode::Move);
}

void SceneController::DelayChangeMode() {
    // The colours tool of an unsolved puzzle leaves it: no piece may stay a bare outline.
    if (mode == SceneMode::Puzzle && puzzleHits >= 0) LeavePuzzle();
    StartModeSwitch(SceneMode::Move, SceneMode::Draw);
}

void SceneController::SetModeDraw() {
    mode = SceneMode::Draw;
    RefreshDrawingColors();
}

void SceneController::SetModeMove() {
    mode = SceneMode::Move;
}

// A null button or one without a Button component is left alone. It is logged only when missingLog
// is given, so pass nullptr where absence needs no message.
void SceneController::SetButtonInteractable(SceneObject* button, bool interactable, const char* missingLog) {
    Button* b = button ? button->GetComponent<Button>() : nullptr;
    if (!b) {
        if (missingLog) Log::Info(missingLog);
        return;
    }
    b->interactable = interactable;
}

// Works in stages: lock the game, close the old group and any active panel, wait for the
// animations, activate everything, let the target's case switch off what it does not use, open the
// panel that is still active, then unlock. Since it suspends between stages, other code runs in
// the middle and must consult gameEnabled and switchingMode.
Sequence SceneController::InterfaceModeSwitch(SceneMode from, SceneMode to) {
    Log::Info("InterfaceModeSwitch " + std::string(NameOf(from)) + " " + std::string(NameOf(to)));
    switchingMode = true;
    // While this is false ProcessDeselection neither snaps a puzzle piece nor declares victory. It
    // turns true again only after the target's panels are set up, and stays false for Menu.
    gameEnabled = false;
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    const Ref<SceneObject>& drawGroup =
        GameController::gameMode == 1 ? constructDrawButtonGroup : drawButtonGroup;
    switch (from) {
    case SceneMode::Draw:
        PlayState(drawGroup.Get(), "Close");
        break;
    case SceneMode::Move:
    case SceneMode::Construct:
        PlayState(constructButtonGroup.Get(), "Close");
        // The control buttons act on buildModeSelectedObject, so they are hidden and the reference
        // dropped together. Otherwise a later button press could still change an object after
        // build mode has ended.
        HideCtrlButtons();
        lastObject.Reset();
        buildModeSelectedObject.Reset();
        break;
    case SceneMode::Puzzle:
        PlayState(puzzleButtonGroup.Get(), "Close");
        break;
    // The panels are switched off directly, so the activeSelf tests below find them inactive and
    // play no closing animation.
    case SceneMode::Menu:
        SetActive(objectsPanel, false);
        SetActive(colorsPanel, false);
        objectsPanelOpen = false;
        colorsPanelOpen = false;
        break;
    }
    co_await WaitForEndOfFrame();
    if (objectsPanel && objectsPanel->activeSelf()) {
        PlayState(objectsPanel.Get(), "ObjectPanelClosed");
        objectsPanelOpen = false;
    }
    if (colorsPanel && colorsPanel->activeSelf()) {
        PlayState(colorsPanel.Get(), "ColorsPanelClosed");
        colorsPanelOpen = false;
    }
    // The buttons are found by position: child 4 of the holder's first child is the menu button
    // and child 5 the panels button. Reordering them in the scene would disable and turn the wrong
    // ones.
    SceneObject* buttons = FirstChild(buttonsHolder.Get());
    auto child = [buttons](int i) {
        return buttons && buttons->childCount() > i ? buttons->GetChild(i) : nullptr;
    };
    if (SceneObject* panels = child(5)) {
        // Locked until the 1.1 second wait is over, so a tap cannot toggle a panel while it is
        // being closed.
        SetButtonInteractable(panels, false, nullptr);
        Turn(FirstChild(panels), 90.0f);
    } else {
        Log::Info("CANT FIND PANELS BUTTON");
    }
    if (SceneObject* menu = child(4)) {
        SetButtonInteractable(menu, false, nullptr);
        Turn(menu->childCount() > 1 ? menu->GetChild(1) : nullptr, 180.0f);
    } else {
        Log::Info("CANT FIND MENU BUTTON");
    }
    co_await WaitForSeconds(1.1f);
    if (SceneObject* menu = child(4)) {
        SetButtonInteractable(menu, true, nullptr);
        if (auto* controller = menu->GetComponent<MenuButtonController>()) controller->state = 0;
    } else {
        Log::Info("CANT FIND MENU BUTTON");
    }
    if (SceneObject* panels = child(5))
        SetButtonInteractable(panels, true, nullptr);
    else
        Log::Info("CANT FIND PANELS BUTTON");
    // The Puzzle case below never activates puzzleButtonGroup itself and depends on this step. The
    // other cases except Menu switch the group off again.
    SetActive(buttonsHolder, true);
    SetActive(objectsPanel, true);
    SetActive(colorsPanel, true);
    SetActive(puzzleButtonGroup, true);
    co_await WaitForEndOfFrame();
    // Each case leaves at most one panel active, and the code after the switch opens whichever
    // that is: colours for Draw, objects for Move, Construct and Puzzle, none for Menu.
    switch (to) {
    case SceneMode::Draw:
        SetActive(constructButtonGroup, false);
        SetActive(objectsPanel, false);
        SetActive(colorsPanel, true);
        SetActive(puzzleButtonGroup, false);
        SetActive(drawGroup, true);
        PlayState(drawGroup.Get(), "Closed");
        SetModeDraw();
        colorsPanelOpen = false;
        co_await WaitForEndOfFrame();
        co_await WaitForEndOfFrame();
        SelectFirstColor();
        co_await WaitForEndOfFrame();
        break;
    case SceneMode::Move:
        mode = SceneMode::Move;
        SetActive(constructButtonGroup, true);
        PlayState(constructButtonGroup.Get(), "Closed");
        SetActive(puzzleButtonGroup, false);
        SetActive(drawButtonGroup, false);
        SetActive(objectsPanel, true);
        SetActive(colorsPanel, false);
        co_await WaitForEndOfFrame();
        break;
    // Unlike Draw and Move, the Construct, Puzzle and Menu cases do not write mode. Whoever starts
    // such a switch has to set it, as SetPuzzle does.
    case SceneMode::Construct:
        PlayState(constructButtonGroup.Get(), "Closed");
        SetActive(constructButtonGroup, true);
        SetActive(puzzleButtonGroup, false);
        SetActive(drawButtonGroup, false);
        SetActive(objectsPanel, true);
        SetActive(colorsPanel, false);
        co_await WaitForEndOfFrame();
        break;
    case SceneMode::Puzzle:
        SetActive(objectsPanel, true);
        SetActive(colorsPanel, false);
        PlayState(puzzleButtonGroup.Get(), "Closed");
        co_await WaitForEndOfFrame();
        break;
    case SceneMode::Menu:
        SetActive(objectsPanel, false);
        SetActive(colorsPanel, false);
        co_await WaitForEndOfFrame();
        break;
    }
    // The layout is computed here because LoadObjects skips it while the panel is not active in
    // the hierarchy.
    if (objectsPanel && objectsPanel->activeSelf()) {
        PlayState(objectsPanel.Get(), "ObjectPanelOpen");
        objectsPanelOpen = true;
        if (auto* layout = PanelContent(objectsPanel.Get())
                               ? PanelContent(objectsPanel.Get())->GetComponent<DynamicContentSize>()
                               : nullptr)
            layout->SetSizeAndChildern();
    }
    if (colorsPanel && colorsPanel->activeSelf()) {
        PlayState(colorsPanel.Get(), "ColorsPanelOpen");
        colorsPanelOpen = true;
        SelectFirstColor();
    }
    if (to == SceneMode::Menu) {
        SetActive(buttonsHolder, false);
        gameEnabled = false;
    } else {
        gameEnabled = true;
    }
    // switchingMode outlasts the return of gameEnabled by this wait, which covers the opening
    // animations.
    co_await WaitForSeconds(1.1f);
    switchingMode = false;
}

void SceneController::ProcessButtonClick(SceneObject* callerObject) {
    if (mode == SceneMode::Draw)
        ColorsPanelToggle(callerObject);
    else
        ObjectsPanelToggle(callerObject);
}

// The flag is flipped first and wasOpen keeps the old value for choosing the animation and the
// angle: opening turns the caller's first child to 90 degrees, closing to -90.
void SceneController::ColorsPanelToggle(SceneObject* callerObject) {
    const bool wasOpen = colorsPanelOpen;
    colorsPanelOpen = !colorsPanelOpen;
    PlayState(colorsPanel.Get(), wasOpen ? "ColorsPanelClosed" : "ColorsPanelOpen");
    Turn(FirstChild(callerObject), wasOpen ? -90.0f : 90.0f);
}

void SceneController::ObjectsPanelToggle(SceneObject* callerObject) {
    const bool wasOpen = objectsPanelOpen;
    objectsPanelOpen = !objectsPanelOpen;
    PlayState(objectsPanel.Get(), wasOpen ? "ObjectPanelClose" : "ObjectPanelOpen");
    // When a drag closes the panel there is no caller, so the arrow is found by its path. In
    // Puzzle mode a call without a caller turns nothing.
    if (callerObject) {
        Turn(FirstChild(callerObject), wasOpen ? -90.0f : 90.0f);
    } else if (mode == SceneMode::Move || mode == SceneMode::Construct) {
        Turn(FirstChild(FindUi("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder/PanelsButton")),
             wasOpen ? -90.0f : 90.0f);
    }
}

void SceneController::ShowCtrlButtons() {
    Log::Info("Show buttons");
    // The state test keeps the animation from restarting when the buttons are already shown.
    // HideCtrlButtons tests the reverse, so hiding twice plays once.
    AnimationController* animator = buildButtonsAnimator.Get();
    if (animator && animator->GetCurrentState(0).name != "BuildButtonsShow")
        animator->Play("BuildButtonsShow");
}

void SceneController::HideCtrlButtons() {
    Log::Info("Hide buttons");
    AnimationController* animator = buildButtonsAnimator.Get();
    if (animator && animator->GetCurrentState(0).name == "BuildButtonsShow")
        animator->Play("BuildButtonsHide");
}

} // namespace game
