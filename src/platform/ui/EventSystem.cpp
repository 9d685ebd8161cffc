#include "platform/ui/EventSystem.h"

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

// The first live component of `object` implementing H.
template <class H> H* HandlerOn(const SceneObject* object) {
    if (!object) return nullptr;
    // A disabled implementer is passed over and does not end the search, so an enabled one later
    // in the list is still found.
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// The nearest object, from `object` up, with a live component implementing H.
template <class H> SceneObject* HandlerObjectUp(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        if (HandlerOn<H>(o)) return o;
    return nullptr;
}

// Sends to the nearest handler up the hierarchy; returns the object that took it.
template <class H, class F> SceneObject* ExecuteUp(SceneObject* object, F&& send) {
    SceneObject* target = HandlerObjectUp<H>(object);
    if (target) send(*HandlerOn<H>(target));
    return target;
}

// Sends to every live implementing component of the object.
template <class H, class F> void ExecuteAll(SceneObject* object, F&& send) {
    // The targets are copied out first, because a handler may add or remove components and so
    // break a loop over components(). Each one is tested again just before its call, so a
    // component that an earlier handler disabled is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& c : targets)
        if (c && c->isActiveAndEnabled()) send(*dynamic_cast<H*>(c.Get()));
}

SceneObject* DragObjectUp(SceneObject* object) {
    // One of the three drag interfaces is enough: an object that only handles the end of a drag
    // still becomes the target and hides its ancestors.
    for (SceneObject* o = object; o; o = o->parent())
        if (HandlerOn<DragHandler>(o) || HandlerOn<BeginDragHandler>(o) || HandlerOn<EndDragHandler>(o))
            return o;
    return nullptr;
}

// Sibling indices from the root down, so comparing two paths compares hierarchy order. Indices 0,
// 2, 1 give {0, 2, 1}; the parent's {0, 2} is a prefix and compares smaller, which puts a child in
// front of its parent.
void PathOf(const SceneObject* o, std::vector<int>& out) {
    out.clear();
    for (; o; o = o->parent())
        out.push_back(o->GetSiblingIndex());
    std::reverse(out.begin(), out.end());
}

// Where the ray meets the local z = 0 plane of a matrix, in its local x, y. Written out in
// scalars: this runs for every graphic on every event.
inline bool RayOnPlane(const glm::mat4& m, const glm::vec3& a, const glm::vec3& v, glm::vec2& out) {
    // The third row of the matrix gives local z: with the translation for the origin, without it
    // for the direction.
    const float oz = m[0][2] * a.x + m[1][2] * a.y + m[2][2] * a.z + m[3][2];
    const float dz = m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z;
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::fabs(dz) < 1e-12f) return false;
    // An origin at local z -10 whose z grows by 2 per step meets the plane at 5 steps. A negative
    // result is accepted too.
    const float along = -oz / dz;
    const glm::vec3 q = a + along * v; // the world point on the plane
    out.x = m[0][0] * q.x + m[1][0] * q.y + m[2][0] * q.z + m[3][0];
    out.y = m[0][1] * q.x + m[1][1] * q.y + m[2][1] * q.z + m[3][1];
    return true;
}

} // namespace

bool EventSystem::IsPointerOverInterface() {
    EventSystem* es = Engine::Get().GetSystem<EventSystem>();
    // May run the hit test itself when called before PointerEvents, which then reuses the result
    // if the pointer has not moved.
    return es && es->HoverThisFrame() != nullptr;
}

SceneObject* EventSystem::currentSelected() {
    EventSystem* es = Engine::Get().GetSystem<EventSystem>();
    return es ? es->selected_.Get() : nullptr;
}

void EventSystem::SetSelected(SceneObject* object) {
    if (EventSystem* es = Engine::Get().GetSystem<EventSystem>()) es->selected_ = object;
}

void EventSystem::CancelDrag(SceneObject* object) {
    EventSystem* es = Engine::Get().GetSystem<EventSystem>();
    if (!es || !es->data_.pointerDrag || (object && es->data_.pointerDrag != object)) return;
    Ref<SceneObject> target = es->data_.pointerDrag;
    const bool began = es->data_.dragging;
    // The drag is cleared before the handler runs, so a nested CancelDrag returns at once, and
    // Move, which looks at pointerDrag again after OnBeginDrag, sends no OnDrag.
    es->data_.pointerDrag.Reset();
    es->data_.dragging = false;
    if (!began) return;
    if (auto* h = HandlerOn<EndDragHandler>(target.Get())) h->OnEndDrag(es->data_);
}

