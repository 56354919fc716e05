/*
 * Turns the loosely typed Values of the exploration records into plain structs and answers the
 * views' questions about them. taskOf() decodes a task, and stateOf(), slotsOf(), rewardsOf() and
 * firstHero() read its parts, while taskArray() packs it again. Both candidate builders pass
 * heroes through the same fits() test and the same sort, though borrowed and own heroes arrive in
 * different layouts. Nothing is remembered between calls: positions, chosen cards and random
 * numbers come in as arguments, and storing a result is left to the caller.
 */
#include "views/city/guild/guild_tansuo_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/log.h"
#include "config/guild_activity.h"
#include "config/tsv.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace guild_tansuo {

namespace {

constexpr std::string_view kTag = "guild_tansuo";
// Positions in the array form of a hero, where position 1 is the card id. Own heroes come with
// named fields instead, so these apply only to garrison heroes and to rentOf().
constexpr int64_t kHeroQuality = 4;
constexpr int64_t kHeroPlayState = 14;
constexpr int64_t kHeroCp = 9;

// Rounds down, so 2.9 gives 2 and -0.5 gives -1. A Value that is not a number gives def; text is
// not parsed here, unlike in wholeKey().
int64_t whole(const Value& v, int64_t def = 0) {
    return v.isNumber() ? static_cast<int64_t>(std::floor(v.asNumber())) : def;
}

// Brings number keys and digit texts to one form, so 7, "7" and "007" all give 7. Empty text, a
// sign or a decimal point gives no value.
std::optional<int64_t> wholeKey(const Value& key) {
    if (key.isIntegral()) return key.asInt();
    if (!key.isString()) return std::nullopt;
    const std::string_view text = key.asString();
    // The limit of 15 digits keeps std::stoll below within the range of int64_t, so it cannot
    // throw.
    if (text.empty() || text.size() > 15 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(std::string(text));
}

// The common test for borrowed and own heroes. A missing play state counts as 0 and passes, while
// a missing quality counts as 0 and fails any minimum above 0. The card table is read last, after
// the cheap checks have passed.
bool fits(const Value& quality, const Value& playState, const Value& cardId, int64_t minQuality,
          int64_t combo, const std::set<int64_t>& chosen) {
    if (!cardId.isIntegral() || chosen.count(cardId.asInt())) return false;
    if (whole(quality) < minQuality) return false;
    if (whole(playState) != 0) return false;
    return comboFits(tsv::commonRow("card", cardId).get("comboType"), combo);
}

}  // namespace

// Decodes by position; position 6 is not read. Any table counts as present, even an empty one, and
// a missing level becomes 1 while the other numbers become 0.
Task taskOf(const Value& entry) {
    Task t;
    if (!entry.isTable()) return t;
    t.present = true;
    t.lv = whole(entry.get(1), 1);
    t.taskId = whole(entry.get(2));
    t.stateBeginTime = whole(entry.get(3));
    t.stateEndTime = whole(entry.get(4));
    t.isEndFlag = whole(entry.get(5)) == 1;
    t.rolesInfo = entry.get(7);
    t.heros = entry.get(8);
    t.rewards = entry.get(9);
    return t;
}

// The order matters: a finished task usually still has its begin time, so the end flag must be
// tested first. The end time is not consulted, so a task whose time has run out stays Running
// until the flag is set.
TaskState stateOf(const Task& t) {
    if (!t.present) return TaskState::None;
    if (t.isEndFlag) return TaskState::Finished;
    return t.stateBeginTime != 0 ? TaskState::Running : TaskState::NotStarted;
}

Value firstHero(const Task& t) {
    const Value first = t.heros.isTable() ? t.heros.get(1) : Value();
    return first.isIntegral() ? first : Value();
}

// Writes the positions taskOf() reads, with 0 at the unread position 6. Nil parts become empty
// tables so that positions 7 to 9 are filled. The present mark is not written, so an absent task
// packed here reads back as present.
Value taskArray(const Task& t) {
    return makeList({t.lv, t.taskId, t.stateBeginTime, t.stateEndTime, t.isEndFlag ? 1 : 0, 0,
                     t.rolesInfo.isNil() ? makeTable() : t.rolesInfo,
                     t.heros.isNil() ? makeTable() : t.heros,
                     t.rewards.isNil() ? makeTable() : t.rewards});
}

std::array<Slot, kSlots> slotsOf(const Value& rolesInfo) {
    std::array<Slot, kSlots> out{};
    if (!rolesInfo.isTable()) return out;
    for (int i = 1; i <= kSlots; ++i) {
        const Value role = rolesInfo.get(i);
        const Table* list = role.tablePtr();
        // An empty role leaves its slot absent without moving the later ones: with roles 1 and 3
        // filled, the result has entries 0 and 2 present.
        if (!list || (list->length() == 0 && role.get(1).isNil())) continue;
        Slot& s = out[static_cast<size_t>(i - 1)];
        s.present = true;
        s.quality = whole(role.get(1));
        s.combo = whole(role.get(2));
        // Any value at position 3 marks a garrison slot, even 0; only nil leaves it unmarked.
        s.garrison = !role.get(3).isNil();
    }
    return out;
}

int presentSlots(const std::array<Slot, kSlots>& slots) {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.present; }));
}

