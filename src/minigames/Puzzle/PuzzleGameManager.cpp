#include "minigames/Puzzle/PuzzleGameManager.h"

#include "interaction/GameEvent_Int.h"
#include "interaction/ItemDrag.h"
#include "minigames/PopUpFade.h"
#include "minigames/PopUpGame.h"
#include "minigames/Puzzle/PuzzleData.h"
#include "minigames/Puzzle/PuzzlePiece.h"
#include "minigames/Puzzle/PuzzleSlot.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(PuzzleGameManager) {
    type.Base<platform::Component>()
        .Field("miniGameIndex", &PuzzleGameManager::miniGameIndex)
        .Field("miniGameDone", &PuzzleGameManager::miniGameDone)
        .Field("data", &PuzzleGameManager::data)
        .Field("darkenPuzzleImage", &PuzzleGameManager::darkenPuzzleImage)
        .Field("puzzleHolder", &PuzzleGameManager::puzzleHolder)
        .Field("piecesHolder", &PuzzleGameManager::piecesHolder)
        .Method("StartNewGame", &PuzzleGameManager::StartNewGame)
        .Method("Restart", &PuzzleGameManager::Restart)
        .Method("CheckForFinish", &PuzzleGameManager::CheckForFinish)
        .Method("ShowMiniGame", &PuzzleGameManager::ShowMiniGame);
}

namespace {

constexpr int kPieces = 9;
const glm::vec2 kPieceSize{230.0f, 230.0f};

SceneObject* ChildNamed(platform::Transform* holder, const std::string& name) {
    platform::Transform* t = holder ? holder->Find(name) : nullptr;
    return t ? t->sceneObject() : nullptr;
}

} // namespace

void PuzzleGameManager::OnCreate() {
    ScaleForWideScreen(*this);
    Instance = this;
}

void PuzzleGameManager::OnEnable() {
    StartNewGame();
    ShowMiniGame();
}

void PuzzleGameManager::OnStart() {
    StartNewGame();
}

bool PuzzleGameManager::Playable(const Puzzle& puzzle) const {
    if (puzzle.parts.size() >= kPieces) return true;
    Log::Error("PuzzleGameManager on " + sceneObject().Path() + ": the puzzle of " + puzzle.fullImage.path +
               " has " + std::to_string(puzzle.parts.size()) + " parts, not nine; it is left out");
    return false;
}

const Puzzle* PuzzleGameManager::CurrentPuzzle() const {
    if (!data || randomPuzzle < 0 || randomPuzzle >= static_cast<int>(data->puzzles.size())) return nullptr;
    return &data->puzzles[static_cast<size_t>(randomPuzzle)];
}

void PuzzleGameManager::StartNewGame() {
    if (SceneObject* exit = sceneObject().FindChild("ButtonExit")) exit->SetActive(true);
    finished = false;
    randomPuzzle = -1;
    // Only whole puzzles are dealt; a broken one is named and left out, and with none left the
    // board stays empty and the exit button takes the child out.
    std::vector<int> playable;
    if (data)
        for (size_t i = 0; i < data->puzzles.size(); ++i)
            if (Playable(data->puzzles[i])) playable.push_back(static_cast<int>(i));
    if (playable.empty()) {
        Log::Error("PuzzleGameManager on " + sceneObject().Path() +
                   (data ? ": data has no puzzle of nine parts to play" : ": data is not set"));
        return;
    }
    randomPuzzle =
        playable[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(playable.size())))];
    Restart();
}

void PuzzleGameManager::Restart() {
    const Puzzle* puzzle = CurrentPuzzle();
    if (!puzzle || !puzzleHolder || !piecesHolder) {
        if (!puzzleHolder || !piecesHolder)
            Log::Error("PuzzleGameManager on " + sceneObject().Path() +
                       ": puzzleHolder or piecesHolder is not set");
        return;
    }
    if (darkenPuzzleImage) darkenPuzzleImage->sprite = puzzle->fullImage;
    for (int i = 1; i <= kPieces; ++i) {
        SceneObject* slotObject = ChildNamed(puzzleHolder.Get(), "Part" + std::to_string(i));
        auto* slot = slotObject ? slotObject->GetComponent<PuzzleSlot>() : nullptr;
        if (!slot) {
            Log::Error("PuzzleGameManager on " + sceneObject().Path() + ": the board has no slot Part" +
                       std::to_string(i));
            continue;
        }
        slot->desiredSprite = puzzle->parts[static_cast<size_t>(i - 1)];
        if (slotObject->childCount() != 1) continue;
        // A piece left on the board by the last game goes back to its place in the tray.
        SceneObject* piece = slotObject->GetChild(0);
        if (platform::UiRect* rect = platform::UiRect::Of(piece)) rect->SetSizeDelta(kPieceSize);
        piece->SetParent(piecesHolder->sceneObject(), true);
        if (auto* p = piece->GetComponent<PuzzlePiece>())
            piece->transform().SetLocalPosition(p->trayPosition());
    }
    for (int i = 0; i < piecesHolder->childCount(); ++i)
        if (auto* drag = piecesHolder->GetChild(i)->sceneObject()->GetComponent<ItemDrag>())
            drag->SetEnabled(true);
    std::vector<int> numbers;
    for (int i = 1; i <= kPieces; ++i)
        numbers.push_back(i);
    for (int k = 0; k < kPieces; ++k) {
        const int at = platform::Random::Range(0, static_cast<int>(numbers.size()));
        const int number = numbers[static_cast<size_t>(at)];
        numbers.erase(numbers.begin() + at);
        SceneObject* piece = ChildNamed(piecesHolder.Get(), "Piece" + std::to_string(number));
        auto* image = piece ? piece->GetComponent<platform::Image>() : nullptr;
        if (!image) {
            Log::Error("PuzzleGameManager on " + sceneObject().Path() + ": there is no piece Piece" +
                       std::to_string(number) + " with an image");
            continue;
        }
        image->sprite = puzzle->parts[static_cast<size_t>(k)];
    }
}

void PuzzleGameManager::ShowMiniGame() {
    auto* group = GetComponent<platform::CanvasGroup>();
    if (group) group->alpha = 0.0f;
    if (piecesHolder)
        for (int i = 0; i < piecesHolder->childCount(); ++i)
            if (auto* drag = piecesHolder->GetChild(i)->sceneObject()->GetComponent<ItemDrag>())
                drag->Initialize();
    StartSequence("ShowMiniGame", FadeInGroup(group));
}

void PuzzleGameManager::CheckForFinish() {
    if (finished || !puzzleHolder) return;
    for (int i = 0; i < puzzleHolder->childCount(); ++i) {
        auto* slot = puzzleHolder->GetChild(i)->sceneObject()->GetComponent<PuzzleSlot>();
        if (!slot || !slot->RightSprite()) return;
    }
    finished = true;
    if (miniGameDone)
        miniGameDone->Rise(miniGameIndex);
    else
        Log::Error("PuzzleGameManager on " + sceneObject().Path() +
                   ": miniGameDone is not set; nobody hears the end");
    FinishedPuzzle();
}

void PuzzleGameManager::FinishedPuzzle() {
    Log::Info("Puzzle Finished!");
    if (SceneObject* exit = sceneObject().FindChild("ButtonExit")) exit->SetActive(false);
    StartSequence("FinishedPuzzle", FinishedSequence());
}

platform::Sequence PuzzleGameManager::FinishedSequence() {
    co_await platform::WaitForSeconds(0.2f);
    ClosePopUp(*this, PopUpOf(*this));
    co_await FadeOutGroup(GetComponent<platform::CanvasGroup>());
}

} // namespace game
