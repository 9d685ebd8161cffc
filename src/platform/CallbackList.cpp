/*
 * Loads, calls and remaps callbacks written in data. Loading resolves type and method names at
 * once, so a wrong name fails there and not at the call, while object references are filled in
 * through setters that may run later. A call then needs only the live target, a cast and the
 * choice of argument. Remapping redirects the references of entries to the objects that replace
 * them.
 */
#include "platform/CallbackList.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

void AuthoredCallback::Call(const Value* dynamicArg) const {
    Object* object = target.Get();
    // A target that was never filled in or has since been destroyed makes the call do nothing.
    if (!object || !method) return;
    const TypeInfo* type = TypeRegistry::Instance().OfObject(*object);
    if (!type) return;
    // The method may be declared on a base of the target's type, and `invoke` needs a pointer to
    // that declaring part. A target that cannot be cast to it is skipped.
    void* self = type->CastTo(type->fromObject(object), *declaring);
    if (!self) return;
    static const Value none;
    // A fixed argument wins over the raised one: in a list raised with 2, an entry with arg 5
    // receives 5 and an entry without one receives 2. All three choices are existing objects, so
    // choosing copies no Value.
    method->invoke(self, hasArg ? arg : (dynamicArg ? *dynamicArg : none));
}

namespace {

void ReadArg(const json& j, const MethodInfo& method, AuthoredCallback& entry, LoadContext& ctx) {
    LoadContext::Scope scope(ctx, "arg");
    entry.hasArg = true;
    switch (method.argKind) {
    case ArgKind::None:
        // Relies on Fail not returning; there is no break to keep this case out of the next one.
        ctx.Fail(fmt::format("method {} takes no argument", method.name));
    case ArgKind::Bool: {
        bool b = false;
        FieldCodec<bool>::Read(j, b, ctx);
        entry.arg = Value::Bool(b);
        break;
    }
    case ArgKind::Int: {
        int i = 0;
        FieldCodec<int>::Read(j, i, ctx);
        entry.arg = Value::Int(i);
        break;
    }
    case ArgKind::Float: {
        float f = 0;
        FieldCodec<float>::Read(j, f, ctx);
        entry.arg = Value::Float(f);
        break;
    }
    case ArgKind::String: {
        std::string s;
        FieldCodec<std::string>::Read(j, s, ctx);
        entry.arg = Value::String(s);
        break;
    }
    case ArgKind::Enum: {
        const TypeInfo* e = TypeRegistry::Instance().Find(method.argType);
        if (!e) ctx.Fail("an enumeration that is not registered");
        entry.arg = Value::Int(ReadEnum(*e, j, ctx));
        break;
    }
    case ArgKind::ObjectRef: {
        // The kind is set now because the setter below fills in only the object, possibly later.
        // RemapAuthoredCallbacks also goes by this kind.
        entry.arg.kind = Value::Kind::ObjectRef;
        Value* out = &entry.arg;
        ReadObjectRef(j, ctx, method.argType, [out](Object* o) { out->object = o; });
        break;
    }
    }
}

} // namespace

void ReadAuthoredCallbacks(const json& j, std::vector<AuthoredCallback>& out, LoadContext& ctx) {
    ExpectType(j, j.is_array(), "an array of callback entries", ctx);
    // Clearing first makes every entry start from its defaults when a list is read again.
    out.clear();
    out.resize(j.size()); // sized first: deferred references point into it
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope scope(ctx, i);
        const json& e = j[i];
        ExpectType(e, e.is_object() && e.contains("target") && e.contains("method"),
                   "a callback {\"target\", \"component\", \"method\", \"arg\"}", ctx);
        // Rejecting unknown keys turns a misspelled "arg" into a load error instead of a call that
        // silently lacks its argument.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                ctx.FailAt(ctx.pointer() + "/" + it.key(),
                           fmt::format("unknown key \"{}\" of a callback", it.key()));
        AuthoredCallback& entry = out[i];
        std::string componentName;
        if (e.contains("component")) {
            LoadContext::Scope s(ctx, "component");
            FieldCodec<std::string>::Read(e["component"], componentName, ctx);
        }
        // Without a component name the method is looked up on the scene object itself.
        const TypeInfo* type =
            componentName.empty() ? registry.Of<SceneObject>() : registry.Find(componentName);
        if (!type)
            ctx.FailAt(ctx.pointer() + "/component",
                       fmt::format("unknown component type \"{}\"", componentName));
        std::string methodName;
        {
            LoadContext::Scope s(ctx, "method");
            FieldCodec<std::string>::Read(e["method"], methodName, ctx);
            // Also fills in `declaring`, the type Call later casts the target to.
            entry.method = type->FindMethod(methodName, &entry.declaring);
            if (!entry.method)
                ctx.Fail(fmt::format("{} has no method \"{}\" that data may call", type->name, methodName));
        }
        // Must follow the method lookup, since the method's argument kind decides how the value is
        // read.
        if (e.contains("arg")) ReadArg(e["arg"], *entry.method, entry, ctx);
        // Works on a copy because the component name may be added: a target {"ref": "x"} with
        // component "MenuManager" is resolved as {"ref": "x", "component": "MenuManager"}. A
        // component named inside the target itself is kept.
        json ref = e["target"];
        if (ref.is_object() && !componentName.empty() && !ref.contains("component"))
            ref["component"] = componentName;
        LoadContext::Scope s(ctx, "target");
        AuthoredCallback* slot = &entry;
        ReadObjectRef(ref, ctx, typeid(Object), [slot](Object* o) { slot->target = o; });
    }
}

void RemapAuthoredCallbacks(std::vector<AuthoredCallback>& entries, const RefRemap& remap) {
    for (AuthoredCallback& e : entries) {
        // A reference the remap has no replacement for stays as it is, so an entry can go on
        // pointing at an object outside the remapped set.
        if (Object* to = remap.Find(e.target.Get())) e.target = to;
        if (e.arg.kind == Value::Kind::ObjectRef)
            if (Object* to = remap.Find(e.arg.object.Get())) e.arg.object = to;
    }
}

} // namespace platform
