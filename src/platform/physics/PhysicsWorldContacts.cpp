// PhysicsWorld: turning the world's contacts into begin, stay and end hooks.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace platform {

namespace {

Collider* FromFixture(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

template <class A, class B> bool KeyLess(const A& a, const B& b) {
    return a.keyA != b.keyA ? a.keyA < b.keyA : a.keyB < b.keyB;
}

// Collects the colliders whose shapes overlap one piece of a moved collider.
class OverlapQuery : public b2QueryCallback {
public:
    OverlapQuery(Collider& self, b2Fixture& piece, std::vector<Collider*>& found)
        : self_(self), piece_(piece), found_(found) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider* other = FromFixture(fixture);
        if (!other || other == &self_ || !PhysicsWorld::MayTouch(self_, *other)) return true;
        if (b2TestOverlap(piece_.GetShape(), 0, fixture->GetShape(), 0, piece_.GetBody()->GetTransform(),
                          fixture->GetBody()->GetTransform()))
            found_.push_back(other);
        return true;
    }

private:
    Collider& self_;
    b2Fixture& piece_;
    std::vector<Collider*>& found_;
};

} // namespace

void PhysicsWorld::FindOverlaps(Collider& c) {
    found_.clear();
    for (b2Fixture* f = c.body_->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, c.body_->GetTransform(), 0);
        OverlapQuery query(c, *f, found_);
        world_->QueryAABB(&query, box);
    }
    for (Collider* other : found_) {
        Collider* a = &c;
        Collider* b = other;
        if (a->instanceId() > b->instanceId()) std::swap(a, b);
        scratch_.push_back({a->instanceId(), b->instanceId(), a, b});
    }
}

void PhysicsWorld::CollectTouching() {
    scratch_.clear();
    // A pair where neither side moved or changed cannot have changed.
    for (const Touch& t : touching_) {
        Collider* a = t.a.Get();
        Collider* b = t.b.Get();
        if (a && b && a->body_ && b->body_ && !a->movedThisStep_ && !b->movedThisStep_)
            scratch_.push_back({t.keyA, t.keyB, a, b});
    }
    for (Collider* c : colliders_)
        if (c->body_ && c->movedThisStep_) FindOverlaps(*c);
    for (Collider* c : colliders_)
        c->movedThisStep_ = false;
    // Pairs of two moved colliders, or of shapes in several pieces, are found more than once.
    std::sort(scratch_.begin(), scratch_.end(), KeyLess<RawTouch, RawTouch>);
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
