/*
 * Turns the reply of the guild boss event into tables keyed by name and keeps them in one static
 * value that the lookups read. Entering the event sends the request, stores the parsed reply and
 * then checks the guild level before opening the screen. Round and boss lookups work on that
 * stored copy, while boss HP, personal progress and the battle log are read from the screen host
 * at each call. Missing data mostly comes back as an empty table, so callers can index the result
 * without a nil check.
 */
#include "uieasy/guild_fb_easy.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/derived_build.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kTag = "[guild_fb]";
constexpr std::string_view kMainView = "city.guild.guild_fb.guild_fb";
constexpr std::string_view kEnter = "guildInstance/clientEnter";
constexpr int64_t kBossStateRecord = 12;
constexpr int64_t kLogRecord = 9;
constexpr int64_t kBossLogEntry = 6;
constexpr int64_t kPersonalModule = 68;

// The order is the wire order: name i belongs to array element i + 1. kKeptAsSent runs parallel to
// it, and parseGuildBossRecord treats the last name as the monster list, so a new field must keep
// both in step.
constexpr std::array<std::string_view, 12> kBossFields{
    "round",         "bossId",     "hp",      "scoreC",  "allMemberReward", "killReward",
    "rewardTableId", "instanceId", "damageC", "enemyMP", "playerMP",        "round1Monsters"};
// Elements taken as they arrive; the others are numbers.
constexpr std::array<bool, 12> kKeptAsSent{false, false, false, false, true,  true,
                                           true,  false, false, false, false, false};
constexpr std::array<std::string_view, 11> kConfigFields{
    "beginTimer", "endTimer",    "minGuildLevel", "onceStamina", "maxChallengeTimes", "maxRound",
    "planGroup",  "rewardGroup", "serverGroup",   "id",          "maxRewardRound"};

Value& cache() {
    static Value data;
    return data;
}

Value number(const Value& v) {
    const std::optional<double> n = margs::dataNumber(v);
    return n ? Value(*n).normalizedKey() : Value();
}

// Rejects fractions as well as text that is no number: "3" gives 3, "3.5" gives nullopt.
std::optional<int64_t> wholeNumber(std::string_view text) {
    const std::optional<double> n = margs::dataNumber(Value(text));
    if (!n || *n != static_cast<double>(static_cast<int64_t>(*n))) return std::nullopt;
    return static_cast<int64_t>(*n);
}

// The monster list text: a single entry comes back as a list of one.
Value monsterList(const Value& cell) {
    // Three shapes end up as a list of entries: nil becomes an empty list, a lone scalar or a
    // table whose element 1 is no table is wrapped as the only entry, and a list of tables passes
    // unchanged.
    Value list = parseServerCell(cell);
    if (!list.isTable()) return list.isNil() ? makeTable() : makeList({list});
    if (!list.get(int64_t{1}).isTable()) return makeList({list});
    return list;
}

Value orTable(const Value& v) {
    return v.isTable() ? v : makeTable();
}

// The boss id may be a number key or a string key in the server's map, so 7 is tried before "7". A
// result of 0 can therefore mean a defeated boss or a missing entry; only the log tells them
// apart.
double hpOf(const Value& state, std::string_view field, int64_t bossId) {
    const Value map = state.get(Value(field));
    Value v = map.get(Value(bossId));
    if (v.isNil()) v = map.get(Value(std::to_string(bossId)));
    const std::optional<double> n = margs::dataNumber(v);
    if (!n) {
        logWarn(kTag, formatText("%s of boss %s is no number", field, bossId));
        return 0;
    }
    return *n;
}

}  // namespace

Value parseGuildBossRecord(const Value& array) {
    Value record = makeTable();
    const ::Table* t = array.tablePtr();
    const size_t n = t ? t->length() : 0;
    if (n != kBossFields.size())
        logWarn(kTag, formatText("a boss record of %s elements", static_cast<int64_t>(n)));
    // Bounded by both lengths: a 10-element array fills the first ten names, and extra elements
    // are ignored.
    for (size_t i = 0; i < kBossFields.size() && i < n; ++i) {
        const Value v = array.get(static_cast<int64_t>(i + 1));
        const Value key(kBossFields[i]);
        if (i + 1 == kBossFields.size()) {
            const Value monsters = monsterList(v);
            record.set(key, monsters);
            // bossInfo comes from the first monster alone, so without a table there the record has
            // none and guildFBBossHeroId gives -1.
            if (const Value first = monsters.get(int64_t{1}); first.isTable())
                record.set("bossInfo", easy::calcAttrHelperNow().formatMonsterKVData(first));
        } else {
            record.set(key, kKeptAsSent[i] ? v : number(v));
        }
    }
    return record;
}

Value parseGuildFBInstanceConfig(const Value& array) {
    Value config = makeTable();
    if (!array.isTable()) return config;
    for (size_t i = 0; i < kConfigFields.size(); ++i)
        config.set(Value(kConfigFields[i]), array.get(static_cast<int64_t>(i + 1)));
    return config;
}

Value parseGuildFBRewardRows(const Value& rows) {
    Value out = makeTable();
    if (const ::Table* t = rows.tablePtr())
        t->forEachIndex([&](int64_t, const Value& row) {
            // A skipped row leaves no gap, since good rows are appended: with the second of three
            // rows bad, the third becomes row 2.
            if (!row.isTable()) {
                logWarn(kTag, "a reward row that is no list");
                return;
            }
            out.asTable().append(makeMap({{"min", row.get(int64_t{1})},
                                          {"max", row.get(int64_t{2})},
                                          {"reward", row.get(int64_t{3})}}));
        });
    return out;
}

