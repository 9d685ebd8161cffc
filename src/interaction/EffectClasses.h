#pragma once

#include "interaction/IEffectClass.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {
class Image;
}

namespace game {

class TargetCondition_FinishAfterPeriodOfTime;

// The effect classes that "EffectsPool" names, one per EffectsEnum value. Each is a component that
// an ItemEffect adds to its own object; the sequence-based ones run one timed sequence at a time
// (executing again restarts it with the new parameters).
class EffectBase : public platform::Component, public IEffectClass {
protected:
    // Stops the previous run of this instance and starts `run`.
    void Restart(platform::Sequence run);
    // Every image on `object` and below it, inactive ones included.
    static void CollectImages(platform::SceneObject* object,
                              std::vector<platform::Ref<platform::Image>>& out);
    static float StepFor(float duration) { return duration == 0.0f ? 1.0f : 0.02f / duration; }
    platform::Sequence ScaleRun(EffectParameters p, glm::vec3 step, float sign);

private:
    platform::SequenceHandle run_;
};

// Fades its images by a colour step per fixed step; shared by the fades in and out.
class ImageFadeEffect : public EffectBase {
public:
    std::vector<platform::Ref<platform::Image>> tmpImages;
    platform::Color tmpColor{0.0f, 0.0f, 0.0f, 0.0f};

protected:
    float FirstAlpha() const;
    void AddToAll(float sign);
};

class Effect_ScaleIn : public EffectBase {
public:
    glm::vec3 scaleVector{0.0f};
    void DoEffect(EffectParameters effectParameters) override;
};

class Effect_ScaleOut : public EffectBase {
public:
    glm::vec3 scaleVector{0.0f};
    void DoEffect(EffectParameters effectParameters) override;
};

class Effect_FadeIn : public ImageFadeEffect {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

class Effect_FadeOut : public ImageFadeEffect {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

class Effect_Activate : public EffectBase {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

class Effect_Deactivate : public EffectBase {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

class Effect_PlayAnimation : public EffectBase {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

class Effect_PlayStopParticle : public EffectBase {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

class Effect_PlayStopSound : public EffectBase {
public:
    void DoEffect(EffectParameters effectParameters) override;

private:
    platform::Sequence Run(EffectParameters p);
};

// The by-amount fades take their images and increment on the first call and keep them; every call
// is one step (no delay, no sequence).
class ByAmountFadeEffect : public ImageFadeEffect {
public:
    platform::Ref<TargetCondition_FinishAfterPeriodOfTime> target;

protected:
    // Takes the images and the increment on the first call; returns true on that call.
    bool TakeOnce(const EffectParameters& p);

private:
    bool taken_ = false;
};

class Effect_FadeInByAmount : public ByAmountFadeEffect {
public:
    void DoEffect(EffectParameters effectParameters) override;
};

class Effect_FadeOutByAmount : public ByAmountFadeEffect {
public:
    void DoEffect(EffectParameters effectParameters) override;
};

} // namespace game
