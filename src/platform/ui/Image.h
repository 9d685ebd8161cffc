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
// proportions, centred in the rectangle. No sprite: a plain rectangle in `color`.
class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    UnitFloat fillAmount;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(const Sprite& s) { sprite = s; }

    // The size a sprite of `aspect` (width / height) takes inside a box of `box` when it keeps
    // its proportions: the largest that fits, centred. The renderer and sprite outlines share it.
    static glm::vec2 FitToAspect(glm::vec2 box, float aspect) {
        if (box.x <= 0.0f || box.y <= 0.0f || aspect <= 0.0f) return box;
        return box.x / box.y > aspect ? glm::vec2(box.y * aspect, box.y) : glm::vec2(box.x, box.x / aspect);
    }
};

} // namespace platform
