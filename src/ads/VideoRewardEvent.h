#pragma once

#include "platform/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// The callback type of the reward event: no argument, nothing returned.
using VideoRewardDel = std::function<void()>;

// The reward event: subscribers are called once per reward, in the order they subscribed. A
// subscriber is known by its owner and a name, so it can remove itself (also from inside its
// own call). A subscriber whose owner has been destroyed is never called and is dropped.
class VideoRewardEvent {
public:
    void Add(const platform::Object* owner, std::string name, VideoRewardDel fn);
    void Remove(const platform::Object* owner, const std::string& name);
    bool Contains(const platform::Object* owner, const std::string& name) const;
    // Calls every subscriber subscribed when the call began.
    void Invoke();
    size_t size() const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        platform::Ref<platform::Object> owner;
        bool owned;
        const platform::Object* key;
        std::string name;
        VideoRewardDel fn;
        bool alive;
    };
    std::vector<Entry> entries_;
    int raising_ = 0;
};

} // namespace game
