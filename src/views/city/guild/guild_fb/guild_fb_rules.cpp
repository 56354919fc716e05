/*
 * Works out what the guild boss screens show from server records and config, without touching a
 * node. Numbers in those records may be missing, so they are read with fallbacks. Bosses fall in
 * order: slotStates marks the first living one as current, and canFight asks that the one before
 * is dead. The rest turns logs, counters and places into rows, texts, positions and percentages.
 */
#include "views/city/guild/guild_fb/guild_fb_rules.h"

#include <algorithm>
#include <ctime>

#include "base/clock.h"
#include "base/format.h"
#include "base/number.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/member_args.h"

namespace guild_fb {

namespace {

double numberOr(const Value& v, double def) {
    return uieasy::margs::dataNumber(v, def);
}

std::string whole(double v) {
    return numberToText(v);
}

}  // namespace

int64_t guildRound(const Value& state, int64_t fallback) {
    const std::optional<double> n = uieasy::margs::dataNumber(state.get("roundId"));
    return n ? static_cast<int64_t>(*n) : fallback;
}

std::array<SlotState, kCount> slotStates(const Value& bosses, const Value& state) {
    std::array<SlotState, kCount> slots{};
    bool currentTaken = false;
    for (int i = 0; i < kCount; ++i) {
        SlotState& s = slots[static_cast<size_t>(i)];
        const int64_t id = i + 1;
        s.shown = bosses.get(Value(id)).isTable();
        // A slot without a boss stays hidden; its HP is not read (nor logged as missing).
        if (!s.shown) {
            s.animation = "die";
            continue;
        }
        const double hp = uieasy::guildFBBossHp(state, id);
        const double max = uieasy::guildFBBossHpMax(state, id);
        // A maximum of 0 gives 0 percent instead of a division by zero; whether the boss lives
        // depends on its HP alone.
        s.percent = max > 0 ? std::clamp(hp / max * 100, 0.0, 100.0) : 0;
        s.alive = hp > 0;
        if (!s.alive) {
            s.animation = "die";
            continue;
        }
        s.animation = "stand";
        // With HP 0, 50 and 80 in the first three slots, slot 1 is dead, slot 2 current, and slot
        // 3 grey with its name at opacity 150.
        if (!currentTaken) {
            s.current = true;
            currentTaken = true;
        } else {
            s.nameOpacity = 150;
            s.grey = true;
        }
    }
    return slots;
}

bool canFight(const Value& state, int64_t bossId) {
    if (uieasy::guildFBBossHp(state, bossId) <= 0) return false;
    // Only the direct predecessor is looked at. Boss 1 has none, so it is let through before
    // bossId - 1 is read.
    return bossId == 1 || uieasy::guildFBBossHp(state, bossId - 1) <= 0;
}

bool noChallengesLeft(const Value& personal) {
    const Value times = personal.get("times");
    // A missing count doesn't mean used up, while a count of 0 does.
    return !times.isNil() && numberOr(times, 0) <= 0;
}

Counters counters(const Value& personal, const Value& config) {
    Counters c;
    const double times = numberOr(personal.get("times"), 0);
    const double max = numberOr(config.get("maxChallengeTimes"), 0);
    const double once = numberOr(config.get("onceStamina"), 0);
    const double cost = numberOr(personal.get("costPveStamina"), 0);
    const double total = max * once;
    c.challenges = whole(times) + "/" + whole(max);
    // The floor of 1 avoids dividing by zero without config. With 3 challenges of 20 stamina and
    // 15 spent, the bar stands at 25 and the text reads "15/60".
    c.staminaPercent = std::clamp(cost / std::max(1.0, total) * 100, 0.0, 100.0);
    c.stamina = whole(cost) + "/" + whole(total);
    c.marks = max > 0 ? static_cast<int64_t>(max) : 0;
    return c;
}

double markX(int64_t i, int64_t marks, double barWidth) {
    if (marks <= 0) return 0;
    // The last mark sits 15 short of the bar's width: three marks on a width of 315 land at 100,
    // 200 and 300.
    return static_cast<double>(i) / static_cast<double>(marks) * (barWidth - 15);
}

std::vector<Value> battleRecord(const Value& log, const Value& state) {
    const int64_t round = guildRound(state, 1);
    const Value config = state.get("configId");
    std::vector<Value> rows;
    if (const ::Table* t = log.tablePtr())
        t->forEach([&](const Value&, const Value& entry) {
            if (rows.size() >= kRecordRows || !entry.isTable()) return;
            // The fallback -1 keeps an entry without a round from matching a state without one,
            // which reads as round 1.
            if (guildRound(entry, -1) != round) return;
            // The fallbacks -1 and -2 differ, so two unreadable ids don't match through them.
            if (!(entry.get("configId") == config) &&
                numberOr(entry.get("configId"), -1) != numberOr(config, -2))
                return;
            if (!entry.get("pkData").isTable()) return;
            rows.push_back(entry);
        });
    // Newest first; entries with equal times keep the order they were collected in.
    std::stable_sort(rows.begin(), rows.end(), [](const Value& a, const Value& b) {
        return numberOr(a.get("logEndTimer"), 0) > numberOr(b.get("logEndTimer"), 0);
    });
    return rows;
}

std::optional<double> newestLogTime(const Value& log) {
    std::optional<double> newest;
    if (const ::Table* t = log.tablePtr())
        t->forEach([&](const Value&, const Value& entry) {
            const std::optional<double> at = uieasy::margs::dataNumber(entry.get("logEndTimer"));
            // A log without any time gives no value, which a caller can tell from a time of 0.
            if (at && (!newest || *at > *newest)) newest = at;
        });
    return newest;
}

RecordGeometry recordGeometry(bool expanded, double touchLayoutY, double titleLayoutY) {
    RecordGeometry g;
    g.panelHeight = expanded ? 2 * kOriHeight : kOriHeight;
    g.listHeight = expanded ? 2 * kOriLiHeight + 50 : kOriLiHeight;
    // Expanding moves a touch position of 100 to 240 and a title position of 100 to 230.
    g.touchY = expanded ? 2 * touchLayoutY + 40 : touchLayoutY;
    g.titleY = expanded ? 2 * titleLayoutY + 30 : titleLayoutY;
    g.extendY = g.panelHeight - 15;
    g.extendRotation = expanded ? 180 : 0;
    return g;
}

std::string deviceTimeText(double unixSeconds) {
    const std::tm tm = clocks::deviceLocalTime(static_cast<int64_t>(unixSeconds));
    // A four-digit year makes 19 characters plus the terminator, which fits in 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::vector<KillLogRow> killLogRows(const Value& logs) {
    std::vector<KillLogRow> rows;
    std::optional<int64_t> last;
    if (const ::Table* t = logs.tablePtr())
        t->forEachIndex([&](int64_t, const Value& entry) {
            const int64_t round = static_cast<int64_t>(numberOr(entry.get(int64_t{1}), 0));
            // Headings follow changes between neighbours: rounds 2, 2, 1 give heading 2, two
            // kills, heading 1, one kill. A round that comes back later gets another heading.
            if (!last || *last != round) rows.push_back({round, Value()});
            last = round;
            rows.push_back({std::nullopt, entry});
        });
    return rows;
}

double damagePercent(double score, double hp) {
    if (hp <= 0) return 0;
    return std::clamp(score / hp * 100, 0.0, 100.0);
}

std::string placeRange(const Value& row) {
    const std::string min = whole(numberOr(row.get("min"), 0));
    const std::string max = whole(numberOr(row.get("max"), 0));
    // Places 1 and 1 give "1", places 4 and 10 give "4-10".
    return min == max ? max : min + "-" + max;
}

}  // namespace guild_fb
