#pragma once

#include "platform/Engine.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class b2DynamicTree;
struct b2Transform;

namespace platform {

// The one 2D physics world (no gravity) as an engine system, built on Box2D's shapes, overlap
// tests and AABB tree.
//
// Every collider is a body placed at its transform; nothing is ever moved by forces. Each convex
// piece of its shape has a proxy in the broad-phase tree, with a fattened box. At each fixed step
// (PhysicsStep, after every OnFixedStep) bodies whose transform changed are moved and shapes whose
// world scale or fields changed are rebuilt. The world keeps the pairs of pieces whose fat boxes
// overlap (candidates) and looks for new ones only around pieces that left their fat box; every
// candidate with a moved side is then tested exactly (pairs where neither moved keep their
// state), and afterwards contact hooks are delivered for every pair of touching
// colliders of which at least one is a trigger (two colliders of the same object never touch):
//   - OnContactEnd for pairs that stopped touching, then OnContactBegin for new pairs, then
//     OnContactStay for pairs that were already touching at the previous step (so the step that
//     begins a contact delivers no stay);
//   - each hook goes to every component (enabled or not) of both objects, if the object is active,
//     with the other collider as argument.
// A collider that is disabled, switched off by its rigid body or deactivated leaves the world at
// once; its contacts end at the next fixed step (OnContactEnd, to whichever side is still active).
// A collider being destroyed ends its contacts immediately, from its OnDestroy, so the other side
// still receives a live collider. Hooks may destroy, disable or move anything: pairs are held
// through Refs and re-checked before every call.
//
// Presses on colliders are routed by the EventSystem, which gives the interface the first say
// (see EventSystem.h); the world answers its point queries.
class PhysicsWorld : public EngineSystem {
public:
    // Takes in the colliders already live in the loaded stages.
    PhysicsWorld();
    ~PhysicsWorld() override;

    void PhysicsStep() override;

    // Brings every body up to date with its transform and fields. Queries call it first, so they
    // see moves made since the last fixed step. Cost: one version check per collider when idle.
    void SyncBodies();
    // The colliders containing the world point, front-most first (smallest world z; on equal z the
    // one later in hierarchy order, which is drawn over the other). `out` is cleared first; no heap
    // allocation once it has capacity.
    void OverlapPointAll(glm::vec2 world, std::vector<Collider*>& out);
    // The front-most of them, or null (no allocation once warmed up).
    Collider* OverlapPoint(glm::vec2 world);
    bool Contains(const Collider& collider, glm::vec2 world);
    // Whether the pair was touching at the last fixed step.
    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t touchingCount() const { return touching_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    // The broad-phase tree (one proxy per convex piece), for diagnostics: height, area ratio.
    const b2DynamicTree& broadPhase() const { return *tree_; }
    // Screen pixels to world units through the main camera (or the default camera without one).
    static glm::vec2 ScreenToWorld(glm::vec2 screen);
    // Whether a contact between the two is reported: one is a trigger, and they sit on different objects.
    static bool MayTouch(const Collider& a, const Collider& b);

    // Called by colliders and rigid bodies.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void RigidBodyChanged(SceneObject& object);

private:
    enum class Hook { Begin, Stay, End };
    struct RawTouch {
        uint64_t keyA, keyB;
        Collider* a;
        Collider* b;
    };
    struct Touch {
        uint64_t keyA, keyB;
        Ref<Collider> a, b;
    };
    struct Event {
        Hook hook;
        Ref<Collider> a, b;
    };

    struct Piece; // one convex shape with its proxy (PhysicsWorldPiece.h)
    class CandidateQuery;
    class PointQuery;
    // Two pieces (slots, a < b) whose fat boxes overlap and that may report a contact.
    struct Candidate {
        int a, b;
        uint32_t generationA, generationB;
    };

    void SyncBody(Collider& c);
    void RebuildPieces(Collider& c, const b2Transform& xf, const glm::mat2& toBody);
    void AddPiece(Collider& c, const b2Transform& xf, const ColliderPiece& piece);
    void MovePieces(Collider& c, const b2Transform& xf);
    void FreePieces(Collider& c);
    void Queue(int piece);
    void DestroyBody(Collider& c);
    void UpdateCandidates();
    void CollectTouching();
    void MergeTouching();
    void DeliverEvents();
    static void Deliver(Hook hook, const Ref<Collider>& self, const Ref<Collider>& other);

    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<Collider*> colliders_;
    std::vector<Piece> pieces_;
    std::vector<int> freePieces_;
    std::vector<int> movedPieces_; // re-inserted in the tree (or new) since the last step
    std::vector<Candidate> candidates_, newCandidates_, mergedCandidates_;
    std::vector<ColliderPiece> built_;
    std::vector<RawTouch> scratch_;
    std::vector<Touch> touching_, next_;
    std::vector<Event> events_;
    std::vector<Collider*> pointQuery_;
};

} // namespace platform
