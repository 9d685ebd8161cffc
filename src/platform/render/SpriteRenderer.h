#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

#include <glm/glm.hpp>

namespace platform {

// A sprite drawn in the world: a quad of `size` world units centred on its object (its
// transform scales and turns it), tinted by `color`. Farther objects (larger z) are drawn
// first; equal z goes by `sortingOrder`, then by hierarchy order.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color;
    glm::vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    void SetSprite(const Sprite& s) { sprite = s; }
};

} // namespace platform
