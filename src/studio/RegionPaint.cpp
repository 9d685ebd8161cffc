#include "studio/RegionPaint.h"

#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "studio/ComplexDrawable.h"
#include "studio/UndoController.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::SpriteRenderer;

Step PaintStep(SceneObject& region, Color before, Color color) {
    Step step;
    step.type = Step::Paint;
    step.target = &region;
    step.color = before;
    step.previewColor = color;
    return step;
}

void TintRegion(SceneObject& region, Color color) {
    if (auto* complex = region.GetComponent<ComplexDrawable>())
        complex->PaintObjects(color); // its own sprite included
    else if (auto* renderer = region.GetComponent<SpriteRenderer>())
        renderer->color = color;
}

bool PaintRegion(SceneObject& region, Color color, UndoController* undo) {
    SpriteRenderer* renderer = region.GetComponent<SpriteRenderer>();
    if (!renderer || renderer->color == color) return false;
    if (undo) undo->AddStep(PaintStep(region, renderer->color, color));
    TintRegion(region, color);
    return true;
}

void SwapPaint(Step& step) {
    SceneObject* region = step.target.Get();
    if (!region || !region->activeInHierarchy()) return;
    SpriteRenderer* renderer = region->GetComponent<SpriteRenderer>();
    if (!renderer) return;
    const Color had = renderer->color;
    TintRegion(*region, step.color);
    step.color = had;
}

} // namespace game
