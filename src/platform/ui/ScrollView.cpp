/*
 * Turns pointer drags and normalized positions into moves of the content. Everything is measured
 * in the view's local units, so a drag, a limit and a position can be compared directly. A drag
 * first moves the content freely, then measures again and pulls it back where an edge was passed.
 * Missing content makes reads return 0 and moves do nothing.
 */
#include "platform/ui/ScrollView.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace platform {

UiRect* ScrollView::View() const {
    return viewport ? viewport.Get() : UiRect::Of(&sceneObject());
}

// The content's corners go through world space into the view's space, and the smallest and largest
// values count, so a content with its own scale or rotation still gives a correct extent.
bool ScrollView::Bounds(int axis, float& contentMin, float& contentSize, float& viewMin,
                        float& viewSize) const {
    UiRect* view = View();
    UiRect* c = content.Get();
    if (!view || !c) return false;
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float v = view->InverseTransformPoint(corners[i])[axis];
        lo = i == 0 ? v : std::min(lo, v);
        hi = i == 0 ? v : std::max(hi, v);
    }
    const UiRectArea r = view->rect();
    contentMin = lo;
    contentSize = hi - lo;
    viewMin = axis == 0 ? r.x : r.y;
    viewSize = axis == 0 ? r.width : r.height;
    return true;
}

float ScrollView::NormalizedPosition(int axis) const {
    float contentMin, contentSize, viewMin, viewSize;
    if (!Bounds(axis, contentMin, contentSize, viewMin, viewSize)) return 0.0f;
    const float hidden = contentSize - viewSize;
    // Nothing is hidden, so dividing would give a meaningless or infinite value; the answer is one
    // of the two ends.
    if (hidden <= 0.0f) return viewMin > contentMin ? 1.0f : 0.0f;
    // With a view from 0, 100 long, and a content from -50, 300 long, 200 is hidden and the result
    // is 50 / 200 = 0.25.
    return (viewMin - contentMin) / hidden;
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
    float contentMin, contentSize, viewMin, viewSize;
    if (!Bounds(axis, contentMin, contentSize, viewMin, viewSize)) return;
    const float hidden = contentSize - viewSize;
    if (hidden <= 0.0f) return;
    const float wantedMin = viewMin - std::clamp(value, 0.0f, 1.0f) * hidden;
    glm::vec2 delta{0.0f};
    delta[axis] = wantedMin - contentMin;
    MoveContent(delta);
}

void ScrollView::MoveContent(glm::vec2 viewDelta) {
    UiRect* view = View();
    UiRect* c = content.Get();
    if (!view || !c || viewDelta == glm::vec2(0.0f)) return;
    // Subtracting the transformed origin cancels the view's own position and leaves just its
    // rotation and scale applied to the vector.
    const glm::vec3 worldDelta =
        view->TransformPoint(glm::vec3(viewDelta, 0.0f)) - view->TransformPoint(glm::vec3(0.0f));
    c->SetPosition(c->position() + worldDelta);
}

void ScrollView::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    UiRect* view = View();
    Canvas* canvas = Canvas::RootOf(sceneObject());
    // Disabling the component clears the flag, so the rest of an interrupted drag is ignored until
    // a new one begins.
    if (!dragging_ || !view || !canvas) return;
    glm::vec2 now, before;
    if (!view->ScreenPointToLocal(e.position, canvas->camera(), now) ||
        !view->ScreenPointToLocal(e.position - e.delta, canvas->camera(), before))
        return;
    glm::vec2 delta = now - before;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    MoveContent(delta);
    // Held at the content's edges; an axis with nothing hidden does not move.
    for (int axis = 0; axis < 2; ++axis) {
        float contentMin, contentSize, viewMin, viewSize;
        if (delta[axis] == 0.0f || !Bounds(axis, contentMin, contentSize, viewMin, viewSize)) continue;
        if (contentSize <= viewSize) {
            glm::vec2 back{0.0f};
            back[axis] = -delta[axis];
            MoveContent(back);
            continue;
        }
        // The setter clamps, so passing on an n of 1.2 brings the content back to 1.
        const float n = NormalizedPosition(axis);
        if (n < 0.0f || n > 1.0f) SetNormalizedPosition(axis, n);
    }
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

REGISTER_TYPE(ScrollView) {
    type.Base<Component>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Method("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
}

} // namespace platform
