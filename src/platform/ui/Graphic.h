#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Canvas;
class UiRect;

// Base of every interface element that is drawn (Image, Text, LineGraphic) or hit-tested
// (RaycastTargetGraphic). A graphic needs a UiRect: pointer hits are tested against its
// rectangle. With `raycastTarget` off it never receives pointer events (it is drawn all the
// same); a fully transparent graphic still receives them.
class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    Color color;
    bool raycastTarget = true;

    // The rect of the graphic's object (nullptr with a plain transform).
    UiRect* rectTransform() const;
    // The outermost canvas above the graphic.
    Canvas* canvas() const;
    // color.a multiplied by the alpha of every enabled canvas group above, clamped to 0..1.
    float EffectiveAlpha() const;
    // True for elements that only catch the pointer (the renderer skips them).
    virtual bool drawsNothing() const { return false; }

    // Every graphic that exists, live or not (the event system scans it).
    static const std::vector<Graphic*>& All();

    // Engine use (hit testing): the inverse world matrix and the canvas, cached while the
    // world matrix does not change (a reparent or any move changes it).
    struct HitCache {
        const void* transform = nullptr;
        uint32_t version = 0;
        bool valid = false;
        UiRect* rect = nullptr;
        Ref<Canvas> canvas;
        glm::mat4 worldToLocal{1.0f};
    };
    HitCache& hitCache() { return hitCache_; }

private:
    size_t index_ = 0;
    HitCache hitCache_;
};

// An element that draws nothing and still receives pointer input over its rectangle.
class RaycastTargetGraphic : public Graphic {
public:
    bool drawsNothing() const override { return true; }
};

} // namespace platform
