#pragma once

#include "platform/Component.h"

namespace platform {

// Marks the colliders of its object as moving bodies. They are moved to their transform at every
// fixed step, never by forces (there is no gravity). With `simulated` off they touch nothing:
// no contacts, no point queries. A disabled RigidBody counts as absent.
class RigidBody : public Component {
public:
    bool simulated = true;

    // Switches the simulation and tells the world at once (its contacts end at the next step).
    void SetSimulated(bool on);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
