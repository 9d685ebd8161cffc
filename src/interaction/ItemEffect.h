#pragma once

#include "interaction/EffectParameters.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class EffectsPool;
class IEffectClass;

// An authored list of effect entries on a scene object, executed as a whole or entry by entry.
// When created it adds one effect instance per entry to its own object, of the class that
// "EffectsPool" names for the entry's kind; entry i is executed by instance i.
class ItemEffect : public platform::Component {
public:
    std::vector<EffectParameters> effects;

    void OnCreate() override;
    void OnStart() override;
    void ExecuteAllEffects();
    void ExecuteEffect(int index);

    // The instance that executes entry `index`, or null when the entry could not get one.
    IEffectClass* EffectClassAt(size_t index) const;

private:
    void Execute(size_t index);

    std::shared_ptr<EffectsPool> effectsPool;
    std::vector<platform::Ref<platform::Component>> effectClasses; // one per entry, empty when broken
    std::vector<std::string> notEffects_; // classes named by the pool that are no effects
    std::string tp;
};

} // namespace game