// Sorting by id, then count, makes the result independent of the table's own order. Entries with
// an unreadable id or a count that is not a number are dropped.
std::vector<std::pair<int64_t, double>> rewardsOf(const Value& rewards) {
    std::vector<std::pair<int64_t, double>> out;
    if (const Table* all = rewards.tablePtr())
        all->forEach([&](const Value& id, const Value& count) {
            // Item ids come as numbers or, from a JSON record, as texts of digits.
            const std::optional<int64_t> item = wholeKey(id);
            if (item && count.isNumber()) out.emplace_back(*item, count.asNumber());
        });
    std::sort(out.begin(), out.end());
    return out;
}

int64_t runningCount(const Value& tasks) {
    int64_t n = 0;
    for (int i = 1; i <= kAreas; ++i)
        if (stateOf(taskOf(tasks.isTable() ? tasks.get(i) : Value())) == TaskState::Running) ++n;
    return n;
}

std::string placeKey(int area) {
    return "tspos_" + std::to_string(area);
}

// Keeps an area from jumping about between draws: the stored position holds as long as it belongs
// to the same task. This only computes the place; placeRecord() builds the record that a later
// call compares.
Place placeFor(const Task& t, const Value& stored, Place base, Random& random) {
    if (stored.isTable() && stored.get("posx").isNumber() && stored.get("posy").isNumber() &&
        whole(stored.get("lv")) == t.lv && whole(stored.get("taskId")) == t.taskId) {
        const int64_t begin = whole(stored.get("stateBeginTime"));
        // A begin time of 0 on either side matches, so a task placed before its start (0) keeps
        // its place once it runs (say 5000). Stored 5000 against 9000 means another run of the
        // same task, which gets a new place.
        if (begin == t.stateBeginTime || begin == 0 || t.stateBeginTime == 0)
            return {stored.get("posx").asNumber(), stored.get("posy").asNumber()};
    }
    // The offsets are added to the base, never to an earlier result, so repeated draws do not
    // drift: base (100, 50) with 120 and 60 gives (220, 110).
    const double dx = static_cast<double>(random.nextInt(0, 400));
    const double dy = static_cast<double>(random.nextInt(30, 200));
    return {base.x + dx, base.y + dy};
}

Value placeRecord(const Task& t, Place p) {
    return makeMap({{"lv", t.lv},
                    {"taskId", t.taskId},
                    {"stateBeginTime", t.stateBeginTime},
                    {"stateEndTime", t.stateEndTime},
                    {"posx", p.x},
                    {"posy", p.y}});
}

// A card may carry one combo type or a list: a list of 1 and 3 fits combo 3 but not 2. Anything
// else, including a missing type, fits nothing. List entries that are not numbers count as -1 so
// that they cannot match combo 0.
bool comboFits(const Value& comboType, int64_t combo) {
    if (comboType.isNumber()) return whole(comboType) == combo;
    bool found = false;
    if (const Table* list = comboType.tablePtr())
        list->forEachIndex(
            [&](int64_t, const Value& c) { found = found || whole(c, -1) == combo; });
    return found;
}

std::vector<Candidate> garrisonCandidates(const Value& garrisons, int64_t me, int64_t quality,
                                          int64_t combo, const std::set<int64_t>& chosen) {
    std::vector<Candidate> out;
    const Table* all = garrisons.tablePtr();
    if (!all) return out;
    all->forEach([&](const Value& key, const Value& entry) {
        if (!entry.isTable()) return;
        const std::string text = key.isString() ? std::string(key.asString()) : key.describe();
        // Searching from the end leaves everything before the last "_" as the head: "1005_3" gives
        // lender 1005, while "12_3_7" gives the head "12_3", which is not all digits and so gives
        // lender 0.
        const size_t cut = text.rfind('_');
        if (cut == std::string::npos) {
            logf(LogLevel::Warn, kTag, "garrison key {} has no \"_\": not offered", text);
            return;
        }
        const Value hero = entry.get("hero");
        if (!hero.isTable()) return;
        // The lender is the entry's player, else the part of the key before its last "_".
        const Value owner = entry.get("player").get("playerId");
        int64_t lender = whole(owner);
        if (!owner.isNumber()) {
            const std::string head = text.substr(0, cut);
            const bool digits = !head.empty() && std::all_of(head.begin(), head.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            lender = digits ? std::stoll(head) : 0;
        }
        // The player's own garrison heroes are left out, since this list is for borrowing from
        // others.
        if (lender == me) return;
        const Value cardId = hero.get(1);
        if (!fits(hero.get(kHeroQuality), hero.get(kHeroPlayState), cardId, quality, combo, chosen))
            return;
        Candidate c;
        c.cardId = cardId.asInt();
        c.data = formatCardData(hero);
        c.garrisonKey = key.isString() ? key : Value(text);
        c.level = whole(c.data.get("level"));
        c.star = whole(c.data.get("star"));
        out.push_back(std::move(c));
    });
    sortCandidates(out);
    return out;
}

// Here the table key is the card id and the hero's fields have names. garrisonKey stays unset,
// which tells these candidates from borrowed ones.
std::vector<Candidate> ownCandidates(const Value& heroes, int64_t quality, int64_t combo,
                                     const std::set<int64_t>& chosen) {
    std::vector<Candidate> out;
    if (const Table* all = heroes.tablePtr())
        all->forEach([&](const Value& id, const Value& kv) {
            const std::optional<int64_t> cardId = wholeKey(id);
            if (!kv.isTable() || !cardId) return;
            // The id is wrapped again as a number because fits() accepts only integral ids, and
            // the key may have been text.
            if (!fits(kv.get("quality"), kv.get("playState"), Value(*cardId), quality, combo,
                      chosen))
                return;
            Candidate c;
            c.cardId = *cardId;
            c.data = kv;
            c.level = whole(kv.get("level"));
            c.star = whole(kv.get("star"));
            out.push_back(std::move(c));
        });
    sortCandidates(out);
    return out;
}

// Highest level first, then star, then card id. The garrison key settles the rest, because two
// players can lend the same card at equal level and star, and std::sort promises no order for
// equals.
void sortCandidates(std::vector<Candidate>& list) {
    std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        if (a.level != b.level) return a.level > b.level;
        if (a.star != b.star) return a.star > b.star;
        if (a.cardId != b.cardId) return a.cardId > b.cardId;
        return a.garrisonKey.toString() < b.garrisonKey.toString();
    });
}

