/*
 * Fills the demo player's bag and scripts what its requests answer, then plays through them with a
 * list of steps. The records give the starting counts, and the replies are fixed, so each carries
 * the new total worked out by hand from those counts rather than a difference. The drive then
 * checks the totals on screen. A changed count therefore has to be followed through the records,
 * the replies and the expected texts.
 */
#include "bag_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {
namespace {

// The ids of the two timed items. They appear in record 66 as well as in the `itemId` conditions
// of "items/use", so both sides stay in step through these constants.
constexpr int64_t kTimedChest = 942;
constexpr int64_t kTimedRecharge = 947;

// Item and record tables are keyed by the decimal id as a string, so a number has to pass through
// here before it serves as a key.
Value key(int64_t n) {
    return Value(std::to_string(n));
}

// A gem record: level, experience, wash level, wash experience, item, lines, holding treasure,
// lock, lock flags of the extra slots.
Value gem(int64_t item, int64_t level, int64_t holder, int64_t locked, bool twoBaseLines) {
    // The base lines grow with the level: gem 1 at level 5 gets 600 and 300. The two lines
    // appended last are the same at any level.
    Value lines = makeList({makeList({1, 1, 120 * level, 1200, 0})});
    if (twoBaseLines) lines.asTable().append(makeList({2, 2, 60 * level, 600, 0}));
    lines.asTable().append(makeList({5, 3, 40, 100, 3}));
    lines.asTable().append(makeList({7, 3, 25, 100, 2}));
    return makeList({level, 0, 0, 0, item, lines, holder, locked, makeList({0, 0, 0, 0, 0})});
}

// Free gems 1 (grade 4), 2 (grade 5, locked) and 3 (grade 2, one base line); gem 4 sits in
// treasure 1.
Value gems() {
    // The holder of gem 4 is treasure 1, and treasure 1 in addBagRecords lists gem 4 in turn. Both
    // ends of this link must be changed together. A holder of 0 means the gem is free.
    return makeMap({{"1", gem(70014, 5, 0, 0, true)},
                    {"2", gem(70015, 8, 0, 1, true)},
                    {"3", gem(70012, 2, 0, 0, false)},
                    {"4", gem(70013, 3, 1, 0, true)}});
}

// Treasure record: level, treasure id, wearer, star, gems.
Value treasure(int64_t id, int64_t level, int64_t hero, int64_t star, Value gemIds) {
    return makeList({level, id, hero, star, std::move(gemIds)});
}

// Builds the `autoStore` part of a reply, with item counts under 1 and module records under 3. A
// nil argument leaves its key out, so a reply that touches only modules passes Value() for the
// items.
Value store(const Value& items, const Value& modules = Value()) {
    Value s = makeTable();
    if (!items.isNil()) s.set("1", items);
    if (!modules.isNil()) s.set("3", modules);
    return s;
}

}  // namespace

// Sets counts and whole records, so an entry already present under one of these keys is replaced,
// not added to.
void addBagRecords(const Value& items, const Value& modules) {
    const struct {
        int64_t id, count;
    } owned[] = {{944, 7},  {946, 1},  {910, 15},   {940, 2},  {941, 5},  {920, 1},
                 {943, 3},  {949, 4},  {950, 2},    {631, 10}, {2004, 1}, {948, 1},
                 {925, 3},  {8011, 1}, {18011, 2},  {985, 5},  {201, 2},  {211, 1},
                 {2211, 4}, {961, 3},  {50001, 12}, {50013, 5}};
    for (const auto& o : owned)
        items.set(key(o.id), o.count);
    // The keys are record numbers, not treasure ids: records 2 and 5 share the id 40002. Records 1
    // to 4 name hero 1 as wearer and `heros` lists the same four for that hero, so the two must
    // agree. Records 5 and 6 have wearer 0 and are free.
    modules.set("22", makeMap({{"1", treasure(40001, 12, 1, 0, makeList({4}))},
                               {"2", treasure(40002, 8, 1, 0, makeList({}))},
                               {"3", treasure(40003, 8, 1, 0, makeList({}))},
                               {"4", treasure(40004, 5, 1, 0, makeList({}))},
                               {"5", treasure(40002, 3, 0, 0, makeList({}))},
                               {"6", treasure(40013, 20, 0, 1, makeList({}))},
                               {"heros", makeMap({{"1", makeList({1, 2, 3, 4})}})}}));
    modules.set("44", gems());
    // The timed chest was opened the day before login; the timed recharge card started three
    // days before it, so its two days have passed.
    modules.set("66",
                makeMap({{"1", makeList({kLoginTime - 86400 * 5, kTimedChest, "20251231", 1})},
                         {"2", makeList({kLoginTime - 86400 * 3, kTimedRecharge})}}));
}

