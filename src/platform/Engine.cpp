#include "platform/Engine.h"

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"

#include <SDL_timer.h>
#include <algorithm>
#include <typeinfo>

namespace platform {

namespace {
// A hair of tolerance so that deadlines reached by summing frame times are not missed by rounding.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

Engine::Engine()
    : current_(std::make_unique<Stage>("", true)),
      persistent_(std::make_unique<Stage>("DontDestroyOnLoad", true)) {
    // The clock keeps `this`, so the engine has to outlive Log's use of it.
    Log::SetClock([this] { return time_.load(); });
}

// Pending work goes first, then the objects while their systems still exist, then the systems.
// nextSequenceId_ runs on, so a handle from before the reset cannot match a new sequence.
void Engine::Reset() {
    pending_.reset();
    pendingOp_.reset();
    current_->DestroyAll();
    persistent_->DestroyAll();
    {
        // Newest first, and out of the list: GetSystem finds none of them while they go.
        std::vector<std::unique_ptr<EngineSystem>> leaving = std::move(systems_);
        systems_.clear();
        while (!leaving.empty())
            leaving.pop_back();
    }
    current_ = std::make_unique<Stage>("", true);
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    // Destroying the stages leaves empty slots and dead entries behind; they are removed before
    // the next frame.
    Compact();
    time_ = 0.0;
    deltaTime_ = 0.0f;
    fixedAccumulator_ = 0.0;
    frameCount_ = 0;
    fixedStepCount_ = 0;
    quitRequested_ = false;
    Input::Reset();
    // Held until the function returns, since other threads may be posting.
    std::lock_guard lock(postedMutex_);
    posted_.clear();
}

double Engine::realtimeSinceStartup() const {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

void Engine::StepFrame(float dt) {
    ++frameCount_;
    deltaTime_ = dt;
    time_.store(time_.load() + dt); // one writer: the main thread

    // 1. Input, then work posted by other threads.
    Input::BeginFrame();
    for (auto& s : systems_)
        s->SampleInput();
    RunPostedTasks();

    // 2. Fixed steps.
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++fixedStepCount_;
        inFixedStep_ = true;
        ForEachStarted(FrameHook::FixedStep, [](Component* c) { c->OnFixedStep(); });
        for (auto& s : systems_)
            s->PhysicsStep();
        ResumeSequences(ResumePhase::FixedStep);
        inFixedStep_ = false;
    }

    // 3. Pointer events.
    for (auto& s : systems_)
        s->PointerEvents();

    // 4. Start, then the frame hooks.
    StartPending();
    ForEachStarted(FrameHook::Frame, [](Component* c) { c->OnFrame(); });

    // 5. Sequences and delayed calls.
    ResumeSequences(ResumePhase::Frame);
    FireInvokes();

    // 6.
    ForEachStarted(FrameHook::LateFrame, [](Component* c) { c->OnLateFrame(); });

    // 7, 8.
    for (auto& s : systems_)
        s->Animate(dt);
    for (auto& s : systems_)
        s->Render();

    // 9.
    ResumeSequences(ResumePhase::EndOfFrame);

    // 10.
    EndOfFrameWork();
}

template <class F> void Engine::ForEachStarted(FrameHook list, F&& hook) {
    // Index loop: hooks may add components; new ones wait for their OnStart.
    const std::vector<Component*>& components = hookLists_[static_cast<int>(list)];
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->live_ && c->started_) hook(c);
    }
}

void Engine::DropHook(Component* c, FrameHook hook) {
    hooklessTypes_[static_cast<int>(hook)].insert(typeid(*c));
    LeaveHookList(c, hook);
}

void Engine::LeaveHookList(Component* c, FrameHook hook) {
    const int list = static_cast<int>(hook);
    const int index = c->hookIndex_[list];
    std::vector<Component*>& components = hookLists_[list];
    if (index >= 0 && static_cast<size_t>(index) < components.size() && components[index] == c) {
        components[index] = nullptr;
        componentsHaveGaps_ = true;
    }
    c->hookIndex_[list] = -1;
}

