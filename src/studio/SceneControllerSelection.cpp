// The studio from its start to a picture on screen, and the way back.
#include "ads/AdsManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/Template.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "shell/GameController.h"
#include "studio/DynamicContentSize.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"

#include <algorithm>

namespace game {

using namespace platform;

namespace {
// These paths are looked up by name at run time, so they must match the object names in the stage
// exactly.
constexpr const char* kPanelsHolder = "Canvas/Menus/MainMenu/GamePlayPanelsHolder";
constexpr const char* kButtonsAnimationHolder = "Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder";

// A reference that yields no object is passed over, so callers can switch panels without checking
// each one first.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

// The canvas is looked up by name on each call; if the object or its Canvas component is missing,
// the distance stays as it was.
void SetCanvasPlane(float distance) {
    SceneObject* canvasObject = SceneObject::Find("Canvas");
    if (Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr)
        canvas->planeDistance = distance;
}

// May return null after the warning, so callers must check the result. They carry on without it,
// and InitLoad then falls back to scene 0.
GameController* Controller() {
    GameController* controller = GameController::Instance();
    if (!controller) Log::Warning("Studio: no GameController; the chosen scene and episode are not kept");
    return controller;
}
} // namespace

namespace {
// Raises the buttons' holder by up to `units`, but no further than brings its highest top-anchored
// button to the top of the screen: a raised row ends at the screen's edge, not beyond it. The
// holder fills its parent, so the room is the smallest margin above a button pinned to the top.
void RaiseNoFurtherThanTheTop(SceneObject& holder, float units) {
    float room = units;
    for (int i = 0; i < holder.childCount(); ++i) {
        SceneObject* child = holder.GetChild(i);
        UiRect* r = child->activeSelf() ? UiRect::Of(child) : nullptr;
        if (!r || r->anchorMin().y != 1.0f || r->anchorMax().y != 1.0f) continue;
        const float top = r->anchoredPosition().y + (1.0f - r->pivot().y) * r->sizeDelta().y;
        room = std::min(room, -top);
    }
    holder.transform().SetLocalPosition({0.0f, std::max(room, 0.0f), 0.0f});
}
} // namespace

// The argument true picks the scene buttons; SetEpisodes passes false for the episode buttons.
void SceneController::SetUpScenes() {
    StartSequence("StartRandomAnimationScenes", StartRandomAnimationScenes(true));
}

void SceneController::MoveCanvas() {
    SetCanvasPlane(4.4f);
}

void SceneController::SelectScene(int index) {
    firstClick = true;
    SceneObject* panels = FindUi(kPanelsHolder);
    SceneObject* buttons = FindUi(kButtonsAnimationHolder);
    if (UiRect* rect = UiRect::Of(panels)) rect->SetOffsetMax({0.0f, -74.0f});
    if (buttons) buttons->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Log::Info("BTN SCENE" + std::to_string(index));
    if (index == 6 || index == 7) {
        if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner(false);
        if (UiRect* rect = UiRect::Of(panels)) rect->SetOffsetMax({0.0f, 70.0f});
        if (buttons) RaiseNoFurtherThanTheTop(*buttons, 130.0f);
        if (auto* box = colorsPanel ? colorsPanel->GetComponent<BoxCollider>() : nullptr)
            box->size = {243.0f, 580.0f};
        if (GameController::gameMode != 1 && bgSprites.size() > 1) {
            for (SceneObject* panel : {selectScenePanel.Get(), selectEpisodePanel.Get()}) {
                SceneObject* first = panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
                if (auto* image = first ? first->GetComponent<Image>() : nullptr)
                    image->sprite = bgSprites[1];
            }
        }
    }
    if (GameController::gameMode != 1) SetActive(selectScenePanel, false);
    GameController* controller = Controller();
    if (controller) controller->sceneSelected = index;
    SetActive(selectEpisodePanel, true);
    SetEpisodes();
    const std::string path = SceneObjects::PathOf(index);
    sceneObjects = Resources::Load<SceneObjects>(path);
    if (!sceneObjects) {
        // Resources::Load has named the file; the child can still go back.
        Log::Error("Studio: scene " + std::to_string(index) + " has no \"" + path +
                   "\"; its pictures cannot open");
        return;
    }
    if (sceneObjects->colorPalette) {
        colorPaletteConfig = sceneObjects->colorPalette;
        LoadPalette();
        Log::Info("Sace refresh");
        RefreshDrawingColors();
    }
    Resources::UnloadUnused();
    // A saved picture being opened again names its own episode.
    if (GameController::gameMode == 1 && !restore_) {
        SetActive(selectEpisodePanel, false);
        int episode = 0;
        switch (index) {
        case 1:
        case 4:
            episode = 4;
            break;
        case 2:
            episode = 6;
            break;
        case 3:
            episode = 2;
            break;
        case 6:
        case 7:
            episode = 1;
            break;
        default:
            return;
        }
        if (controller) controller->episodeSelected = episode;
        SelectEpisode(episode);
    }
}

// episodeSprites is one flat list with six sprites per scene, counted from scene 0. Scene 2 starts
// at 2 * 6 = 12 and uses 12 to 17, so the list must hold at least 18. Without a controller, scene
// 0 is shown.
void SceneController::FillEpisodeIcons() {
    GameController* controller = GameController::Instance();
    const int scene = controller ? controller->sceneSelected : 0;
    // A negative scene is replaced by 0 before the multiplication, because converted to size_t it
    // would become a huge number. The next check then rejects it by its original sign.
    const size_t first = static_cast<size_t>(scene < 0 ? 0 : scene) * 6;
    if (scene < 0 || episodeSprites.size() < first + 6) {
        Log::Error("Studio: episodeSprites holds " + std::to_string(episodeSprites.size()) +
                   " sprites, too few for scene " + std::to_string(scene) + " (needs " +
                   std::to_string(first + 6) + "); its episode buttons keep their pictures");
        return;
    }
    for (size_t k = 0; k < 6 && k < episodeIcons.size(); ++k)
        if (Image* icon = episodeIcons[k].Get()) icon->sprite = episodeSprites[first + k];
}

// Sets only the flags and the pictures; the caller has to make the panel itself visible, as
// SelectScene does just before.
void SceneController::SetEpisodes() {
    FillEpisodeIcons();
    episodePanelOpen = true;
    scenePanelOpen = false;
    StartSequence("StartRandomAnimationScenes", StartRandomAnimationScenes(false));
}

void SceneController::SelectEpisode(int index) {
    firstClick = true;
    Log::Info("BTN EPISODE" + std::to_string(index));
    InitLoad(index);
}

// Common entry for a picked episode and for one unlocked by a video. It cancels a load in
// progress, covers the screen with the transition and starts LoadEpisode with a name made of the
// scene and episode numbers, such as "Scene3Episode2".
void SceneController::InitLoad(int index) {
    if (switchingMode) StopSequence("InterfaceModeSwitch");
    // A second choice while a picture is still coming in replaces it: one picture, one set-up.
    StopSequence("LoadEpisode");
    StopSequence("ShiftEpisode");
    StopSequence("WaitToSetUpPuzzle");
    if (AnimationController* transition = TransitionAnimator()) {
        // The same animator also plays the slower menu transition, so the speed is set before each
        // of these plays; ShowTransition puts it back to 1.
        transition->speed = 2.0f;
        transition->Play("GameplayStartTransition");
    }
    GameController* controller = Controller();
    if (controller) controller->episodeSelected = index;
    const int scene = controller ? controller->sceneSelected : 0;
    StartSequence("LoadEpisode",
                  LoadEpisode("Scene" + std::to_string(scene) + "Episode" + std::to_string(index)));
}

void SceneController::EnableAnimators(SceneObject& root, bool enabled) {
    for (AnimationController* animator : root.GetComponentsInChildren<AnimationController>(true))
        animator->SetEnabled(enabled);
}

Sequence SceneController::LoadEpisode(std::string episodeName) {
    // A saved picture opened again goes with this load only, whether or not it opens.
    std::unique_ptr<PictureRecord> restore = std::move(restore_);
    gameEnabled = false;
    if (GameController::gameMode == 2) {
        mode = SceneMode::Puzzle;
        puzzleHits = -1;
        puzzlePieces = 0;
    }
    scenePanelOpen = false;
    Log::Info("ce loaduje: episodes/" + episodeName);
    std::shared_ptr<Template> episodeTemplate = Resources::Load<Template>("episodes/" + episodeName);
    if (!episodeTemplate || !episodeTemplate->root()) {
        // The picture cannot open: the episode panel stays, so the child can choose another or go back.
        Log::Error("Studio: the episode \"episodes/" + episodeName +
                   "\" could not be loaded; staying on the episodes");
        episodePanelOpen = true;
        co_return;
    }
    // One picture at a time: the previous one, its placed objects and its history go.
    if (SceneObject* previous = episode_.Get()) SceneObject::Destroy(previous);
    for (const Ref<SceneObject>& object : placed_)
        if (object) SceneObject::Destroy(object.Get());
    placed_.clear();
    pieces_.clear();
    UnloadEpisode();
    if (GameController::gameMode == 2) {
        puzzleHits = -1;
        puzzlePieces = 0;
    }
    SceneObject* clone = SceneObject::Instantiate(*episodeTemplate->root(), glm::vec3(0.0f, 0.0f, 10.0f),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    episode_ = clone;
    if (SceneObject* holder = clone->FindChild("PuzzlePieces"))
        for (int i = 0; i < holder->childCount(); ++i)
            pieces_.emplace_back(holder->GetChild(i));
    StartSequence("ShiftEpisode", ShiftEpisode(clone));
    EnableAnimators(*clone, false);
    if (GameController::gameMode != 2) LoadObjects();
    if (restore) {
        RestorePicture(*restore, restoreFile_);
    } else if (GameController::gameMode == 2) {
        puzzleHits = -1;
        StartSequence("WaitToSetUpPuzzle", WaitToSetUpPuzzle());
    }
    co_await WaitForSeconds(2.0f);
    SetActive(selectEpisodePanel, false);
    episodePanelOpen = false;
    if (GameController::gameMode == 1) SetActive(selectScenePanel, false);
    co_await WaitForSeconds(1.5f);
    if (SceneObject* picture = episode_.Get()) EnableAnimators(*picture, true);
    // The drawing and construct variants open on their own tools; the puzzle variant's switch
    // comes from its set-up.
    if (GameController::gameMode == 1)
        StartModeSwitch(SceneMode::Draw, SceneMode::Move);
    else if (GameController::gameMode != 2)
        StartModeSwitch(SceneMode::Move, SceneMode::Draw);
    else if (restore)
        StartModeSwitch(SceneMode::Puzzle, SceneMode::Draw); // as after a solved puzzle
}

// Holds a reference instead of a raw pointer because the picture can be gone after 2.2 seconds; in
// that case only the blocker is switched on. GoToEpisodes switches the blocker off again.
Sequence SceneController::ShiftEpisode(Ref<SceneObject> target) {
    co_await WaitForSeconds(2.2f);
    if (SceneObject* t = target.Get()) t->transform().SetPosition({0.0f, 0.0f, 0.0f});
    SetActive(interactionBlocker, true);
}

Sequence SceneController::WaitToCloseEpisodePanel() {
    co_await WaitForSeconds(2.0f);
    SetActive(selectEpisodePanel, false);
    episodePanelOpen = false;
    if (GameController::gameMode == 1) SetActive(selectScenePanel, false);
}

// Starts the idle animation of the seven scene buttons (t true) or the six episode buttons one
// after another, so they do not move in step. The waits add up: the seventh button starts between
// 0.7 and 3.5 seconds after the call.
Sequence SceneController::StartRandomAnimationScenes(bool t) {
    const int count = t ? 7 : 6;
    for (int n = 1; n <= count; ++n) {
        co_await WaitForSeconds(Random::Range(0.1f, 0.5f));
        const std::string path = (t ? "Canvas/Menus/MainMenu/SelectScene/SceneHolder"
                                    : "Canvas/Menus/MainMenu/SelectEpisode/EpisodeHolder") +
                                 std::to_string(n);
        // Looked up only after the wait, so a button that is missing by then is skipped and the
        // rest still start.
        SceneObject* button = SceneObject::FindPath(path);
        if (auto* animator = button ? button->GetComponent<AnimationController>() : nullptr)
            animator->Play("SelectButtonIdle");
    }
    co_await WaitForSeconds(Random::Range(0.1f, 0.5f));
}

// Handles the locked fifth episode. The lock picture itself is the record: UnlockSceneVideo
// disables it, and the next press then opens the episode without a video.
void SceneController::WatchVideoForEpisode() {
    // Unlocked by a video earlier on this visit: the episode opens at once.
    SceneObject* lock = FindUi("Canvas/Menus/MainMenu/SelectEpisode/EpisodeHolder5/LockIcon");
    auto* lockImage = lock ? lock->GetComponent<Image>() : nullptr;
    if (lockImage && !lockImage->enabled()) {
        SelectEpisode(5);
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Warning("Studio: no ads manager to offer the video of the locked episode");
        return;
    }
    ads->IsVideoRewardAvailable();
    // Removing any earlier registration first keeps repeated presses from stacking handlers;
    // otherwise one reward would unlock and load the episode several times.
    AdsManager::OnVideoRewarded.Remove(this, "UnlockSceneVideo");
    AdsManager::OnVideoRewarded.Add(this, "UnlockSceneVideo", [this] {
        AdsManager::OnVideoRewarded.Remove(this, "UnlockSceneVideo");
        UnlockSceneVideo("5");
    });
}

// The argument is ignored: the episode is fixed at 5 and the scene comes from the controller. For
// scenes 1 to 4 the unlock is also kept in a static flag, which outlives this object. For other
// scenes only the lock picture changes, and the episode still opens.
void SceneController::UnlockSceneVideo(const std::string&) {
    GameController* controller = GameController::Instance();
    switch (controller ? controller->sceneSelected : 0) {
    case 1:
        GameController::scene1video = true;
        break;
    case 2:
        GameController::scene2video = true;
        break;
    case 3:
        GameController::scene3video = true;
        break;
    case 4:
        GameController::scene4video = true;
        break;
    default:
        break;
    }
    SceneObject* lock = FindUi("Canvas/Menus/MainMenu/SelectEpisode/EpisodeHolder5/LockIcon");
    if (auto* image = lock ? lock->GetComponent<Image>() : nullptr) image->SetEnabled(false);
    InitLoad(5);
}

void SceneController::GoToMainMenu() {
    escaping = true;
    SetCanvasPlane(20.0f);
    ShowTransition();
    Invoke("LoadMenu", 3.1f);
}

void SceneController::LoadMenu() {
    std::string error;
    if (!Stages::Load("MainScene", &error)) Log::Error("Studio: the main menu could not be loaded: " + error);
}

// The speed is set back to 1 because InitLoad and BackButton leave the shared animator at 2.
// CloseTransition sets no speed and plays at whichever was set last.
void SceneController::ShowTransition() {
    SetActive(selectScenePanel, true);
    if (AnimationController* transition = TransitionAnimator()) {
        transition->speed = 1.0f;
        transition->Play("StartTransition");
    }
}

void SceneController::CloseTransition() {
    if (AnimationController* transition = TransitionAnimator()) transition->Play("CloseTransition");
}

void SceneController::GoToScenes() {
    // In the construct variant too: the picture hid the scene panel, and without it a child who
    // left the picture would face an empty screen.
    SetActive(selectScenePanel, true);
    SetActive(selectEpisodePanel, false);
    episodePanelOpen = false;
    scenePanelOpen = true;
    StartSequence("StartRandomAnimationScenes", StartRandomAnimationScenes(true));
}

// Starts the transition, asks for the interstitial after 0.3 seconds and changes panels after 1
// second. The picture is not destroyed on this path; LoadEpisode removes it once the next one has
// loaded.
void SceneController::BackButton() {
    if (AnimationController* transition = TransitionAnimator()) {
        transition->speed = 2.0f;
        transition->Play("GameplayStartTransition");
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->Invoke("ShowInterstitial", 0.3f);
    Invoke("GoToEpisodes", 1.0f);
}

// Empties the objects panel in two passes: first the copies tracked in constructObjectPointers,
// then the children of the panel's content. The layout is recalculated only while the panel is
// visible.
void SceneController::DestroyObjectPanelEntries() {
    for (const Ref<SceneObject>& copy : constructObjectPointers)
        if (copy) SceneObject::Destroy(copy.Get());
    constructObjectPointers.clear();
    if (SceneObject* content = PanelContent(objectsPanel.Get())) {
        for (int i = 0; i < content->childCount(); ++i)
            SceneObject::Destroy(content->GetChild(i));
        if (objectsPanel->activeInHierarchy())
            if (auto* layout = content->GetComponent<DynamicContentSize>()) layout->SetSizeAndChildern();
    }
}

// Leaves the picture: closes the open tool groups, drops the selection and empties the objects
// panel. The construct variant ends in the scene list, where GoToScenes resets the
// episodePanelOpen flag set here; the others end in the episode panel.
void SceneController::GoToEpisodes() {
    episodePanelOpen = true;
    SetActive(interactionBlocker, false);
    for (const Ref<SceneObject>& group :
         {drawButtonGroup, constructButtonGroup, puzzleButtonGroup, constructDrawButtonGroup})
        if (group && group->activeInHierarchy()) PlayState(group.Get(), "Closed");
    if (objectListPanel && objectListPanel->activeInHierarchy())
        PlayState(objectListPanel.Get(), "ObjectPanelClosed");
    if (colorsPanel && colorsPanel->activeInHierarchy()) PlayState(colorsPanel.Get(), "Idle");
    SetActive(buttonsHolder, false);
    // isSpawn marks a copy that has not been placed yet. An object already in the picture is only
    // deselected, not destroyed.
    gameEnabled = false;
    // A copy still held when the child leaves goes with the picture's panel.
    if (SceneObject* held = selectedGameObject.Get(); held && isSpawn) SceneObject::Destroy(held);
    selectedGameObject.Reset();
    isSpawn = false;
    if (GameController::gameMode == 1) {
        DestroyObjectPanelEntries();
        GoToScenes();
        return;
    }
    SetActive(selectEpisodePanel, true);
    FillEpisodeIcons();
    SetActive(selectScenePanel, false);
    episodePanelOpen = true;
    scenePanelOpen = false;
    DestroyObjectPanelEntries();
    if (mode == SceneMode::Puzzle) SetButtonInteractable(panelsButton.Get(), true, nullptr);
    StartSequence("StartRandomAnimationScenes", StartRandomAnimationScenes(false));
}

// Resets the puzzle counters and the undo history only; destroying the picture and its placed
// objects is left to the caller.
void SceneController::UnloadEpisode() {
    puzzleHits = -1;
    puzzlePieces = 0;
    if (UndoController* undo = undoController.Get()) undo->ExitClean();
}

// The arguments have no effect. The first five buttons get fixed places, two at height 50 and
// three at -247; buttons after the fifth stay where they are.
void SceneController::SetSceneLayout(int, int, bool) {
    static const glm::vec2 kPositions[5] = {{-342, 50}, {-8, 50}, {-338, -247}, {-11, -247}, {327, -247}};
    for (size_t i = 0; i < 5 && i < sceneButtons.size(); ++i)
        if (UiRect* rect = UiRect::Of(sceneButtons[i].Get())) rect->SetAnchoredPosition(kPositions[i]);
}

void SceneController::SetEpisodeLayout(int, int, int, bool) {}

} // namespace game
