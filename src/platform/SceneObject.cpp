#include "platform/SceneObject.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/SceneTree.h"
#include "platform/Serialization.h"
#include "platform/Stage.h"
#include "platform/TypeBuilder.h"

#include <algorithm>

namespace platform {

// A new object wants to be active but has neither parent nor stage, so activeInHierarchy_ starts
// false and no hook can run until it is attached and refreshed.
SceneObject::SceneObject(std::string objectName)
    : name(std::move(objectName)), transform_(std::make_unique<Transform>(this)) {}

// Calls no hooks itself: DestroyImmediate runs OnDisable and OnDestroy before it lets the last
// owner go.
SceneObject::~SceneObject() {
    // Children go first, deepest first, then the components, while their owner is still whole. The
    // descent keeps its own stack, so a tree of any depth comes apart without recursion.
    std::vector<std::pair<SceneObject*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        // Taken by value, because the push_back below may reallocate the stack. For A > B > C the
        // stack grows to (A,0), (B,0); C is freed as childless, B is popped and freed through A's
        // slot 0, and then A's own components go.
        auto [node, index] = stack.back();
        if (index < node->children_.size()) {
            SceneObject* child = node->children_[index].get();
            if (child && !child->children_.empty()) {
                stack.push_back({child, 0});
                continue;
            }
            node->children_[index].reset(); // childless: only its components go with it
            ++stack.back().second;
            continue;
        }
        node->children_.clear();
        stack.pop_back();
        if (!stack.empty()) {
            auto& [parent, at] = stack.back();
            parent->children_[at].reset();
            ++at;
        }
    }
    components_.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    // A parent at level 255 may still take a child at level 256; a parent already at 256 may not.
    // Falling back to a root means the caller still gets an object rather than null.
    if (parent && ObjectDepth(*parent) >= kMaxObjectDepth) {
        Log::Error("Create: " + name + " would sit deeper than " + std::to_string(kMaxObjectDepth) +
                   " levels under " + parent->name + "; it becomes a root instead");
        parent = nullptr;
    }
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    if (parent)
        parent->AttachChild(std::move(object));
    else
        Engine::Get().currentStage().AddRoot(std::move(object));
    // Has to follow the attach: whether the object is active depends on its parent or on its stage
    // being live.
    raw->RefreshActive();
    return raw;
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    // The values are copied while the old transform still exists. The assignment two lines down
    // destroys it, so a reference obtained earlier from transform() must not be kept across this
    // call.
    transform->CopyFrom(*transform_);
    transform->SetOwner(this);
    transform_ = std::move(transform);
    transform_->InvalidateWorld();
}

// Changes only the object's own wish. Under an inactive parent the flag is stored, RefreshActive
// finds nothing changed, and the hooks wait until the parent becomes active.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    // An object is active when it wants to be, is not being destroyed, and its parent is active
    // or, for a root, its stage is live. A child with activeSelf_ true under an inactive parent
    // therefore gives false, and so does an object attached to nothing.
    bool should = activeSelf_ && !destroyRequested_ &&
                  (parent_ ? parent_->activeInHierarchy_ : stage_ && stage_->live());
    if (should == activeInHierarchy_) return;
    Engine::BusyScope busy;
    // Set before any hook runs, so a refresh nested inside a hook sees the new state and returns
    // early instead of starting the same walk again.
    activeInHierarchy_ = should;
    if (should) {
        // Entering runs top-down: this object's components, then its children. A hook that turns
        // this object back ends the walk: the nested refresh has brought everything up to date.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            // Walked by index with the size read afresh each round, because a hook may add
            // components and reallocate the vector. The Component itself stays put, so the raw
            // pointer survives that.
            Component* c = components_[i].get();
            if (!c->created_) {
                // Marked before the call, so OnCreate runs once even if it toggles the object.
                // created_ stays set when the object is deactivated, which is why a later
                // activation runs OnEnable alone.
                c->created_ = true;
                c->OnCreate();
            }
            // Checked again after OnCreate, which may have deactivated the object, disabled the
            // component, or already made it live through a nested refresh.
            if (activeInHierarchy_ && c->enabled_ && !c->live_ && !destroyRequested_) {
                c->live_ = true;
                Engine::Get().BecameLive(c);
                c->OnEnable();
            }
        }
        // If a hook has turned this object off meanwhile, activeInHierarchy_ no longer matches the
        // argument and the call returns without touching a child.
        RefreshChildren(true);
    } else {
        // Leaving runs children first.
        RefreshChildren(false);
        for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            // Done for disabled components too, since it comes before the live_ test; only the
            // live ones go on to CancelInvoke and OnDisable.
            c->StopAllSequences();
            if (c->live_) {
                c->live_ = false;
                c->CancelInvoke();
                c->OnDisable();
            }
        }
    }
}

