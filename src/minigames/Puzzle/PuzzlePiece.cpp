#include "minigames/Puzzle/PuzzlePiece.h"

#include "interaction/ItemDrag.h"
#include "minigames/Puzzle/PuzzleGameManager.h"
#include "minigames/Puzzle/PuzzleSlot.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {

using platform::Log;

REGISTER_TYPE(PuzzlePiece) {
    type.Base<platform::Component>()
        .Field("PartsHolder", &PuzzlePiece::PartsHolder)
        .Field("index", &PuzzlePiece::index)
        .Method("ScaleToTarget", &PuzzlePiece::ScaleToTarget)
        .Method("DragEndedCallback", &PuzzlePiece::DragEndedCallback);
}

namespace {

// The size of a slot: the board's first child.
bool SlotSize(const platform::Transform* board, glm::vec2& size) {
    platform::Transform* first = board ? board->GetChild(0) : nullptr;
    const platform::UiRect* rect = first ? platform::UiRect::Of(first->sceneObject()) : nullptr;
    if (!rect) return false;
    size = rect->rect().size();
    return true;
}

} // namespace

void PuzzlePiece::OnCreate() {
    trayPosition_ = transform().localPosition();
}

void PuzzlePiece::ScaleToTarget() {
    platform::UiRect* rect = platform::UiRect::Of(&sceneObject());
    glm::vec2 slot;
    if (!rect || !SlotSize(PartsHolder.Get(), slot)) {
        Log::Warning("PuzzlePiece " + sceneObject().Path() +
                     ": PartsHolder has no slot to take the size of; the piece keeps its own");
        return;
    }
    sizeDelta = rect->sizeDelta();
    rect->SetSizeDelta(slot);
}

void PuzzlePiece::DragEndedCallback() {
    if (platform::UiRect* rect = platform::UiRect::Of(&sceneObject()); rect && sizeDelta != glm::vec2(0.0f))
        rect->SetSizeDelta(sizeDelta);
}

void PuzzlePiece::OnContactBegin(platform::Collider& other) {
    if (other.sceneObject().tag != "PuzzleSlot") return;
    auto* slot = other.GetComponent<PuzzleSlot>();
    auto* image = GetComponent<platform::Image>();
    if (!slot || !image || slot->desiredSprite.Empty() || slot->desiredSprite != image->sprite) return;
    if (auto* drag = GetComponent<ItemDrag>()) {
        // A piece gliding home over its own slot stays there too.
        drag->StopSequence("LerpToTargetPos");
        drag->CancelInvoke("BackToStartPosition");
        drag->SetEnabled(false);
    }
    transform().SetPosition(other.transform().position());
    sceneObject().SetParent(&other.sceneObject(), true);
    glm::vec2 size;
    if (platform::UiRect* rect = platform::UiRect::Of(&sceneObject());
        rect && SlotSize(PartsHolder.Get(), size))
        rect->SetSizeDelta(size);
    if (PuzzleGameManager* game = PuzzleGameManager::Instance.Get())
        game->CheckForFinish();
    else
        Log::Error("PuzzlePiece " + sceneObject().Path() + ": there is no jigsaw to tell that a piece is in");
}

} // namespace game
