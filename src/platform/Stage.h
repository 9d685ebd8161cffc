#pragma once

#include "platform/SceneObject.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A set of root objects. A live stage's objects run; a stage being built, or a template's
// holder, is not live and none of its objects is active in the hierarchy.
class Stage {
public:
    Stage(std::string name, bool live) : name_(std::move(name)), live_(live) {}
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const std::string& name() const { return name_; }
    bool live() const { return live_; }
    // Makes the stage live: its roots are activated in order (OnCreate, OnEnable).
    void GoLive();
    // Destroys every root, in order (OnDisable, then OnDestroy, children first).
    void DestroyAll();

    // A double-ended queue: tearing a stage down takes roots off the front, each in constant time.
    const std::deque<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    void AddRoot(std::unique_ptr<SceneObject> root, int index = -1);
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject* root);
    int IndexOf(const SceneObject* root) const;
    void MoveRoot(SceneObject* root, int index);

private:
    std::string name_;
    bool live_;
    std::deque<std::unique_ptr<SceneObject>> roots_;
};

} // namespace platform
