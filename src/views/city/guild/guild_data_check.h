#pragma once
// The guild data check of the guild scene: once a second it compares three sums of the guild
// records with its last look and tells the guild screens what changed: "guild_gift_ask_count"
// (the gift asks of guild record 10), "guild_member_count_change" (the entries of guild record
// 1, posted once the member cache has been refreshed) and "guild_member_job_change" (the sum of
// the members' jobs). Comparing sums keeps the check free while nothing changes; a join and a
// leave in one second, or two jobs swapped, go unseen on purpose.
//
// One instance lives as long as the client; the scene that opens first initialises it, and a
// scene rebuilt after a battle keeps its recorded sums.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/value.h"

namespace guild_data_check {

struct Sums {
    int64_t members = 0;
    double jobs = 0;
    double giftAsks = 0;
    bool operator==(const Sums&) const = default;
};
// The sums over guild record 1 (entries, their `job`s; a job that is no number counts 0) and
// record 10 (fields 4 and 5 of each ask; absent fields count 0). Entries that are not records
// are skipped.
Sums sums(const Value& members, const Value& giftAsks);

using Post = std::function<void(std::string_view message)>;

// Records the sums of now without posting; later checks post through post.
void init(Post post);
bool initialised();
// One check.
void onUpdate();
// Forgets the instance (a reload, tests).
void reset();

}  // namespace guild_data_check