void EventSystem::CollectHits(glm::vec2 screen, std::vector<Hit>& out) {
    out.clear();
    Canvas::SyncAll();
    std::vector<Ray>& rays = rays_;
    rays.clear();
    const Ray* last = nullptr;
    // Builds one ray per canvas and point; `last` answers repeated requests for the same canvas
    // without a search.
    auto rayFor = [&](const Canvas* canvas) -> const Ray* {
        if (last && last->canvas == canvas) return last;
        for (const Ray& r : rays)
            if (r.canvas == canvas) return last = &r;
        // A canvas without a camera is stored with ok false, and its graphics are skipped.
        Ray r{canvas, {}, {}, false};
        if (const Camera* cam = canvas->camera()) {
            r.origin = cam->ScreenToWorldPoint({screen, 0.0f});
            r.direction = cam->forward();
            r.ok = true;
        }
        rays.push_back(r);
        // push_back may move the array, so `last` is taken from it anew. A returned pointer must
        // not be kept past the next call.
        return last = &rays.back();
    };
    for (Graphic* g : Graphic::All()) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        Graphic::HitCache& hc = g->hitCache();
        Transform& t = g->transform();
        if (!hc.valid || hc.transform != &t || hc.version != t.worldVersion()) {
            // Refreshed only when the world matrix changed: the steady state costs a compare.
            hc.rect = dynamic_cast<UiRect*>(&t);
            if (hc.rect) hc.rect->CheckParentChain();
            hc.canvas = Canvas::RootOf(g->sceneObject());
            hc.worldToLocal = t.worldToLocal();
            hc.transform = &t;
            hc.version = t.worldVersion();
            hc.valid = true;
        }
        // Whether the canvas is enabled is not part of the cache, so it is tested on each call.
        const Canvas* canvas = hc.canvas.Get();
        if (!hc.rect || !canvas || !canvas->isActiveAndEnabled()) continue;
        const Ray* ray = rayFor(canvas);
        if (!ray->ok) continue;
        glm::vec2 p;
        // The test happens in the graphic's local space, so a rotated or scaled element is still
        // compared with a plain rectangle.
        if (!RayOnPlane(hc.worldToLocal, ray->origin, ray->direction, p) ||
            !hc.rect->rectNoSync().Contains(p))
            continue;
        out.push_back({g, &g->sceneObject(), canvas->sortingOrder, canvas->planeDistance});
    }
}

bool EventSystem::Eligible(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const HitTester* tester = o->GetComponent<HitTester>()) {
            // The walk ends at the first tester found: an enabled one higher up cannot override
            // it.
            if (!tester->enabled()) return false;
            return CanvasGroup::BlocksRaycastsAt(object);
        }
    return false;
}

// Orders the hits front to back and returns the first eligible one. An ineligible element does not
// block the pointer; whatever lies behind it gets its turn.
SceneObject* EventSystem::HitTest(glm::vec2 screen) {
    CollectHits(screen, hits_);
    if (hits_.empty()) return nullptr;
    // The scratch lists keep their capacity (the inner paths too), so a steady hover allocates nothing.
    std::vector<std::vector<int>>& paths = hitPaths_;
    // The list only grows, since shrinking it would free the inner paths.
    if (paths.size() < hits_.size()) paths.resize(hits_.size());
    for (size_t i = 0; i < hits_.size(); ++i)
        PathOf(hits_[i].object, paths[i]);
    std::vector<size_t>& order = hitOrder_;
    order.resize(hits_.size());
    // Indices are sorted instead of the hits, so hits_ and the paths stay matched by position.
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Hit& ha = hits_[a];
        const Hit& hb = hits_[b];
        if (ha.sortingOrder != hb.sortingOrder) return ha.sortingOrder > hb.sortingOrder;
        if (ha.planeDistance != hb.planeDistance) return ha.planeDistance < hb.planeDistance;
        return paths[a] > paths[b]; // later in the hierarchy is in front
    });
    for (size_t i : order)
        if (Eligible(*hits_[i].object)) return hits_[i].object;
    return nullptr;
}

SceneObject* EventSystem::HoverThisFrame() {
    const uint64_t frame = Engine::Get().frameCount();
    const glm::vec2 position = Input::pointerPosition();
    // hoverFrame_ starts at the largest value, so the first call runs the test. Elements that move
    // later in the same frame do not refresh the result while the pointer stays put.
    if (hoverFrame_ != frame || hoverPosition_ != position) {
        hover_ = HitTest(position);
        hoverFrame_ = frame;
        hoverPosition_ = position;
    }
    return hover_.Get();
}

// Compares the chain from the hit object up to its root with the previous chain; objects in both
// hear nothing. Going from one button to another on the same panel sends an exit to the first and
// an enter to the second, and nothing to the panel. A null hit leaves the new chain empty, so
// everything hovered before gets an exit.
void EventSystem::UpdateHover(SceneObject* hit) {
    // The two lists trade places every frame, so a steady hover allocates nothing.
    std::swap(hovered_, hoveredBefore_);
    std::vector<Ref<SceneObject>>& now = hovered_;
    const std::vector<Ref<SceneObject>>& before = hoveredBefore_;
    now.clear();
    for (SceneObject* o = hit; o; o = o->parent())
        now.emplace_back(o);
    auto contains = [](const std::vector<Ref<SceneObject>>& list, const SceneObject* o) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.Get() == o; });
    };
    // Set ahead of the exits, so OnPointerExit already sees the new object.
    data_.pointerEnter = hit;
    for (const Ref<SceneObject>& o : before)
        if (o && !contains(now, o.Get()))
            ExecuteAll<PointerExitHandler>(o.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(data_); });
    for (const Ref<SceneObject>& o : now)
        if (o && !contains(before, o.Get()))
            ExecuteAll<PointerEnterHandler>(o.Get(),
                                            [&](PointerEnterHandler& h) { h.OnPointerEnter(data_); });
    // hovered_ stays filled: the swap in the next call makes it the list to compare with.
    hoveredBefore_.clear();
}

