/*
 * Keeps the rect of a root canvas fitted to its camera's view. OnEnable, OnLateFrame and SyncAll
 * lead to Sync, which gathers the inputs of the placement into a key and rewrites the rect only
 * when the key has changed. The constructor and destructor maintain the shared registry that
 * SyncAll walks.
 */
#include "platform/ui/Canvas.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {
std::vector<Canvas*>& Registry() {
    // Never destroyed: canvases may outlive static destruction (the engine is a static too).
    static auto* all = new std::vector<Canvas*>();
    return *all;
}
bool syncing = false;
} // namespace

Canvas::Canvas() {
    index_ = Registry().size();
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = Registry();
    // Removal moves the last canvas into the freed slot and corrects its index: A, B, C without A
    // becomes C, B. The registry therefore does not keep creation order.
    all[index_] = all.back();
    all[index_]->index_ = index_;
    all.pop_back();
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

Camera* Canvas::camera() const {
    return worldCamera ? worldCamera.Get() : Camera::main();
}

UiRect& Canvas::rectTransform() const {
    return UiRect::Ensure(sceneObject());
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = scaler_.Get();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (SceneObject* p = sceneObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // The walk goes on to the top, so a canvas found higher up replaces the one below it.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Sync() {
    if (!isRootCanvas()) return;
    const Camera* cam = camera();
    const SceneObject* parent = sceneObject().parent();
    Key key;
    key.width = Screen::width();
    key.height = Screen::height();
    key.scale = scaleFactor();
    key.plane = planeDistance;
    if (cam) {
        key.ortho = cam->orthographicSize;
        // The address is kept beside the version, since two cameras may have equal version
        // numbers.
        key.cameraTransform = &cam->transform();
        key.cameraVersion = cam->transform().worldVersion();
    }
    if (parent) {
        key.parent = &parent->transform();
        key.parentVersion = parent->transform().worldVersion();
    }
    if (keyValid_ && key == key_) return;
    // Stored before the rect is touched: rect queries may call SyncAll, and a nested Sync then
    // meets a matching key and returns.
    key_ = key;
    keyValid_ = true;
    UiRect& rect = rectTransform();
    const glm::vec2 units = size();
    if (!cam) {
        // No camera to face: keep the authored placement, size the rect only.
        rect.SetCanvasPlacement(units, rect.position(), rect.rotation(), rect.lossyScale());
        return;
    }
    // One interface unit covers scaleFactor pixels.
    const float worldPerUnit = cam->worldUnitsPerPixel() * key.scale;
    const glm::quat rotation = cam->transform().rotation();
    const glm::vec3 position = cam->transform().position() + rotation * glm::vec3(0.0f, 0.0f, planeDistance);
    // With orthographicSize 5, 1000 pixels of height and scale 2, a unit is 0.02 world units; the
    // 500 units of height then span 10, the whole view.
    rect.SetCanvasPlacement(units, position, rotation, glm::vec3(worldPerUnit));
}

void Canvas::SyncAll() {
    // Stops the recursion when placing a rect queries rects, which call back here.
    if (syncing) return;
    syncing = true;
    // Index loop: a sync never creates canvases, but stay safe if one does.
    for (size_t i = 0; i < Registry().size(); ++i)
        if (Registry()[i]->isActiveAndEnabled()) Registry()[i]->Sync();
    syncing = false;
}

void Canvas::OnCreate() {
    UiRect::Ensure(sceneObject());
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>()) scaler_ = scaler;
}

void Canvas::OnEnable() {
    // SyncAll skips disabled canvases, so placement is redone on enabling even if the key still
    // matches.
    keyValid_ = false;
    Sync();
}

void Canvas::OnLateFrame() {
    Sync();
}

REGISTER_TYPE(Canvas) {
    type.Base<Component>()
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace platform