void SceneObject::RefreshChildren(bool entering) {
    // Hooks may reparent, add or reorder children while they are walked, which shifts the list
    // under the walk. A pass that saw the list change is followed by another; refreshing is
    // idempotent, so it runs only the hooks of the children that the shift made it miss.
    constexpr int kMaxPasses = 64;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // With children A, B, C, suppose A's hook moves A elsewhere during step 0. The list
        // becomes B, C, step 1 visits C, and B is skipped. The version has changed, so a second
        // pass starts and reaches B, while C returns early as already up to date.
        const uint64_t version = childrenVersion_;
        for (size_t i = 0; i < children_.size() && activeInHierarchy_ == entering; ++i)
            children_[i]->RefreshActive();
        if (version == childrenVersion_ || activeInHierarchy_ != entering) return;
    }
    Log::Error("The children of " + name + " kept changing while they were " +
               (entering ? "activated" : "deactivated") + "; some may not have been refreshed");
}

// Takes ownership and returns a raw pointer for the caller's use. On an inactive object the
// component is only stored and registered; RefreshActive runs its hooks later.
Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    Engine::Get().Register(raw);
    if (activeInHierarchy_) {
        Engine::BusyScope busy;
        raw->created_ = true;
        raw->OnCreate();
        // OnCreate may have switched the object off, or off and on again, in which case the nested
        // refresh has already handled this component and live_ prevents a second OnEnable.
        if (raw->enabled_ && activeInHierarchy_ && !raw->live_) {
            raw->live_ = true;
            Engine::Get().BecameLive(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

// Returns the first match in the order of adding, and a component of a derived type counts as a
// match. Components whose type is not registered are passed over.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& c : components_) {
        const TypeInfo* t = registry.OfObject(*c);
        if (t && t->IsA(type)) return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Hands the owning pointer to the caller and returns null for an object with neither parent nor
// stage. Dropping the result destroys the subtree. activeInHierarchy_ keeps its old value here, so
// a caller that attaches the object elsewhere must refresh it.
std::unique_ptr<SceneObject> SceneObject::Detach(SceneObject* object) {
    if (SceneObject* p = object->parent_) {
        auto it = std::find_if(p->children_.begin(), p->children_.end(),
                               [&](auto& c) { return c.get() == object; });
        // Moved out before the erase, which would otherwise destroy the object along with its
        // slot.
        std::unique_ptr<SceneObject> owned = std::move(*it);
        p->children_.erase(it);
        ++p->childrenVersion_;
        object->parent_ = nullptr;
        return owned;
    }
    if (Stage* s = object->stage_) {
        object->stage_ = nullptr;
        return s->RemoveRoot(object);
    }
    return nullptr;
}

// Checks neither depth nor cycles and refreshes nothing; callers do that. A negative index, or one
// past the end, appends.
void SceneObject::AttachChild(std::unique_ptr<SceneObject> child, int index) {
    child->parent_ = this;
    child->stage_ = nullptr;
    ++childrenVersion_;
    if (index < 0 || index > childCount())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ && (newParent || stage_)) return;
    // Starts at the new parent itself, so this also refuses making an object its own child. A
    // cycle would make every climb to the root endless.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: " + name + " cannot become a child of its own descendant");
            return;
        }
    // The deepest node of the moved subtree counts, not just its top. Under a parent at level 200
    // a subtree of 56 levels fits exactly, and one of 57 would reach 257 and is refused.
    if (newParent && ObjectDepth(*newParent) + SubtreeHeight(*this) > kMaxObjectDepth) {
        Log::Error("SetParent: " + name + " under " + newParent->name + " would nest deeper than " +
                   std::to_string(kMaxObjectDepth) + " levels");
        return;
    }
    // Read before detaching, because the world values depend on the parent that is about to go.
    glm::vec3 worldPos = transform_->position();
    glm::quat worldRot = transform_->rotation();
    glm::vec3 worldScale = transform_->lossyScale();
    // Also looked up first: once detached, the object is its own root and has no stage. A child of
    // a persistent object that is unparented thus becomes a root of the persistent stage, not of
    // the current one.
    Stage* home = Root()->stage_;
    std::unique_ptr<SceneObject> owned = Detach(this);
    if (!owned) return;
    if (newParent)
        newParent->AttachChild(std::move(owned));
    else
        (home ? *home : Engine::Get().currentStage()).AddRoot(std::move(owned));
    transform_->InvalidateWorld();
    if (keepWorldPosition) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        // Divides the parent's scale out per axis: a world scale of 2 under a parent scale of 4
        // gives a local 0.5. A parent axis of 0 cannot be divided out, so that axis becomes 0.
        glm::vec3 local = worldScale;
        for (int i = 0; i < 3; ++i)
            local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        transform_->SetLocalScale(local);
    }
    // Hooks run only if the new place changes the object's effective activity; moving between two
    // active parents runs none.
    RefreshActive();
}

