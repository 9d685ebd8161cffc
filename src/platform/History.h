#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace platform {

// A record of what happened that readers look back into (the log capture, the recorded sounds),
// kept from growing without end over a long run. Entries are numbered from 0, counting those let
// go; entries()[0] is number base(). Those that readers say they no longer ask about
// (ForgetBefore) go once there are limit / 2 of them; beyond twice `limit` the oldest go, whoever
// asks. Entries go in batches, so each costs a constant share.
template <class T> class History {
public:
    explicit History(size_t limit) : limit_(limit) {}

    const std::vector<T>& entries() const { return entries_; }
    size_t base() const { return base_; }
    size_t end() const { return base_ + entries_.size(); }

    void Add(T entry) {
        entries_.push_back(std::move(entry));
        Trim();
    }
    void ForgetBefore(size_t number) {
        forgetBefore_ = std::max(forgetBefore_, number);
        Trim();
    }
    void Clear() {
        entries_.clear();
        base_ = 0;
        forgetBefore_ = 0;
    }

private:
    void Trim() {
        size_t drop = std::min(forgetBefore_ > base_ ? forgetBefore_ - base_ : 0, entries_.size());
        if (drop < limit_ / 2) drop = 0;
        if (entries_.size() > 2 * limit_) drop = std::max(drop, entries_.size() - limit_);
        if (drop == 0) return;
        entries_.erase(entries_.begin(), std::next(entries_.begin(), static_cast<std::ptrdiff_t>(drop)));
        base_ += drop;
    }

    size_t limit_;
    std::vector<T> entries_;
    size_t base_ = 0;
    size_t forgetBefore_ = 0;
};

} // namespace platform
