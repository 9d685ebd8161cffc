#pragma once

#include "platform/Object.h"

#include <string>

namespace platform {

// The one optional argument of a method called by name (authored callbacks, delayed calls,
// animation events, the automation driver).
struct Value {
    enum class Kind { None, Bool, Int, Float, String, ObjectRef };
    Kind kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
    Ref<Object> object;

    static Value Bool(bool v) {
        Value x;
        x.kind = Kind::Bool;
        x.b = v;
        return x;
    }
    static Value Int(int v) {
        Value x;
        x.kind = Kind::Int;
        x.i = v;
        return x;
    }
    static Value Float(float v) {
        Value x;
        x.kind = Kind::Float;
        x.f = v;
        return x;
    }
    static Value String(std::string v) {
        Value x;
        x.kind = Kind::String;
        x.s = std::move(v);
        return x;
    }
    static Value Obj(Object* v) {
        Value x;
        x.kind = Kind::ObjectRef;
        x.object = v;
        return x;
    }
};

} // namespace platform
