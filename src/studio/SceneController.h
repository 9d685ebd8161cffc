#pragma once

#include "gallery/PictureRecord.h"
#include "gallery/PictureSaver.h"
#include "gallery/SaveMessage.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sprite.h"
#include "platform/Template.h"
#include "studio/ColorPalette.h"
#include "studio/SceneData.h"
#include "studio/SceneMode.h"
#include "studio/SceneObjects.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class AnimationController;
class Collider;
class Image;
} // namespace platform

namespace game {

class UndoController;

// The scene studio's controller, on the studio's "Main Camera" beside its UndoController: the
// scene and episode panels, loading a picture, the per-frame dispatch of the pointer and the back
// key, the animated mode switch, colouring, placing objects and the puzzle.
//
// Split by concern: SceneControllerSelection.cpp (start, panels, loading, the way back),
// SceneControllerModes.cpp (dispatch, back key, mode switch, panel toggles),
// SceneControllerColouring.cpp, SceneControllerObjects.cpp, SceneControllerPuzzle.cpp.
class SceneController : public platform::Component {
public:
    // --- selection and loading ---
    SceneMode mode = SceneMode::Draw;
    std::vector<SceneData> scenes; // authored scene list; nothing reads it at run time
    platform::Ref<platform::SceneObject> selectScenePanel;
    platform::Ref<platform::SceneObject> selectEpisodePanel;
    std::vector<platform::Sprite> bgSprites;
    std::vector<platform::Sprite> episodeSprites; // six per scene: scene s at 6s .. 6s+5
    std::vector<platform::Ref<platform::Image>> episodeIcons;
    std::vector<platform::Ref<platform::SceneObject>> sceneButtons;
    platform::Ref<platform::SceneObject> interactionBlocker;
    platform::Ref<platform::SceneObject> buttonsHolder;
    platform::Ref<platform::SceneObject> drawButtonGroup;
    platform::Ref<platform::SceneObject> constructButtonGroup;
    platform::Ref<platform::SceneObject> puzzleButtonGroup;
    platform::Ref<platform::SceneObject> constructDrawButtonGroup;
    platform::Ref<platform::SceneObject> objectsPanel;
    platform::Ref<platform::SceneObject> objectListPanel;
    platform::Ref<platform::SceneObject> colorsPanel;
    platform::Ref<platform::SceneObject> panelsButton;
    std::vector<platform::Ref<platform::SceneObject>> constructObjectPointers;
    std::shared_ptr<ColorPalette> colorPaletteConfig;
    float puzzleTargetOffset = 0.6f;
    int32_t puzzleHits = 0;
    int32_t puzzlePieces = 0;
    bool scenePanelOpen = false;
    bool episodePanelOpen = false;

    // --- modes ---
    bool colorsPanelOpen = false;
    bool objectsPanelOpen = false;
    bool dialogOpen = false;
    bool buttonGroupOpen = false;
    platform::Ref<platform::SceneObject> selectedGameObject;
    platform::Ref<platform::SceneObject> lastObject;
    platform::Ref<platform::AnimationController> buildButtonsAnimator;

    // --- colouring ---
    std::vector<platform::Color> palette;
    platform::Color currentColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<platform::Template> iconPrefab;
    platform::Ref<platform::SceneObject> drawSparkles;
    platform::Ref<UndoController> undoController;

    // --- objects ---
    std::vector<std::string> constructObjectNames;
    std::vector<glm::vec2> constructObjectScales;
    std::shared_ptr<platform::Template> objectInterfacePrefab;
    bool isSpawn = false;
    int32_t maxNumberOfObjectsPerScene = 110;

    // --- puzzle ---
    platform::Ref<platform::SceneObject> puzzleTarget;

    // --- gallery ---
    platform::Ref<SaveMessage> saveMessage;            // says how a save went
    platform::Ref<platform::SceneObject> saveButton;   // shown while a finished picture is open
    platform::Ref<platform::SceneObject> galleryPanel; // its StudioGallery answers the back key

    // Selection and loading.
    void SelectScene(int index);
    void SetEpisodes();
    void SelectEpisode(int index);
    void InitLoad(int index);
    void UnlockSceneVideo(const std::string& index);
    // Offers the rewarded video that unlocks the locked episode (episode 5's button calls it).
    void WatchVideoForEpisode();
    void GoToMainMenu();
    void LoadMenu();
    void GoToScenes();
    void GoToEpisodes();
    void BackButton();
    void ShowTransition();
    void CloseTransition();
    void UnloadEpisode();
    void SetUpScenes();
    void MoveCanvas();
    void SetSceneLayout(int positionLock, int positionNative, bool doLayoutSetup);
    void SetEpisodeLayout(int positionVideo, int positionLocked, int positionNative, bool doLayoutSetup);
    void ButtonClickSound() {}
    // The screen's shape as a ratio of small whole numbers: 1920 x 1080 gives (16, 9).
    static std::pair<float, int> GetAspectRatio(int x, int y);

    // Modes.
    void ProcessGameInteraction();
    void ProcessBackPress();
    // An on-screen back button: the back key's behaviour, with its guards.
    void BackPressed();
    void SwitchToDrawMode();
    void SwitchToConstructMode();
    void DelayChangeMode();
    void SetModeDraw();
    void SetModeMove();
    void ProcessButtonClick(platform::SceneObject* callerObject);
    void ColorsPanelToggle(platform::SceneObject* callerObject);
    void ObjectsPanelToggle(platform::SceneObject* callerObject);
    void ShowCtrlButtons();
    void HideCtrlButtons();
    // Starts the animated switch from the tools of `from` to those of `to`.
    void StartModeSwitch(SceneMode from, SceneMode to);

