#pragma once
// The guild gifts' rules, apart from their screens: the open asks of guild record 10, the checks
// before a gift, the guild coin a gift earns, the heroes a player can ask fragments for with
// their tabs and order, and the entries of the gift log.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace guild_gift {

inline constexpr int64_t kAskRecord = 10;    // guildExInfo: ask key -> ask
inline constexpr int64_t kGivenRecord = 65;  // modules: ask keys given to already
inline constexpr int64_t kLogType = 4;

// One ask: [1] player id, [2] time, [3] fragment item id, [4] given, [5] asked.
struct Ask {
    Value key;
    Value playerId;
    int64_t time = 0;
    Value itemId;
    double given = 0;
    double asked = 0;
};
// The asks of the record, newest first (then by key); values that are no lists are skipped and
// missing fields count 0.
std::vector<Ask> asks(const Value& record);
// The bar's percentage of an ask (0 for nothing asked).
double askPercent(const Ask& ask);

// The guild coin a gift of that fragment earns: the `config` row of its hero's qualification,
// 0 without one.
double giftCoin(const Value& fragmentItemId);

// The tip that stops a gift, in the order they are tested; empty when the gift may go on to the
// confirmation.
std::string giftRefusal(double giftsLeft, double held, bool givenAlready);
// Whether the ask key is in record 65.
bool givenAlready(const Value& givenRecord, const Value& askKey);

// One hero of the ask screen.
struct Candidate {
    int64_t heroId = 0;
    Value itemId;  // the fragment item; nil for a hero outside the open handbook
    bool have = false;
    double level = 0;
    double quality = 0;
    double star = 0;
    double starStep = 0;
    double cp = 0;
    Value skin;
    double own = 0;
    std::optional<double> total;
    bool canActive = false;
    int pos = 0;
};

struct CandidateSources {
    Value handbook;  // card_handbook rows by hero id
    Value owned;     // hero id -> CardKVData
    Value held;      // item id -> count
    // The next star step's {id, count} costs of an owned hero; nothing when unknown.
    std::function<std::optional<Value>(const Value& heroId)> starUpCost;
    double maxStar = 7;
};
// The candidates, unordered: owned heroes below the highest star and handbook heroes not owned
// of which fragments are held.
std::vector<Candidate> candidates(const CandidateSources& sources);
// The tab's order: owned first (level, cp, star step, star, quality, then id, each higher
// first); not owned: those that can be summoned first, then higher id.
bool shownBefore(const Candidate& a, const Candidate& b);
// The candidates of a position (0 for all), ordered.
std::vector<Candidate> tab(const std::vector<Candidate>& all, int pos);

// One gift of the log.
struct LogEntry {
    int64_t time = 0;
    std::string giver;
    std::string receiver;  // "?" when absent
    Value itemId;
};
// The records with `logEndTimer` of the reply data, newest first.
std::vector<LogEntry> logEntries(const Value& data);
// "year-month-day" of the time in the server's zone.
std::string logDate(int64_t time);

}  // namespace guild_gift
