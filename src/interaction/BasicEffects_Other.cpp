/*
 * Small effects on the object that carries this component: dragging, animation, image fades and
 * fills, timed hiding and particles. The component an effect needs is looked up on the object when
 * it is called, and if it is missing the call logs a warning and does nothing more. Begin prepares
 * the gradual image effects and starts Step, a sequence that changes the image bit by bit through
 * the shared tmpImage and tmpColor. The timed effects switch something off at once and start a
 * sequence that switches it on again.
 */
#include "interaction/BasicEffects_Other.h"

#include "interaction/FixedStepWait.h"
#include "interaction/ItemDrag.h"
#include "interaction/TargetConditionBase.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Log;

REGISTER_TYPE(BasicEffects_Other) {
    type.Base<platform::Component>()
        .Method("Effect_Destroy", &BasicEffects_Other::Effect_Destroy)
        .Method("Effect_EnableDragableItem", &BasicEffects_Other::Effect_EnableDragableItem)
        .Method("Effect_EnableSpecifficTarget", &BasicEffects_Other::Effect_EnableSpecifficTarget)
        .Method("Effect_PlayAnimation", &BasicEffects_Other::Effect_PlayAnimation)
        .Method("Effect_StopAnimation", &BasicEffects_Other::Effect_StopAnimation)
        .Method("IncreaseAnimatorCounter", &BasicEffects_Other::IncreaseAnimatorCounter)
        .Method("Effect_SoftAppear", &BasicEffects_Other::Effect_SoftAppear)
        .Method("Effect_SoftDisappear", &BasicEffects_Other::Effect_SoftDisappear)
        .Method("Effect_FadeIn", &BasicEffects_Other::Effect_FadeIn)
        .Method("Effect_FadeOut", &BasicEffects_Other::Effect_FadeOut)
        .Method("Effect_FadeInByAmmount", &BasicEffects_Other::Effect_FadeInByAmmount)
        .Method("Effect_FadeOutByAmmount", &BasicEffects_Other::Effect_FadeOutByAmmount)
        .Method("Effect_HideImageForPeriodOfTime", &BasicEffects_Other::Effect_HideImageForPeriodOfTime)
        .Method("Effect_NotDragableForPeriodOfTime", &BasicEffects_Other::Effect_NotDragableForPeriodOfTime)
        .Method("Effect_StopEmitingParticles", &BasicEffects_Other::Effect_StopEmitingParticles)
        .Method("Effect_FillImage", &BasicEffects_Other::Effect_FillImage)
        .Method("PlaySound", &BasicEffects_Other::PlaySound)
        .Method("StopSound", &BasicEffects_Other::StopSound);
}

namespace {

// Logs the missing component under the name of the effect that was called, so callers only have to
// return on null.
ItemDrag* ItemOf(platform::Component& self, const char* method) {
    auto* item = self.GetComponent<ItemDrag>();
    if (!item)
        Log::Warning(std::string("BasicEffects_Other.") + method + " on " + self.sceneObject().Path() +
                     ": the object has no ItemDrag");
    return item;
}

// An index past the end, an empty entry and a target without a condition all end in the same
// warning, so a loop over the targets carries on after a bad one.
void ResetTarget(ItemDrag& item, size_t index) {
    auto* condition = index < item.targets.size() && item.targets[index]
                          ? item.targets[index]->GetComponent<TargetConditionBase>()
                          : nullptr;
    if (condition)
        condition->TargetReset();
    else
        Log::Warning("ItemDrag " + item.sceneObject().name + ": targets[" + std::to_string(index) +
                     "] has no TargetCondition to reset");
}

platform::AnimationController* AnimatorOf(platform::Component& self, const char* method) {
    auto* animator = self.GetComponent<platform::AnimationController>();
    if (!animator)
        Log::Warning(std::string("BasicEffects_Other.") + method + " on " + self.sceneObject().Path() +
                     ": the object has no animation controller");
    return animator;
}

} // namespace

void BasicEffects_Other::Effect_Destroy() {
    platform::SceneObject::Destroy(&sceneObject());
}