int SceneObject::GetSiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    }
    return stage_ ? stage_->IndexOf(this) : 0;
}

// Out-of-range indices are clamped to the ends of the list. Roots are reordered by their stage,
// and an unattached object is left alone.
void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) {
        if (stage_) stage_->MoveRoot(this, index);
        return;
    }
    auto& list = parent_->children_;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<SceneObject> owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    list.insert(list.begin() + to, std::move(owned));
    ++parent_->childrenVersion_;
}

// An empty path yields this object, and empty or "." parts are skipped, so "A//B" equals "A/B". At
// each level the first child with the name is taken, without backtracking to a later one of the
// same name.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const SceneObject* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

int ObjectDepth(const SceneObject& object) {
    int depth = 1;
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        ++depth;
    return depth;
}

SubtreeShape ShapeOf(const SceneObject& object) {
    SubtreeShape shape;
    std::vector<std::pair<const SceneObject*, int>> stack{{&object, 1}};
    while (!stack.empty()) {
        auto [o, level] = stack.back();
        stack.pop_back();
        shape.height = std::max(shape.height, level);
        ++shape.objects;
        for (int i = 0; i < o->childCount(); ++i)
            stack.push_back({o->GetChild(i), level + 1});
    }
    return shape;
}

int SubtreeHeight(const SceneObject& object) {
    return ShapeOf(object).height;
}

// Only roots hold stage_, so the answer is read from the top of the chain.
Stage* SceneObject::stage() const {
    const SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->stage_;
}

namespace {

// Tries the current stage before the persistent one, and the first root for which match returns an
// object ends the search.
template <class F> SceneObject* SearchStages(F&& match) {
    Engine& engine = Engine::Get();
    for (Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            if (SceneObject* found = match(root.get())) return found;
    return nullptr;
}

// Depth-first, parent before children. An inactive object cuts off its whole subtree, which loses
// nothing because nothing below it can be active.
SceneObject* FindByName(SceneObject* o, std::string_view name, bool includeInactive) {
    if (!includeInactive && !o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (SceneObject* f = FindByName(o->GetChild(i), name, includeInactive)) return f;
    return nullptr;
}

SceneObject* FindByTag(SceneObject* o, std::string_view tag) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->tag == tag) return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (SceneObject* f = FindByTag(o->GetChild(i), tag)) return f;
    return nullptr;
}

} // namespace

SceneObject* SceneObject::Find(std::string_view name, bool includeInactive) {
    return SearchStages([&](SceneObject* root) { return FindByName(root, name, includeInactive); });
}

SceneObject* SceneObject::FindPath(std::string_view path, bool includeInactive) {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // "Canvas/PopUps/Dialog" splits into the root name "Canvas" and the rest "PopUps/Dialog".
    // Returning null moves on to the next root, so several roots of the same name are all tried,
    // also when the object found under one is inactive.
    return SearchStages([&](SceneObject* root) -> SceneObject* {
        if (root->name != rootName) return nullptr;
        SceneObject* found = rest.empty() ? root : root->FindChild(rest);
        if (found && !includeInactive && !found->activeInHierarchy()) return nullptr;
        return found;
    });
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    return SearchStages([&](SceneObject* root) { return FindByTag(root, tag); });
}

