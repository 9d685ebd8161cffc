#include "platform/Sequence.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

#include <exception>

namespace platform {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::Done() const {
    return !handle_ || handle_.done();
}

bool Sequence::await_suspend(Handle parent) {
    handle_.promise().parent = parent;
    handle_.resume();
    // Finished in its first step: the outer sequence goes on at once.
    if (handle_.done()) return false;
    parent.promise().child = handle_;
    parent.promise().wait = WaitKind::Child;
    return true;
}

namespace {

// The parent to hand control back to when `h` finishes: only one really suspended on it (it is not
// while the child finishes inside its parent's await_suspend).
Sequence::Handle ParentToResume(Sequence::Handle h) {
    Sequence::Handle parent = h.promise().parent;
    if (!parent || parent.promise().child != h) return {};
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
    return parent;
}

} // namespace

#ifdef __EMSCRIPTEN__
void SequencePromise::FinalAwaiter::await_suspend(Sequence::Handle h) noexcept {
    if (Sequence::Handle parent = ParentToResume(h)) parent.resume();
}
#else
std::coroutine_handle<> SequencePromise::FinalAwaiter::await_suspend(Sequence::Handle h) noexcept {
    if (Sequence::Handle parent = ParentToResume(h)) return parent;
    return std::noop_coroutine();
}
#endif

void SequencePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Sequence stopped by an exception");
    }
}

void BeginWait(SequencePromise& p, WaitKind kind) {
    Engine& engine = Engine::Get();
    p.wait = kind;
    p.waitFrame = engine.frameCount();
    p.waitPass = engine.resumePass();
}

double SequenceClockNow() {
    return Engine::Get().time();
}

} // namespace platform
