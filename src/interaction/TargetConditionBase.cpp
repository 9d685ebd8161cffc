/*
 * Holds what the drop-target conditions have in common: the registration of their enums, fields
 * and events, a name for log lines and a switch for the target's collider. When a target is done
 * is left to the derived classes. They use SetOwnColliderEnabled to take a target out of play or
 * bring it back on TargetReset.
 */
#include "interaction/TargetConditionBase.h"

#include "platform/Reflection.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace game {

REGISTER_TYPE(EEffectTriggerEnum) {
    type.Value("OnTriggerEnter", EEffectTriggerEnum::OnTriggerEnter)
        .Value("OnTriggerStay", EEffectTriggerEnum::OnTriggerStay)
        .Value("OnRub", EEffectTriggerEnum::OnRub)
        .Value("Never", EEffectTriggerEnum::Never);
}

REGISTER_TYPE(ETargetDoneGood) {
    type.Value("UnderDone", ETargetDoneGood::UnderDone)
        .Value("DoneGood", ETargetDoneGood::DoneGood)
        .Value("OverDone", ETargetDoneGood::OverDone);
}

REGISTER_TYPE(TargetConditionBase) {
    type.Base<platform::Component>()
        .Field("countTarget", &TargetConditionBase::countTarget)
        .Field("effectTriggerEnum", &TargetConditionBase::effectTriggerEnum)
        .Field("event_TargetDone", &TargetConditionBase::event_TargetDone)
        .Field("event_TargetTriggerEnter", &TargetConditionBase::event_TargetTriggerEnter)
        .Field("event_TargetTriggerExit", &TargetConditionBase::event_TargetTriggerExit)
        .Method("TargetReset", &TargetConditionBase::TargetReset);
}

std::string TargetConditionBase::ToString() const {
    // Looks up the type of the actual object; the base class name stands in when the registry has
    // none.
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().OfObject(*this);
    return sceneObject().name + " (" + (type ? type->name : std::string("TargetConditionBase")) + ")";
}

void TargetConditionBase::SetOwnColliderEnabled(bool enabled) {
    // Without a collider on the object this does nothing.
    if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(enabled);
}

} // namespace game
