#pragma once

#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

// A thick line through `points` (local interface units of its own rect, relative to the
// pivot), `width` units wide, in `color`; `closed` joins the last point back to the first.
class LineGraphic : public Graphic {
public:
    std::vector<glm::vec2> points;
    float width = 10.0f;
    bool closed = false;

    void SetPoints(std::vector<glm::vec2> p) { points = std::move(p); }
    void AddPoint(glm::vec2 p) { points.push_back(p); }
};

} // namespace platform
