#pragma once
// Scheduler: a screen's table of timed callbacks, without a clock of its own.
//
// Model: the owner advances it with update(dt) once per frame; a screen's timers stop when the
// screen stops updating and end when it calls unSchedulerAll() on exit. Each entry has a
// countdown that starts at its delay. An update walks the tags in ascending order (automatic
// tags are negative, newest first, and come before a caller's own positive tags); an entry whose
// countdown is below 0 is called, gains one interval, and every visited entry loses dt. So the
// first call comes on the update after the one in which the elapsed time passed the delay (with
// delay 0, on the second update), an entry fires at most once per update, and calls missed by a
// long update are made up one per update.
//
// A callback ends its entry by returning exactly false; returning nothing keeps it. Entries
// scheduled during an update wait for the next one; removing or replacing an entry during an
// update takes effect for the tags not yet visited. A callback that throws is reported through
// the error hook, its countdown advances as if it had returned, and the entries after it run.

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/value.h"

class Scheduler {
public:
    using Tag = int64_t;

    Scheduler() = default;

    // Stores the callback under tag (replacing an entry with that tag), or under the next
    // automatic tag; returns the tag used. The callback may return void (it never ends itself),
    // bool or a Value (an exact false ends the entry).
    template <class F>
    Tag schedule(F&& cb, double interval = 1, double delay = 0, std::optional<Tag> tag = {}) {
        return add(wrap(std::forward<F>(cb)), interval, delay, tag);
    }
    void unSchedule(Tag tag);
    // Removes every entry; the automatic tags go on from where they were.
    void unSchedulerAll();
    void update(double dt);

    size_t size() const { return entries_.size(); }
    bool has(Tag tag) const { return entries_.contains(tag); }

private:
    // true keeps the entry.
    using Callback = std::function<bool()>;
    struct Entry {
        std::shared_ptr<Callback> cb;
        double dt;
        double delay;
        uint64_t serial;
    };

    template <class F>
    static Callback wrap(F&& cb) {
        using R = std::invoke_result_t<std::decay_t<F>&>;
        if constexpr (std::is_void_v<R>) {
            return [f = std::forward<F>(cb)]() mutable {
                f();
                return true;
            };
        } else if constexpr (std::is_same_v<R, bool>) {
            return std::forward<F>(cb);
        } else {
            static_assert(std::is_convertible_v<R, Value>,
                          "a callback returns void, bool or Value");
            return [f = std::forward<F>(cb)]() mutable {
                Value r = f();
                return !(r.isBool() && !r.asBool());
            };
        }
    }
    Tag add(Callback cb, double interval, double delay, std::optional<Tag> tag);

    std::map<Tag, Entry> entries_;
    std::vector<Tag> order_;
    bool orderValid_ = false;
    Tag idx_ = -1;
    uint64_t serial_ = 0;
};
