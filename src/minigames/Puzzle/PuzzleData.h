#pragma once

#include "platform/DataAsset.h"
#include "platform/Sprite.h"

#include <vector>

namespace game {

// One jigsaw picture: the whole of it, and its nine pieces; piece k (from 0) belongs in the
// board's slot "Part<k + 1>".
struct Puzzle {
    platform::Sprite fullImage;
    std::vector<platform::Sprite> parts;
};

// The jigsaw's pictures, one drawn at random for each game:
//   {"type": "PuzzleData", "puzzles": [{"fullImage": "puzzle/Boat.svg",
//                                        "parts": ["puzzle/Boat_1.svg", ..., "puzzle/Boat_9.svg"]}]}
class PuzzleData : public platform::DataAsset {
public:
    std::vector<Puzzle> puzzles;
};

} // namespace game