void Engine::StartPending() {
    // Components that become live during OnStart are started in the same pass.
    for (size_t i = 0; i < toStart_.size(); ++i) {
        Component* c = toStart_[i];
        if (!c || c->started_ || !c->live_) continue;
        // Set before the call, so a component that is disabled and enabled again inside its own
        // OnStart is not queued a second time by BecameLive. It also skips a second entry of a
        // component that went live twice before starting.
        c->started_ = true;
        c->OnStart();
    }
    // Keep those that went live but were disabled again before starting.
    toStart_.erase(
        std::remove_if(toStart_.begin(), toStart_.end(), [](Component* c) { return !c || c->started_; }),
        toStart_.end());
}

void Engine::Register(Component* c) {
    c->engineIndex_ = static_cast<int>(components_.size());
    components_.push_back(c);
    const std::type_index type = typeid(*c);
    for (int list = 0; list < 3; ++list) {
        if (hooklessTypes_[list].count(type)) continue;
        c->hookIndex_[list] = static_cast<int>(hookLists_[list].size());
        hookLists_[list].push_back(c);
    }
}

void Engine::Unregister(Component* c) {
    if (c->engineIndex_ >= 0 && static_cast<size_t>(c->engineIndex_) < components_.size() &&
        components_[static_cast<size_t>(c->engineIndex_)] == c) {
        components_[static_cast<size_t>(c->engineIndex_)] = nullptr;
        componentsHaveGaps_ = true;
    }
    c->engineIndex_ = -1;
    for (const FrameHook hook : {FrameHook::FixedStep, FrameHook::Frame, FrameHook::LateFrame})
        LeaveHookList(c, hook);
    std::replace(toStart_.begin(), toStart_.end(), c, static_cast<Component*>(nullptr));
}

void Engine::BecameLive(Component* c) {
    if (!c->started_) toStart_.push_back(c);
}

// Empty slots wait for Compact, so the list's size would count too many.
size_t Engine::componentCount() const {
    return static_cast<size_t>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

void Engine::QueueDestroy(SceneObject* object) {
    destroyQueue_.emplace_back(object);
}
void Engine::QueueDestroy(Component* component) {
    destroyComponentQueue_.emplace_back(component);
}

// A newer request replaces the waiting one, whose operation is marked failed and done so that
// nobody polls it forever; its `completed` callbacks are not run. Queueing again with the same
// operation does not fail it.
void Engine::QueueStage(std::unique_ptr<Stage> stage, std::shared_ptr<AsyncLoad> op, uint64_t readyFrame) {
    if (pendingOp_ && pendingOp_ != op) {
        pendingOp_->failed = true;
        pendingOp_->isDone = true;
    }
    pending_ = std::move(stage);
    pendingOp_ = std::move(op);
    pendingReadyFrame_ = readyFrame;
}

// Components go before objects, and the stage switch follows both. A component queued while the
// objects are being destroyed waits for the next frame, because its queue has been emptied by
// then.
void Engine::EndOfFrameWork() {
    // Index loops: OnDestroy may queue more destroys.
    for (size_t i = 0; i < destroyComponentQueue_.size(); ++i)
        if (Component* c = destroyComponentQueue_[i].Get()) SceneObject::DestroyImmediate(c);
    destroyComponentQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (SceneObject* o = destroyQueue_[i].Get()) SceneObject::DestroyImmediate(o);
    destroyQueue_.clear();
    // With pendingReadyFrame_ 10 the switch happens at the end of frame 10 at the earliest.
    if (pending_ && frameCount_ >= pendingReadyFrame_) SwitchStage();
    Compact();
}

void Engine::SwitchStage() {
    // Both are moved out first, so a stage queued by a hook during the switch becomes the next
    // pending one and is not overwritten.
    std::unique_ptr<Stage> next = std::move(pending_);
    std::shared_ptr<AsyncLoad> op = std::move(pendingOp_);
    for (auto& s : systems_)
        s->BeforeStageSwitch();
    current_->DestroyAll();
    current_ = std::move(next);
    current_->GoLive();
    if (op) {
        op->progress = 1.0f;
        // Set before the callbacks, which therefore see a finished operation.
        op->isDone = true;
        for (auto& callback : op->completed)
            callback();
    }
}

void Engine::Compact() {
    if (componentsHaveGaps_) {
        size_t out = 0;
        for (size_t i = 0; i < components_.size(); ++i) {
            if (!components_[i]) continue;
            components_[out] = components_[i];
            components_[out]->engineIndex_ = static_cast<int>(out);
            ++out;
        }
        components_.resize(out);
        for (int list = 0; list < 3; ++list) {
            std::vector<Component*>& components = hookLists_[list];
            size_t kept = 0;
            for (Component* c : components) {
                if (!c) continue;
                c->hookIndex_[list] = static_cast<int>(kept);
                components[kept++] = c;
            }
            components.resize(kept);
        }
        componentsHaveGaps_ = false;
    }
    sequences_.erase(
        std::remove_if(sequences_.begin(), sequences_.end(), [](const SequenceSlot& s) { return !s.root; }),
        sequences_.end());
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const DelayedCall& d) { return !d.alive; }),
        invokes_.end());
}

