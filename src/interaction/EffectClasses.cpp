/*
 * Carries out item effects on a target object: scaling, fading, switching on and off, animation,
 * particles and sound. In the sequence-based classes DoEffect prepares any member state and hands
 * a coroutine to Restart, which replaces the previous run; the coroutine waits out the delay and
 * then acts once or advances step by step. Fade runs read the image list and colour step from
 * members, so both must be filled before Restart. The by-amount fades bypass sequences: each
 * DoEffect call is itself one step, using what the first call stored.
 */
#include "interaction/EffectClasses.h"

#include "interaction/FixedStepWait.h"
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace game {

using platform::Log;
using platform::Sequence;

// Each registration names the direct C++ base, so a change to the class hierarchy has to be made
// here too.
REGISTER_TYPE(EffectBase) {
    type.Base<platform::Component>();
}
REGISTER_TYPE(ImageFadeEffect) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(ByAmountFadeEffect) {
    type.Base<ImageFadeEffect>();
}
REGISTER_TYPE(Effect_ScaleIn) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(Effect_ScaleOut) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(Effect_FadeIn) {
    type.Base<ImageFadeEffect>();
}
REGISTER_TYPE(Effect_FadeOut) {
    type.Base<ImageFadeEffect>();
}
REGISTER_TYPE(Effect_Activate) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(Effect_Deactivate) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(Effect_PlayAnimation) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(Effect_FadeInByAmount) {
    type.Base<ByAmountFadeEffect>();
}
REGISTER_TYPE(Effect_FadeOutByAmount) {
    type.Base<ByAmountFadeEffect>();
}
REGISTER_TYPE(Effect_PlayStopParticle) {
    type.Base<EffectBase>();
}
REGISTER_TYPE(Effect_PlayStopSound) {
    type.Base<EffectBase>();
}

// ---- shared ----

void EffectBase::Restart(Sequence run) {
    // Without this stop, two runs of one instance would both step the same object.
    if (run_.Valid()) StopSequence(run_);
    run_ = StartSequence(std::move(run));
}

void EffectBase::CollectImages(platform::SceneObject* object,
                               std::vector<platform::Ref<platform::Image>>& out) {
    // Cleared before the null check, so a missing object leaves an empty list and not the images
    // of the previous run.
    out.clear();
    if (!object) return;
    for (platform::Image* image : object->GetComponentsInChildren<platform::Image>(true))
        out.emplace_back(image);
}

// The first image stands for the whole list when a fade decides whether to go on. An empty list or
// a vanished first image reads as 0, which ends a fade out but would keep a fade in going.
float ImageFadeEffect::FirstAlpha() const {
    return !tmpImages.empty() && tmpImages.front() ? tmpImages.front()->color.a : 0.0f;
}

// Adds or subtracts one colour step without clamping, so the last step may overshoot: with a step
// of 0.4, alpha goes 0.4, 0.8, 1.2. The fades here set only the alpha of the step, which leaves
// red, green and blue unchanged.
void ImageFadeEffect::AddToAll(float sign) {
    for (const auto& image : tmpImages)
        if (image) {
            platform::Color& c = image->color;
            c.r += sign * tmpColor.r;
            c.g += sign * tmpColor.g;
            c.b += sign * tmpColor.b;
            c.a += sign * tmpColor.a;
        }
}

// ---- scales ----

// Grows (sign 1) until the scale x reaches 0.9, then snaps to 1; shrinks (sign -1) until it is
// down to 0.1, then snaps to 0. One step per fixed step, after the delay.
Sequence EffectBase::ScaleRun(EffectParameters p, glm::vec3 step, float sign) {
    co_await platform::WaitForSeconds(p.delay);
    for (;;) {
        // Looked up again on every pass, because the object can disappear while the sequence
        // waits.
        platform::SceneObject* object = p.gameObject.Get();
        if (!object) co_return;
        platform::Transform& t = object->transform();
        // Only x is tested, yet the final snap sets all three axes. Growing from 0 with duration 2
        // gives a step of 0.01, so about 90 steps lead up to the snap.
        const bool going = sign > 0.0f ? t.localScale().x < 0.9f : t.localScale().x > 0.1f;
        if (!going) {
            t.SetLocalScale(glm::vec3(sign > 0.0f ? 1.0f : 0.0f));
            co_return;
        }
        t.SetLocalScale(t.localScale() + sign * step);
        FIXED_STEP_WAIT();
    }
}

void Effect_ScaleIn::DoEffect(EffectParameters p) {
    scaleVector = glm::vec3(StepFor(p.duration));
    Restart(ScaleRun(std::move(p), scaleVector, 1.0f));
}

void Effect_ScaleOut::DoEffect(EffectParameters p) {
    scaleVector = glm::vec3(StepFor(p.duration));
    Restart(ScaleRun(std::move(p), scaleVector, -1.0f));
}

// ---- fades ----

void Effect_FadeIn::DoEffect(EffectParameters p) {
    // Images and step are set before Restart because the run takes them from the members, not from
    // its parameters.
    CollectImages(p.gameObject.Get(), tmpImages);
    tmpColor = {0.0f, 0.0f, 0.0f, StepFor(p.duration)};
    Restart(Run(std::move(p)));
}

Sequence Effect_FadeIn::Run(EffectParameters p) {
    for (const auto& image : tmpImages)
        if (image) {
            // Alpha is zeroed before the object is activated, so the image is not shown opaque
            // first. This happens ahead of the delay: the images are active but transparent while
            // it lasts.
            image->color.a = 0.0f;
            image->sceneObject().SetActive(true);
            image->SetEnabled(true);
        }
    co_await platform::WaitForSeconds(p.delay);
    // The extra checks on the list end the loop when there is no first image; FirstAlpha alone
    // would return 0 and the loop would never finish.
    while (FirstAlpha() < 1.0f && !tmpImages.empty() && tmpImages.front()) {
        AddToAll(1.0f);
        FIXED_STEP_WAIT();
    }
}

void Effect_FadeOut::DoEffect(EffectParameters p) {
    CollectImages(p.gameObject.Get(), tmpImages);
    tmpColor = {0.0f, 0.0f, 0.0f, StepFor(p.duration)};
    Restart(Run(std::move(p)));
}

Sequence Effect_FadeOut::Run(EffectParameters p) {
    co_await platform::WaitForSeconds(p.delay);
    // Starts from the present alpha and stops on the first image alone; an image that began with a
    // higher alpha is left partly visible.
    while (FirstAlpha() > 0.0f) {
        AddToAll(-1.0f);
        FIXED_STEP_WAIT();
    }
}

// ---- switching, animation, particles, sound ----

void Effect_Activate::DoEffect(EffectParameters p) {
    Restart(Run(std::move(p)));
}

Sequence Effect_Activate::Run(EffectParameters p) {
    co_await platform::WaitForSeconds(p.delay);
    // The target is tested after the delay, since it may have gone by then.
    if (p.gameObject) p.gameObject->SetActive(true);
}

void Effect_Deactivate::DoEffect(EffectParameters p) {
    Restart(Run(std::move(p)));
}

Sequence Effect_Deactivate::Run(EffectParameters p) {
    co_await platform::WaitForSeconds(p.delay);
    if (p.gameObject) p.gameObject->SetActive(false);
}

void Effect_PlayAnimation::DoEffect(EffectParameters p) {
    Restart(Run(std::move(p)));
}

Sequence Effect_PlayAnimation::Run(EffectParameters p) {
    co_await platform::WaitForSeconds(p.delay);
    platform::SceneObject* object = p.gameObject.Get();
    if (!object) co_return;
    // Activated before the search, so the object is active even when no controller or state is
    // found.
    object->SetActive(true);
    auto* animator = object->GetComponentInChildren<platform::AnimationController>(true);
    std::string error;
    if (!animator) {
        error = "there is no animation controller on " + object->name + " or below it";
    } else {
        bool found = false;
        // The state may be on any layer; the search ends at the first layer that has it.
        for (int layer = 0; layer < animator->layerCount() && !found; ++layer)
            found = animator->HasState(layer, p.stringValue);
        if (found)
            animator->Play(p.stringValue);
        else
            error = "the animation controller of " + animator->sceneObject().name + " has no state \"" +
                    p.stringValue + "\"";
    }
    if (!error.empty()) Log::Info("Effect_PlayAnimation caught exeption: " + error);
}

void Effect_PlayStopParticle::DoEffect(EffectParameters p) {
    platform::SceneObject* object = p.gameObject.Get();
    // Checked before Restart, so a call without an emitter leaves an earlier pending run
    // untouched.
    if (!object || !object->GetComponentInChildren<platform::ParticleEmitter>(true)) {
        Log::Warning("Effect_PlayStopParticle: there is no particle emitter on " +
                     (object ? object->name : std::string("(no object)")) + " or below it");
        return;
    }
    Restart(Run(std::move(p)));
}

Sequence Effect_PlayStopParticle::Run(EffectParameters p) {
    co_await platform::WaitForSeconds(p.delay);
    platform::SceneObject* object = p.gameObject.Get();
    // Searched again after the delay, because the emitter found in DoEffect may no longer exist.
    auto* emitter = object ? object->GetComponentInChildren<platform::ParticleEmitter>(true) : nullptr;
    if (!emitter) co_return;
    if (p.boolValue)
        emitter->Play();
    else
        emitter->StopEmitting(true);
}

void Effect_PlayStopSound::DoEffect(EffectParameters p) {
    const std::string name(NameOf(p.audioName));
    Log::Info("Effect_PlayStopSound trying to play sound: " + name + " " + platform::FormatBool(p.boolValue));
    // Returning here skips Restart, so an earlier delayed run stays scheduled. Run fetches the
    // instance again after its own delay.
    if (!SoundManager::Instance()) {
        Log::Info("SoundManager Instance is missing. Playing sound: " + name);
        return;
    }
    Restart(Run(std::move(p)));
}

Sequence Effect_PlayStopSound::Run(EffectParameters p) {
    co_await platform::WaitForSeconds(p.delay);
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) co_return;
    if (p.boolValue)
        sounds->Play_SoundFX(p.audioName);
    else
        sounds->Stop_Audio(p.audioName);
}

