/*
 * Ties string names to Recorder's fields and to Ping, Say and Count, on top of what Component
 * registers, so that they can be reached by name. The hooks, Note and Calls are not registered
 * here.
 */
#include "Recorder.h"

#include "platform/TypeBuilder.h"

using testing_support::Recorder;

REGISTER_TYPE(Recorder) {
    type.Base<platform::Component>()
        .Field("recordFrames", &Recorder::recordFrames)
        .Field("number", &Recorder::number)
        .Field("speed", &Recorder::speed)
        .Field("label", &Recorder::label)
        .Field("other", &Recorder::other)
        .Field("otherRecorder", &Recorder::otherRecorder)
        .Field("list", &Recorder::list)
        .Field("onPing", &Recorder::onPing)
        .Field("onCount", &Recorder::onCount)
        .Method("Ping", &Recorder::Ping)
        .Method("Say", &Recorder::Say)
        .Method("Count", &Recorder::Count);
}
