/*
 * Runs a task later by starting a waiting sequence on the given component.
 */
#include "shell/Timer.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

namespace game {

namespace {

// Both parameters are taken by value: the sequence outlives the Schedule call and must own the
// task.
platform::Sequence RunAfter(float delay, Timer::Task task) {
    co_await platform::WaitForSeconds(delay);
    if (task) task();
}

} // namespace

void Timer::Schedule(platform::Component* component, float delay, Task task) {
    if (!component) {
        platform::Log::Error("Timer.Schedule: no component to run the task on");
        return;
    }
    behaviour = component;
    component->StartSequence("Schedule", RunAfter(delay, std::move(task)));
}

} // namespace game
