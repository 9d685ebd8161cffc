#include "platform/Stage.h"

#include "platform/SceneObject.h"

#include <algorithm>

namespace platform {

Stage::~Stage() {
    roots_.clear();
}

void Stage::GoLive() {
    live_ = true;
    // A root's OnCreate may add roots, destroy them or move them to the persistent set, so walk
    // a snapshot and wake each root that is still ours; roots added meanwhile woke as they came.
    std::vector<Ref<SceneObject>> snapshot;
    snapshot.reserve(roots_.size());
    for (const auto& root : roots_)
        snapshot.emplace_back(root.get());
    for (const Ref<SceneObject>& root : snapshot)
        if (SceneObject* r = root.Get(); r && r->stage() == this) r->RefreshActive();
}

void Stage::DestroyAll() {
    while (!roots_.empty())
        SceneObject::DestroyImmediate(roots_.front().get());
}

void Stage::AddRoot(std::unique_ptr<SceneObject> root, int index) {
    root->parent_ = nullptr;
    root->stage_ = this;
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(std::move(root));
    else
        roots_.insert(roots_.begin() + index, std::move(root));
}

std::unique_ptr<SceneObject> Stage::RemoveRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

int Stage::IndexOf(const SceneObject* root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) return static_cast<int>(i);
    return -1;
}

void Stage::MoveRoot(SceneObject* root, int index) {
    std::unique_ptr<SceneObject> owned = RemoveRoot(root);
    if (!owned) return;
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    AddRoot(std::move(owned), index);
}

} // namespace platform
