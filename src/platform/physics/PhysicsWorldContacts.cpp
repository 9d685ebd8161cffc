// PhysicsWorld: turning the world's contacts into begin, stay and end hooks.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldPiece.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// Shapes this close already count as overlapping for Box2D; a box gap below it (with room for
// rounding) may still be an overlap, so only pairs further apart are skipped without the exact test.
constexpr float kBoxGap = b2_linearSlop;

template <class A, class B> bool KeyLess(const A& a, const B& b) {
    return a.keyA != b.keyA ? a.keyA < b.keyA : a.keyB < b.keyB;
}

template <class C> bool PieceLess(const C& x, const C& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

bool BoxesNear(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x - kBoxGap <= b.upperBound.x && b.lowerBound.x - kBoxGap <= a.upperBound.x &&
           a.lowerBound.y - kBoxGap <= b.upperBound.y && b.lowerBound.y - kBoxGap <= a.upperBound.y;
}

// The exact test of a moved piece against another, in that order (the order Box2D's distance
// routine was always given for a moved collider).
template <class P> bool Overlap(const P& moved, const P& other) {
    return b2TestOverlap(&moved.shape(), 0, &other.shape(), 0, moved.xf, other.xf);
}

} // namespace

// Gathers the pieces whose fat boxes overlap one piece's fat box and that may report with it.
class PhysicsWorld::CandidateQuery {
public:
    CandidateQuery(PhysicsWorld& world, int self) : world_(world), self_(self) {}
    bool QueryCallback(int proxy) {
        int other = PieceOf(*world_.tree_, proxy);
        const Piece& a = world_.pieces_[static_cast<size_t>(self_)];
        const Piece& b = world_.pieces_[static_cast<size_t>(other)];
        if (other == self_ || !b.collider || !MayTouch(*a.collider, *b.collider)) return true;
        int lo = std::min(self_, other), hi = std::max(self_, other);
        world_.newCandidates_.push_back({lo, hi, world_.pieces_[static_cast<size_t>(lo)].generation,
                                         world_.pieces_[static_cast<size_t>(hi)].generation});
        return true;
    }

private:
    PhysicsWorld& world_;
    int self_;
};

void PhysicsWorld::UpdateCandidates() {
    // Drop pairs of which a piece has gone, or whose fat boxes no longer meet.
    auto stale = [&](const Candidate& k) {
        const Piece& a = pieces_[static_cast<size_t>(k.a)];
        const Piece& b = pieces_[static_cast<size_t>(k.b)];
        return a.generation != k.generationA || b.generation != k.generationB ||
               !b2TestOverlap(tree_->GetFatAABB(a.proxy), tree_->GetFatAABB(b.proxy));
    };
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(), stale), candidates_.end());
    // Only pieces that were re-inserted (or are new) can have met new neighbours.
    newCandidates_.clear();
    for (int index : movedPieces_) {
        Piece& piece = pieces_[static_cast<size_t>(index)];
        piece.queued = false;
        if (!piece.collider) continue; // freed since it was queued
        CandidateQuery query(*this, index);
        tree_->Query(&query, tree_->GetFatAABB(piece.proxy));
    }
    movedPieces_.clear();
    if (newCandidates_.empty()) return;
    auto less = [](const Candidate& x, const Candidate& y) { return PieceLess(x, y); };
    std::sort(newCandidates_.begin(), newCandidates_.end(), less);
    mergedCandidates_.clear();
    // The two lists trade places every step, so they grow together: the pairs reaching a number
    // they have reached before never allocate, whichever list is merged into.
    const size_t most = candidates_.size() + newCandidates_.size();
    if (most > mergedCandidates_.capacity() || mergedCandidates_.capacity() != candidates_.capacity()) {
        const size_t room = std::max({most, 2 * mergedCandidates_.capacity(), candidates_.capacity()});
        mergedCandidates_.reserve(room);
        candidates_.reserve(room);
    }
    std::set_union(candidates_.begin(), candidates_.end(), newCandidates_.begin(), newCandidates_.end(),
                   std::back_inserter(mergedCandidates_), less);
    std::swap(candidates_, mergedCandidates_);
}

