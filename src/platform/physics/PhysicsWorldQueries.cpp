// PhysicsWorld: point queries.
#include "platform/physics/PhysicsWorld.h"

#include "platform/Stage.h"
#include "platform/physics/PhysicsWorldPiece.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {

namespace {

// The default camera: orthographic size 5 at the origin, so the screen is 10 world units high.
constexpr float kDefaultViewHeight = 10.0f;
constexpr float kCameraDistance = 10.0f;

// The object's place in hierarchy order: stage, then sibling indices from the root down.
int HierarchyPath(const SceneObject& object, int* path, int capacity) {
    int reversed[64];
    int n = 0;
    const SceneObject* o = &object;
    for (; o && n < 63; o = o->parent())
        reversed[n++] = o->GetSiblingIndex();
    reversed[n++] = object.stage() == &Engine::Get().persistentStage() ? 1 : 0;
    int count = std::min(n, capacity);
    for (int i = 0; i < count; ++i)
        path[i] = reversed[n - 1 - i];
    return count;
}

// True when `a` comes after `b` in hierarchy order (so it is drawn over it).
bool DrawnAfter(const SceneObject& a, const SceneObject& b) {
    int pa[64], pb[64];
    int na = HierarchyPath(a, pa, 64), nb = HierarchyPath(b, pb, 64);
    for (int i = 0; i < na && i < nb; ++i)
        if (pa[i] != pb[i]) return pa[i] > pb[i];
    return na > nb; // a descendant comes after its ancestor
}

bool FrontFirst(const Collider* a, const Collider* b) {
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    return DrawnAfter(a->sceneObject(), b->sceneObject());
}

} // namespace

// Collects the colliders with a piece containing the point, each once.
class PhysicsWorld::PointQuery {
public:
    PointQuery(const PhysicsWorld& world, b2Vec2 point, std::vector<Collider*>& out)
        : world_(world), point_(point), out_(out) {}
    bool QueryCallback(int proxy) {
        const Piece& piece = world_.pieces_[static_cast<size_t>(PieceOf(*world_.tree_, proxy))];
        Collider* c = piece.collider;
        if (c && piece.shape().TestPoint(piece.xf, point_) &&
            std::find(out_.begin(), out_.end(), c) == out_.end())
            out_.push_back(c);
        return true;
    }

private:
    const PhysicsWorld& world_;
    b2Vec2 point_;
    std::vector<Collider*>& out_;
};

glm::vec2 PhysicsWorld::ScreenToWorld(glm::vec2 screen) {
    if (Camera* camera = Camera::main()) {
        glm::vec3 w = camera->ScreenToWorldPoint(glm::vec3(screen, kCameraDistance));
        return {w.x, w.y};
    }
    glm::vec2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float unitsPerPixel = kDefaultViewHeight / std::max(1.0f, size.y);
    return (screen - size * 0.5f) * unitsPerPixel;
}

void PhysicsWorld::OverlapPointAll(glm::vec2 world, std::vector<Collider*>& out) {
    out.clear();
    SyncBodies();
    b2Vec2 p(world.x, world.y);
    PointQuery query(*this, p, out);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    tree_->Query(&query, box);
    if (out.size() > 1) std::sort(out.begin(), out.end(), FrontFirst);
}

Collider* PhysicsWorld::OverlapPoint(glm::vec2 world) {
    OverlapPointAll(world, pointQuery_);
    return pointQuery_.empty() ? nullptr : pointQuery_.front();
}

bool PhysicsWorld::Contains(const Collider& collider, glm::vec2 world) {
    SyncBodies();
    for (int index : collider.pieces_) {
        const Piece& piece = pieces_[static_cast<size_t>(index)];
        if (piece.shape().TestPoint(piece.xf, b2Vec2(world.x, world.y))) return true;
    }
    return false;
}

} // namespace platform
