#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

// The deepest an object may sit (a root is level 1). Loading, copying and re-parenting refuse to
// go deeper, so no walk over a tree can run out of stack.
inline constexpr int kMaxObjectDepth = 256;

// An object's level (a root is 1), and how many levels its subtree spans (a leaf is 1). Neither
// recurses.
int ObjectDepth(const SceneObject& object);
int SubtreeHeight(const SceneObject& object);
// Both, and how many objects the subtree holds (itself included), in one walk.
struct SubtreeShape {
    int height = 0;
    size_t objects = 0;
};
SubtreeShape ShapeOf(const SceneObject& object);

// Copies of several subtrees at once that belong nowhere yet; references between them follow the
// copies too. Nothing when a subtree is deeper than kMaxObjectDepth.
std::vector<std::unique_ptr<SceneObject>> CloneDetachedAll(const std::vector<const SceneObject*>& originals);

// Whether an authored file name stays inside the asset folders: relative, without "..".
bool StaysInsideAssets(const std::string& relative);

} // namespace platform
