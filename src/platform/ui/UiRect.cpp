/*
 * Computes each rect's size and local position from its anchors, pivot and parent, and reads rects
 * from stage files. The setters store values and lay out at once; layout then runs down the
 * children that need it. Parents must be laid out before children, because a child reads its
 * parent's cached rectangle. Direct placement takes the opposite path: the anchored position is
 * derived from the new local position, and a flag keeps the layout's own writes from starting that
 * path.
 */
#include "platform/ui/UiRect.h"

#include "platform/DataLoader.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

UiRect& UiRect::Ensure(SceneObject& object) {
    if (UiRect* rect = Of(&object)) return *rect;
    object.ReplaceTransform(std::make_unique<UiRect>());
    auto& rect = static_cast<UiRect&>(object.transform());
    // The ancestors come first, since the new rect measures itself against its parent's cached
    // rectangle.
    rect.CheckParentChain();
    rect.Relayout();
    return rect;
}

UiRect* UiRect::Of(const SceneObject* object) {
    return object ? dynamic_cast<UiRect*>(&object->transform()) : nullptr;
}

void UiRect::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    Relayout();
}

void UiRect::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    Relayout();
}

// Both anchors change before a single layout, so the children are never laid out against a
// half-changed pair.
void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void UiRect::SetPivot(glm::vec2 v) {
    pivot_ = v;
    Relayout();
}

void UiRect::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    Relayout();
}

void UiRect::SetAnchoredPosition3D(glm::vec3 v) {
    anchoredPosition_ = glm::vec2(v);
    glm::vec3 p = localPosition();
    if (p.z != v.z) {
        // Without the flag, this write would count as a direct placement and replace the anchored
        // position just stored with one derived from the old x and y.
        applying_ = true;
        SetLocalPosition({p.x, p.y, v.z});
        applying_ = false;
    }
    Relayout();
}

void UiRect::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    Relayout();
}

void UiRect::SetOffsetMin(glm::vec2 v) {
    // The opposite corner has to be read before the size changes, as it is derived from it. With
    // pivot 0.5, position 0 and size 100, the corners are -50 and 50; a new minimum of -30 gives
    // size 80 and position 10, so the maximum stays 50.
    glm::vec2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    Relayout();
}

void UiRect::SetOffsetMax(glm::vec2 v) {
    glm::vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_ * pivot_;
    Relayout();
}

void UiRect::SetSize(glm::vec2 size) {
    // Stretched across a parent 400 wide, a wanted width of 300 gives a size delta of -100.
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * ParentArea().size();
    Relayout();
}

UiRectArea UiRect::rect() const {
    EnsureFresh();
    return rect_;
}

void UiRect::GetLocalCorners(glm::vec3 out[4]) const {
    const UiRectArea r = rect();
    out[0] = {r.x, r.y, 0.0f};
    out[1] = {r.x, r.y + r.height, 0.0f};
    out[2] = {r.x + r.width, r.y + r.height, 0.0f};
    out[3] = {r.x + r.width, r.y, 0.0f};
}

void UiRect::GetWorldCorners(glm::vec3 out[4]) const {
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i)
        out[i] = TransformPoint(out[i]);
}

bool UiRect::ScreenPointToLocal(glm::vec2 screen, const Camera* camera, glm::vec2& local) const {
    if (!camera) return false;
    EnsureFresh();
    const glm::mat4 inverse = worldToLocal();
    // The ray is brought into local space, where the rect's plane is z = 0. The w of 1 lets the
    // point take the translation, and the 0 below keeps the direction free of it.
    const glm::vec4 o = inverse * glm::vec4(camera->ScreenToWorldPoint({screen, 0.0f}), 1.0f);
    const glm::vec4 d = inverse * glm::vec4(camera->forward(), 0.0f);
    // A ray parallel to the plane has no single meeting point, and the division below would blow
    // up.
    if (std::fabs(d.z) < 1e-12f) return false;
    const float along = -o.z / d.z;
    local = {o.x + along * d.x, o.y + along * d.y};
    return true;
}

void UiRect::CheckParent() {
    if (!laidOut_ || parent() != layoutParent_) Relayout();
}

void UiRect::CheckParentChain() {
    // Recursing before the own check makes the layout run from the root down.
    if (UiRect* p = dynamic_cast<UiRect*>(parent())) p->CheckParentChain();
    CheckParent();
}

void UiRect::SetCanvasPlacement(glm::vec2 size, const glm::vec3& position, const glm::quat& rotation,
                                const glm::vec3& scale) {
    canvasDriven_ = true;
    canvasSize_ = size;
    applying_ = true;
    if (parent()) {
        SetPosition(position);
        SetRotation(rotation);
        glm::vec3 ps = parent()->lossyScale();
        // The canvas gives a world scale, so the parent's is divided out; an axis the parent
        // flattens to 0 gets 0 instead of a division by zero.
        SetLocalScale(
            {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0});
    } else {
        SetLocalPosition(position);
        SetLocalRotation(rotation);
        SetLocalScale(scale);
    }
    applying_ = false;
    Relayout();
}

void UiRect::CopyFrom(const Transform& other) {
    Transform::CopyFrom(other);
    if (const auto* r = dynamic_cast<const UiRect*>(&other)) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        anchoredPosition_ = r->anchoredPosition_;
        sizeDelta_ = r->sizeDelta_;
        rect_ = r->rect_;
        canvasDriven_ = r->canvasDriven_;
        canvasSize_ = r->canvasSize_;
    }
    // A copy lays itself out again under whatever parent it ends up with.
    laidOut_ = false;
    layoutParent_ = nullptr;
    // Raised even when the copied rectangle is equal, so a holder of the earlier version number
    // sees a change.
    ++rectVersion_;
}

