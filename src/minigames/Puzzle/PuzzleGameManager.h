#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

#include <memory>

namespace platform {
class Image;
class Transform;
} // namespace platform

namespace game {

class GameEvent_Int;
class PuzzleData;
struct Puzzle;

// The jigsaw pop-up: a picture from `data` cut into nine pieces, dealt at random onto the pieces
// of `piecesHolder` ("Piece1" to "Piece9"), to be put on the board `puzzleHolder` ("Part1" to
// "Part9", each a PuzzleSlot) over a darkened copy of the picture. The ninth right piece raises
// `miniGameDone` with `miniGameIndex` and closes the pop-up with a fade. "ButtonExit" leaves.
class PuzzleGameManager : public platform::Component {
public:
    // Authored.
    int miniGameIndex = 0;
    std::shared_ptr<GameEvent_Int> miniGameDone;
    std::shared_ptr<PuzzleData> data;
    platform::Ref<platform::Image> darkenPuzzleImage;
    platform::Ref<platform::Transform> puzzleHolder;
    platform::Ref<platform::Transform> piecesHolder;

    // The last manager created; the pieces report to it.
    static inline platform::Ref<PuzzleGameManager> Instance;

    void StartNewGame();
    void Restart();
    void CheckForFinish();
    void FinishedPuzzle();
    void ShowMiniGame();

    // The picture being played: its index in data->puzzles, or -1 when none could be laid out.
    int puzzleIndex() const { return randomPuzzle; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    const Puzzle* CurrentPuzzle() const;
    bool Playable(const Puzzle& puzzle) const;
    platform::Sequence FinishedSequence();

    int randomPuzzle = -1;
    bool finished = false; // the ninth piece is in: the end is under way
};

} // namespace game
