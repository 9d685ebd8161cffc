// The puzzle: white copies of the picture's pieces dragged onto their places.
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"
#include "studio/ButtonObject.h"
#include "studio/DynamicContentSize.h"
#include "studio/ObjectPanelEntry.h"
#include "studio/SceneController.h"

#include <cmath>

namespace game {

using namespace platform;

namespace {
// A piece shows its dashed place ("Slot") until it is placed, then its body.
void ShowPlaced(SceneObject& piece, bool placed) {
    // The body's active flag doubles as the record that a piece is placed, and TrySnapPiece reads
    // it. Changing the body's visibility elsewhere would make a piece count as placed or as open.
    if (piece.childCount() > 0) piece.GetChild(0)->SetActive(placed);
    if (SceneObject* slot = piece.FindChild("Slot")) slot->SetActive(!placed);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
} // namespace

Sequence SceneController::WaitToSetUpPuzzle() {
    co_await WaitForEndOfFrame();
    co_await WaitForSeconds(0.2f);
    SetPuzzle();
}

// Rebuilds the panel from pieces_ and recounts puzzlePieces, the number of hits needed to win. It
// leaves puzzleHits alone; SetPuzzle resets that.
void SceneController::BuildPuzzlePanel() {
    SceneObject* content = PanelContent(objectsPanel.Get());
    if (!content) return;
    // Walking upwards works only while Destroy leaves the child list unchanged during the loop. If
    // children vanished at once, every second one would be skipped.
    for (int i = 0; i < content->childCount(); ++i)
        SceneObject::Destroy(content->GetChild(i));
    puzzlePieces = 0;
    for (const Ref<SceneObject>& pieceRef : pieces_) {
        SceneObject* piece = pieceRef.Get();
        if (!piece) continue;
        // A piece without this structure could not be dragged, so it is left out before the count.
        // Counting it would make the puzzle impossible to finish.
        if (piece->childCount() < 2) {
            Log::Error("Studio: the puzzle piece \"" + piece->Path() +
                       "\" lacks its body and front holder; left out");
            continue;
        }
        ShowPlaced(*piece, false);
        ++puzzlePieces;
        if (!objectInterfacePrefab || !objectInterfacePrefab->root()) continue;
        SceneObject* button = SceneObject::Instantiate(*objectInterfacePrefab->root(), content);
        button->name = "PieceEntry" + piece->name;
        button->SetActive(true);
        if (auto* spawner = button->GetComponent<ObjectPanelEntry>()) spawner->target = piece;
        auto* look = button->GetComponent<ButtonObject>();
        SpriteRenderer* picture = piece->GetChild(0)->GetComponentInChildren<SpriteRenderer>(true);
        Image* icon = look && look->icon ? look->icon->GetComponent<Image>() : nullptr;
        if (icon && picture) icon->sprite = picture->sprite;
    }
}

// The panel is built first, so its entries exist when the switch opens it. mode is set here
// because the switch does not write it for Puzzle.
void SceneController::SetPuzzle() {
    BuildPuzzlePanel();
    if (SceneObject* content = PanelContent(objectsPanel.Get()))
        if (auto* layout = content->GetComponent<DynamicContentSize>()) layout->SetSizeAndChildern();
    mode = SceneMode::Puzzle;
    puzzleHits = 0;
    StartModeSwitch(SceneMode::Draw, SceneMode::Puzzle);
}

// Puts a draggable copy under the pointer while the target stays in the picture as the place to
// fill. TrySnapPiece later compares the two.
void SceneController::SpawnPuzzlePiece(SceneObject* target) {
    if (!target || target->childCount() < 2) {
        Log::Error("Studio: the puzzle piece lacks its body and front holder; nothing to drag");
        return;
    }
    SceneObject* clone =
        SceneObject::Instantiate(*target, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec2 p = PointerWorld();
    // The copy joins the target's parent before it takes over the local scale. Under the same
    // parent equal local scales give equal sizes, so the copy fits its place.
    clone->SetParent(target->parent(), true);
    clone->transform().SetLocalScale(target->transform().localScale());
    clone->transform().SetPosition({p.x, p.y, -6.0f});
    const float z = clone->transform().position().z;
    clone->GetChild(1)->transform().SetLocalPosition({0.0f, 0.0f, -std::fabs(-6.0f - z)});
    // The copy shows the piece itself, never its place.
    ShowPlaced(*clone, true);
    if (auto* animator = clone->GetChild(0)->GetComponent<AnimationController>()) animator->speed = 0.0f;
    CleanSprites(clone);
    // TrySnapPiece needs both references: the copy in hand and the piece it belongs to.
    selectedGameObject = clone;
    puzzleTarget = target;
    if (SceneObject* picture =
            clone->GetChild(0)->childCount() > 0 ? clone->GetChild(0)->GetChild(0) : nullptr)
        for (int i = 0; i < picture->childCount(); ++i)
            if (picture->GetChild(i)->name == "TutorialPointer") picture->GetChild(i)->SetActive(false);
}

// Returns true only when the piece was placed. A target whose body already shows is refused, so no
// piece is counted twice.
bool SceneController::TrySnapPiece(SceneObject& copy) {
    SceneObject* target = puzzleTarget.Get();
    if (!target || target->childCount() == 0 || target->GetChild(0)->activeSelf()) return false;
    const glm::vec3 a = copy.transform().position();
    const glm::vec3 b = target->transform().position();
    // The distance is measured in x and y only, since the copy is dragged at a depth of its own.
    // With an offset of 0.5, a copy off by (0.3, 0.5) is about 0.58 away and is refused.
    if (std::hypot(a.x - b.x, a.y - b.y) > puzzleTargetOffset) return false;
    // Placed: the picture's own piece shows (white, ready to colour), the copy and its entry go.
    SceneObject::Destroy(&copy);
    selectedGameObject.Reset();
    ShowPlaced(*target, true);
    CleanSprites(target->GetChild(0));
    ++puzzleHits;
    Log::Info("Puzzle piece placed: " + target->name + " (" + std::to_string(puzzleHits) + " of " +
              std::to_string(puzzlePieces) + ")");
    PlayPuzzleHitSound();
    if (SceneObject* content = PanelContent(objectsPanel.Get())) {
        for (int i = 0; i < content->childCount(); ++i) {
            auto* entry = content->GetChild(i)->GetComponent<ObjectPanelEntry>();
            // The entry is matched by its target and not by its name, so pieces that share a name
            // do not lose each other's button.
            if (entry && entry->target == target) SceneObject::Destroy(content->GetChild(i));
        }
        if (auto* layout = content->GetComponent<DynamicContentSize>()) layout->SetSizeAndChildern();
    }
    return true;
}

void SceneController::PlayPuzzleHitSound() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::Pop);
}

void SceneController::Victory() {
    if (mode != SceneMode::Puzzle) return;
    mode = SceneMode::Draw;
    Log::Info("Puzzle solved!");
    SetActive(puzzleButtonGroup, false);
    SetActive(constructButtonGroup, false);
    SetActive(drawButtonGroup, true);
    LeavePuzzle();
    StartModeSwitch(SceneMode::Puzzle, SceneMode::Draw);
}

void SceneController::LeavePuzzle() {
    puzzleHits = -1;
    puzzlePieces = 0;
    // Pieces that were never placed show as they are, so the whole picture can be coloured.
    for (const Ref<SceneObject>& piece : pieces_)
        if (piece) ShowPlaced(*piece.Get(), true);
    if (SceneObject* copy = selectedGameObject.Get()) SceneObject::Destroy(copy);
    selectedGameObject.Reset();
    // The objects panel now offers the scene's objects instead of the pieces.
    if (SceneObject* content = PanelContent(objectsPanel.Get()))
        for (int i = 0; i < content->childCount(); ++i)
            SceneObject::Destroy(content->GetChild(i));
    LoadObjects();
}

} // namespace game
