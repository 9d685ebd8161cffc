#pragma once

#include "platform/Object.h"

#include <cstdint>
#include <vector>

namespace game {

// The listener list both kinds of channel keep. Entries carry a registration serial, so the list
// is always in ascending serial order (appended on register; the first occurrence removed on
// unregister).
template <class L> class ChannelListeners {
public:
    void Append(L* listener) { entries_.push_back({listener, nextSerial_++}); }
    void RemoveFirst(L* listener) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->listener.Get() == listener) {
                entries_.erase(it);
                return;
            }
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    L* at(size_t i) const { return entries_[i].listener.Get(); }

    // Notifies from the last registered to the first, by index over the live list, with no copy
    // and no allocation. Whatever responses do to the list meanwhile, nobody is notified twice and
    // a listener registered during the raise is not notified by it: the walk moves on to the
    // entry registered just before the one notified last.
    void Raise() const {
        uint64_t below = nextSerial_; // serials at or above this are notified already or new
        size_t i = entries_.size();
        while (i > 0) {
            if (i > entries_.size()) i = entries_.size();
            while (i > 0 && entries_[i - 1].serial >= below)
                --i;
            if (i == 0) break;
            const Entry& e = entries_[i - 1];
            below = e.serial;
            if (L* listener = e.listener.Get()) listener->OnEventRaised();
        }
    }

private:
    struct Entry {
        platform::Ref<L> listener;
        uint64_t serial;
    };
    std::vector<Entry> entries_;
    uint64_t nextSerial_ = 0;
};

} // namespace game
