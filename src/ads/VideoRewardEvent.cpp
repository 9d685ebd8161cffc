/*
 * Keeps the reward subscribers in a list that may change while it is being called. Removal only
 * marks an entry as dead during a call, and the outermost Invoke erases the marked ones, so
 * indexes stay valid.
 */
#include "ads/VideoRewardEvent.h"

#include <algorithm>

namespace game {

// A null owner is allowed: owned then stays false, so the entry is not mistaken for one whose
// owner was destroyed. Adding the same pair twice gives two calls, and one Remove ends both.
void VideoRewardEvent::Add(const platform::Object* owner, std::string name, VideoRewardDel fn) {
    entries_.push_back({platform::Ref<platform::Object>(const_cast<platform::Object*>(owner)),
                        owner != nullptr, owner, std::move(name), std::move(fn), true});
}

void VideoRewardEvent::Remove(const platform::Object* owner, const std::string& name) {
    for (Entry& e : entries_)
        if (e.alive && e.key == owner && e.name == name) e.alive = false;
    if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

bool VideoRewardEvent::Contains(const platform::Object* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.alive && e.key == owner && e.name == name; });
}

size_t VideoRewardEvent::size() const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive && (!e.owned || e.owner); }));
}

void VideoRewardEvent::Invoke() {
    ++raising_;
    // With three entries, a fourth added by the first waits for the next reward.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].alive) continue;
        if (entries_[i].owned && !entries_[i].owner) {
            entries_[i].alive = false; // its owner is gone: nothing left to reward
            continue;
        }
        VideoRewardDel fn = entries_[i].fn; // the list may grow while it runs
        fn();
    }
    --raising_;
    if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

} // namespace game