namespace {

// Copies one object (not yet attached) and records the mapping for reference fix-up.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, RefRemap& remap,
                                       std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<SceneObject>(src.name);
    copy->tag = src.tag;
    // Sets the flag without a refresh; the copy is attached to nothing, so its hooks wait for the
    // refresh after attaching.
    copy->SetActiveSilently(src.activeSelf());
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (const TypeInfo* tt = registry.OfObject(src.transform());
        tt && tt->create && !src.transform().IsPlain()) {
        copy->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(tt->create())));
    }
    // Needed even after ReplaceTransform, which filled the new transform from the copy's own fresh
    // default rather than from the source.
    copy->transform().CopyFrom(src.transform());
    remap.Add(&src, copy.get());
    remap.Add(&src.transform(), &copy->transform());
    for (const auto& c : src.components()) {
        const TypeInfo* type = registry.OfObject(*c);
        if (!type || !type->create) {
            Log::Error("Instantiate: component of " + src.name +
                       " has no registered type and was not copied");
            continue;
        }
        auto clone = std::unique_ptr<Component>(static_cast<Component*>(type->create()));
        // Fields are listed per type, so the walk goes from the concrete type up through its
        // bases. CastTo turns the object pointer into one for the level whose fields are being
        // copied.
        for (const TypeInfo* t = type; t; t = t->Base()) {
            void* d = type->CastTo(type->fromObject(clone.get()), *t);
            const void* s = type->CastTo(type->fromObject(const_cast<Component*>(c.get())), *t);
            for (const FieldInfo& f : t->fields)
                f.copy(d, s);
        }
        clone->SetEnabled(c->enabled());
        remap.Add(c.get(), clone.get());
        pairs.emplace_back(c.get(), clone.get());
        // The copy is not active yet, so this stores and registers the clone without running
        // OnCreate or OnEnable.
        copy->AddComponent(std::move(clone));
    }
    for (int i = 0; i < src.childCount(); ++i)
        copy->AttachChild(CloneTree(*src.GetChild(i), remap, pairs));
    return copy;
}

} // namespace

namespace {

SceneObject* CloneInto(const SceneObject& original, SceneObject* parent, const glm::vec3* position,
                       const glm::quat* rotation) {
    // Checked before anything is built. With no parent the height alone counts, so CloneDetached
    // cannot refuse the same tree afterwards.
    if ((parent ? ObjectDepth(*parent) : 0) + SubtreeHeight(original) > kMaxObjectDepth) {
        Log::Error("Instantiate: a copy of " + original.name + " would nest deeper than " +
                   std::to_string(kMaxObjectDepth) + " levels; nothing was made");
        return nullptr;
    }
    std::unique_ptr<SceneObject> copy = SceneObject::CloneDetached(original);
    SceneObject* raw = copy.get();
    if (parent)
        parent->AttachChild(std::move(copy));
    else
        Engine::Get().currentStage().AddRoot(std::move(copy));
    raw->transform().InvalidateWorld();
    // Placed before it goes live, so OnCreate already sees where it is.
    if (position) raw->transform().SetPosition(*position);
    if (rotation) raw->transform().SetRotation(*rotation);
    raw->RefreshActive();
    return raw;
}

} // namespace

std::unique_ptr<SceneObject> SceneObject::CloneDetached(const SceneObject& original) {
    std::vector<std::unique_ptr<SceneObject>> copies = CloneDetachedAll({&original});
    return copies.empty() ? nullptr : std::move(copies.front());
}