// Switches the drag flag, the collider and the body together; the last two are optional. Enabling
// also puts the item and all its targets back to their starting state, which disabling leaves
// alone.
void BasicEffects_Other::Effect_EnableDragableItem(bool enabled) {
    ItemDrag* item = ItemOf(*this, "Effect_EnableDragableItem");
    if (!item) return;
    item->isDraggable = enabled;
    if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(enabled);
    if (auto* body = GetComponent<platform::RigidBody>()) body->SetSimulated(enabled);
    if (!enabled) return;
    item->ItemReset();
    for (size_t i = 0; i < item->targets.size(); ++i)
        ResetTarget(*item, i);
}

void BasicEffects_Other::Effect_EnableSpecifficTarget(int index) {
    ItemDrag* item = ItemOf(*this, "Effect_EnableSpecifficTarget");
    if (!item) return;
    // Tested before the cast, because -1 as a size_t would be a huge number and the warning would
    // show that instead. Indexes that are too large are caught in ResetTarget.
    if (index < 0) {
        Log::Warning("ItemDrag " + item->sceneObject().name + ": no target at index " +
                     std::to_string(index));
        return;
    }
    ResetTarget(*item, static_cast<size_t>(index));
}

void BasicEffects_Other::Effect_PlayAnimation(const std::string& animStateName) {
    if (auto* animator = AnimatorOf(*this, "Effect_PlayAnimation")) animator->Play(animStateName);
}

void BasicEffects_Other::Effect_StopAnimation() {
    if (auto* animator = AnimatorOf(*this, "Effect_StopAnimation")) animator->SetEnabled(false);
}

void BasicEffects_Other::IncreaseAnimatorCounter() {
    auto* animator = AnimatorOf(*this, "IncreaseAnimatorCounter");
    if (!animator) return;
    // Built on the controller's current value, not on the last tempAnimCounter, so changes made
    // elsewhere count too.
    tempAnimCounter = animator->GetInteger("Counter") + 1;
    animator->SetInteger("Counter", tempAnimCounter);
}

platform::Image* BasicEffects_Other::OwnImage(const char* method) {
    auto* image = GetComponent<platform::Image>();
    if (!image)
        Log::Warning(std::string("BasicEffects_Other.") + method + " on " + sceneObject().Path() +
                     ": the object has no image");
    return image;
}

// Shared start of the gradual effects. Without an image nothing is touched and no sequence starts.
void BasicEffects_Other::Begin(const char* method, Run run, float ammount) {
    platform::Image* image = OwnImage(method);
    if (!image) return;
    tmpImage = image;
    // The soft effects begin from a fixed state, opaque or fully transparent white. FadeIn and
    // FadeOut carry on from the alpha the image has now.
    if (run == Run::SoftDisappear) image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    if (run == Run::SoftAppear) image->color = {1.0f, 1.0f, 1.0f, 0.0f};
    // Only the alpha slot is used: it carries the amount that Step adds or subtracts each time,
    // for the fill as well.
    tmpColor = {0.0f, 0.0f, 0.0f, ammount};
    // A fade may be called on a hidden object, so it is made active before its sequence starts. A
    // fill leaves the active state as it is.
    if (run != Run::Fill) sceneObject().SetActive(true);
    StartSequence(Step(run));
}

void BasicEffects_Other::Effect_SoftDisappear(float ammount) {
    Begin("Effect_SoftDisappear", Run::SoftDisappear, ammount);
}

void BasicEffects_Other::Effect_SoftAppear(float ammount) {
    Begin("Effect_SoftAppear", Run::SoftAppear, ammount);
}

void BasicEffects_Other::Effect_FadeIn(float ammount) {
    Begin("Effect_FadeIn", Run::FadeIn, ammount);
}

void BasicEffects_Other::Effect_FadeOut(float ammount) {
    Begin("Effect_FadeOut", Run::FadeOut, ammount);
}

void BasicEffects_Other::Effect_FillImage(float ammount) {
    Begin("Effect_FillImage", Run::Fill, ammount);
}

