/*
 * Scripts the chaos trial for the demo: a run in progress put into the login data, the replies
 * that move it forward, and the steps that play it. The run has three beaten places with the third
 * chest unclaimed, so the drive can claim that chest, fight place 4 and open the box the victory
 * yields. Login run, fresh runs and the won place are built by the same helpers, which keeps an
 * opponent the same in all of them. The replies are fixed and hold only what changes.
 */
#include "chaos_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr const char* kHall = "city.liliansuo.liliansuo";
constexpr const char* kMap = "city.liliansuo.liliansuo_ggzj";
constexpr const char* kPreview = "city.liliansuo.liliansuo_ggzj_preview";
constexpr const char* kPicker = "city.liliansuo.liliansuo_box_reward";
constexpr const char* kSelect = "common.select_heros.select_heros";
constexpr const char* kResult = "battle.end_panels.normal_end";
constexpr const char* kAwards = "common.awards_display";
constexpr int64_t kDay = 86400;

std::string at(const char* view, const std::string& path) {
    return std::string(view) + "/" + path;
}

// The envelope of a successful reply. Callers add `when` to the result, beside `data` and not
// inside it.
Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// A refusal has a code other than 0 and a message but no data.
Value refused(const char* why) {
    return makeMap({{"code", 5}, {"message", why}});
}

// Wraps fields of record 36 in the path where the login keeps it. Callers extend the result in
// place: other records go beside 36 in table 3, and a reward or box id goes beside `autoStore`.
Value store36(const Value& fields) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"36", fields}})}})}});
}