void addBagReplies(const Value& actions) {
    // The narrower condition comes before the wider one: using 11 of item 910 also fits the entry
    // that asks for the id alone. The first leaves 15 - 11 = 4, the second, for a single use, 15 -
    // 1 = 14. Opening item 940 lowers two counts, its own from 2 to 1 and that of 941 from 5 to 4.
    Value uses = makeList({
        when(makeMap({{"itemId", 910}, {"param", 11}}),
             ok(makeMap({{"autoStore", store(makeMap({{"910", 4}}))},
                         {"reward", makeMap({{"10001", 5000}, {"901", 5}})}}))),
        when(makeMap({{"itemId", 910}}), ok(makeMap({{"autoStore", store(makeMap({{"910", 14}}))},
                                                     {"reward", makeMap({{"10001", 1000}})}}))),
        when(makeMap({{"itemId", 940}}),
             ok(makeMap({{"autoStore", store(makeMap({{"940", 1}, {"941", 4}}))},
                         {"reward", makeMap({{"10002", 100}})}}))),
        when(makeMap({{"itemId", 920}}), ok(makeMap({{"autoStore", store(makeMap({{"920", 0}}))},
                                                     {"reward", makeMap({{"10001", 5000}})}}))),
        // Gem ore: two new gems.
        when(makeMap({{"itemId", 943}}),
             ok(makeMap(
                 {{"autoStore",
                   store(makeMap({{"943", 2}}),
                         makeMap({{"44", makeMap({{"11", gem(70013, 1, 0, 0, true)},
                                                  {"12", gem(70012, 1, 0, 0, false)}})}}))}}))),
        // The timed chest by its timed key: opened today.
        when(makeMap({{"itemId", kTimedChest}}),
             ok(makeMap(
                 {{"autoStore",
                   store(Value(), makeMap({{"66", makeMap({{"1", makeList({kLoginTime - 86400 * 5,
                                                                           kTimedChest, "20260101",
                                                                           2})}})}}))},
                  {"reward", makeMap({{"10002", 50}})}}))),
        when(makeMap({{"itemId", kTimedRecharge}}),
             ok(makeMap({{"reward", makeMap({{"10011", 300}})}}))),
        when(makeMap({{"itemId", 950}}), refused("this item cannot be used now")),
    });
    // The fragment exchange's replies follow.
    if (const ::Table* exchange = actions.get("items/use").tablePtr())
        exchange->forEachIndex([&](int64_t, const Value& r) { uses.asTable().append(r); });
    // The exchange's replies were read from this same key and appended after the bag's, so they
    // must be in `actions` before this function runs. A later set of the key would drop the bag's
    // replies.
    actions.set("items/use", uses);
    // Selling one of the seven pieces of item 944 leaves 6, the count the drive reads afterwards.
    // Any other sale succeeds with empty data and changes no count.
    actions.set("items/sell",
                makeList({when(makeMap({{"items", makeMap({{"944", 1}})}}),
                               ok(makeMap({{"autoStore", store(makeMap({{"944", 6}}))}}))),
                          ok(makeTable())}));
    // Of the login's 7 pieces of item 944 one is left: six are spent for two of item 945.
    actions.set("items/fusion2",
                makeList({when(makeMap({{"itemId", 944}}),
                               ok(makeMap({{"autoStore", store(makeMap({{"944", 1}, {"945", 2}}))},
                                           {"reward", makeMap({{"945", 2}})}}))),
                          refused("not enough fragments")}));
    // Ten of the 12 pieces of item 50001 are spent. The new treasure takes record 7, the first
    // number free after the login's six, at level 0 and without a wearer.
    actions.set(
        "treasure/fusion",
        makeList(
            {when(makeMap({{"configId", 40001}}),
                  ok(makeMap(
                      {{"autoStore",
                        store(makeMap({{"50001", 2}}),
                              makeMap({{"22", makeMap({{"7", treasure(40001, 0, 0, 0,
                                                                      makeList({}))}})}}))}}))),
             refused("not enough fragments")}));
    // The item is used up and its id enters record 35 in the same reply. There is no condition, so
    // any frame request gets this answer.
    actions.set("avatarFrame/activeItemAvatarFrame",
                ok(makeMap({{"autoStore", store(makeMap({{"2004", 0}}),
                                                makeMap({{"35", makeMap({{"2004", 1}})}}))}})));
    // The title lasts 7 * 86400 = 604800 seconds from login, and its item count drops from 1 to 0.
    actions.set(
        "playerTitle/activeItemTitle",
        ok(makeMap(
            {{"autoStore", store(makeMap({{"948", 0}}),
                                 makeMap({{"71", makeMap({{"9", kLoginTime + 7 * 86400}})}}))}})));
    // Sends the gem's whole record, though only its lock changes, so the callers repeat the item,
    // level and holder from gems(). It serves locking and unlocking alike.
    auto locked = [](int64_t id, const Value& record) {
        return ok(makeMap(
            {{"autoStore", store(Value(), makeMap({{"44", makeMap({{key(id), record}})}}))}}));
    };
    actions.set("gem/lock",
                makeList({when(makeMap({{"gemId", 1}}), locked(1, gem(70014, 5, 0, 1, true))),
                          refused("this gem cannot be locked")}));
    // Gem 2 is the one locked at login, while gem 1 can be unlocked after "gem/lock" has answered
    // for it.
    actions.set("gem/unLock",
                makeList({when(makeMap({{"gemId", 1}}), locked(1, gem(70014, 5, 0, 0, true))),
                          when(makeMap({{"gemId", 2}}), locked(2, gem(70015, 8, 0, 0, true))),
                          refused("this gem cannot be unlocked")}));
}