void UiRect::OnLocalChanged() {
    if (applying_) return;
    // Someone placed the object directly (SetPosition, a reparent keeping the world position,
    // an animation): the anchored position follows, relative to the current parent.
    glm::vec3 wanted = localPosition();
    UiRectArea parentArea = ParentArea();
    if (!canvasDriven_) anchoredPosition_ = glm::vec2(wanted) - AnchorReference(parentArea);
    Relayout();
}

// Reads the cached rectangle without a freshness check, which would start another layout from
// inside this one. Without a rect as parent the area is empty, so anchors add nothing to size or
// position.
UiRectArea UiRect::ParentArea() const {
    const UiRect* p = dynamic_cast<const UiRect*>(parent());
    return p ? p->rect_ : UiRectArea{};
}

glm::vec2 UiRect::AnchorReference(const UiRectArea& parent) const {
    // The pivot picks a point within the anchors' span: anchors 0 and 1 with pivot 0.25 give 0.25,
    // which in a parent starting at -200 and 400 wide is -100.
    glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + parent.size() * anchor;
}

void UiRect::Relayout() {
    laidOut_ = true;
    layoutParent_ = parent();
    const UiRectArea old = rect_;
    glm::vec2 size = canvasSize_;
    if (!canvasDriven_) {
        const UiRectArea parentArea = ParentArea();
        // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give a width of 380; with
        // pivot 0.5 the rectangle then starts at x = -190.
        size = (anchorMax_ - anchorMin_) * parentArea.size() + sizeDelta_;
        glm::vec3 p = localPosition();
        glm::vec3 wanted{AnchorReference(parentArea) + anchoredPosition_, p.z};
        if (wanted != p) {
            applying_ = true;
            SetLocalPosition(wanted);
            applying_ = false;
        }
    }
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const bool changed = !(rect_ == old);
    if (changed) ++rectVersion_;
    SceneObject* self = sceneObject();
    // A rect not yet attached to an object has no children to pass the layout on to.
    if (!self) return;
    for (int i = 0, n = self->childCount(); i < n; ++i) {
        auto* child = dynamic_cast<UiRect*>(&self->GetChild(i)->transform());
        // Children depend on this rectangle, not on where it sits, so a plain move stops here.
        // Those never laid out, or last laid out under another parent, are still visited.
        if (child && (changed || !child->laidOut_ || child->layoutParent_ != this)) child->Relayout();
    }
}

void UiRect::EnsureFresh() const {
    // Canvases are synced first because a root rect on one takes its size from it. The cast lets
    // const readers refresh the cached layout.
    Canvas::SyncAll();
    const_cast<UiRect*>(this)->CheckParentChain();
}

namespace {

// The keys of a "rect" in stage files, applied in this order whatever order the file uses.
void ReadRect(Transform& t, const nlohmann::json& j, LoadContext& ctx) {
    // The cast relies on the registration below, which pairs this reader with a factory that makes
    // a UiRect.
    auto& rect = static_cast<UiRect&>(t);
    if (j.is_string() && j.get<std::string>() == "fill") {
        // Shorthand: the rect covers its parent exactly.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        return;
    }
    ExpectType(j, j.is_object(), "\"fill\" or an object with the fields of a rect", ctx);
    static const char* const kKeys[] = {
        "pivot",    "anchorMin", "anchorMax", "anchoredPosition", "anchoredPosition3D",
        "position", "sizeDelta", "offsetMin", "offsetMax",        "rotation",
        "scale"};
    // All keys are checked before the first value is applied.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys)
            known = known || it.key() == k;
        if (!known)
            ctx.FailAt(ctx.pointer() + "/" + it.key(),
                       fmt::format("unknown field \"{}\" of a rect", it.key()));
    }
    // The offsets come after pivot, anchors and size delta because their setters compute from the
    // current pivot and size. Where a file gives both position forms, the three-part one is
    // applied later and wins.
    for (const char* key : kKeys) {
        if (!j.contains(key)) continue;
        LoadContext::Scope scope(ctx, key);
        const nlohmann::json& v = j[key];
        const std::string k = key;
        if (k == "rotation" || k == "scale") {
            DataLoader::ReadTransformKey(t, k, v, ctx);
            continue;
        }
        if (k == "anchoredPosition3D" || k == "position") {
            glm::vec3 p;
            FieldCodec<glm::vec3>::Read(v, p, ctx);
            rect.SetAnchoredPosition3D(p);
            continue;
        }
        glm::vec2 p;
        FieldCodec<glm::vec2>::Read(v, p, ctx);
        if (k == "pivot")
            rect.SetPivot(p);
        else if (k == "anchorMin")
            rect.SetAnchorMin(p);
        else if (k == "anchorMax")
            rect.SetAnchorMax(p);
        else if (k == "anchoredPosition")
            rect.SetAnchoredPosition(p);
        else if (k == "sizeDelta")
            rect.SetSizeDelta(p);
        else if (k == "offsetMin")
            rect.SetOffsetMin(p);
        else if (k == "offsetMax")
            rect.SetOffsetMax(p);
    }
}

// The constant exists to run the lambda during static initialization, which registers the "rect"
// kind with the loader.
[[maybe_unused]] const bool rectKindRegistered = [] {
    DataLoader::RegisterTransformKind(
        "rect", [] { return std::make_unique<UiRect>(); }, &ReadRect);
    return true;
}();

} // namespace

REGISTER_TYPE(UiRect) {
    type.Base<Transform>();
}

} // namespace platform