void EventSystem::Press(SceneObject* hit) {
    data_.pressPosition = data_.position;
    data_.rawPointerPress = hit;
    data_.eligibleForClick = true;
    data_.dragging = false;
    // The selection follows every press: a button's object, or nothing.
    SceneObject* buttonObject = HandlerObjectUp<Button>(hit);
    Button* button = HandlerOn<Button>(buttonObject);
    // A press on nothing, or on a button that is not interactable, clears the selection.
    selected_ = button && button->IsInteractable() ? buttonObject : nullptr;
    SceneObject* pressed =
        ExecuteUp<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
    // Without a down handler in the chain, the nearest click handler counts as pressed, so a
    // component that only implements the click can still receive it in Release.
    if (!pressed) pressed = HandlerObjectUp<PointerClickHandler>(hit);
    data_.pointerPress = pressed;
    // Only remembered here; no drag event goes out before Move passes the threshold.
    data_.pointerDrag = DragObjectUp(hit);
}

void EventSystem::Move() {
    if (!data_.pointerDrag) return;
    bool begun = false;
    if (!data_.dragging) {
        const glm::vec2 moved = data_.position - data_.pressPosition;
        const float threshold = static_cast<float>(dragThreshold);
        // Squared lengths avoid a square root. With a threshold of 25, a move of (15, 20) gives
        // 225 + 400 = 625, which is not below 625, so the drag begins.
        if (glm::dot(moved, moved) < threshold * threshold) return;
        // Set before the handlers run, so a CancelDrag from one of them counts the drag as begun
        // and sends OnEndDrag.
        data_.dragging = true;
        begun = true;
        // Dragging something else than what was pressed ends the press without a click.
        if (data_.pointerPress && data_.pointerPress != data_.pointerDrag.Get()) {
            Ref<SceneObject> pressed = data_.pointerPress;
            // Cleared before the call, so Release finds no pressed object and sends no second
            // OnPointerUp.
            data_.pointerPress.Reset();
            data_.eligibleForClick = false;
            ExecuteUp<PointerUpHandler>(pressed.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
        }
        if (auto* h = HandlerOn<BeginDragHandler>(data_.pointerDrag.Get())) h->OnBeginDrag(data_);
    }
    if (!data_.dragging || !data_.pointerDrag) return; // a handler may have cancelled it
    // The frame that begins the drag sends OnDrag whatever the delta; after that a still pointer
    // sends none.
    if (begun || data_.delta != glm::vec2(0.0f))
        if (auto* h = HandlerOn<DragHandler>(data_.pointerDrag.Get())) h->OnDrag(data_);
}

void EventSystem::Release(SceneObject* hit) {
    Ref<SceneObject> pressed = data_.pointerPress;
    if (pressed)
        ExecuteUp<PointerUpHandler>(pressed.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    SceneObject* clickTarget = HandlerObjectUp<PointerClickHandler>(hit);
    // The click handler under the pointer now must be the object stored by Press. Dragging the
    // pressed object itself leaves eligibleForClick on, so a release over it clicks before the
    // drag ends.
    if (pressed && pressed.Get() == clickTarget && data_.eligibleForClick)
        if (auto* h = HandlerOn<PointerClickHandler>(clickTarget)) h->OnPointerClick(data_);
    if (data_.pointerDrag && data_.dragging) {
        Ref<SceneObject> dragged = data_.pointerDrag;
        // With dragging already off, a CancelDrag inside OnEndDrag sends no second end, while
        // pointerDrag is still there for the handler to read.
        data_.dragging = false;
        if (auto* h = HandlerOn<EndDragHandler>(dragged.Get())) h->OnEndDrag(data_);
    }
    data_.pointerPress.Reset();
    data_.rawPointerPress.Reset();
    data_.pointerDrag.Reset();
    data_.dragging = false;
    data_.eligibleForClick = false;
}

void EventSystem::PointerEvents() {
    const glm::vec2 position = Input::pointerPosition();
    data_.delta = hasLastPosition_ ? position - lastPosition_ : glm::vec2(0.0f);
    data_.position = position;
    lastPosition_ = position;
    hasLastPosition_ = true;
    // Handlers may destroy or move things: each step re-reads what it needs through Refs.
    Ref<SceneObject> hit = HoverThisFrame();
    // The router's view: while a full-screen layer holds the input it still reaches that layer's
    // buttons, and nothing behind it (the world gets no press then).
    const Input::PointerView& pointer = Input::RouterPointer();
    if (pointer.up) ReleaseWorld();
    if (pointer.down && !hit && !Input::captured()) PressWorld(position);
    UpdateHover(hit.Get());
    if (pointer.down) Press(hit.Get());
    if (pointer.held) Move();
    if (pointer.up) Release(hit.Get());
}

} // namespace platform
