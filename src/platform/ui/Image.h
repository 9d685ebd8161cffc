#pragma once

#include <glm/glm.hpp>

#include "platform/Serialization.h"
#include "platform/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A float held within 0..1 on every write (a fill amount: values beyond the range stay at its ends).
struct UnitFloat {
    float value = 1.0f;

    UnitFloat() = default;
    UnitFloat(float v) { *this = v; }
    UnitFloat& operator=(float v) {
        value = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return *this;
    }
    UnitFloat& operator+=(float v) { return *this = value + v; }
    UnitFloat& operator-=(float v) { return *this = value - v; }
    operator float() const { return value; }
};

template <> struct FieldCodec<UnitFloat> {
    static void Read(const nlohmann::json& j, UnitFloat& out, LoadContext& ctx);
    static void Remap(UnitFloat&, const RefRemap&) {}
    static void Copy(UnitFloat& d, const UnitFloat& s) { d = s; }
};

// A sprite drawn over the element's rectangle, tinted by `color`. The fill shows only part of
// it: `fillAmount` of the width (Horizontal; origin 0 left, 1 right), of the height (Vertical;
// origin 0 bottom, 1 top) or of a full turn (Radial360; the sweep starts at origin 0 bottom,
// 1 right, 2 top, 3 left, clockwise or not). With `preserveAspect` the sprite keeps its
// proportions, centred in the rectangle. With `cropToFill` it keeps its proportions and covers
// the whole rectangle instead, cut off where it sticks out: `cropFocus` is the point of the
// sprite (0..1, (0, 0) its bottom-left) that stays in the same place of the rectangle, so
// (0.5, 0.5) cuts both sides evenly and (0.5, 0) keeps the bottom edge and cuts off the top
// (a background that fills any screen shape). No sprite: a plain rectangle in `color`.
class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // The part of a sprite that shows, as fractions of it ((0, 0) its bottom-left corner).
    struct VisiblePart {
        glm::vec2 min{0.0f};
        glm::vec2 max{1.0f};
        bool operator==(const VisiblePart&) const = default;
    };

    Sprite sprite;
    UnitFloat fillAmount;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool cropToFill = false;
    glm::vec2 cropFocus{0.5f, 0.5f};

    void SetSprite(const Sprite& s) { sprite = s; }

    // The size a sprite of `aspect` (width / height) takes inside a box of `box` when it keeps
    // its proportions: the largest that fits, centred. The renderer and sprite outlines share it.
    static glm::vec2 FitToAspect(glm::vec2 box, float aspect) {
        if (box.x <= 0.0f || box.y <= 0.0f || aspect <= 0.0f) return box;
        return box.x / box.y > aspect ? glm::vec2(box.y * aspect, box.y) : glm::vec2(box.x, box.x / aspect);
    }

    // The part of a sprite of `aspect` that shows when it covers a box of `box` keeping its
    // proportions, `focus` (clamped to 0..1) being the point that sits at the same fraction of
    // the box. The whole sprite for a box of its own shape (or a degenerate one).
    static VisiblePart CropToAspect(glm::vec2 box, float aspect, glm::vec2 focus) {
        VisiblePart part;
        if (box.x <= 0.0f || box.y <= 0.0f || aspect <= 0.0f) return part;
        const float boxAspect = box.x / box.y;
        // Share of each side that shows: the box is wider, so the top and bottom go; or narrower.
        const glm::vec2 shown =
            boxAspect > aspect ? glm::vec2(1.0f, aspect / boxAspect) : glm::vec2(boxAspect / aspect, 1.0f);
        const glm::vec2 f = glm::clamp(focus, glm::vec2(0.0f), glm::vec2(1.0f));
        part.min = (glm::vec2(1.0f) - shown) * f;
        part.max = part.min + shown;
        return part;
    }
};

} // namespace platform
