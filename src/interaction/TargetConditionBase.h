#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"

#include <cstdint>
#include <string>

namespace platform {
class Transform;
}

namespace game {

// How a draggable item works on a target.
enum class EEffectTriggerEnum : int32_t { OnTriggerEnter = 0, OnTriggerStay = 1, OnRub = 2, Never = 3 };

// State of a timed stay.
enum class ETargetDoneGood : int32_t { UnderDone = 0, DoneGood = 1, OverDone = 2 };

// The condition of one drop target, on the object that carries the target's 2D collider. It decides
// when the work on the target is complete; the item tells it when it arrives, works and leaves.
class TargetConditionBase : public platform::Component {
public:
    bool countTarget = true;
    EEffectTriggerEnum effectTriggerEnum = EEffectTriggerEnum::OnTriggerEnter;
    platform::CallbackList<> event_TargetDone;
    platform::CallbackList<> event_TargetTriggerEnter;
    platform::CallbackList<> event_TargetTriggerExit;

    // One unit of work by the item (the argument is not used by the conditions of this game).
    virtual void TargetCondition(platform::Transform* item) = 0;
    // Back to the initial state, ready to be worked on again.
    virtual void TargetReset() = 0;
    // An item has arrived / has left.
    virtual void TargetEffects_Start() = 0;
    virtual void TargetEffects_Stop() = 0;

    // "Name (ClassName)", for log lines.
    std::string ToString() const;

protected:
    // Enables or disables the 2D collider of the condition's own object, if it has one.
    void SetOwnColliderEnabled(bool enabled);
};

} // namespace game
