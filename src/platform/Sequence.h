#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace platform {

class Component;

// What a suspended sequence waits for; the engine resumes it in the matching frame phase.
enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, FixedStep, Until, Child };

struct SequencePromise;

// A timed sequence: a C++20 coroutine owned by a component (see Component::StartSequence).
// Awaiting another Sequence runs it nested: its first step runs at once, and the outer one
// continues when it finishes.
//
// Order: starting runs the first step at once, inside StartSequence, up to the first wait. Waits
// resume in their frame phase, in the order the sequences were started: WaitForFixedStep after
// each physics step; WaitForSeconds, WaitForNextFrame and WaitUntil after OnFrame (before the
// delayed calls and OnLateFrame; never in the frame the wait began); WaitForEndOfFrame after
// rendering. A sequence that its owner's deactivation or destruction stops is dropped unrun: its
// frame is destroyed without resuming, so code after its wait never runs.
//
// Cost: starting allocates the coroutine frame (and the name); waiting and resuming allocate
// nothing. Each resume phase visits every running sequence once, and a WaitUntil predicate is
// evaluated once per frame until it holds, so keep predicates cheap. StopSequence by name and
// IsRunning look through all running sequences.
//
// Threading: main thread only; a sequence never outlives its owner.
class [[nodiscard]] Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = std::coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const;
    Handle Release() { return std::exchange(handle_, {}); }

    // Nesting.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct SequencePromise {
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;  // WaitKind::Seconds: game time to resume at
    uint64_t waitFrame = 0; // the frame the wait began in
    uint64_t waitPass = 0;  // the resume pass counter when the wait began
    bool (*until)(void*) = nullptr;
    void* untilState = nullptr;
    Sequence::Handle child;  // the nested sequence being awaited
    Sequence::Handle parent; // who awaits this one

    Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#ifdef __EMSCRIPTEN__
        // The browser build cannot hand over by a tail call (its frame loop must stay able to
        // suspend): the parent is resumed from here, one call deeper.
        void await_suspend(Sequence::Handle h) noexcept;
#else
        std::coroutine_handle<> await_suspend(Sequence::Handle h) noexcept;
#endif
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept {
        return {};
    }
    void return_void() {}
    void unhandled_exception();
};

// Marks the promise as waiting; used by the awaiters below.
void BeginWait(SequencePromise& p, WaitKind kind);
double SequenceClockNow();

// co_await WaitForSeconds(s): game time; resumes on the first frame at or after the deadline
// (a later frame than the one it began in, so 0 means the next frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        BeginWait(h.promise(), WaitKind::Seconds);
        h.promise().deadline = SequenceClockNow() + static_cast<double>(seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { BeginWait(h.promise(), WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { BeginWait(h.promise(), WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

struct WaitForFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { BeginWait(h.promise(), WaitKind::FixedStep); }
    void await_resume() const noexcept {}
};

// co_await WaitUntil([&]{ return done; }): checked once per frame after the frame hooks.
// The predicate lives in the coroutine frame, so waiting allocates nothing.
template <class F> struct WaitUntil {
    F predicate;
    explicit WaitUntil(F f) : predicate(std::move(f)) {}
    bool await_ready() { return predicate(); }
    void await_suspend(Sequence::Handle h) {
        BeginWait(h.promise(), WaitKind::Until);
        h.promise().until = [](void* self) { return static_cast<WaitUntil*>(self)->predicate(); };
        h.promise().untilState = this;
    }
    void await_resume() const noexcept {}
};

// Identifies one started sequence, to stop it again.
struct SequenceHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

} // namespace platform
