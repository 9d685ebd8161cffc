#pragma once

#include "platform/Color.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the studio needs to open a saved picture again as it was: the scene and episode, the
// colour of every part of the picture, and every placed object with its transform and colours.
// Kept as a small JSON file beside the picture's thumbnail in the game's data folder:
//
//   {"format": 1, "scene": 1, "episode": 2,
//    "regions": [{"path": "House/Roof", "color": [1, 0, 0, 1]}, ...],
//    "objects": [{"name": "Star", "position": [x, y, z], "scale": [x, y, z], "body": [x, y, z],
//                 "front": [x, y, z], "regions": [...]}, ...]}
//
// Region paths are paths of parts below the picture's (or the object's) root.
struct PictureRecord {
    struct Region {
        std::string path;
        platform::Color color;
    };
    struct PlacedObject {
        std::string name; // the scene's object it is a copy of
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 body{1.0f};  // the body's scale: size and mirroring
        glm::vec3 front{1.0f}; // the front holder's scale
        std::vector<Region> regions;
    };

    static constexpr int kFormat = 1;
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxRegions = 4096;
    static constexpr size_t kMaxObjects = 1000;

    int scene = 0;
    int episode = 0;
    std::vector<Region> regions;
    std::vector<PlacedObject> objects;

    // The episode template's resource path: "episodes/Scene<n>Episode<m>".
    std::string EpisodePath() const;

    std::string ToJson() const;
    // Reads a record's text. False, with `why` naming the place (a JSON pointer) and what was
    // expected there, for anything else. Safe on any input.
    static bool Parse(std::string_view text, PictureRecord& out, std::string& why);
};

} // namespace game