// A hero of an opponent's team: the server's array of 14 slots, its power in slot 9.
Value hero(int64_t cardId, int64_t level, int64_t power) {
    return makeList({cardId, 3, 1, 2, level, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// One place's opponent: a portrait hero and a team of two. The team is keyed by hero id, so
// `first` and `second` must differ or the second would replace the first.
struct Opponent {
    const char* name;
    int64_t avatarHero;
    int64_t first;
    int64_t second;
};

// Row n - 1 belongs to place n, so the order is the order along the road. Moss Crown is place 4,
// the name the drive expects in the preview.
constexpr Opponent kOpponents[15] = {
    {"Ash Walker", 1, 1, 2}, {"Grey Reed", 2, 2, 3},     {"Cold Spark", 3, 3, 4},
    {"Moss Crown", 4, 4, 5}, {"Pale Rider", 5, 5, 6},    {"Dune Hawk", 6, 6, 7},
    {"Iron Mule", 7, 7, 1},  {"Salt Tongue", 1, 1, 3},   {"Night Loom", 2, 2, 4},
    {"Thorn Bell", 3, 3, 5}, {"Rust Owl", 4, 4, 6},      {"Last Gate", 5, 5, 7},
    {"Red Scarf", 6, 6, 2},  {"Crooked Tooth", 7, 7, 3}, {"One Eye", 4, 4, 1},
};

// The run's place n: its opponent (level and power rise along the road) and its heroes' health.
Value place(int64_t n, bool fresh) {
    // `n` must lie between 1 and 15; anything else would read outside the table.
    const Opponent& o = kOpponents[n - 1];
    // Place 4 gets level 28 with powers 1400 and 1300, place 15 level 50 with 3050 and 2950.
    const int64_t level = 20 + 2 * n;
    Value heros = makeTable();
    heros.set(std::to_string(o.first), hero(o.first, level, 800 + 150 * n));
    heros.set(std::to_string(o.second), hero(o.second, level, 700 + 150 * n));
    // An empty table means no health is recorded for the team, the state of each place in a fresh
    // run.
    Value cards = makeTable();
    // Opponent 4 lost one hero in an earlier try: it stands at 0 health, its mate at 40 %.
    if (n == 4 && !fresh) {
        // Health and energy are fractions of 1, keyed like the team: at place 4, hero 4 is down
        // and hero 5 has 0.4 left.
        cards.set(std::to_string(o.first), makeMap({{"hpPer", 0}, {"mpPer", 0}}));
        cards.set(std::to_string(o.second), makeMap({{"hpPer", 0.4}, {"mpPer", 0.2}}));
    }
    return makeMap({{"pkData", makeMap({{"playerId", 500100 + n},
                                        {"name", o.name},
                                        {"level", level},
                                        {"avatar", 100000 + o.avatarHero},
                                        {"heros", heros}})},
                    {"status", makeMap({{"cards", cards}})}});
}

// Builds the whole of record 36. `enemyIdx` is the last place beaten and `rewardLine` lists the
// chests claimed; `fresh` drops the recorded health of both sides.
Value run(int64_t enemyIdx, const Value& rewardLine, int64_t lastEnemyIdx, int64_t type,
          bool fresh) {
    Value r = makeMap({{"enemyIdx", enemyIdx},
                       {"rewardLine", rewardLine},
                       {"kill", makeList({})},
                       {"lastEnemyIdx", lastEnemyIdx},
                       {"type", type}});
    // The places are keyed by number beside the named fields, so a later reply can replace a
    // single one, as "chaos/fightEnd" does with place 4.
    for (int64_t n = 1; n <= 15; ++n)
        r.set(std::to_string(n), place(n, fresh));
    // The player's hero 3018 fell in the last fight; 2024 is wounded.
    r.set("status",
          makeMap({{"cards",
                    fresh ? makeTable()
                          : makeMap({{"3018", makeMap({{"hpPer", 0}})},
                                     {"2024", makeMap({{"hpPer", 0.55}, {"mpPer", 0.3}})}})}}));
    return r;
}

Value box() {
    // An empty price table marks a free item, such as the first two of the box.
    auto item = [](int64_t itemId, int64_t count, const Value& price) {
        Value i = makeMap({{"reward", makeMap({{std::to_string(itemId), count}})}});
        i.set("price", price);
        return i;
    };
    auto gold = [](int64_t amount) { return makeMap({{"10002", amount}}); };
    // The drive checks two sums of this box: the single prices 20 + 30 + 40 + 50 + 60 give the old
    // price 200, counted across both currencies, and `openAllPrice` gives the new price 150.
    return makeMap(
        {{"info",
          makeList({item(10001, 20000, makeTable()), item(10006, 60, makeTable()),
                    item(603, 2, gold(20)), item(901, 1, gold(30)), item(984, 5, gold(40)),
                    item(10001, 50000, gold(50)), item(10006, 200, makeMap({{"10011", 60}}))})},
         {"openAllPrice", gold(150)}});
}

}  // namespace

void addChaosRecords(const Value& loginData) {
    // Table 3 of `autoStore` has to exist already; unlike record 40 and `config` below, it is not
    // created here.
    const Value modules = loginData.get("autoStore").get("3");
    // Three places are beaten but only chests 1 and 2 are claimed, which leaves chest 3 for the
    // drive to claim.
    modules.set("36", run(3, makeList({1, 2}), 12, 1, false));
    modules.set("42", makeMap({{kChaosBoxId, box()}}));
    Value times = modules.get("40");
    // A missing table is stored and kept in `times` in one step, so the sets below reach the login
    // data. An existing one is kept along with the counters other parts have put there.
    if (!times.isTable()) modules.set("40", times = makeTable());
    // One reset is used, and the drive expects the text for 2 left.
    times.set("10123", makeMap({{"1", 1}, {"3", kLoginTime + kDay}}));
    times.set("10124", makeMap({{"1", 0}, {"3", kLoginTime + kDay}}));
    Value config = loginData.get("config");
    if (!config.isTable()) loginData.set("config", config = makeTable());
    config.set("randBox1",
               makeMap({{"price", makeList({makeTable(), makeTable(), makeMap({{"10002", 20}}),
                                            makeMap({{"10002", 35}}), makeMap({{"10002", 50}})})},
                        {"allPrice", makeMap({{"10002", 150}})}}));
}

void addChaosReplies(const Value& actions) {
    // Answers with empty data: the run is already in the login data and nothing in it changes.
    actions.set("chaos/getChaosData", ok(makeTable()));
    Value resets = makeList({});
    for (int64_t type : {1, 2}) {
        // The new run has no place beaten and no chest claimed, and its `lastEnemyIdx` of 3 is the
        // place the abandoned run had reached. The reset counter goes from 1 to 2 in the same
        // reply.
        Value fresh = store36(run(0, makeList({}), 3, type, true));
        fresh.get("autoStore").get("3").set("40", makeMap({{"10123", makeMap({{"1", 2}})}}));
        Value reply = ok(fresh);
        reply.set("when", makeMap({{"type", type}}));
        resets.asTable().append(reply);
    }
    actions.set("chaos/reset", resets);
    // The list of claimed chests is sent in full, with chest 3 added to the login's two, rather
    // than the new number alone.
    Value claimed = store36(makeMap({{"rewardLine", makeList({1, 2, 3})}}));
    claimed.set("reward", makeMap({{"10001", 30000}, {"10006", 120}}));
    Value claim = ok(claimed);
    claim.set("when", makeMap({{"enemyIdx", 3}}));
    actions.set("chaos/getEnemyReward", makeList({claim, refused("this chest cannot be claimed")}));
    actions.set("chaos/fight", makeMap({{"code", 0},
                                        {"message", ""},
                                        {"battleId", "chaos_4"},
                                        {"data", makeMap({{"randSeed", 4040}})}}));
    // Winning moves the run from 3 to 4 and sends place 4 again without the health left over from
    // the earlier try. The box comes along as record 42, and `boxUniqId` names it.
    Value won = store36(makeMap({{"enemyIdx", 4}, {"4", place(4, true)}}));
    won.get("autoStore").get("3").set("42", makeMap({{kChaosBoxId, box()}}));
    won.set("boxUniqId", kChaosBoxId);
    Value end = ok(won);
    end.set("when", makeMap({{"enemyIdx", 4}, {"win", 1}}));
    // Any other result, such as a lost fight, succeeds with empty data and leaves the run where it
    // was.
    actions.set("chaos/fightEnd", makeList({end, ok(makeTable())}));
    // Only the box id is compared, not the item picked. The reward is that of the box's first
    // item, the free one the drive taps.
    Value one = ok(makeMap({{"reward", makeMap({{"10001", 20000}})}}));
    one.set("when", makeMap({{"boxUniqId", kChaosBoxId}}));
    actions.set("randBox/openBox", makeList({one, refused("no such box")}));
    // Items that occur twice in the box are added up: 20000 + 50000 of 10001 and 60 + 200 of
    // 10006.
    Value all = ok(makeMap({{"reward", makeMap({{"10001", 70000}, {"10006", 260}, {"603", 2}})}}));
    all.set("when", makeMap({{"boxUniqId", kChaosBoxId}}));
    actions.set("randBox/openAllBox", makeList({all, refused("no such box")}));
}

// The nodes follow the run's state: with three places beaten, chest 3 and portrait 4 are the ones
// to tap, and chest 4 is awaited once the fight is won and the picker closed.
Value chaosDrive() {
    // The chaos card is the hall's sixth, beyond the screen's right edge and a drive has no
    // drag: the hall stacks the map as its card does, over the run the login merged.
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_liliansuo_1"}}),
        makeMap({{"tap", "city.view/btn_liliansuo_1"}}),
        makeMap({{"wait", at(kHall, "sc_trials/node_template[1]")}}),
        makeMap({{"frames", 60}}),  // the cards' entry slide
        makeMap({{"open", kMap}}),
        makeMap({{"wait", at(kMap, "sc_map/node_map/box_3")}}),
        makeMap({{"expect", at(kMap, "node_reset/lab_reset_num")}, {"text", "Resets left: 2"}}),
        makeMap({{"tap", at(kMap, "sc_map/node_map/box_3")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"wait", at(kMap, "sc_map/node_map/head_4")}}),
        makeMap({{"frames", 30}}),
        makeMap({{"tap", at(kMap, "sc_map/node_map/head_4")}}),
        makeMap({{"wait", at(kPreview, "panel_box/btn_fight")}}),
        makeMap({{"expect", at(kPreview, "panel_box/sm_ggzj_title")}, {"text", "Opponent 4"}}),
        makeMap({{"expect", at(kPreview, "panel_box/lab_name")}, {"text", "[S5]-Moss Crown"}}),
        makeMap({{"tap", at(kPreview, "panel_box/btn_fight")}}),
        makeMap({{"wait", at(kSelect, "btn_fire")}}),
    });
    for (const char* cell : {"hero_3065", "hero_2024", "hero_1019", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(kSelect, cell)}}));
    for (const Value& step : {
             makeMap({{"tap", at(kSelect, "btn_fire")}}),
             // Hero 3018 fell in the run: four heroes, and the box asks to go on with them.
             makeMap({{"wait", "common.message_box/btn_confirm"}}),
             makeMap({{"tap", "common.message_box/btn_confirm"}}),
             makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
             makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 120}}),
             makeMap({{"tap", at(kResult, "btn_back")}}),
             // The portrait sinks and shakes for 1.25 s, then the picker opens.
             makeMap({{"wait", at(kPicker, "panel_box/btn_once")}, {"timeout", 30}}),
             makeMap({{"expect", at(kPicker, "panel_box/lab_old_price")}, {"text", "200"}}),
             makeMap({{"expect", at(kPicker, "panel_box/lab_new_price")}, {"text", "150"}}),
             makeMap({{"tap", at(kPicker, "panel_box/list_items/node_item_1/one_item_1")}}),
             makeMap({{"wait", kAwards}}),
             makeMap({{"frames", 90}}),
             makeMap({{"tapOutside", kAwards}}),
             makeMap(
                 {{"expect", at(kPicker, "panel_box/list_items/node_item_1/one_item_1/img_buy")}}),
             makeMap({{"tap", at(kPicker, "panel_box/btn_close")}}),
             makeMap({{"expect", kPicker}, {"visible", false}}),
             makeMap({{"wait", at(kMap, "sc_map/node_map/box_4")}}),
         })
        steps.asTable().append(step);
    return steps;
}

}  // namespace demo