// ---- Sequences ----

SequenceHandle Engine::StartSequence(Component* owner, std::string name, Sequence sequence) {
    // An empty handle is returned when nothing was started.
    if (!sequence.Valid() || sequence.Done()) return {};
    if (!owner->sceneObject().activeInHierarchy()) {
        Log::Error("Sequence " + name + " couldn't be started because " + owner->name() + " is inactive");
        return {};
    }
    uint64_t id = nextSequenceId_++;
    sequences_.push_back({owner, std::move(name), sequence.Release(), id, false, false});
    ++owner->sequenceCount_;
    size_t index = sequences_.size() - 1;
    // The first step runs at once, before the caller has the handle. If the sequence ends in it,
    // the slot is already empty and the handle matches nothing that can be stopped.
    RunSlot(index, sequences_[index].root);
    return SequenceHandle{id};
}

// `h` may be a nested child, but the slot ends only when its root is done or a stop was asked for
// while it ran.
void Engine::RunSlot(size_t index, Sequence::Handle h) {
    sequences_[index].running = true;
    h.resume();
    SequenceSlot& slot = sequences_[index]; // may have moved while it ran
    slot.running = false;
    if (slot.killed || slot.root.done()) KillSlot(index);
}

void Engine::KillSlot(size_t index) {
    SequenceSlot& slot = sequences_[index];
    if (!slot.root) return;
    if (slot.running) {
        // Still executing its current step: it is destroyed when that step suspends.
        slot.killed = true;
        return;
    }
    Sequence::Handle root = slot.root;
    // Emptied before destroy, because destroying the coroutine runs the destructors of its locals,
    // which may call back into the engine; a second KillSlot then finds no root and returns.
    slot.root = {};
    --slot.owner->sequenceCount_;
    root.destroy();
}

void Engine::StopSequence(Component* owner, SequenceHandle handle) {
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].id == handle.id && sequences_[i].owner == owner) KillSlot(i);
}

void Engine::StopSequences(Component* owner, std::string_view name) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceSlot& s = sequences_[i];
        // An empty name stops all of the owner's sequences.
        if (s.owner == owner && s.root && !s.killed && (name.empty() || s.name == name)) KillSlot(i);
    }
}

bool Engine::IsRunning(const Component* owner, std::string_view name) const {
    return std::any_of(sequences_.begin(), sequences_.end(), [&](const SequenceSlot& s) {
        return s.owner == owner && s.root && !s.killed && s.name == name;
    });
}

// Frame waits need a later frame, the other two a later pass: with waitPass 7 a FixedStep wait is
// refused in pass 7 and accepted in pass 8, which may belong to the same frame. The Until
// condition is tested last, so it is called only when the rest holds. A leaf waiting for None or
// Child is not resumed here.
bool Engine::ReadyToResume(const SequencePromise& p, ResumePhase phase) const {
    switch (p.wait) {
    case WaitKind::Seconds:
        return phase == ResumePhase::Frame && frameCount_ > p.waitFrame && time_ + kTimeEpsilon >= p.deadline;
    case WaitKind::NextFrame:
        return phase == ResumePhase::Frame && frameCount_ > p.waitFrame;
    case WaitKind::Until:
        return phase == ResumePhase::Frame && frameCount_ > p.waitFrame && p.until(p.untilState);
    case WaitKind::FixedStep:
        return phase == ResumePhase::FixedStep && resumePass_ > p.waitPass;
    case WaitKind::EndOfFrame:
        return phase == ResumePhase::EndOfFrame && resumePass_ > p.waitPass;
    case WaitKind::None:
    case WaitKind::Child:
        return false;
    }
    return false;
}

