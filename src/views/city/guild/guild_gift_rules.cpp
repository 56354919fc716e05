/*
 * Turns raw guild, card and item tables into sorted lists and plain decisions for the gift
 * screens. For the asks, the open ones are parsed and ordered, and the refusal check takes the
 * answer of the given-already lookup as an argument. For the hero selection, three tables are
 * merged into one entry per hero, and the tab function then filters and orders those entries. The
 * log is parsed and sorted much like the asks. Nothing is kept between calls: input comes through
 * the arguments and the item, card and setting lookups.
 */
#include "views/city/guild/guild_gift_rules.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "base/format.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/card_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"

namespace guild_gift {

namespace {

// Both bounds are inclusive: qualifications 10 and 30 still reach the setting lookup in giftCoin,
// while 9 and 31 earn 0 without one.
constexpr int64_t kLowestQualification = 10;
constexpr int64_t kHighestQualification = 30;

// Numbers before texts, each in their natural order: ask and log keys come as either.
bool keyLess(const Value& a, const Value& b) {
    if (a.isNumber() != b.isNumber()) return a.isNumber();
    if (a.isNumber()) return a.asNumber() < b.asNumber();
    // Texts compare character by character, so "10" comes before "9".
    return a.toString() < b.toString();
}

// Brings number and text keys to one id, so that 12 and "12" meet in the same map entry. The whole
// text must be digits as strtoll reads them: "12x" and "" give 0, which the callers take as no
// hero.
int64_t heroIdOf(const Value& key) {
    if (key.isNumber()) return key.toInt();
    if (key.isString()) {
        const std::string s = key.toString();
        char* end = nullptr;
        const long long n = std::strtoll(s.c_str(), &end, 10);
        if (end && *end == '\0' && !s.empty()) return n;
    }
    return 0;
}

}  // namespace

std::vector<Ask> asks(const Value& record) {
    std::vector<Ask> out;
    if (const ::Table* t = record.tablePtr())
        t->forEach([&](const Value& key, const Value& v) {
            if (!v.isTable()) return;
            Ask a;
            a.key = key;
            a.playerId = v.get(1);
            a.time = v.get(2).toInt(0);
            a.itemId = v.get(3);
            a.given = v.get(4).toNumber(0);
            a.asked = v.get(5).toNumber(0);
            out.push_back(std::move(a));
        });
    std::sort(out.begin(), out.end(), [](const Ask& a, const Ask& b) {
        if (a.time != b.time) return a.time > b.time;
        // Two asks can share a second; the key then decides, because std::sort does not keep the
        // order of equal elements.
        return keyLess(a.key, b.key);
    });
    return out;
}

double askPercent(const Ask& ask) {
    // Also keeps the division below from running with a zero or negative divisor.
    if (ask.asked <= 0) return 0;
    // 3 given of 10 asked is 30; 12 given of 10 would be 120 and is held at 100.
    return std::clamp(ask.given / ask.asked * 100, 0.0, 100.0);
}

double giftCoin(const Value& fragmentItemId) {
    // The fragment's item row names its hero in attribute1, and the hero's qualification then
    // picks the setting, so qualification 12 reads GUILD_GIVE_12_GUILD_COIN.
    const Value hero = tsv::commonRow("item", fragmentItemId).get("attribute1");
    if (hero.isNil()) return 0;
    const int64_t q = uieasy::getCardQualification(hero);
    if (q < kLowestQualification || q > kHighestQualification) return 0;
    return easy::settingInForce(formatText("GUILD_GIVE_%s_GUILD_COIN", q)).toNumber(0);
}

std::string giftRefusal(double giftsLeft, double held, bool given) {
    // The first failing test wins: a player with no gifts left and no fragments sees the tip about
    // the times.
    if (giftsLeft <= 0) return "guild_gift_times_today_is_max";
    if (held <= 0) return "guild_gift_not_enough";
    if (given) return "guild_gift_only_one_tip";
    return {};
}

bool givenAlready(const Value& givenRecord, const Value& askKey) {
    const ::Table* t = givenRecord.tablePtr();
    return t && !askKey.isNil() && t->has(askKey);
}

// Works in three passes over one map: the handbook creates entries, the owned cards add or
// complete them, and the held fragments fill in counts. The order matters, since the later passes
// need the fragment item and the have flag set by the earlier ones.
std::vector<Candidate> candidates(const CandidateSources& s) {
    std::map<int64_t, Candidate> byHero;
    // The open handbook: heroes whose own item names their fragment.
    if (const ::Table* t = s.handbook.tablePtr())
        t->forEach([&](const Value& key, const Value& row) {
            const int64_t hero = heroIdOf(key);
            if (hero == 0 || row.getNumber("isOpen", 0) != 1) return;
            const Value fragment = tsv::commonRow("item", Value(hero)).get("attribute1");
            // A hero without a fragment item cannot be asked for, so it gets no entry here.
            if (fragment.isNil()) return;
            Candidate c;
            c.heroId = hero;
            c.itemId = fragment;
            byHero[hero] = c;
        });
    if (const ::Table* t = s.owned.tablePtr())
        t->forEach([&](const Value& key, const Value& card) {
            const int64_t hero = heroIdOf(key);
            if (hero == 0 || !card.isTable()) return;
            // Creates the entry when the handbook pass made none; its fragment item then stays
            // nil.
            Candidate& c = byHero[hero];
            c.heroId = hero;
            c.have = true;
            c.level = card.getNumber("level", 0);
            c.quality = card.getNumber("quality", 0);
            c.skin = card.get("skin");
            c.star = card.getNumber("star", 0);
            c.starStep = card.getNumber("starStep", 0);
            c.cp = card.getNumber("cp", 0);
            c.own = c.itemId.isNil() ? 0 : s.held.get(c.itemId).toNumber(0);
            // Leaves total empty when there is no next star to pay for (star 0 or the highest) or
            // no fragment item to look for among the costs.
            if (c.star <= 0 || c.star >= s.maxStar || c.itemId.isNil()) return;
            const std::optional<Value> costs =
                s.starUpCost ? s.starUpCost(Value(hero)) : std::nullopt;
            if (const ::Table* list = costs ? costs->tablePtr() : nullptr)
                list->forEachIndex([&](int64_t, const Value& entry) {
                    // The first cost entry for the hero's own fragment sets total; other items and
                    // later entries are passed over.
                    if (c.total || !(entry.get("id") == c.itemId)) return;
                    c.total = entry.get("count").toNumber(-1);
                });
        });
    // Fragments held of heroes that have a candidate.
    if (const ::Table* t = s.held.tablePtr())
        t->forEach([&](const Value& item, const Value& count) {
            const Value row = tsv::commonRow("item", item);
            if (row.getInt("itemType", 0) != game::ITEM_TYPE["CardFragments"]) return;
            const Value hero = row.get("attribute1");
            if (!hero.isNumber() || tsv::commonRow("card", hero).isNil()) return;
            auto it = byHero.find(hero.toInt());
            // Fragments alone do not create a candidate: a hero that neither earlier pass entered
            // stays out.
            if (it == byHero.end()) return;
            Candidate& c = it->second;
            c.own = count.toNumber(0);
            // For an owned hero total already holds the star cost, so the summoning count below
            // must not replace it.
            if (c.have) return;
            const Value need = uieasy::getFragCountAccCardId(hero);
            c.total = need.toNumber(-1);
            c.canActive = c.own >= *c.total;
        });
    std::vector<Candidate> out;
    for (auto& [hero, c] : byHero) {
        // Handbook heroes that are neither owned nor backed by a held fragment drop out here. A
        // hero not owned has star 0 and so passes the next test while maxStar is above 0.
        if (!c.have && c.own <= 0) continue;
        if (c.star >= s.maxStar) continue;
        c.pos = static_cast<int>(tsv::commonRow("card", Value(hero)).getInt("pos", 0));
        out.push_back(c);
    }
    return out;
}

bool shownBefore(const Candidate& a, const Candidate& b) {
    if (a.have != b.have) return a.have;
    if (a.have) {
        // The first figure that differs decides: level 50 with cp 100 comes before level 40 with
        // cp 900.
        for (auto [x, y] :
             {std::pair{a.level, b.level}, std::pair{a.cp, b.cp}, std::pair{a.starStep, b.starStep},
              std::pair{a.star, b.star}, std::pair{a.quality, b.quality}})
            if (x != y) return x > y;
        return a.heroId > b.heroId;
    }
    if (a.canActive != b.canActive) return a.canActive;
    // Hero ids are unique in the merged list, so this last step leaves no ties and the order is
    // the same on every call.
    return a.heroId > b.heroId;
}

std::vector<Candidate> tab(const std::vector<Candidate>& all, int pos) {
    std::vector<Candidate> out;
    for (const Candidate& c : all)
        if (pos == 0 || c.pos == pos) out.push_back(c);
    std::sort(out.begin(), out.end(), shownBefore);
    return out;
}

std::vector<LogEntry> logEntries(const Value& data) {
    // The log entry itself has no key, so the key travels beside it until the sort has used it to
    // break ties in time.
    struct Keyed {
        Value key;
        LogEntry entry;
    };
    std::vector<Keyed> rows;
    if (const ::Table* t = data.tablePtr())
        t->forEach([&](const Value& key, const Value& v) {
            // Without a numeric time the record could not be placed in the order.
            if (!v.isTable() || !v.get("logEndTimer").isNumber()) return;
            LogEntry e;
            e.time = v.get("logEndTimer").toInt();
            e.giver = v.getString("playerName");
            const Value receiver = v.get("targetPlayerName");
            e.receiver = receiver.isString() ? receiver.toString() : "?";
            e.itemId = v.get("itemId");
            rows.push_back({key, std::move(e)});
        });
    std::sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
        if (a.entry.time != b.entry.time) return a.entry.time > b.entry.time;
        return keyLess(a.key, b.key);
    });
    std::vector<LogEntry> out;
    out.reserve(rows.size());
    for (Keyed& r : rows)
        out.push_back(std::move(r.entry));
    return out;
}

std::string logDate(int64_t time) {
    const timetool::DateRecord d = timetool::getDate(time);
    return formatText("%s-%s-%s", d.year, d.month, d.day);
}

}  // namespace guild_gift
