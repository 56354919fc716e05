/*
 * Supplies the gems of the demo and the replies for feeding, washing, socketing and removing them
 * and for opening a gem ore. A socketed gem is recorded twice, as the holder in the gem's record
 * and as the gem number in the treasure's record, and the replies for socketing and removing send
 * both sides. addGemRecords builds on the treasures that addGearRecords has put into module 22.
 * The replies are finished states, with power counted from the login, and gemDrive feeds first and
 * washes next because the washed gem is made from the fed one.
 */
#include "gem_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {
namespace {

constexpr int64_t kHero = 1;
constexpr int64_t kSocketed = 4;        // in 40013, instance 6
constexpr int64_t kOtherSocketed = 21;  // in 40012, instance 9
// Free gems have holder 0; this one is the free gem that the drive can put into hero 1's second
// slot.
constexpr int64_t kFreeTop = 22;
constexpr int64_t kFoodA = 25;
constexpr int64_t kFoodB = 26;
constexpr int64_t kOreGem = 31;
constexpr int64_t kOre = 943;
constexpr int64_t kWashStone = 991;

Value key(int64_t n) {
    return Value(std::to_string(n));
}

// Five extra lines leading, then the main base line (attribute main), and the second base line
// for grade 6. washQuality: the quality of extra line 2.
Value lines(int64_t main, bool second, int64_t washQuality = 3) {
    // Quality is the last number of an extra line. Only the second line's can be chosen, which is
    // how a wash result is shown.
    Value l = makeList({makeList({5, 3, 40, 100, 3}), makeList({7, 3, 25, 100, washQuality}),
                        makeList({6, 3, 30, 100, 2}), makeList({8, 3, 12, 60, 4}),
                        makeList({50, 3, 8, 40, 2})});
    l.asTable().append(makeList({main, 1, 300, 1200}));
    // The calls here pass true just for item 70016; the other gem items get six lines.
    if (second) l.asTable().append(makeList({4, 2, 500, 2000}));
    return l;
}

// A gem record: level, experience, wash level, wash experience, item, lines, holding treasure,
// lock, lock flags of the extra lines.
Value gem(int64_t item, int64_t level, int64_t exp, Value gemLines, int64_t holder,
          int64_t locked = 0, Value locks = makeList({false, false, false, false, false})) {
    return makeList({level, exp, 2, 100, item, std::move(gemLines), holder, locked, locks});
}

// Makes a new record on each call, so the fed and the removed variants can be edited without
// touching each other or the login's gem.
Value socketed() {
    return gem(70015, 5, 0, lines(1, false), 6);
}

// Gems are always sent; nil treasures or player leave module 22 or the player's section out.
Value store(const Value& gems, const Value& treasures = Value(), const Value& player = Value()) {
    Value modules = makeMap({{"44", gems}});
    if (!treasures.isNil()) modules.set("22", treasures);
    Value s = makeMap({{"3", modules}});
    if (!player.isNil()) s.set("0", player);
    return s;
}

// Treasure record: level, treasure id, wearer, star, gems.
Value treasure(int64_t id, int64_t level, int64_t hero, Value gems) {
    // The star is fixed at 0, so a treasure sent from here shows no star.
    return makeList({level, id, hero, 0, std::move(gems)});
}

}  // namespace

void addGemRecords(const Value& items, const Value& modules) {
    items.set(key(kWashStone), 20);
    items.set(key(kOre), 1);
    Value gems = modules.get("44");
    // Without a gem module the wash stones and the ore are still added, but no gems.
    if (!gems.isTable()) return;
    // The holder 6 matches the gem list that addGearRecords gives instance 6.
    gems.set(key(kSocketed), socketed());
    gems.set(key(kOtherSocketed), gem(70016, 5, 0, lines(2, true), 9));
    gems.set(key(kFreeTop), gem(70016, 3, 0, lines(3, true), 0));
    gems.set("23", gem(70013, 1, 0, lines(2, false), 0));
    gems.set(key(kFoodA), gem(70012, 1, 0, lines(1, false), 0));
    gems.set(key(kFoodB), gem(70013, 3, 0, lines(3, false), 0));
    // The treasure's side of gem 21, whose record names holder 9. Skipped when instance 9 is not
    // there.
    if (Value t = modules.get("22").get("9"); t.isTable()) t.set(5, makeList({kOtherSocketed}));
}

