#pragma once

#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Stage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

namespace platform {

class Component;
class SceneObject;
struct MethodInfo;

// A subsystem plugged into the frame (input, physics, pointer events, animation, rendering).
// Each hook runs at its place in Engine::StepFrame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void SampleInput() {}         // phase 1
    virtual void PhysicsStep() {}         // phase 2, after OnFixedStep of every component
    virtual void PointerEvents() {}       // phase 3
    virtual void Animate(float /*dt*/) {} // phase 7
    virtual void Render() {}              // phase 8
    virtual void BeforeStageSwitch() {}   // phase 10, before the old stage is destroyed
    // The stage `name` is about to be asked for (Stages::Prepare): what it needs may be made ready
    // over the frames to come.
    virtual void PrepareStage(const std::string& /*name*/) {}
};

// A stage load in progress (see Stages::LoadAsync).
struct AsyncLoad {
    std::string stageName;
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
    std::string error; // why it failed
    std::vector<std::function<void()>> completed;
};

// The single engine: time, the frame, stages, component hooks, sequences and delayed calls.
class Engine {
public:
    static Engine& Get();

    // Destroys every object and system and starts again from an empty stage (tests use it).
    void Reset();

    // One whole frame of `dt` seconds of game time, in the documented order of phases.
    void StepFrame(float dt);

    double time() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    uint64_t frameCount() const { return frameCount_; }
    // Fixed steps begun so far (counted at the start of each one).
    uint64_t fixedStepCount() const { return fixedStepCount_; }
    uint64_t resumePass() const { return resumePass_; }
    double realtimeSinceStartup() const;

    // Stages.
    Stage& currentStage() { return *current_; }
    Stage& persistentStage() { return *persistent_; }
    // Switches to `stage` at the end of the frame `readyFrame` (or later).
    void QueueStage(std::unique_ptr<Stage> stage, std::shared_ptr<AsyncLoad> op, uint64_t readyFrame);
    bool stageSwitchPending() const { return pending_ != nullptr; }
    // Switches to a queued stage at once (the boot does, so the first frame already runs it).
    void SwitchStageNow() {
        if (pending_) SwitchStage();
    }
    // Tells every system that `name` is about to be asked for.
    void PrepareStage(const std::string& name) {
        for (auto& s : systems_)
            s->PrepareStage(name);
    }

    // Systems, run in the order added.
    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T> T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Components (called by the scene graph).
    void Register(Component* c);
    void Unregister(Component* c);
    void BecameLive(Component* c);
    // A component whose type does nothing in this frame hook: neither it nor any component of
    // its type made later is called for it again.
    enum class FrameHook { FixedStep, Frame, LateFrame };
    void DropHook(Component* c, FrameHook hook);
    // True while the hierarchy is being walked for hooks: DestroyImmediate then defers.
    bool hierarchyBusy() const { return busyDepth_ > 0; }
    struct BusyScope {
        BusyScope() { ++Get().busyDepth_; }
        ~BusyScope() { --Get().busyDepth_; }
    };
    void QueueDestroy(SceneObject* object);
    void QueueDestroy(Component* component);
    size_t componentCount() const;

    // Sequences.
    SequenceHandle StartSequence(Component* owner, std::string name, Sequence sequence);
    void StopSequence(Component* owner, SequenceHandle handle);
    void StopSequences(Component* owner, std::string_view name); // empty name: all of them
    bool IsRunning(const Component* owner, std::string_view name) const;

    // Delayed calls of registered methods.
    void Invoke(Component* owner, std::string_view method, float delay, float rate, bool repeating);
    void CancelInvoke(Component* owner, std::string_view method); // empty: all of them
    bool IsInvoking(const Component* owner, std::string_view method) const;

    // The application goes to the background (true) and back (false).
    void SendPause(bool paused);
    // The game asked to quit; the main loop ends after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Takes a quit request back (the automation driver's monkey plays on after one).
    void CancelQuit() { quitRequested_ = false; }

    // From any thread: runs `task` on the main thread at the start of the next frame.
    void PostToMainThread(std::function<void()> task);

private:
    Engine();
    struct SequenceSlot {
        Component* owner;
        std::string name;
        Sequence::Handle root;
        uint64_t id;
        bool running;
        bool killed;
    };
    struct DelayedCall {
        Component* owner;
        std::string method;
        const MethodInfo* info;
        void* self;
        double due;
        float rate;
        bool repeating;
        bool alive;
        uint64_t setPass;
    };
    enum class ResumePhase { FixedStep, Frame, EndOfFrame };

    template <class F> void ForEachStarted(FrameHook list, F&& hook);
    void RunPostedTasks();
    void StartPending();
    void LeaveHookList(Component* c, FrameHook hook);
    void ResumeSequences(ResumePhase phase);
    bool ReadyToResume(const SequencePromise& leaf, ResumePhase phase) const;
    void RunSlot(size_t index, Sequence::Handle h);
    void KillSlot(size_t index);
    void FireInvokes();
    void EndOfFrameWork();
    void SwitchStage();
    void Compact();

    std::atomic<double> time_ = 0.0; // read by the log's clock from any thread
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0.0;
    bool inFixedStep_ = false;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    uint64_t resumePass_ = 0;
    int busyDepth_ = 0;
    bool quitRequested_ = false;

    std::unique_ptr<Stage> current_;
    std::unique_ptr<Stage> persistent_;
    std::unique_ptr<Stage> pending_;
    std::shared_ptr<AsyncLoad> pendingOp_;
    uint64_t pendingReadyFrame_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Component*> components_;
    // Per frame hook, the components that may do something in it, in the order of components_.
    std::vector<Component*> hookLists_[3];
    std::unordered_set<std::type_index> hooklessTypes_[3];
    std::vector<Component*> toStart_;
    bool componentsHaveGaps_ = false;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<SequenceSlot> sequences_;
    uint64_t nextSequenceId_ = 1;
    std::vector<DelayedCall> invokes_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> runningPosted_;
};

} // namespace platform
