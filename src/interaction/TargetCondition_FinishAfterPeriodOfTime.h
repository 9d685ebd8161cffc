#pragma once

#include "interaction/TargetConditionBase.h"

namespace game {

// Done after the item has worked on the target for `periodOfTime` (summed over visits, one fixed
// time step per unit of work). Completion disables the target's collider until TargetReset.
class TargetCondition_FinishAfterPeriodOfTime : public TargetConditionBase {
public:
    float periodOfTime = 0.0f; // seconds
    platform::CallbackList<> event_targetCondition;

    void OnStart() override;
    void TargetCondition(platform::Transform* item) override;
    void TargetReset() override;
    void TargetEffects_Start() override;
    void TargetEffects_Stop() override;

    float timer() const { return timer_; }
    bool targetDone() const { return targetDone_; }

private:
    float timer_ = 0.0f;
    bool targetDone_ = false;
};

} // namespace game