void addGemReplies(const Value& actions, const Value& loginData) {
    const double cp = loginData.get("autoStore").get("0").getNumber("cp", 0);
    auto power = [cp](double gain) { return makeMap({{"cp", cp + gain}}); };

    // Two foods worth 185 raise gem 4 from level 5 to 6 with 20 over.
    Value eaten = socketed();
    // Level 5 needs 165 experience: 0 + 185 reaches it with 20 left, which the drive reads as
    // 185/165 before and 20/195 after.
    eaten.set(1, 6);
    eaten.set(2, 20);
    Value eat = ok(makeMap(
        {{"autoStore", store(makeMap({{key(kSocketed), eaten}}), Value(), power(300))},
         {"autoStoreDel",
          makeMap({{"3", makeMap({{"44", makeMap({{key(kFoodA), 1}, {key(kFoodB), 1}})}})}})}}));
    // Fits only the two foods together, in the order the drive taps them. Their records leave
    // through autoStoreDel, since the merge in autoStore only sets values.
    actions.set(
        "gem/eat",
        makeList(
            {when(makeMap({{"gemId", kSocketed}, {"gemIds", makeList({kFoodA, kFoodB})}}), eat),
             refused("these gems cannot be fed now")}));

    // Line 1 kept, lines 2 and 3 washed: line 2 rolls quality 6.
    Value washed = eaten.deepCopy();
    // The deep copy above keeps the feeding reply as it is: its store shares eaten's table, and
    // these edits would otherwise show there too.
    washed.set(6, lines(1, false, 6));
    washed.set(3, 2);
    // The wash adds 60 to the 100 experience and stays on wash level 2; the drive expects 160/600.
    washed.set(4, 160);
    // Only the first flag is set, for the line that the drive ticks with chk_1.
    washed.set(9, makeList({true, false, false, false, false}));
    // The condition looks at the gem alone, so the ticked lines do not change the result. The
    // record has level 6 and 20 experience, which fits a gem that has been fed before.
    actions.set("gem/wash",
                makeList({when(makeMap({{"gemId", kSocketed}}),
                               ok(makeMap({{"autoStore", store(makeMap({{key(kSocketed), washed}}),
                                                               Value(), power(500))}}))),
                          refused("this gem cannot be washed now")}));

    // Free gem 22 into hero 1's 40002 (instance 2); gem 21 from hero 2's 40012 likewise.
    auto wearInto = [&](int64_t gemId, const Value& record) {
        // record must already name holder 2, because only the treasure's gem list is written here.
        return ok(makeMap(
            {{"autoStore", store(makeMap({{key(gemId), record}}),
                                 makeMap({{"2", treasure(40002, 25, kHero, makeList({gemId}))}}),
                                 power(260))}}));
    };
    // Same gems as in addGemRecords with the holder changed to 2: gem 22 was free, gem 21 sat in
    // instance 9.
    Value intoTwo = gem(70016, 3, 0, lines(3, true), 2);
    Value movedTwo = gem(70016, 5, 0, lines(2, true), 2);
    actions.set("treasure/wearGem",
                makeList({when(makeMap({{"treasureId", 2}, {"gemId", kFreeTop}}),
                               wearInto(kFreeTop, intoTwo)),
                          when(makeMap({{"treasureId", 2}, {"gemId", kOtherSocketed}}),
                               wearInto(kOtherSocketed, movedTwo)),
                          refused("this gem cannot be socketed now")}));
    Value outOfSix = socketed();
    // Holder 0 frees the gem, while the reply below empties the gem list of instance 6, so both
    // sides let go together.
    outOfSix.set(7, 0);
    // Taking gem 4 out lowers hero 1's power to 200 below the login's. Gem 21 belongs to hero 2's
    // treasure, and its reply sends no player fields.
    actions.set(
        "treasure/unWearGem",
        makeList(
            {when(makeMap({{"gemId", kSocketed}}),
                  ok(makeMap({{"autoStore",
                               store(makeMap({{key(kSocketed), outOfSix}}),
                                     makeMap({{"6", treasure(40013, 100, kHero, makeList({}))}}),
                                     power(-200))}}))),
             when(makeMap({{"gemId", kOtherSocketed}}),
                  ok(makeMap(
                      {{"autoStore",
                        store(makeMap({{key(kOtherSocketed), gem(70016, 5, 0, lines(2, true), 0)}}),
                              makeMap({{"9", treasure(40012, 1, 2, makeList({}))}}))}}))),
             refused("this gem cannot be taken out now")}));

    // The single gem ore opens into one gem, ahead of the bag's own reply.
    Value uses = makeList({when(
        makeMap({{"itemId", kOre}}),
        ok(makeMap({{"autoStore",
                     makeMap({{"1", makeMap({{key(kOre), 0}})},
                              {"3", makeMap({{"44", makeMap({{key(kOreGem),
                                                              gem(70013, 1, 0, lines(2, false),
                                                                  0)}})}})}})}})))});
    // Earlier choices are kept behind the ore's, so this must run after the bag's replies are
    // registered; a plain set of "items/use" later would lose the ore.
    if (const ::Table* old = actions.get("items/use").tablePtr())
        old->forEachIndex([&](int64_t, const Value& r) { uses.asTable().append(r); });
    actions.set("items/use", uses);
}