void Engine::ResumeSequences(ResumePhase phase) {
    ++resumePass_;
    // Sequences started during the pass have already run their first step, so the count is fixed
    // beforehand.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        Sequence::Handle root = sequences_[i].root;
        if (!root || sequences_[i].killed) continue;
        Sequence::Handle leaf = root;
        // Only the innermost child is waiting for something of its own; the ones above it wait for
        // that child.
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        if (ReadyToResume(leaf.promise(), phase)) RunSlot(i, leaf);
    }
}

// ---- Delayed calls ----

void Engine::Invoke(Component* owner, std::string_view method, float delay, float rate, bool repeating) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo* type = registry.OfObject(*owner);
    const TypeInfo* declaring = nullptr;
    const MethodInfo* info = type ? type->FindMethod(method, &declaring) : nullptr;
    if (!info) {
        Log::Error("Trying to Invoke method: " + (type ? type->name : std::string("?")) + "." +
                   std::string(method) + " couldn't be called.");
        return;
    }
    // The method may be declared in a base type, so the object pointer is converted to the type
    // that declares it.
    void* self = type->CastTo(type->fromObject(owner), *declaring);
    // The current pass is stored with the call. With no delay, one made in OnFrame fires in the
    // same frame, since the Frame pass is still to come; one made by a sequence in that pass waits
    // for the next frame.
    invokes_.push_back(
        {owner, std::string(method), info, self, time_ + delay, rate, repeating, true, resumePass_});
    ++owner->invokeCount_;
}

void Engine::CancelInvoke(Component* owner, std::string_view method) {
    for (DelayedCall& d : invokes_)
        if (d.alive && d.owner == owner && (method.empty() || d.method == method)) {
            // Only marked, since FireInvokes may be walking the list; Compact removes it. An empty
            // `method` cancels all of the owner's calls.
            d.alive = false;
            --owner->invokeCount_;
        }
}

bool Engine::IsInvoking(const Component* owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const DelayedCall& d) {
        return d.alive && d.owner == owner && d.method == method;
    });
}

void Engine::FireInvokes() {
    const uint64_t pass = resumePass_;
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& d = invokes_[i];
        // A due call whose owner is not live stays in the list and fires once the owner is live
        // again.
        if (!d.alive || d.setPass >= pass || time_ + kTimeEpsilon < d.due || !d.owner->live_) continue;
        if (d.repeating) {
            // The next time counts from the due time, not from now, so delays do not add up: due
            // at 1.0 with rate 0.5 and fired at 1.02, it is next due at 1.5. A call that has
            // fallen behind catches up by one per frame, and a rate of zero fires every frame.
            d.due = d.rate > 0.0f ? d.due + static_cast<double>(d.rate) : time_.load();
            d.setPass = pass;
        } else {
            // Cleared before the call, so the method may set itself up again and IsInvoking no
            // longer counts this one.
            d.alive = false;
            --d.owner->invokeCount_;
        }
        const MethodInfo* info = d.info;
        void* self = d.self;
        info->invoke(self, Value{}); // may add calls: `d` is not used after this
    }
}

// ---- Application ----

void Engine::SendPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->live_) c->OnPause(paused);
    }
}

void Engine::PostToMainThread(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void Engine::RunPostedTasks() {
    {
        std::lock_guard lock(postedMutex_);
        if (posted_.empty()) return;
        // The tasks are taken under the lock but run without it, so a task can post another
        // without deadlock; that one waits for the next run.
        runningPosted_.swap(posted_);
    }
    for (auto& task : runningPosted_)
        task();
    runningPosted_.clear();
}

} // namespace platform