void PhysicsWorld::CollectTouching() {
    scratch_.clear();
    // A pair where neither side moved or changed cannot have changed.
    for (const Touch& t : touching_) {
        Collider* a = t.a.Get();
        Collider* b = t.b.Get();
        if (a && b && a->hasBody_ && b->hasBody_ && !a->movedThisStep_ && !b->movedThisStep_)
            scratch_.push_back({t.keyA, t.keyB, a, b});
    }
    for (const Candidate& k : candidates_) {
        const Piece& p = pieces_[static_cast<size_t>(k.a)];
        const Piece& q = pieces_[static_cast<size_t>(k.b)];
        Collider* a = p.collider;
        Collider* b = q.collider;
        if (!a->movedThisStep_ && !b->movedThisStep_) continue;
        if (!BoxesNear(p.box, q.box)) continue;
        bool touching = (a->movedThisStep_ && Overlap(p, q)) || (b->movedThisStep_ && Overlap(q, p));
        if (!touching) continue;
        if (a->instanceId() > b->instanceId()) std::swap(a, b);
        scratch_.push_back({a->instanceId(), b->instanceId(), a, b});
    }
    for (Collider* c : colliders_)
        c->movedThisStep_ = false;
    // Pairs of shapes in several pieces are found more than once.
    // (Lambdas, not function pointers, so the comparisons are inlined.)
    std::sort(scratch_.begin(), scratch_.end(),
              [](const RawTouch& x, const RawTouch& y) { return KeyLess(x, y); });
    auto same = [](const RawTouch& x, const RawTouch& y) { return x.keyA == y.keyA && x.keyB == y.keyB; };
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end(), same), scratch_.end());
}

void PhysicsWorld::MergeTouching() {
    // Both lists are sorted by key: one pass finds the ended, new and continuing pairs.
    next_.clear();
    events_.clear();
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < scratch_.size()) {
        bool ended = j == scratch_.size() || (i < touching_.size() && KeyLess(touching_[i], scratch_[j]));
        bool begun = !ended && (i == touching_.size() || KeyLess(scratch_[j], touching_[i]));
        if (ended) {
            events_.push_back({Hook::End, touching_[i].a, touching_[i].b});
            ++i;
        } else if (begun) {
            const RawTouch& raw = scratch_[j++];
            next_.push_back({raw.keyA, raw.keyB, raw.a, raw.b});
            events_.push_back({Hook::Begin, next_.back().a, next_.back().b});
        } else {
            next_.push_back(std::move(touching_[i++]));
            ++j;
            events_.push_back({Hook::Stay, next_.back().a, next_.back().b});
        }
    }
    std::swap(touching_, next_);
}

void PhysicsWorld::DeliverEvents() {
    // Ends first, so that a collider moving from one trigger to the next leaves before it enters.
    for (Hook hook : {Hook::End, Hook::Begin, Hook::Stay})
        for (size_t k = 0; k < events_.size(); ++k) {
            if (events_[k].hook != hook) continue;
            Event e = events_[k];
            Deliver(hook, e.a, e.b);
            Deliver(hook, e.b, e.a);
        }
}

void PhysicsWorld::Deliver(Hook hook, const Ref<Collider>& self, const Ref<Collider>& other) {
    // Any call may destroy either side or change the component list: re-read everything each time.
    for (size_t i = 0;; ++i) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        if (!s || !o) return;
        SceneObject& object = s->sceneObject();
        if (!object.activeInHierarchy() || i >= object.components().size()) return;
        Component* c = object.components()[i].get();
        if (hook == Hook::Begin)
            c->OnContactBegin(*o);
        else if (hook == Hook::Stay)
            c->OnContactStay(*o);
        else
            c->OnContactEnd(*o);
    }
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
    Remove(collider);
    uint64_t id = collider.instanceId();
    std::vector<Event> ends;
    auto involves = [&](Touch& t) {
        if (t.keyA != id && t.keyB != id) return false;
        ends.push_back({Hook::End, t.a, t.b});
        return true;
    };
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
    for (const Event& e : ends) {
        Deliver(Hook::End, e.a, e.b);
        Deliver(Hook::End, e.b, e.a);
    }
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    uint64_t ka = std::min(a.instanceId(), b.instanceId()), kb = std::max(a.instanceId(), b.instanceId());
    return std::any_of(touching_.begin(), touching_.end(),
                       [&](const Touch& t) { return t.keyA == ka && t.keyB == kb; });
}

} // namespace platform
