/*
 * Spreads the surviving children of a panel's content along one axis and sizes the content to fit
 * them. A request made while the component is live waits for the end of the frame; one made while
 * it is hidden is laid out at once and repeated by OnEnable. Both paths end in LayOut, which
 * measures the first surviving child and gives every other one the same length.
 */
#include "studio/DynamicContentSize.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/UiRect.h"

namespace game {

using namespace platform;

REGISTER_TYPE(DynamicContentSize) {
    type.Base<Component>()
        .Field("isVertical", &DynamicContentSize::isVertical)
        .Field("itemSpacing", &DynamicContentSize::itemSpacing)
        .Field("itemSize", &DynamicContentSize::itemSize)
        .Method("SetSizeAndChildern", &DynamicContentSize::SetSizeAndChildern);
}

void DynamicContentSize::SetSizeAndChildern() {
    // A hidden panel runs no sequences: it is laid out at once, and again once it shows (its
    // rectangles follow their parents only while they are live).
    if (!isActiveAndEnabled()) {
        LayOut();
        pendingLayout_ = true;
        return;
    }
    StartSequence("SetSizeAndChildern", LayOutAtEndOfFrame());
}

void DynamicContentSize::OnEnable() {
    if (!pendingLayout_) return;
    // Cleared before the sequence starts, so one hidden request leads to one repeat, not one at
    // each enable.
    pendingLayout_ = false;
    StartSequence("SetSizeAndChildern", LayOutAtEndOfFrame());
}

Sequence DynamicContentSize::LayOutAtEndOfFrame() {
    co_await WaitForEndOfFrame();
    LayOut();
}

void DynamicContentSize::LayOut() {
    SceneObject& content = sceneObject();
    // Entries waiting to be destroyed at the end of this frame no longer count.
    int n = 0;
    for (int i = 0; i < content.childCount(); ++i)
        n += content.GetChild(i)->IsDestroyRequested() ? 0 : 1;
    UiRect* rect = UiRect::Of(&content);
    if (n == 0 || !rect) return;
    const int axis = isVertical ? 1 : 0;
    const int across = 1 - axis;
    glm::vec2 size = rect->rect().size();
    // Whatever part of the first child's size follows the content is measured against a length of
    // 1, not against the previous layout's result.
    size[axis] = 1.0f;
    rect->SetSize(size);
    SceneObject* first = nullptr;
    for (int i = 0; i < content.childCount() && !first; ++i)
        if (!content.GetChild(i)->IsDestroyRequested()) first = content.GetChild(i);
    first->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (UiRect* firstRect = UiRect::Of(first)) itemSize = firstRect->rect().size()[axis];
    // Three entries of 50 with a spacing of 10 give 10 * 4 + 50 * 3 = 190. The first centre is
    // then 95 - 10 - 25 = 60, and the next two are 0 and -60.
    size[axis] = itemSpacing * static_cast<float>(n + 1) + itemSize * static_cast<float>(n);
    rect->SetSize(size);
    float p = size[axis] / 2.0f - itemSpacing - itemSize / 2.0f;
    for (int i = 0; i < content.childCount(); ++i) {
        SceneObject* child = content.GetChild(i);
        if (child->IsDestroyRequested()) continue;
        child->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (UiRect* childRect = UiRect::Of(child)) {
            glm::vec2 childSize;
            childSize[axis] = itemSize;
            childSize[across] = size[across];
            childRect->SetSize(childSize);
        }
        glm::vec3 position{0.0f};
        position[axis] = p;
        child->transform().SetLocalPosition(position);
        p -= itemSpacing + itemSize;
    }
}

} // namespace game