// The hero's value at position 9 divided by the price, rounded down: 1250 at price 100 gives 12. A
// price that is missing or not above 0 gives no rent, which also avoids dividing by zero; a
// missing hero value gives a rent of 0.
std::optional<int64_t> rentOf(const Value& heroArray, const Value& price) {
    if (!price.isNumber() || price.asNumber() <= 0) return std::nullopt;
    const Value cp = heroArray.isTable() ? heroArray.get(kHeroCp) : Value();
    return static_cast<int64_t>(std::floor(cp.toNumber(0) / price.asNumber()));
}

std::vector<std::pair<Value, Value>> helpEntries(const Value& data) {
    std::vector<std::pair<Value, Value>> out;
    if (const Table* all = data.tablePtr())
        all->forEach([&](const Value& key, const Value& entry) {
            // The reply holds a "time" key beside the entries, which is not a member's task.
            if (key.isString() && key.asString() == "time") return;
            if (!entry.isTable() || !entry.get("player").isTable()) return;
            out.emplace_back(key, entry);
        });
    // Whole-number keys (numbers or texts of digits) by value first, then the others as written.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        // Comparing by value puts "9" before "10", which plain text order would reverse.
        const std::optional<int64_t> an = wholeKey(a.first);
        const std::optional<int64_t> bn = wholeKey(b.first);
        if (an.has_value() != bn.has_value()) return an.has_value();
        if (an) return *an < *bn;
        return a.first.describe() < b.first.describe();
    });
    return out;
}

// Counts the entries of help whatever they contain: 5 allowed with 2 entries leaves 3. More
// entries than allowed gives 0, as does an allowance that is not a number.
int64_t helpsLeft(const Value& allowed, const Value& help) {
    const Table* made = help.tablePtr();
    int64_t count = 0;
    if (made) made->forEach([&](const Value&, const Value&) { ++count; });
    return std::max<int64_t>(0, whole(allowed) - count);
}

// A missing job defaults to 2, which falls to the common name like every number other than 0 and
// 1.
const char* jobKey(const Value& job) {
    switch (whole(job, 2)) {
        case 0:
            return "guild_job_name_head";
        case 1:
            return "guild_job_name_deputy";
        default:
            return "guild_job_name_common";
    }
}

// Hours are not wrapped into days: 3725 seconds pass on 1, 2 and 5, and 90000 pass on 25, 0 and 0.
std::string clockText(int64_t seconds) {
    const int64_t s = std::max<int64_t>(0, seconds);
    return timetool::formatClock(s / 3600, s % 3600 / 60, s % 60);
}

std::string durationText(double hours) {
    const config::TaskDuration d = config::explorationDuration(hours);
    // The number of arguments has to suit the text behind d.key, so the hours are passed only when
    // there are some.
    if (d.hours > 0) return langtool::formatStr(d.key, d.hours, d.minutes);
    return langtool::formatStr(d.key, d.minutes);
}

// Seconds are cut off, not rounded up: 3725 gives 1 hour and 2 minutes, and 59 gives 0 minutes.
// The inner text is built first and then placed into the surrounding sentence.
std::string remainingText(int64_t seconds) {
    const int64_t s = std::max<int64_t>(0, seconds);
    const int64_t h = s / 3600;
    const int64_t m = s % 3600 / 60;
    const std::string inner =
        h > 0 ? langtool::formatStr("shifen", h, m) : langtool::formatStr("fenzhong", m);
    return langtool::formatStr("jtts_tansuo_time", inner);
}

}  // namespace guild_tansuo
