#include "minigames/Puzzle/PuzzleData.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(Puzzle) {
    type.Field("fullImage", &Puzzle::fullImage).Field("parts", &Puzzle::parts);
}

REGISTER_TYPE(PuzzleData) {
    type.Base<platform::DataAsset>().Field("puzzles", &PuzzleData::puzzles);
}

} // namespace game
