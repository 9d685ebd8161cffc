/*
 * Lines up an object's children along one axis and measures the length they need. Rebuild and
 * preferredLength both walk the children through ForEachPlaced, so they agree on which ones count.
 * Rebuild keeps each child's size and rewrites its anchors and position.
 */
#include "platform/ui/ListLayout.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {
template <class F> void ForEachPlaced(const SceneObject& self, F&& f) {
    for (int i = 0; i < self.childCount(); ++i) {
        SceneObject* child = self.GetChild(i);
        // Inactive children, and those without a UiRect, take up neither room nor spacing.
        if (!child->activeSelf()) continue;
        if (UiRect* rect = UiRect::Of(child)) f(*rect);
    }
}
} // namespace

float ListLayout::preferredLength() const {
    const bool vertical = axis == LayoutAxis::Vertical;
    float length = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    int count = 0;
    ForEachPlaced(sceneObject(), [&](UiRect& r) {
        const UiRectArea area = r.rect();
        length += vertical ? area.height : area.width;
        ++count;
    });
    // Spacing lies only between children: three of height 40 with spacing 10 and paddings of 5
    // need 10 + 120 + 20 = 150.
    return length + (count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f);
}

void ListLayout::Rebuild() {
    const bool vertical = axis == LayoutAxis::Vertical;
    const float cross = childAlignment == LayoutAlignment::Start    ? 0.0f
                        : childAlignment == LayoutAlignment::Center ? 0.5f
                                                                    : 1.0f;
    float cursor = vertical ? paddingTop : paddingLeft;
    ForEachPlaced(sceneObject(), [&](UiRect& r) {
        // The size is read before the anchors change, then written back as sizeDelta, which equals
        // the size once both anchors are one point.
        const UiRectArea area = r.rect();
        const glm::vec2 size = area.size();
        const glm::vec2 pivot = r.pivot();
        glm::vec2 anchor, position;
        if (vertical) {
            anchor = {cross, 1.0f};
            // Positions are those of the pivot, and y runs downwards from the top edge. With the
            // cursor at 10, height 40 and pivot 0.5, y is -(10 + 20) = -30.
            position.y = -(cursor + (1.0f - pivot.y) * size.y);
            // cross is exactly 0, 0.5 or 1, so comparing with == is fine. When centred, half the
            // padding difference shifts the child: 20 left and 10 right move it 5 to the right.
            if (cross == 0.0f)
                position.x = paddingLeft + pivot.x * size.x;
            else if (cross == 1.0f)
                position.x = -(paddingRight + (1.0f - pivot.x) * size.x);
            else
                position.x = 0.5f * (paddingLeft - paddingRight) + (pivot.x - 0.5f) * size.x;
            cursor += size.y + spacing;
        } else {
            // Across a horizontal list Start is the top: the anchor's y runs the other way.
            anchor = {0.0f, 1.0f - cross};
            position.x = cursor + pivot.x * size.x;
            if (cross == 0.0f)
                position.y = -(paddingTop + (1.0f - pivot.y) * size.y);
            else if (cross == 1.0f)
                position.y = paddingBottom + pivot.y * size.y;
            else
                position.y = 0.5f * (paddingBottom - paddingTop) + (pivot.y - 0.5f) * size.y;
            cursor += size.x + spacing;
        }
        // Setters are called only for values that differ, so rebuilding a list already in place
        // writes nothing.
        if (r.anchorMin() != anchor || r.anchorMax() != anchor) r.SetAnchors(anchor, anchor);
        if (r.sizeDelta() != size) r.SetSizeDelta(size);
        if (r.anchoredPosition() != position) r.SetAnchoredPosition(position);
    });
}

REGISTER_TYPE(LayoutAxis) {
    type.Value("Vertical", LayoutAxis::Vertical).Value("Horizontal", LayoutAxis::Horizontal);
}

REGISTER_TYPE(LayoutAlignment) {
    type.Value("Start", LayoutAlignment::Start)
        .Value("Center", LayoutAlignment::Center)
        .Value("End", LayoutAlignment::End);
}

REGISTER_TYPE(ListLayout) {
    type.Base<Component>()
        .Field("axis", &ListLayout::axis)
        .Field("childAlignment", &ListLayout::childAlignment)
        .Field("paddingLeft", &ListLayout::paddingLeft)
        .Field("paddingRight", &ListLayout::paddingRight)
        .Field("paddingTop", &ListLayout::paddingTop)
        .Field("paddingBottom", &ListLayout::paddingBottom)
        .Field("spacing", &ListLayout::spacing)
        .Method("Rebuild", &ListLayout::Rebuild);
}

} // namespace platform
