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

std::coroutine_handle<> SequencePromise::FinalAwaiter::await_suspend(Sequence::Handle h) noexcept {
    Sequence::Handle parent = h.promise().parent;
    if (!parent) return std::noop_coroutine();
    // Only hand control back when the parent really is suspended on us (it is not while the
    // child finishes inside its parent's await_suspend).
    if (parent.promise().child != h) return std::noop_coroutine();
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
    return parent;
}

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