// The fades and the fill share tmpImage and tmpColor: a later call changes the step of a run
// still going on, as the callers expect.
platform::Sequence BasicEffects_Other::Step(Run run) {
    if (run == Run::SoftDisappear) Log::Info(sceneObject().name + "CSoftDissapear");
    co_await waitForEndOfFrame;
    for (;;) {
        // Fetched again on every pass, because the image may have gone while the sequence was
        // waiting; the run then ends quietly. The reference to alpha below is renewed with it and
        // is not kept across a wait.
        platform::Image* image = tmpImage.Get();
        if (!image) co_return;
        float& a = image->color.a;
        switch (run) {
        case Run::SoftDisappear:
            // The limit is tested before the change. With 0.25 from alpha 1, four passes bring it
            // to 0 and the fifth hides the object.
            if (!(a > 0.0f)) {
                sceneObject().SetActive(false);
                // The object is hidden by now, so restoring opaque white is not seen, and its
                // image is not left transparent for the next time it is activated.
                image->color = {1.0f, 1.0f, 1.0f, 1.0f};
                co_return;
            }
            a -= tmpColor.a;
            break;
        case Run::FadeOut:
            if (!(a > 0.0f)) co_return;
            a -= tmpColor.a;
            break;
        case Run::SoftAppear:
        case Run::FadeIn:
            // Tested before adding, so the last step can carry alpha past 1: from 0 with 0.4 it
            // goes 0.4, 0.8, 1.2 and then stops.
            if (!(a < 1.0f)) co_return;
            a += tmpColor.a;
            break;
        case Run::Fill:
            // Works like the fade in, but on fillAmount, so the colour stays untouched. An image
            // that is already full ends the run at its first test.
            if (!(image->fillAmount < 1.0f)) co_return;
            image->fillAmount += tmpColor.a;
            break;
        }
        FIXED_STEP_WAIT();
    }
}

// A single change at once, without a sequence and without limiting the result to the range 0 to 1.
void BasicEffects_Other::Effect_FadeInByAmmount(float ammount) {
    if (platform::Image* image = OwnImage("Effect_FadeInByAmmount")) image->color.a += ammount;
}

void BasicEffects_Other::Effect_FadeOutByAmmount(float ammount) {
    if (platform::Image* image = OwnImage("Effect_FadeOutByAmmount")) image->color.a -= ammount;
}

// Disables the image and the collider but leaves the object active. The collider goes too, so that
// the unseen object cannot be hit meanwhile.
void BasicEffects_Other::Effect_HideImageForPeriodOfTime(float time) {
    platform::Image* image = OwnImage("Effect_HideImageForPeriodOfTime");
    if (!image) return;
    image->SetEnabled(false);
    if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(false);
    StartSequence(ShowAgainAfter(time));
}

platform::Sequence BasicEffects_Other::ShowAgainAfter(float time) {
    co_await platform::WaitForSeconds(time);
    // Looked up again after the wait, since the components may have been removed in the meantime.
    if (auto* image = GetComponent<platform::Image>()) image->SetEnabled(true);
    if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(true);
}

// Clears just the drag flag. Unlike Effect_EnableDragableItem it leaves the collider and the body
// alone, and nothing is reset when the time is over.
void BasicEffects_Other::Effect_NotDragableForPeriodOfTime(float time) {
    ItemDrag* item = ItemOf(*this, "Effect_NotDragableForPeriodOfTime");
    if (!item) return;
    item->isDraggable = false;
    StartSequence(DraggableAgainAfter(time));
}

platform::Sequence BasicEffects_Other::DraggableAgainAfter(float time) {
    co_await platform::WaitForSeconds(time);
    if (auto* item = GetComponent<ItemDrag>()) item->isDraggable = true;
}

void BasicEffects_Other::Effect_StopEmitingParticles(bool withChildren) {
    auto* emitter = GetComponent<platform::ParticleEmitter>();
    if (!emitter) {
        Log::Warning("BasicEffects_Other.Effect_StopEmitingParticles on " + sceneObject().Path() +
                     ": the object has no particle emitter");
        return;
    }
    emitter->StopEmitting(withChildren);
}

} // namespace game
