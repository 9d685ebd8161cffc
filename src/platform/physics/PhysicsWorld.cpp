/*
 * Keeps a Box2D tree in line with the transforms and fields of the live colliders. Add and Remove
 * maintain a dense list of colliders, and SyncBody decides for each one whether to leave it, move
 * its pieces or rebuild them. Pieces live in a pool of reusable slots, each with a tree proxy
 * while in use. Slots that are new or were re-inserted in the tree are queued in movedPieces_ for
 * the physics step.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/Stage.h"
#include "platform/physics/PhysicsWorldPiece.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace platform {

namespace {

// Points closer than this are one point to Box2D (it welds them when building a polygon).
constexpr float kWeldDistanceSq = 0.25f * b2_linearSlop * b2_linearSlop;
// Pieces thinner than this are dropped rather than handed to Box2D, which rejects them.
constexpr float kMinPieceArea = 1e-6f;

bool ToPolygon(const ColliderPiece& piece, b2PolygonShape& shape) {
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < piece.count && n < b2_maxPolygonVertices; ++i) {
        b2Vec2 p(piece.points[i].x, piece.points[i].y);
        bool welded = false;
        for (int k = 0; k < n && !welded; ++k)
            welded = b2DistanceSquared(p, v[k]) < kWeldDistanceSq;
        if (!welded) v[n++] = p;
    }
    // A box of zero width ends here: its four corners weld into two points.
    if (n < 3) return false;
    // The cross products sum to twice the signed area; the sign depends on the winding, which a
    // mirroring scale flips, hence the abs below.
    float area = 0.0f;
    for (int i = 0; i < n; ++i)
        area += b2Cross(v[i], v[(i + 1) % n]);
    if (std::abs(area) * 0.5f < kMinPieceArea) return false;
    shape.Set(v, n);
    shape.m_radius = 0.0f; // exact outlines: sensors need no skin
    return true;
}

// The body's pose and the rest of the world matrix's 2D part (scale, mirroring, skew).
struct Pose {
    b2Vec2 position;
    float angle;
    glm::mat2 toBody;
};

Pose PoseOf(const Transform& t) {
    const glm::mat4& m = t.localToWorld();
    glm::vec2 ax(m[0].x, m[0].y), ay(m[1].x, m[1].y);
    // The x axis gives the angle; if it is scaled to nothing the y axis does, and with both gone
    // it stays 0. A y axis of (-1, 0) means a quarter turn: atan2(1, 0) is 90 degrees.
    float angle = 0.0f;
    if (glm::dot(ax, ax) > 1e-12f)
        angle = std::atan2(ax.y, ax.x);
    else if (glm::dot(ay, ay) > 1e-12f)
        angle = std::atan2(-ay.x, ay.y);
    float c = std::cos(angle), s = std::sin(angle);
    // glm takes columns, so this rotates by -angle. For an object turned 90 degrees with x scale
    // 2, the axis (0, 2) becomes (2, 0).
    glm::mat2 unrotate(glm::vec2(c, -s), glm::vec2(s, c));
    return {b2Vec2(m[3].x, m[3].y), angle, unrotate * glm::mat2(ax, ay)};
}

// The tolerance grows with the scale. It absorbs the rounding left by taking the rotation out, so
// a collider that merely turns is moved and not rebuilt.
bool SameLinear(const glm::mat2& a, const glm::mat2& b) {
    float diff = 0.0f, size = 0.0f;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            diff = std::max(diff, std::abs(a[i][j] - b[i][j]));
            size = std::max(size, std::abs(a[i][j]));
        }
    return diff <= 1e-5f * (1.0f + size);
}

void TakeInLive(PhysicsWorld& world, Stage& stage) {
    for (const auto& root : stage.roots())
        for (Collider* c : root->GetComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) world.Add(*c);
}

} // namespace

// Colliders enabled before this world existed had no world to join, so they are collected here.
PhysicsWorld::PhysicsWorld() : tree_(std::make_unique<b2DynamicTree>()) {
    TakeInLive(*this, Engine::Get().currentStage());
    TakeInLive(*this, Engine::Get().persistentStage());
}

// Colliders can outlive the world: with the index back at -1 they won't try to leave it, and a
// later world can add them.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->hasBody_ = false;
        c->pieces_.clear();
        c->worldIndex_ = -1;
    }
}

bool PhysicsWorld::MayTouch(const Collider& a, const Collider& b) {
    // builtTrigger_ is the flag as of the last rebuild, so a change of isTrigger counts only after
    // a sync.
    return (a.builtTrigger_ || b.builtTrigger_) && &a.sceneObject() != &b.sceneObject();
}

// A second Add does nothing. The collider gets its pieces at the next sync, not here.
void PhysicsWorld::Add(Collider& c) {
    if (c.worldIndex_ >= 0) return;
    c.ResolveRigidBody();
    c.worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.worldIndex_ < 0) return;
    DestroyBody(c);
    size_t index = static_cast<size_t>(c.worldIndex_);
    // The last collider fills the gap: removing index 1 of 4 moves index 3 to 1.
    colliders_[index] = colliders_.back();
    colliders_[index]->worldIndex_ = static_cast<int>(index);
    colliders_.pop_back();
    // Must come after the swap, which writes the index back when `c` is itself the last.
    c.worldIndex_ = -1;
}

void PhysicsWorld::RigidBodyChanged(SceneObject& object) {
    // Colliders outside the world are skipped; Add resolves their body when they enter.
    for (const auto& component : object.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->worldIndex_ >= 0)
            c->ResolveRigidBody();
}

void PhysicsWorld::DestroyBody(Collider& c) {
    if (!c.hasBody_) return;
    FreePieces(c);
    c.hasBody_ = false;
}

void PhysicsWorld::FreePieces(Collider& c) {
    // Candidates naming these slots are dropped at the next step, by their generation.
    for (int index : c.pieces_) {
        Piece& piece = pieces_[static_cast<size_t>(index)];
        tree_->DestroyProxy(piece.proxy);
        piece.proxy = b2_nullNode;
        piece.collider = nullptr;
        ++piece.generation;
        freePieces_.push_back(index);
    }
    c.pieces_.clear();
}

void PhysicsWorld::SyncBodies() {
    for (Collider* c : colliders_)
        SyncBody(*c);
}

void PhysicsWorld::SyncBody(Collider& c) {
    RigidBody* rb = c.rigidBody_.Get();
    if (rb && !rb->simulated) {
        // The collider stays in colliders_, and its cleared hasBody_ forces a rebuild once the
        // body is simulated again.
        DestroyBody(c);
        return;
    }
    bool reshape = !c.hasBody_ || c.ShapeChanged() || c.builtTrigger_ != c.isTrigger;
    uint32_t version = c.transform().worldVersion();
    if (!reshape && version == c.syncedVersion_) return;
    Pose pose = PoseOf(c.transform());
    b2Transform xf(pose.position, b2Rot(pose.angle));
    c.hasBody_ = true;
    // A plain move keeps the linear part and only shifts the pieces. Scaling from 1 to 2 differs
    // by 1, far above the tolerance, and rebuilds them.
    if (reshape || !SameLinear(pose.toBody, c.syncedLinear_))
        RebuildPieces(c, xf, pose.toBody);
    else
        MovePieces(c, xf);
    c.syncedVersion_ = version;
    c.movedThisStep_ = true;
}

void PhysicsWorld::MovePieces(Collider& c, const b2Transform& xf) {
    for (int index : c.pieces_) {
        Piece& piece = pieces_[static_cast<size_t>(index)];
        // Needs the old piece.xf, so it is taken before the overwrite; the tree uses it to stretch
        // the fat box along the motion.
        b2Vec2 displacement = xf.p - piece.xf.p;
        piece.xf = xf;
        piece.shape().ComputeAABB(&piece.box, xf, 0);
        // Only a piece that left its fat box can have met new neighbours.
        if (tree_->MoveProxy(piece.proxy, piece.box, displacement)) Queue(index);
    }
}

void PhysicsWorld::RebuildPieces(Collider& c, const b2Transform& xf, const glm::mat2& toBody) {
    FreePieces(c);
    c.builtTrigger_ = c.isTrigger;
    // Set only on a rebuild, so small drifts are measured against the built shape and can't add up
    // unnoticed.
    c.syncedLinear_ = toBody;
    built_.clear();
    c.BuildPieces(toBody, built_);
    for (const ColliderPiece& piece : built_)
        AddPiece(c, xf, piece);
}

void PhysicsWorld::AddPiece(Collider& c, const b2Transform& xf, const ColliderPiece& built) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (built.circle) {
        // Written as a negation so that NaN is rejected along with zero and negative radii.
        if (!(built.radius > 0.0f)) return;
        circle.m_p.Set(built.center.x, built.center.y);
        circle.m_radius = built.radius;
    } else if (!ToPolygon(built, polygon)) {
        return;
    }
    int index;
    if (freePieces_.empty()) {
        index = static_cast<int>(pieces_.size());
        pieces_.emplace_back();
    } else {
        index = freePieces_.back();
        freePieces_.pop_back();
    }
    // Taken only now, because emplace_back may move the whole pool. On reuse, generation and
    // queued are kept: old candidates are told apart by the first, and the second may still stand
    // for an entry in movedPieces_.
    Piece& piece = pieces_[static_cast<size_t>(index)];
    piece.collider = &c;
    piece.circle = built.circle;
    piece.circleShape = circle;
    piece.polygonShape = polygon;
    piece.xf = xf;
    piece.shape().ComputeAABB(&piece.box, xf, 0);
    piece.proxy = tree_->CreateProxy(piece.box, PieceTag(index));
    c.pieces_.push_back(index);
    Queue(index);
}

void PhysicsWorld::Queue(int index) {
    // Once is enough, however often it moves before the step (queries sync bodies too).
    Piece& piece = pieces_[static_cast<size_t>(index)];
    if (piece.queued) return;
    piece.queued = true;
    movedPieces_.push_back(index);
}

// The order matters: syncing fills movedPieces_, around which new candidates are sought, and
// events go out last because hooks may change the world.
void PhysicsWorld::PhysicsStep() {
    SyncBodies();
    UpdateCandidates();
    CollectTouching();
    MergeTouching();
    DeliverEvents();
}

} // namespace platform