std::vector<std::unique_ptr<SceneObject>> CloneDetachedAll(const std::vector<const SceneObject*>& originals) {
    std::vector<std::unique_ptr<SceneObject>> copies;
    // Every original is measured before the first is copied, so the result is either one copy per
    // original, in the same order, or empty.
    for (const SceneObject* original : originals)
        if (SubtreeHeight(*original) > kMaxObjectDepth) {
            Log::Error("Instantiate: " + original->name + " nests deeper than " +
                       std::to_string(kMaxObjectDepth) + " levels and is not copied");
            return copies;
        }
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    for (const SceneObject* original : originals)
        copies.push_back(CloneTree(*original, remap, pairs));
    const TypeRegistry& registry = TypeRegistry::Instance();
    // A second pass, because a field may refer to an object that is cloned later than its holder.
    // Only now does the map hold every copied object, transform and component of all the
    // originals.
    for (auto& [src, dst] : pairs) {
        const TypeInfo* type = registry.OfObject(*dst);
        for (const TypeInfo* t = type; t; t = t->Base()) {
            void* d = type->CastTo(type->fromObject(dst), *t);
            for (const FieldInfo& f : t->fields)
                f.remap(d, remap);
        }
    }
    return copies;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
    return CloneInto(original, parent, nullptr, nullptr);
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, const glm::vec3& position,
                                      const glm::quat& rotation, SceneObject* parent) {
    return CloneInto(original, parent, &position, &rotation);
}

void SceneObject::Destroy(SceneObject* object) {
    if (object) Engine::Get().QueueDestroy(object);
}
void SceneObject::Destroy(Component* component) {
    if (component) Engine::Get().QueueDestroy(component);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    Engine& engine = Engine::Get();
    if (engine.hierarchyBusy()) {
        Log::Error("DestroyImmediate of " + object->name +
                   " while the hierarchy is being changed; use Destroy");
        engine.QueueDestroy(object);
        return;
    }
    // Set before the refresh, which makes the whole subtree inactive. The flag also keeps a hook
    // from switching the object back on through SetActive.
    object->destroyRequested_ = true;
    object->RefreshActive();
    // OnDestroy, children first, for components that were created.
    // Children before their parents, collected without recursion.
    std::vector<SceneObject*> order;
    std::vector<std::pair<SceneObject*, size_t>> stack{{object, 0}};
    while (!stack.empty()) {
        auto& [o, next] = stack.back();
        if (next < o->children_.size()) {
            // The index moves on before the push, which may reallocate the stack and invalidate
            // next. For A with children B (holding C) and D, the resulting order is C, B, D, A.
            SceneObject* child = o->children_[next++].get();
            stack.push_back({child, 0});
        } else {
            order.push_back(o);
            stack.pop_back();
        }
    }
    {
        Engine::BusyScope busy;
        for (SceneObject* o : order)
            for (auto& c : o->components_)
                if (c->created_) {
                    // Cleared first, so OnDestroy runs once per component. Components that never
                    // saw OnCreate get no OnDestroy.
                    c->created_ = false;
                    c->OnDestroy();
                }
    }
    // The busy scope has closed and the hooks are done; the subtree is freed when owned goes out
    // of scope.
    std::unique_ptr<SceneObject> owned = Detach(object);
}

void SceneObject::DestroyImmediate(Component* component) {
    if (!component) return;
    Engine& engine = Engine::Get();
    if (engine.hierarchyBusy()) {
        // Its own hooks, or its neighbours', may be running: removing it now would free them.
        Log::Error("DestroyImmediate of a component of " + component->sceneObject().name +
                   " while the hierarchy is being changed; use Destroy");
        engine.QueueDestroy(component);
        return;
    }
    SceneObject& owner = component->sceneObject();
    component->StopAllSequences();
    {
        Engine::BusyScope busy;
        // OnDisable comes before OnDestroy, and each runs only if its counterpart did: a component
        // that was created but is not live gets just OnDestroy.
        if (component->live_) {
            component->live_ = false;
            component->CancelInvoke();
            component->OnDisable();
        }
        if (component->created_) {
            component->created_ = false;
            component->OnDestroy();
        }
    }
    auto& list = owner.components_;
    // Erasing the unique_ptr frees the component, so the caller's pointer is dead from here on.
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; }),
               list.end());
}

void SceneObject::MakePersistent(SceneObject* object) {
    if (!object) return;
    // The whole tree moves, not just the object given, because only roots belong to a stage.
    SceneObject* root = object->Root();
    Stage& persistent = Engine::Get().persistentStage();
    if (root->stage_ == &persistent) return;
    std::unique_ptr<SceneObject> owned = Detach(root);
    if (!owned) return;
    persistent.AddRoot(std::move(owned));
    root->RefreshActive();
}

REGISTER_TYPE(SceneObject) {
    type.Method("SetActive", &SceneObject::SetActive);
}

} // namespace platform