// The steps follow the replies' numbers: one chest plus ten makes 11/15, the reply to that leaves
// 4, and the sale offers 1/7 and leaves 6. The order matters, because each expected text relies on
// the request before it.
Value bagDrive() {
    constexpr const char* kBag = "city.bag.bag";
    constexpr const char* kUse = "city.bag.bag_use";
    constexpr const char* kSell = "city.bag.bag_sell";
    constexpr const char* kAwards = "common.awards_display";
    auto at = [](const char* view, const std::string& path) {
        return std::string(view) + "/" + path;
    };
    // The button names the action it offers: gem 1 starts free and shows sm_lock, and once locked
    // it shows sm_unlock. The drive goes there and back, so the gem ends as it began.
    const std::string lock = at(kBag, "city.bag.bag_panel_gem/btn_lock");
    return makeList({
        makeMap({{"wait", "city.view/btn_bag"}}),
        makeMap({{"tap", "city.view/btn_bag"}}),
        makeMap({{"wait", at(kBag, "item_910")}}),
        makeMap({{"tap", at(kBag, "item_910")}}),
        makeMap({{"expect", at(kBag, "lab_right")}, {"text", "Use"}}),
        makeMap({{"tap", at(kBag, "btn_right")}}),
        makeMap({{"wait", at(kUse, "btn_10")}}),
        makeMap({{"tap", at(kUse, "btn_10")}}),
        makeMap({{"expect", at(kUse, "lab_shuliang")}, {"text", "11/15"}}),
        makeMap({{"tap", at(kUse, "btn_ok")}}),
        makeMap({{"expect", kUse}, {"visible", false}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"expect", at(kBag, "panel_right/panel_common/lab_count")}, {"text", "Owned: 4"}}),
        makeMap({{"wait", at(kBag, "item_944")}}),
        makeMap({{"tap", at(kBag, "item_944")}}),
        makeMap({{"tap", at(kBag, "btn_left")}}),
        makeMap({{"wait", at(kSell, "btn_ok")}}),
        makeMap({{"expect", at(kSell, "lab_shuliang")}, {"text", "1/7"}}),
        makeMap({{"tap", at(kSell, "btn_ok")}}),
        makeMap({{"expect", kSell}, {"visible", false}}),
        makeMap({{"expect", at(kBag, "panel_right/panel_common/lab_count")}, {"text", "Owned: 6"}}),
        makeMap({{"tap", at(kBag, "btn_baowu")}}),
        makeMap({{"wait", at(kBag, "item_t1")}}),
        makeMap({{"tap", at(kBag, "item_t1")}}),
        makeMap({{"wait", at(kBag, "city.bag.bag_panel_baowu/icon_40001")}}),
        makeMap({{"tap", at(kBag, "btn_baoshi")}}),
        makeMap({{"wait", at(kBag, "item_g1")}}),
        makeMap({{"tap", at(kBag, "item_g1")}}),
        makeMap({{"wait", lock}}),
        makeMap({{"expect", lock + "/sm_lock"}}),
        makeMap({{"tap", lock}}),
        makeMap({{"wait", lock + "/sm_unlock"}}),
        makeMap({{"frames", 30}}),  // past the button's double-tap guard
        makeMap({{"tap", lock}}),
        makeMap({{"wait", lock + "/sm_lock"}}),
        makeMap({{"tap", at(kBag, "btn_end")}}),
        makeMap({{"expect", kBag}, {"visible", false}}),
    });
}

}  // namespace demo
