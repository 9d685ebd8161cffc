#pragma once

#include "platform/Object.h"
#include "platform/Serialization.h"
#include "platform/Value.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One authored entry: a registered method on an object or one of its components, with an
// optional fixed argument. Without a fixed argument, a CallbackList<int> passes its own.
struct AuthoredCallback {
    Ref<Object> target; // the component (or the scene object) to call
    const MethodInfo* method = nullptr;
    const TypeInfo* declaring = nullptr;
    bool hasArg = false;
    Value arg;

    void Call(const Value* dynamicArg) const;
};

class CallbackListBase {
public:
    // Authored entries first, then run-time ones in the order added.
    const std::vector<AuthoredCallback>& authored() const { return authored_; }
    std::vector<AuthoredCallback>& authored() { return authored_; }

protected:
    std::vector<AuthoredCallback> authored_;
    int raising_ = 0;
    bool hasRemoved_ = false;
};

// A list of callbacks invoked together. A run-time listener is known by its owner and a
// method name, so it can be removed again; removing all listeners removes only run-time ones.
// Raising allocates nothing; listeners added or removed while raising change the list from the
// next raise on.
template <class... Args> class CallbackList : public CallbackListBase {
    static_assert(sizeof...(Args) <= 1);

public:
    using Fn = std::function<void(Args...)>;

    void AddListener(const Object* owner, std::string method, Fn fn) {
        runtime_.push_back({owner, std::move(method), std::move(fn), true, raising_ > 0});
    }
    // Without an owner: removable only by RemoveAllListeners.
    void AddListener(Fn fn) { AddListener(nullptr, {}, std::move(fn)); }
    void RemoveListener(const Object* owner, const std::string& method) {
        for (auto& e : runtime_)
            if (e.alive && e.owner == owner && e.method == method) Remove(e);
        Tidy();
    }
    void RemoveAllListeners() {
        for (auto& e : runtime_)
            if (e.alive) Remove(e);
        Tidy();
    }
    size_t runtimeListenerCount() const {
        size_t n = 0;
        for (auto& e : runtime_)
            n += e.alive && !e.removing ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++raising_;
        for (size_t i = 0; i < authored_.size(); ++i) {
            if constexpr (sizeof...(Args) == 1) {
                int first = 0;
                ((first = static_cast<int>(args)), ...);
                Value v = Value::Int(first);
                authored_[i].Call(&v);
            } else {
                authored_[i].Call(nullptr);
            }
        }
        const size_t count = runtime_.size();
        for (size_t i = 0; i < count; ++i)
            if (runtime_[i].alive && !runtime_[i].added) {
                Fn& fn = runtime_[i].fn;
                fn(args...);
            }
        --raising_;
        Tidy();
    }

private:
    struct Entry {
        const Object* owner;
        std::string method;
        Fn fn;
        bool alive;
        bool added;            // added during the raise under way
        bool removing = false; // removed during the raise under way
    };
    void Remove(Entry& e) {
        if (raising_ > 0)
            e.removing = true;
        else
            e.alive = false;
        hasRemoved_ = true;
    }
    void Tidy() {
        if (raising_ > 0) return;
        for (auto& e : runtime_) {
            e.added = false;
            if (e.removing) e.alive = e.removing = false;
        }
        if (!hasRemoved_) return;
        std::erase_if(runtime_, [](const Entry& e) { return !e.alive; });
        hasRemoved_ = false;
    }
    std::deque<Entry> runtime_; // stable while a listener adds another
};

// Authored callback entries: [{"target": {"ref": ...}, "component": "MenuManager", "method": "...", "arg":
// ...}]
void ReadAuthoredCallbacks(const nlohmann::json& j, std::vector<AuthoredCallback>& out, LoadContext& ctx);
void RemapAuthoredCallbacks(std::vector<AuthoredCallback>& entries, const RefRemap& remap);

template <class... Args> struct FieldCodec<CallbackList<Args...>> {
    static void Read(const nlohmann::json& j, CallbackList<Args...>& out, LoadContext& ctx) {
        ReadAuthoredCallbacks(j, out.authored(), ctx);
    }
    static void Remap(CallbackList<Args...>& v, const RefRemap& remap) {
        RemapAuthoredCallbacks(v.authored(), remap);
    }
    // Only the authored entries are part of a copy.
    static void Copy(CallbackList<Args...>& d, const CallbackList<Args...>& s) {
        d.authored() = s.authored();
    }
};

} // namespace platform
