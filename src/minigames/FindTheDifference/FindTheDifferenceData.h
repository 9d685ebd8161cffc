#pragma once

#include "platform/DataAsset.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace game {

// Which of the two pictures carries a tappable place.
enum class DifferencePicture : int32_t { LeftPicture = 0, RightPicture = 1 };

// One tappable place on one picture: its rectangle inside the picture, laid out as an interface
// rectangle (anchors as fractions of the picture, a size beyond the anchors' span, a position of
// its centre from the anchors).
struct DifferenceObject {
    DifferencePicture pictureId = DifferencePicture::LeftPicture;
    glm::vec3 anchoredPosition3D{0.0f};
    glm::vec2 sizeDelta{0.0f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchorMin{0.5f};
};

// One puzzle: the two pictures and the places where they differ.
struct FindTheDifferenceLevel {
    platform::Sprite picture1; // left
    platform::Sprite picture2; // right
    std::vector<DifferenceObject> differences;
};

// Every puzzle of the find-the-difference game.
class FindTheDifferenceData : public platform::DataAsset {
public:
    std::vector<FindTheDifferenceLevel> levels;
};

} // namespace game
