/*
 * Builds two server replies as Value trees and encodes them as JSON: a full login snapshot and a
 * later, smaller change to it. The hero, activity and modules builders draw from a Random passed
 * by reference, so the order of calls and draws decides the numbers. makeLoginData seeds one
 * generator and nests the groups under autoStore; makeUpdateData has its own seed and mostly names
 * ids that the login reply already holds. makeReply wraps either tree in the outer reply, and the
 * two Json functions encode the result.
 */
#pragma once
// A realistic login reply and a typical small update reply, as the game server writes them (text
// keys, some numbers as texts): the player record, the heroes as 14-slot arrays, the item counts,
// the numbered records of modules, serverExInfo and guildExInfo, the guild record, the status
// record, server-sent design rows and the account fields. Shared by the model tests, the loopback
// tests and the benchmarks; deterministic for given arguments.

#include <cstdint>
#include <string>

#include "base/json.h"
#include "base/random.h"

namespace fixture {

// Guild members and chat writers count up from this id: member 0 is the player, and the two chat
// lines come from 1000012346 and 1000012347.
inline constexpr int64_t kLoginPlayerId = 1000012345;
// Goes into both the player's guildId and the guild record's id. It must not be 0, because the
// model keeps guild records only while the player's guildId is not 0.
inline constexpr int64_t kLoginGuildId = 3001;
// A fixed time in seconds instead of the clock, so runs give the same reply. The other numeric
// timestamps in both replies are offsets from it.
inline constexpr int64_t kLoginTime = 1767225600;

namespace detail {

// JSON object keys are texts, so ids become texts before they key a table: 17 becomes "17".
inline Value key(int64_t n) {
    return Value(std::to_string(n));
}

// Same conversion as key, but used for values: it marks the numbers that a reader must accept as
// text.
inline Value text(int64_t n) {
    return Value(std::to_string(n));
}

// A hero: card id, star, star step, quality, level, experience, skills, equipment slots, combat
// power, bond levels, trained gains, transformers, skin, play state.
inline Value hero(int64_t cardId, Random& rnd) {
    Value equips = makeTable();
    for (int s = 1; s <= 6; ++s)
        equips.asTable().append(Value(rnd.nextInt(-1, 3)));
    Value bonds = makeTable();
    // Multiplying by 100 keeps the bond ids of different heroes apart: card 17 gets 1701, 1702 and
    // 1703.
    for (int b = 1; b <= 3; ++b)
        bonds.set(key(cardId * 100 + b), Value(rnd.nextInt(0, 5)));
    // Readers find the fields by position, so all 14 slots must stay in this order. Draws inside
    // braces run from left to right; a draw added or moved here changes every number drawn after
    // it. The skin builds on the card id: card 17 starts from 8170 and adds its draw.
    return makeList(
        {cardId, rnd.nextInt(1, 7), rnd.nextInt(1, 10), rnd.nextInt(1, 11), rnd.nextInt(1, 120),
         text(rnd.nextInt(0, 99999)),
         makeList({rnd.nextInt(1, 90), rnd.nextInt(0, 90), rnd.nextInt(0, 90), rnd.nextInt(0, 1)}),
         equips, rnd.nextInt(10000, 999999), bonds,
         makeList({rnd.nextInt(0, 900), rnd.nextInt(0, 300), rnd.nextInt(0, 300),
                   rnd.nextInt(0, 200), rnd.nextInt(0, 200)}),
         makeTable(), cardId * 10 + 8000 + rnd.nextInt(1, 4), 0});
}

// An activity: id, uniqid, order, title, time type, before, begin, end, client show time, an
// unused slot and the activity's rows.
inline Value activity(int64_t id, Random& rnd) {
    Value rows = makeTable();
    for (int r = 1; r <= 4; ++r) {
        // The row's id is a number while its key and its need are texts, so one row exercises both
        // forms.
        rows.set(key(r), makeMap({{"id", r},
                                  {"reward", "10001," + std::to_string(rnd.nextInt(100, 9000)) +
                                                 "|10002," + std::to_string(rnd.nextInt(1, 90))},
                                  {"need", text(rnd.nextInt(1, 30))}}));
    }
    // The begin lies at most 7 days before the login and the end 14 days after the begin, so every
    // activity is running at kLoginTime. With the full 604800 seconds drawn, 7 days still remain.
    const int64_t begin = kLoginTime - rnd.nextInt(0, 86400 * 7);
    // A list read by position: activity 5001 gets the uniqid "5001007" in slot 2, and its rows sit
    // in slot 11, after the empty slot.
    return makeList({id, text(id * 1000 + 7), rnd.nextInt(1, 50),
                     "activity_title_" + std::to_string(id), 1, begin - 3600, begin,
                     begin + 86400 * 14, begin, "", rows});
}

// The heroes argument must be the number of hero records in the same reply, since wearers are
// chosen from 1 to that number. The record counts do not depend on it.
inline Value modules(int heroes, Random& rnd) {
    Value m = makeTable();
    Value weapons = makeTable();
    for (int64_t w = 1; w <= 40; ++w) {
        // The fourth slot is w while a hero with that id exists, else 0: with 10 heroes, weapons
        // 11 to 40 hold 0.
        weapons.set(key(w), makeList({w, rnd.nextInt(1, 80), rnd.nextInt(0, 5), w <= heroes ? w : 0,
                                      rnd.nextInt(0, 3)}));
    }
    m.set("20", weapons);
    Value treasures = makeTable();
    Value heros = makeTable();
    for (int64_t t = 1; t <= 300; ++t) {
        // Two treasures go to each hero in turn, so treasures 1 and 2 give hero 1, and 17 and 18
        // give hero 9. Those past twice the hero count get 0. With 200 heroes all 300 are worn, by
        // heroes 1 to 150.
        const int64_t wearer = t <= 2 * heroes ? (t + 1) / 2 : 0;
        // The last slot lists the treasure's two gems, 2t-1 and 2t: treasure 17 holds gems 33 and
        // 34, and treasure 300 ends at gem 600.
        treasures.set(key(t), makeList({700 + t % 30, rnd.nextInt(1, 60), wearer,
                                        rnd.nextInt(0, 10), makeList({t * 2 - 1, t * 2})}));
        if (wearer > 0) {
            // The list is created at a hero's first treasure. A Value shares its table, so the
            // append below reaches the list already stored in heros.
            Value list = heros.get(key(wearer));
            if (!list.isTable()) heros.set(key(wearer), list = makeTable());
            list.asTable().append(Value(t));
        }
    }
    // This index from hero to worn treasures sits among the numbered treasures under a text name,
    // so code that walks the module meets a key that is no number. It must agree with the wearer
    // slots above.
    treasures.set("heros", heros);
    m.set("22", treasures);
    Value gems = makeTable();
    for (int64_t g = 1; g <= 600; ++g) {
        // Field "7" points back to the treasure and must stay the inverse of the gem pairs above:
        // gems 33 and 34 both give 17.
        gems.set(key(g), makeMap({{"1", rnd.nextInt(1, 10)},
                                  {"6", makeList({makeList({4, 1, rnd.nextInt(10, 90)}),
                                                  makeList({5, 3, rnd.nextInt(10, 90)})})},
                                  {"7", (g + 1) / 2}}));
    }
    m.set("44", gems);
    Value counters = makeTable();
    // Keys run from 10000 to 10447 in steps of 3; the update reply changes 10120 and 10123 from
    // this range.
    for (int64_t c = 0; c < 150; ++c)
        counters.set(key(10000 + c * 3), makeMap({{"1", rnd.nextInt(0, 20)}}));
    m.set("40", counters);
    Value stats = makeTable();
    for (int64_t s = 1; s <= 100; ++s)
        stats.set(key(s), text(rnd.nextInt(0, 1000000)));
    m.set("41", stats);
    Value dungeon = makeTable();
    // Nested by type, chapter and place: 3 * 12 * 5 gives 180 small records, the deepest nesting
    // among the modules.
    for (int64_t type = 1; type <= 3; ++type) {
        Value chapters = makeTable();
        for (int64_t c = 1; c <= 12; ++c) {
            Value places = makeTable();
            for (int64_t p = 1; p <= 5; ++p)
                places.set(key(p),
                           makeMap({{"star", rnd.nextInt(0, 3)}, {"times", rnd.nextInt(0, 3)}}));
            chapters.set(key(c), places);
        }
        dungeon.set(key(type), chapters);
    }
    // Again a named entry beside numbered ones, here next to the types 1 to 3.
    dungeon.set("record", makeMap({{"1", 3}, {"2", 1}}));
    m.set("11", dungeon);
    Value tricks = makeTable();
    for (int64_t t = 1; t <= 10; ++t)
        tricks.set(key(t), makeList({rnd.nextInt(1, 20), makeMap({{"1", 3}, {"2", 2}})}));
    m.set("23", tricks);
    Value companions = makeTable();
    for (int64_t c = 1; c <= 30; ++c)
        companions.set(key(c),
                       makeMap({{"gfLevel", rnd.nextInt(0, 10)}, {"exp", rnd.nextInt(0, 500)}}));
    m.set("31", companions);
    m.set("19", makeMap({{"playerTitle", 3}, {"onlineTimer", 7200}}));
    m.set("35", makeMap({{"2004", 1}, {"2005", kLoginTime + 86400}}));
    m.set("61", makeMap({{"1", makeList({101, 102, 103, 104})}, {"2", makeList({12, 13})}}));
    m.set("63", makeMap({{"skillLevel", makeMap({{"3001", 2}, {"3002", 1}})}}));
    m.set("45", makeMap({{"level", 6}, {"renown", "12345"}}));
    m.set("3", makeMap({{"recharge6", 1}, {"evaluationReward", 0}}));
    m.set("2", makeMap({{"1", makeList({1, 2, 3, 4, 5})}, {"3", makeList({2, 3, 4, 5, 6})}}));
    m.set("14", makeMap({{"record", makeMap({{"1", 2}, {"4", 1}})}, {"score", 40}}));
    m.set("25", makeMap({{"pos", makeMap({{"1", 32}, {"2", 10}})}, {"rewardLine", makeTable()}}));
    m.set("73", makeMap({{"5_1", makeMap({{"1", 2}, {"2", 1}})}}));
    // Features' own records: progress entries by id.
    for (int64_t r = 100; r < 160; ++r) {
        // Each of these 60 records has 40 fields, every fourth one a table and the other 30 plain
        // numbers. Numbers from 100 up stay clear of the modules set above, the highest of which
        // is 73.
        Value rec = makeTable();
        for (int64_t f = 1; f <= 40; ++f) {
            rec.set(key(f), f % 4 == 0 ? makeMap({{"lv", rnd.nextInt(1, 60)},
                                                  {"state", text(rnd.nextInt(0, 2))}})
                                       : Value(rnd.nextInt(0, 100000)));
        }
        m.set(key(r), rec);
    }
    return m;
}

}  // namespace detail

// The data member of the login-data reply.
inline Value makeLoginData(int heroes = 200) {
    using detail::key;
    using detail::text;
    // The seed is fixed, and heroes, items, activities, members and modules draw from it in that
    // order. Another hero count therefore changes the item counts and all later draws too, not
    // just the heroes.
    Random rnd(2024);
    Value player = makeMap({{"playerId", kLoginPlayerId},
                            {"accountId", 77001},
                            {"name", "Bench Player"},
                            {"level", 86},
                            {"exp", text(123456)},
                            {"vip", 9},
                            {"vipExp", 8800},
                            {"avatar", 1300011},
                            {"cp", 4567890},
                            {"guildId", kLoginGuildId},
                            {"createTime", kLoginTime - 86400 * 90},
                            {"totalRecharge", 880},
                            {"silver", text(123456789)},
                            {"gold", 45678},
                            {"pveStamina", 96},
                            {"skillPt", 12},
                            {"rechargeGold", 300},
                            {"honor", 5000},
                            {"point", 10},
                            {"pvpRank", 321},
                            {"heroExp", text(987654)}});
    Value cards = makeTable();
    for (int64_t i = 1; i <= heroes; ++i)
        cards.set(key(i), detail::hero(i, rnd));
    // Ids step by 7 from 10000 to 30993, and every count is a text. The update reply picks its
    // item ids from this series.
    Value items = makeTable();
    for (int64_t i = 0; i < 3000; ++i)
        items.set(key(10000 + i * 7), text(rnd.nextInt(1, 99999)));
    Value activities = makeTable();
    for (int64_t a = 1; a <= 30; ++a)
        activities.set(key(5000 + a), detail::activity(5000 + a, rnd));
    Value serverEx =
        makeMap({{"8", activities},
                 {"11", makeMap({{"1", makeMap({{"beginTime", kLoginTime}, {"state", 1}})},
                                 {"4", makeMap({{"season", 3}})}})},
                 {"12", makeMap({{"dateKillBossTimes", 2}})}});
    // The first member has the player's own id and job 1, the others job 4. The 30 entries match
    // memberNum in the guild record.
    Value members = makeTable();
    for (int64_t p = 0; p < 30; ++p) {
        members.set(key(kLoginPlayerId + p), makeMap({{"name", "member" + std::to_string(p)},
                                                      {"job", p == 0 ? 1 : 4},
                                                      {"level", rnd.nextInt(20, 90)}}));
    }
    Value guildEx = makeMap({{"1", members},
                             {"11", makeMap({{"level", makeMap({{"1", 3}, {"2", 2}, {"3", 4}})},
                                             {"skillLevel", makeMap({{"3001", 2}})}})}});
    Value guild = makeMap({{"id", kLoginGuildId},
                           {"name", "Loopback Guild"},
                           {"level", 4},
                           {"exp", text(40000)},
                           {"memberNum", 30}});
    // The keys are the store's part numbers, the same that BadgeModel fills: player, items,
    // heroes, modules, serverExInfo, guildExInfo, with the guild record last. Only the modules
    // call draws numbers here, after the groups above are complete.
    Value store = makeMap({{"0", player},
                           {"1", items},
                           {"2", cards},
                           {"3", detail::modules(heroes, rnd)},
                           {"4", serverEx},
                           {"5", guildEx},
                           {"6", guild}});
    Value prices = makeMap({{"1", makeMap({{"priceId", "9001"}, {"cost", "10002,50|10002,100"}})},
                            {"2", makeMap({{"priceId", "9002"}, {"cost", "10001,1000"}})},
                            // The daily resets of elite and nightmare levels.
                            {"5", makeMap({{"priceId", "5"}, {"cost", "10002,20|10002,50"}})},
                            {"6", makeMap({{"priceId", "6"}, {"cost", "10002,40|10002,80"}})}});
    Value chat = makeMap(
        {{"c1", makeMap({{"key", "c1"}, {"playerId", kLoginPlayerId + 1}, {"content", "hello"}})},
         {"c2", makeMap({{"key", "c2"}, {"playerId", kLoginPlayerId + 2}, {"content", "hi"}})}});
    // Only autoStore holds the numbered parts; status, config, globalChat and redDot stand beside
    // it as members of their own.
    return makeMap({{"time", kLoginTime},
                    {"autoStore", store},
                    {"status", makeMap({{"pveStamina", makeMap({{"countDown", 120}})},
                                        {"skillPt", makeMap({{"countDown", 80}})},
                                        {"world_boss", makeMap({{"hp", text(99999999)}})}})},
                    {"config", makeMap({{"price", prices}})},
                    {"playerId", kLoginPlayerId},
                    {"openServerDate", "2025-10-01"},
                    {"globalChat", chat},
                    {"redDot", makeMap({{"mail", 2}, {"guildApply", 0}})}});
}

// The login reply keeps the default tag 1 and the update passes 2, so the two differ when a test
// sends both.
inline Value makeReply(Value data, int64_t requestTag = 1) {
    return makeMap(
        {{"code", 0}, {"message", ""}, {"requestTag", requestTag}, {"data", std::move(data)}});
}

inline std::string makeLoginReplyJson(int heroes = 200) {
    return jsonEncode(makeReply(makeLoginData(heroes)));
}

// A typical reply to one request, about 1 KB: currencies, a few items, one hero, daily
// counters, a treasure and an activity's progress changed, an item used up, the status record
// and the request's own rewards.
inline Value makeUpdateData() {
    using detail::text;
    // A generator of its own keeps the update the same whatever hero count the login reply was
    // built with.
    Random rnd(7);
    // Some values change their form between the replies: exp and item 10007 come as texts at login
    // and as numbers here, so a merge must take both. Hero 17 is sent whole, with all 14 slots.
    // Treasure 17 keeps the links of the login rules: 700 + 17 gives 717, its wearer is hero 9 and
    // its gems are 33 and 34. Module 12 has no record at login, so the merge has to create it.
    Value store = makeMap(
        {{"0", makeMap({{"silver", text(123000000)},
                        {"gold", 45600},
                        {"exp", 123999},
                        {"skillPt", 11},
                        {"vipExp", 8850},
                        {"heroExp", text(987000)}})},
         {"1", makeMap({{"10007", 12},
                        {"10014", 3},
                        {"10021", text(450)},
                        {"10028", 1},
                        {"10042", text(77)},
                        {"10049", 9},
                        {"10056", 40},
                        {"10063", text(2)},
                        {"10070", 15},
                        {"10077", text(3000)},
                        {"10084", 6},
                        {"10091", 1}})},
         {"2", makeMap({{"17", detail::hero(17, rnd)}})},
         {"3", makeMap({{"40", makeMap({{"10120", makeMap({{"1", 3}})},
                                        {"10123", makeMap({{"1", 1}, {"2", text(kLoginTime)}})}})},
                        {"22", makeMap({{"17", makeList({717, 31, 9, 4, makeList({33, 34})})}})},
                        {"12", makeMap({{"5003", makeMap({{"1", 4},
                                                          {"2", makeList({1, 2})},
                                                          {"3", text(kLoginTime + 60)}})}})},
                        {"41", makeMap({{"12", text(5555)}, {"13", 2}, {"14", text(91)}})},
                        {"14", makeMap({{"record", makeMap({{"1", 3}, {"4", 1}, {"6", 2}})},
                                        {"score", 60}})}})}});
    // A list of id and count pairs, kept in order, unlike the item changes above, which are keyed
    // by id.
    Value reward = makeTable();
    for (int64_t id : {10001, 10021, 10002, 10042, 10049, 101, 102, 601})
        reward.asTable().append(makeList({id, rnd.nextInt(1, 5000)}));
    // Ten minutes after the login. Item 10035 exists at login and is absent from the changes
    // above, so autoStoreDel alone decides what becomes of it. The battleId is too large for 32
    // bits and travels as a text.
    return makeMap({{"time", kLoginTime + 600},
                    {"autoStore", store},
                    {"autoStoreDel", makeMap({{"1", makeMap({{"10035", 1}})}})},
                    {"status", makeMap({{"pveStamina", makeMap({{"countDown", 60}})},
                                        {"skillPt", makeMap({{"countDown", 140}})}})},
                    {"reward", reward},
                    {"battleId", text(88123456789)},
                    {"rewardLine", makeList({1, 2, 3, 5, 8})},
                    {"tips", "daily_task_done"},
                    {"randSeed", 424242}});
}

inline std::string makeUpdateReplyJson() {
    return jsonEncode(makeReply(makeUpdateData(), 2));
}

}  // namespace fixture