void setGuildFBServerData(const Value& data) {
    // The copy keeps the caller's top-level table untouched when the four parsed members are set
    // below; nested tables that are not parsed stay shared with it.
    Value parsed = data.isTable() ? Value(data.asTable().shallowCopy()) : makeTable();
    Value bosses = makeTable();
    if (const ::Table* t = data.get("bossTsv").tablePtr())
        t->forEach([&](const Value& key, const Value& array) {
            const std::string text = key.isString() ? std::string(key.asString()) : key.describe();
            // The key joins round and boss id: "2_15" files the record under round 2, boss 15. A
            // key without "_" or with a part that is no whole number is logged and skipped.
            const size_t cut = text.find('_');
            const std::optional<int64_t> round =
                cut == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, cut));
            const std::optional<int64_t> boss =
                cut == std::string::npos ? std::nullopt : wholeNumber(text.substr(cut + 1));
            if (!round || !boss) {
                logWarn(kTag, formatText("boss key %s skipped", text));
                return;
            }
            Value inRound = bosses.get(Value(*round));
            // The new table is stored before it is filled; the later set reaches it through the
            // shared handle.
            if (!inRound.isTable()) bosses.set(Value(*round), inRound = makeTable());
            inRound.set(Value(*boss), parseGuildBossRecord(array));
        });
    parsed.set("bossTsv", bosses);
    parsed.set("instanceConfig", parseGuildFBInstanceConfig(data.get("instanceConfig")));
    parsed.set("rewardTsv", parseGuildFBRewardRows(data.get("rewardTsv")));
    parsed.set("globalRewardTsv", parseGuildFBRewardRows(data.get("globalRewardTsv")));
    // Assigned last, so lookups never see a half-parsed configuration.
    cache() = parsed;
}

// The reference follows the single static value, so after the next set or reset it shows the new
// content. Copy the Value to hold on to the old table.
const Value& getGuildFBData() {
    return cache();
}

void resetGuildFBData() {
    cache() = Value();
}

// Counting stops at the first gap: rounds 1, 2 and 4 give 2.
int64_t guildFBRoundCount() {
    const Value bosses = cache().get("bossTsv");
    int64_t n = 0;
    while (bosses.get(Value(n + 1)).isTable())
        ++n;
    return n;
}

// Guilds past the last configured round keep meeting its bosses: with 5 rounds, round 7 looks up
// 5. With nothing cached the count is 0, and guildFBRoundBosses then returns an empty table.
int64_t guildFBLookupRound(int64_t round) {
    return std::min(round, guildFBRoundCount());
}

Value guildFBRoundBosses(int64_t round) {
    return orTable(cache().get("bossTsv").get(Value(guildFBLookupRound(round))));
}

Value guildFBBoss(int64_t round, int64_t bossId) {
    return guildFBRoundBosses(round).get(Value(bossId));
}

int64_t guildFBBossHeroId(const Value& record) {
    const Value id = record.get("bossInfo").get("cardId");
    return id.isNumber() ? id.toInt() : -1;
}

Value guildFBBossDisplay(int64_t heroId) {
    return orTable(tsv::dataRow("guild_instance_boss_info", Value(heroId)));
}

Value guildFBBossState() {
    const ScreenHost& h = screenHost();
    return orTable(h.guildExInfo ? h.guildExInfo(kBossStateRecord) : Value());
}

Value guildFBPersonal() {
    return orTable(hostModule(kPersonalModule));
}

Value guildFBBattleLog() {
    const ScreenHost& h = screenHost();
    const Value logs = h.guildExInfo ? h.guildExInfo(kLogRecord) : Value();
    Value log = logs.get(Value(kBossLogEntry));
    if (log.isNil()) log = logs.get(Value(std::to_string(kBossLogEntry)));
    return orTable(log);
}

double guildFBBossHp(const Value& state, int64_t bossId) {
    return hpOf(state, "hp", bossId);
}

double guildFBBossHpMax(const Value& state, int64_t bossId) {
    return hpOf(state, "hpMax", bossId);
}

// Each check ends the entry early, and a reply without data leaves the cache as it was and opens
// nothing.
void goInfoGuildFBView() {
    if (!checkCityJTFBIsOpen()) {
        showTip(langtool::getStr("guild_is_not_open_tip"));
        return;
    }
    const ScreenHost& h = screenHost();
    if (h.viewBuilt && !h.viewBuilt(kMainView, kEnter)) return;
    if (!h.doServerLogic) return;
    h.doServerLogic(kEnter, {}, [](const Value& reply) {
        const Value data = reply.get("data");
        if (data.isNil()) return;
        // Stored before the level check because the minimum level is itself part of the reply; a
        // guild that is turned away has still refreshed the cache.
        setGuildFBServerData(data);
        const Value least = getGuildFBData().get("instanceConfig").get("minGuildLevel");
        const ScreenHost& host = screenHost();
        const Value guild = host.guildInfo ? host.guildInfo() : Value();
        // Without a numeric minimum there is no level limit. A guild without a level counts as 0,
        // so any positive minimum refuses it.
        if (least.isNumber() && guild.getNumber("level", 0) < least.asNumber()) {
            showTip(langtool::formatStr(Value("guild_fb_level_not_enough"), least));
            return;
        }
        if (host.stackUI) host.stackUI(kMainView, {});
    });
}

}  // namespace uieasy
