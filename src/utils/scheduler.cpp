/*
 * Runs timed callbacks from a map of entries, walking them by a kept list of tags. Adding or
 * removing an entry clears orderValid_, and the next update rebuilds the list from the map, whose
 * key order gives the ascending walk. A fresh serial per add tells an entry from its replacement
 * under the same tag.
 */
#include "utils/scheduler.h"

#include "base/error_hook.h"

Scheduler::Tag Scheduler::add(Callback cb, double interval, double delay, std::optional<Tag> tag) {
    Tag t = tag ? *tag : idx_--;
    entries_[t] = Entry{std::make_shared<Callback>(std::move(cb)), interval, delay, ++serial_};
    orderValid_ = false;
    return t;
}

void Scheduler::unSchedule(Tag tag) {
    entries_.erase(tag);
    orderValid_ = false;
}

void Scheduler::unSchedulerAll() {
    entries_.clear();
    orderValid_ = false;
}

void Scheduler::update(double dt) {
    if (!orderValid_ || order_.empty()) {
        order_.clear();
        for (const auto& [tag, entry] : entries_)
            order_.push_back(tag);
        orderValid_ = true;
    }
    // Walk a copy: a callback may change the entries and so the kept order.
    const std::vector<Tag> order = order_;
    for (Tag tag : order) {
        auto it = entries_.find(tag);
        if (it == entries_.end()) continue;
        if (it->second.delay < 0) {
            const uint64_t serial = it->second.serial;
            // This second reference keeps the callback alive while it runs, since it may erase its
            // own entry.
            std::shared_ptr<Callback> cb = it->second.cb;
            bool keep = true;
            guard("scheduler", [&] { keep = (*cb)(); });
            // The callback may have removed or replaced its own entry.
            it = entries_.find(tag);
            if (it == entries_.end() || it->second.serial != serial) continue;
            if (!keep) {
                entries_.erase(it);
                orderValid_ = false;
                continue;
            }
            // With interval 1, delay 0 and dt 0.4, the first update leaves -0.4; the second fires
            // and leaves -0.4 + 1 - 0.4 = 0.2.
            it->second.delay += it->second.dt;
        }
        it->second.delay -= dt;
    }
}
