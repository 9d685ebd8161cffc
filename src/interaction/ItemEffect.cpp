/*
 * Gives each authored effect entry a component that carries it out, and runs the entries on
 * request. OnCreate uses an entry's effectType as an index into the names of the "EffectsPool"
 * asset, has the type registry create that class and puts the component on this object. The result
 * is kept under the entry's own index, so effects and effectClasses run in parallel.
 * ExecuteAllEffects and ExecuteEffect both end in Execute, which hands the entry to its
 * component's DoEffect. OnCreate has to run first; until then no entry has a component and each is
 * skipped with a warning.
 */
#include "interaction/ItemEffect.h"

#include "interaction/EffectsPool.h"
#include "interaction/IEffectClass.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/Resources.h"
#include "platform/TypeBuilder.h"

namespace game {

using platform::Log;

REGISTER_TYPE(EffectsEnum) {
    type.Value("ScaleIn", EffectsEnum::ScaleIn)
        .Value("ScaleOut", EffectsEnum::ScaleOut)
        .Value("FadeIn", EffectsEnum::FadeIn)
        .Value("FadeOut", EffectsEnum::FadeOut)
        .Value("EnableObject", EffectsEnum::EnableObject)
        .Value("DisableObject", EffectsEnum::DisableObject)
        .Value("PlayAnimation", EffectsEnum::PlayAnimation)
        .Value("FadeInByAmount", EffectsEnum::FadeInByAmount)
        .Value("FadeOutByAmount", EffectsEnum::FadeOutByAmount)
        .Value("PlayStopParticle", EffectsEnum::PlayStopParticle)
        .Value("PlayStopSound", EffectsEnum::PlayStopSound);
}

REGISTER_TYPE(EffectParameters) {
    type.Field("effectType", &EffectParameters::effectType)
        .Field("gameObject", &EffectParameters::gameObject)
        .Field("duration", &EffectParameters::duration)
        .Field("delay", &EffectParameters::delay)
        .Field("normalizedValue", &EffectParameters::normalizedValue)
        .Field("stringValue", &EffectParameters::stringValue)
        .Field("boolValue", &EffectParameters::boolValue)
        .Field("audioName", &EffectParameters::audioName);
}

REGISTER_TYPE(ItemEffect) {
    type.Base<platform::Component>()
        .Field("effects", &ItemEffect::effects)
        .Method("ExecuteAllEffects", &ItemEffect::ExecuteAllEffects)
        .Method("ExecuteEffect", &ItemEffect::ExecuteEffect);
}

void ItemEffect::OnCreate() {
    effectsPool = platform::Resources::Load<EffectsPool>("EffectsPool");
    // Sized before the pool is checked, so each entry has a slot even when the asset is missing.
    // An empty slot is what later makes Execute skip the entry.
    effectClasses.assign(effects.size(), {});
    if (!effectsPool) {
        Log::Error("ItemEffect on " + sceneObject().Path() +
                   ": the data asset \"EffectsPool\" is missing; no effect can run");
        return;
    }
    const platform::TypeRegistry& registry = platform::TypeRegistry::Instance();
    for (size_t i = 0; i < effects.size(); ++i) {
        const int kind = static_cast<int>(effects[i].effectType);
        // The kind must be a valid index into the pool's names: with 11 names, 0 to 10 pass, while
        // -1 or 11 is logged and the slot stays empty. The other entries are still set up.
        if (kind < 0 || kind >= static_cast<int>(effectsPool->effects.size())) {
            Log::Error("ItemEffect on " + sceneObject().Path() + ": effects[" + std::to_string(i) +
                       "].effectType " + std::to_string(kind) + " has no entry in \"EffectsPool\"");
            continue;
        }
        const std::string& name = effectsPool->effects[static_cast<size_t>(kind)];
        Log::Info("efekat tipa: " + name);
        const platform::TypeInfo* type = registry.Find(name);
        platform::Object* made = type && type->create ? type->create() : nullptr;
        // A dynamic_cast of null gives null, so the one check below covers an unknown name, a type
        // without a create function and an object that is no component.
        auto* component = dynamic_cast<platform::Component*>(made);
        if (!component) {
            delete made;
            Log::Error("ItemEffect on " + sceneObject().Path() + ": \"EffectsPool\" names \"" + name +
                       "\" for effects[" + std::to_string(i) +
                       "], and there is no component class of that name");
            continue;
        }
        tp = name;
        if (!dynamic_cast<IEffectClass*>(component)) {
            // Not added: a component that is no effect would only sit on the object doing something else.
            delete component;
            notEffects_.push_back(name);
            continue;
        }
        // The scene object takes ownership; effectClasses only keeps a reference.
        effectClasses[i] = sceneObject().AddComponent(std::unique_ptr<platform::Component>(component));
    }
}

void ItemEffect::OnStart() {
    // OnCreate only collects these names; they are logged here.
    for (const std::string& name : notEffects_)
        Log::Error("Component of type: " + name + " does not implement IEffectClass interface");
}

IEffectClass* ItemEffect::EffectClassAt(size_t index) const {
    // Also covers calls before OnCreate and entries appended to effects after it, which have no
    // slot.
    if (index >= effectClasses.size()) return nullptr;
    return dynamic_cast<IEffectClass*>(effectClasses[index].Get());
}

void ItemEffect::Execute(size_t index) {
    IEffectClass* effect = EffectClassAt(index);
    if (!effect) {
        Log::Warning("ItemEffect on " + sceneObject().Path() + ": effects[" + std::to_string(index) +
                     "] has no effect class and is skipped");
        return;
    }
    // An entry without a target acts on this object. The choice is written into the entry, so
    // later runs keep it.
    if (!effects[index].gameObject) effects[index].gameObject = &sceneObject();
    effect->DoEffect(effects[index]);
}

void ItemEffect::ExecuteAllEffects() {
    Log::Info("Execute effects ");
    for (size_t i = 0; i < effects.size(); ++i)
        Execute(i);
}

void ItemEffect::ExecuteEffect(int index) {
    // Negative values are refused before the cast to size_t, which would turn -1 into a huge
    // index. With 3 entries, 0 to 2 run.
    if (index < 0 || index >= static_cast<int>(effects.size())) {
        Log::Info("There is no effect at index of: " + std::to_string(index));
        return;
    }
    Execute(static_cast<size_t>(index));
}

} // namespace game