    // Colouring.
    void LoadPalette();
    void SetColor(int index);
    void RefreshDrawingColors();
    void SelectFirstColor();
    void TargetDraw2() { TargetDraw(); }
    void CleanDraw() {}
    // Plays "OnClick" on layer 1 of the part's or an ancestor's animation controller, if it has one.
    static void PlayOnClick(platform::SceneObject& part);

    // Objects.
    void LoadObjects();
    void ConstuctSpawn(platform::SceneObject* target);
    void MoveObject();
    void MoveZ();
    void ProcessDeselection();
    void ObjCtrl_ScaleUp();
    void ObjCtrl_ScaleDown();
    void ObjCtrl_Flip();
    void ObjCtrl_BringToFront();
    void ObjCtrl_MoveToBack();
    void CleanSprites(platform::SceneObject* target);
    void DimmSprites(platform::SceneObject* target);
    void UpdateList(platform::SceneObject* target, bool setActive);
    void Clean();

    // Puzzle.
    void SetPuzzle();
    void SpawnPuzzlePiece(platform::SceneObject* target);
    void Victory();

    // Gallery (SceneControllerGallery.cpp). Saves the open picture, without the interface, into
    // the gallery; the picture stays open whether or not it could be written. The files are made
    // off the frame (PictureSaver); the message shows once they are written.
    void SavePicture();
    // Waits for a save being made and shows how it went.
    void FinishSaving() { saver_.Finish(); }
    // What reopens the open picture: its scene, episode, part colours and placed objects.
    PictureRecord CurrentRecord() const;
    // Opens a saved picture as it was, with an empty history; `file` names it in the log.
    void ReopenPicture(const PictureRecord& record, const std::string& file);
    // A finished picture is on screen (not the puzzle, not a panel).
    bool PictureOpen() const;

    // State the tests and the automation read.
    bool gameEnabledNow() const { return gameEnabled; }
    bool switchingModeNow() const { return switchingMode; }
    bool escapingNow() const { return escaping; }
    bool firstClickNow() const { return firstClick; }
    int32_t defaultColorIndexNow() const { return defaultColorIndex; }
    platform::SceneObject* episodeInstance() const { return episode_.Get(); }
    platform::SceneObject* buildModeSelected() const { return buildModeSelectedObject.Get(); }
    const std::vector<platform::Ref<platform::SceneObject>>& placedObjects() const { return placed_; }
    // The puzzle pieces of the open picture, in panel order.
    const std::vector<platform::Ref<platform::SceneObject>>& pieces() const { return pieces_; }
    // The content of a side panel: the first child of its second child.
    static platform::SceneObject* PanelContent(platform::SceneObject* panel);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    // Sequences, named as the operations they carry out.
    platform::Sequence LoadEpisode(std::string episodeName);
    platform::Sequence ShiftEpisode(platform::Ref<platform::SceneObject> target);
    platform::Sequence WaitToCloseEpisodePanel();
    platform::Sequence StartRandomAnimationScenes(bool t);
    platform::Sequence InterfaceModeSwitch(SceneMode from, SceneMode to);
    platform::Sequence RefreshColorsCoroutine();
    platform::Sequence WaitToSetUpPuzzle();
    platform::Sequence WaitToCompact();

    // Returns true when the press is spent (nothing more for it this frame).
    bool TargetDraw();
    void FillEpisodeIcons();
    void DestroyObjectPanelEntries();
    void ApplyTopLimit(platform::SceneObject& object);
    void EnableAnimators(platform::SceneObject& root, bool enabled);
    platform::SceneObject* FindUi(const char* path) const;
    platform::AnimationController* TransitionAnimator() const;
    glm::vec2 PointerWorld() const;
    void BuildPuzzlePanel();
    bool TrySnapPiece(platform::SceneObject& copy);
    // Ends the puzzle, solved or not: every piece shows its picture in its place (to be coloured),
    // the loose copy goes, and the objects panel offers the scene's objects again.
    void LeavePuzzle();
    void PlayPuzzleHitSound();
    void RestorePicture(const PictureRecord& record, const std::string& file);
    void SetButtonInteractable(platform::SceneObject* button, bool interactable, const char* missingLog);
    static void PlayState(platform::SceneObject* object, const char* state);

    bool gameEnabled = false;
    bool escaping = false;
    bool switchingMode = false;
    bool firstClick = true;
    int32_t defaultColorIndex = 0;
    std::shared_ptr<SceneObjects> sceneObjects;
    platform::Ref<platform::SceneObject> buildModeSelectedObject;

    platform::Ref<platform::SceneObject> episode_;             // the picture on screen
    std::vector<platform::Ref<platform::SceneObject>> placed_; // objects placed in this picture
    std::vector<platform::Ref<platform::SceneObject>> pieces_; // the picture's puzzle pieces
    std::vector<platform::Collider*> hits_;                    // point-query scratch
    std::unique_ptr<PictureRecord> restore_;                   // the saved picture the coming load opens
    std::string restoreFile_;
    PictureSaver saver_; // makes the saved picture's files off the frame
    void ShowSaved(bool saved);
};

} // namespace game