// ---- by amount ----

bool ByAmountFadeEffect::TakeOnce(const EffectParameters& p) {
    // Later calls return here, so their object, period and amount are ignored for the life of this
    // component.
    if (taken_) return false;
    taken_ = true;
    CollectImages(p.gameObject.Get(), tmpImages);
    target = p.gameObject ? p.gameObject->GetComponent<TargetCondition_FinishAfterPeriodOfTime>() : nullptr;
    // A positive period on the target's condition component overrides the authored amount: a
    // period of 2 gives 0.01 per call, about 100 calls for a full fade. Otherwise normalizedValue
    // is the step.
    const float increment =
        target && target->periodOfTime > 0.0f ? 0.02f / target->periodOfTime : p.normalizedValue;
    tmpColor = {0.0f, 0.0f, 0.0f, increment};
    return true;
}

void Effect_FadeInByAmount::DoEffect(EffectParameters p) {
    // The first call prepares the images and also takes the first step. With an increment of 0.25,
    // the fourth call reaches 1 and further calls change nothing.
    if (TakeOnce(p)) {
        sceneObject().SetActive(true);
        for (const auto& image : tmpImages)
            if (image) {
                image->color.a = 0.0f;
                image->sceneObject().SetActive(true);
            }
        Log::Info("Nije vise null tmp images " + platform::FormatColor(tmpColor));
    }
    if (FirstAlpha() < 1.0f && !tmpImages.empty()) AddToAll(1.0f);
}

void Effect_FadeOutByAmount::DoEffect(EffectParameters p) {
    TakeOnce(p);
    // With an increment of 0.25 from alpha 1, four calls bring it to 0 and the fifth deactivates
    // the image objects.
    if (FirstAlpha() > 0.0f) {
        AddToAll(-1.0f);
        return;
    }
    for (const auto& image : tmpImages)
        if (image) image->sceneObject().SetActive(false);
}

} // namespace game
