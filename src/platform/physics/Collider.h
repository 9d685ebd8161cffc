#pragma once

#include "platform/Component.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RigidBody;
class PhysicsWorld;

// One convex piece of a collider's shape, in its body's frame: world units, centred on the
// object's world position, with the body's rotation taken out.
struct ColliderPiece {
    bool circle = false;
    glm::vec2 center{0.0f}; // circle
    float radius = 0.0f;    // circle
    int count = 0;          // polygon: number of points used
    std::array<glm::vec2, 8> points{};
};

// Base of the 2D colliders. A collider takes part in the physics world while it is active and
// enabled; without a RigidBody on its object it is a static body, with one it is moved to its
// transform at every fixed step. Either way it follows its transform (world position, z rotation
// and world scale). The object's tag is the collider's tag. Contacts are reported only between
// a trigger and another collider (see PhysicsWorld).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec2 offset{0.0f}; // shape centre in the object's local units

    const std::string& tag() const { return sceneObject().tag; }
    bool CompareTag(std::string_view t) const { return sceneObject().tag == t; }
    // The live RigidBody of the same object, or null.
    RigidBody* attachedRigidBody() const;
    // In the world now: active and enabled, and not switched off by its rigid body.
    bool IsSimulated() const;
    // Whether the world point lies inside the shape (synced to the transform first). Cost: one
    // test per convex piece.
    bool OverlapPoint(glm::vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Appends the convex pieces of the shape, mapping object-local xy through `toBody`
    // (the world matrix's 2x2 part with the body rotation removed).
    virtual void BuildPieces(const glm::mat2& toBody, std::vector<ColliderPiece>& out) = 0;
    // True when a shape field changed since the last BuildPieces (cheap, checked every step).
    virtual bool ShapeChanged() const = 0;

private:
    friend class PhysicsWorld;
    void ResolveRigidBody();

    bool hasBody_ = false;    // in the broad-phase (possibly with no piece, if all were degenerate)
    std::vector<int> pieces_; // its shapes: slots in the world's piece pool
    Ref<RigidBody> rigidBody_;
    int worldIndex_ = -1;
    uint32_t syncedVersion_ = 0;
    glm::mat2 syncedLinear_{0.0f};
    bool builtTrigger_ = false;
    bool movedThisStep_ = false;
};

} // namespace platform
