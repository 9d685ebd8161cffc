#pragma once

#include "platform/Object.h"
#include "platform/Serialization.h"
#include "platform/Value.h"

#include <algorithm>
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
// The owner is held as a weak reference: once it is destroyed its listeners are never called
// again and are dropped (a listener usually captures its owner). Raising allocates nothing and
// walks one contiguous array; listeners added or removed while raising change the list from the
// next raise on (one added during a raise waits aside until the outermost raise is over, so the
// entry being called never moves).
template <class... Args> class CallbackList : public CallbackListBase {
    static_assert(sizeof...(Args) <= 1);

public:
    using Fn = std::function<void(Args...)>;

    void AddListener(const Object* owner, std::string method, Fn fn) {
        DropOrphans();
        (raising_ > 0 ? waiting_ : runtime_)
            .push_back({owner, owner != nullptr, std::move(method), std::move(fn)});
    }
    // Without an owner: removable only by RemoveAllListeners.
    void AddListener(Fn fn) { AddListener(nullptr, {}, std::move(fn)); }
    void RemoveListener(const Object* owner, const std::string& method) {
        for (auto* list : {&runtime_, &waiting_})
            for (auto& e : *list)
                if (e.alive && e.Owns(owner) && e.method == method) Remove(e);
        Tidy();
    }
    void RemoveAllListeners() {
        for (auto* list : {&runtime_, &waiting_})
            for (auto& e : *list)
                if (e.alive) Remove(e);
        Tidy();
    }
    size_t runtimeListenerCount() const {
        size_t n = 0;
        for (auto* list : {&runtime_, &waiting_})
            for (auto& e : *list)
                n += e.alive && !e.removing && !e.Orphaned() ? 1 : 0;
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
        for (Entry& e : runtime_) { // nothing is added to runtime_ while raising
            if (!e.alive) continue;
            if (e.Orphaned()) {
                Remove(e);
                continue;
            }
            e.fn(args...);
        }
        --raising_;
        if (NeedsTidy()) Tidy();
    }

private:
    struct Entry {
        Ref<const Object> owner;
        bool hasOwner; // added with an owner, which may since be gone
        std::string method;
        Fn fn;
        bool alive = true;
        bool removing = false; // removed during the raise under way

        bool Orphaned() const { return hasOwner && !owner; }
        bool Owns(const Object* o) const { return o ? owner.Get() == o : !hasOwner; }
    };
    // Forgets listeners whose owner is gone, so lists that outlive many owners stay small.
    // Amortised: a sweep runs only once the list has doubled since the last one.
    void DropOrphans() {
        if (raising_ > 0 || runtime_.size() < sweepAt_) return;
        for (auto& e : runtime_)
            if (e.alive && e.Orphaned()) Remove(e);
        Tidy();
        sweepAt_ = std::max<size_t>(16, 2 * runtime_.size());
    }
    void Remove(Entry& e) {
        if (raising_ > 0)
            e.removing = true;
        else
            e.alive = false;
        hasRemoved_ = true;
    }
    // Once no raise is under way: removals take effect and the listeners added meanwhile join
    // the end of the list. A raise that changed nothing walks nothing more.
    bool NeedsTidy() const { return raising_ == 0 && (hasRemoved_ || !waiting_.empty()); }
    void Tidy() {
        if (!NeedsTidy()) return;
        for (auto* list : {&runtime_, &waiting_})
            for (auto& e : *list)
                if (e.removing) e.alive = e.removing = false;
        for (auto& e : waiting_)
            runtime_.push_back(std::move(e));
        waiting_.clear();
        if (!hasRemoved_) return;
        std::erase_if(runtime_, [](const Entry& e) { return !e.alive; });
        hasRemoved_ = false;
    }
    std::vector<Entry> runtime_;
    std::vector<Entry> waiting_; // added during the raise under way
    size_t sweepAt_ = 16;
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