// Three parts in one run: gem 4 is fed and washed, a gem goes into the empty second slot, and the
// ore is opened from the bag. Each screen is closed and checked as gone before the next part,
// because the bag button is on the city view beneath them.
Value gemDrive() {
    constexpr const char* kSuit = "city.suit_gem.suit";
    constexpr const char* kGem = "city.suit_gem.gem";
    constexpr const char* kBag = "city.bag.bag";
    constexpr const char* kStone = "city.baowu.gem_smash_stone";
    constexpr const char* kAward = "city.baowu.gem_smash_award";
    auto at = [](const char* view, const std::string& path) {
        return std::string(view) + "/" + path;
    };
    const std::string info = at(kSuit, "city.suit_gem.suit_gem_info");
    const std::string select = at(kSuit, "city.suit_gem.suit_gem_select");
    const std::string up = at(kGem, "city.suit_gem.gem_update");
    const std::string wash = at(kGem, "city.suit_gem.gem_xilian");
    auto step = [](const char* kind, const std::string& path) { return makeMap({{kind, path}}); };
    auto expect = [](const std::string& path, const char* text) {
        return makeMap({{"expect", path}, {"text", text}});
    };
    // During the wash a panel blocks touches, so the drive waits for it to come and go before it
    // reads the new experience. On the stone screen the tap outside comes first, and only then do
    // the icon and the award appear.
    return makeList({
        step("wait", "city.view"),
        makeMap({{"open", kSuit}, {"args", makeList({kHero})}}),
        step("wait", at(kSuit, "sc_center/img_gem_1/content")),
        step("tap", at(kSuit, "sc_center/img_gem_1")),
        step("wait", info + "/btn_peiyang"),
        step("tap", info + "/btn_peiyang"),
        step("wait", up + "/btn_show_up"),
        expect(up + "/lab_exp", "0/165"),
        step("tap", up + "/btn_show_up"),
        step("wait", up + "/food_25"),
        step("tap", up + "/food_25"),
        step("tap", up + "/food_26"),
        expect(up + "/lab_exp", "185/165"),
        step("tap", up + "/btn_up"),
        expect(up + "/lab_exp", "20/195"),
        step("tap", at(kGem, "btn_xl_func")),
        step("wait", wash + "/btn_xl"),
        step("tap", wash + "/chk_1"),
        step("tap", wash + "/btn_xl"),
        step("wait", wash + "/panel_cant_touch"),
        makeMap({{"expect", wash + "/panel_cant_touch"}, {"visible", false}}),
        expect(wash + "/lab_wash_exp", "160/600"),
        step("tap", at(kGem, "btn_end")),
        makeMap({{"expect", kGem}, {"visible", false}}),
        step("wait", info + "/btn_unload"),
        step("tap", at(kSuit, "sc_center/img_gem_2")),
        step("wait", select + "/btn_equip"),
        step("tap", select + "/btn_equip"),
        step("wait", at(kSuit, "sc_center/img_gem_2/content")),
        step("wait", info + "/btn_peiyang"),
        step("tap", at(kSuit, "btn_end")),
        makeMap({{"expect", kSuit}, {"visible", false}}),
        step("wait", "city.view/btn_bag"),
        step("tap", "city.view/btn_bag"),
        step("wait", at(kBag, "item_943")),
        step("tap", at(kBag, "item_943")),
        // A single ore is used at once, without the count dialog.
        step("tap", at(kBag, "btn_right")),
        step("wait", kStone),
        makeMap({{"frames", 30}}),
        step("tapOutside", kStone),
        step("wait", at(kStone, "node_icon/icon")),
        step("wait", at(kAward, "item_1")),
        makeMap({{"frames", 30}}),
        step("tapOutside", kAward),
        makeMap({{"expect", kAward}, {"visible", false}}),
        step("tap", at(kBag, "btn_end")),
        makeMap({{"expect", kBag}, {"visible", false}}),
    });
}

}  // namespace demo
