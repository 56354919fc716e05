/*
 * Gives heroes 1 and 2 their worn and free treasures and answers the suit screen's requests about
 * them. The treasures live in module 22 under instance numbers, next to a "heros" index that lists
 * the instances each hero wears, so a wearer is written in two places that have to agree. The
 * replies hold finished states with power and silver worked out from the login when addGearReplies
 * runs, so the login's player fields must be set by then. gearDrive walks these states in a fixed
 * order, and the levels it expects come from the records and replies here.
 */
#include "gear_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {
namespace {

constexpr int64_t kHero = 1;
constexpr int64_t kOtherHero = 2;
constexpr int64_t kStarGem = 4;

Value key(int64_t n) {
    return Value(std::to_string(n));
}

// Treasure record: level, treasure id, wearer, star, gems.
Value treasure(int64_t id, int64_t level, int64_t hero, int64_t star, Value gems = makeList({})) {
    // Positions count from 1, so the gems are field 5. A wearer of 0 means the treasure is free;
    // id is the kind of treasure, not the instance number it is stored under.
    return makeList({level, id, hero, star, std::move(gems)});
}

// The merge of a reply: treasure entries and the hero index, the player's fields, items.
Value store(const Value& treasures, const Value& player = Value(), const Value& items = Value()) {
    // A nil player or items leaves its section out of the merge, so a reply without a power change
    // carries no player fields at all.
    Value s = makeMap({{"3", makeMap({{"22", treasures}})}});
    if (!player.isNil()) s.set("0", player);
    if (!items.isNil()) s.set("1", items);
    return s;
}

// The lists hold instance numbers of module 22, not treasure ids. Hero 2's list is the same in
// each index built here, as no reply changes what it wears.
Value heroIndex(const Value& worn) {
    return makeMap({{key(kHero), worn}, {key(kOtherHero), makeList({9})}});
}

}  // namespace

// Runs before addGemRecords: that one puts a gem into instance 9 of module 22, and the set below
// replaces the whole module. The gems of module 44 must be there already for the link at the end
// to be made.
void addGearRecords(const Value& items, const Value& modules) {
    items.set("50013", 30);
    // The workshop's fragments to dismantle.
    items.set("50001", 12);
    items.set("50005", 3);
    // The wearer fields and the index match: instances 2, 3 and 6 name hero 1 and are its list,
    // and 9 names hero 2. The same treasure id may occur twice, as 40002 does at level 25 worn and
    // level 3 free.
    modules.set("22", makeMap({{"1", treasure(40001, 12, 0, 0)},
                               {"2", treasure(40002, 25, kHero, 0)},
                               {"3", treasure(40003, 10, kHero, 0)},
                               {"4", treasure(40004, 5, 0, 0)},
                               {"5", treasure(40002, 3, 0, 0)},
                               {"6", treasure(40013, 100, kHero, 0, makeList({kStarGem}))},
                               {"8", treasure(40008, 1, 0, 0)},
                               {"9", treasure(40012, 1, kOtherHero, 0)},
                               // Free treasures of the workshop's recast page.
                               {"10", treasure(40001, 25, 0, 0)},
                               {"11", treasure(40004, 1, 0, 0)},
                               {"heros", heroIndex(makeList({2, 3, 6}))}}));
    // The bag's socketed gem sits in the star-up treasure.
    if (Value gem = modules.get("44").get(key(kStarGem)); gem.isTable()) gem.set(7, 6);
}

// Field 5 of a hero card is its level. Without a card for hero 1 nothing is changed.
void addGearVeteran(const Value& loginData) {
    if (Value hero = loginData.get("autoStore").get("2").get(key(kHero)); hero.isTable())
        hero.set(5, 30);
}

void addGearReplies(const Value& actions, const Value& loginData) {
    const double cp = loginData.get("autoStore").get("0").getNumber("cp", 0);
    const Value silver = loginData.get("autoStore").get("0").get("silver");
    // Gains count from the login's power, not from the last reply. One-click wear sends cp + 420
    // and the strengthening after it cp + 440, which the player sees as 20 more.
    auto power = [cp](double gain) { return makeMap({{"cp", cp + gain}}); };
    // The request for instance 1 alone stands ahead of the one that names only the hero, which it
    // would also fit. The general case puts on instance 4 and adds it at the end of hero 1's list.
    actions.set(
        "treasure/whileWear",
        makeList({when(makeMap({{"heroId", kHero}, {"treasureIds", makeList({1})}}),
                       okStore(store(makeMap({{"1", treasure(40001, 12, kHero, 0)},
                                              {"heros", heroIndex(makeList({1, 2, 3}))}})))),
                  when(makeMap({{"heroId", kHero}}),
                       okStore(store(makeMap({{"4", treasure(40004, 5, kHero, 0)},
                                              {"heros", heroIndex(makeList({2, 3, 6, 4}))}}),
                                     power(420)))),
                  refused("these treasures cannot be worn now")}));
    // Instance 3 is worn again with the same index and power as after the one-click wear, so
    // taking it off and putting it back returns to that state: cp + 420, cp + 120, cp + 420.
    actions.set(
        "treasure/wear",
        makeList({when(makeMap({{"treasureId", 3}, {"heroId", kHero}}),
                       okStore(store(makeMap({{"3", treasure(40003, 10, kHero, 0)},
                                              {"heros", heroIndex(makeList({2, 3, 6, 4}))}}),
                                     power(420)))),
                  when(makeMap({{"treasureId", 5}, {"heroId", kHero}}),
                       okStore(store(makeMap({{"5", treasure(40002, 3, kHero, 0)}})))),
                  refused("this treasure cannot be worn now")}));
    // Taking 40002 off is refused, so a one-click unwear of hero 1 stops after its first step.
    actions.set("treasure/unWear",
                makeList({when(makeMap({{"treasureId", 3}}),
                               okStore(store(makeMap({{"3", treasure(40003, 10, 0, 0)},
                                                      {"heros", heroIndex(makeList({2, 6, 4}))}}),
                                             power(120)))),
                          when(makeMap({{"treasureId", 4}}),
                               okStore(store(makeMap({{"4", treasure(40004, 5, 0, 0)}})))),
                          when(makeMap({{"treasureId", 2}}), refused("this treasure is bound")),
                          refused("this treasure cannot be taken off now")}));
    // Silver is sent as the new total from the login's amount: level 5 to 6 of instance 4 costs
    // 1000, level 25 to 26 of instance 2 costs 3000. The costs of two replies do not add up.
    actions.set("treasure/strengthen",
                makeList({when(makeMap({{"treasureId", 4}}),
                               okStore(store(makeMap({{"4", treasure(40004, 6, kHero, 0)}}),
                                             makeMap({{"cp", cp + 440},
                                                      {"silver", silver.toNumber(0) - 1000}})))),
                          when(makeMap({{"treasureId", 2}}),
                               okStore(store(makeMap({{"2", treasure(40002, 26, kHero, 0)}}),
                                             makeMap({{"silver", silver.toNumber(0) - 3000}})))),
                          refused("this treasure cannot be strengthened now")}));
    // Instance 6 goes from star 0 to 1 and keeps its level 100 and its gem, which must be repeated
    // because the record is sent whole. The 30 fragments 50013 of addGearRecords end at 0.
    actions.set(
        "treasure/star",
        makeList({when(makeMap({{"treasureId", 6}}),
                       okStore(store(
                           makeMap({{"6", treasure(40013, 100, kHero, 1, makeList({kStarGem}))}}),
                           makeMap({{"cp", cp + 520}, {"silver", silver.toNumber(0) - 100000}}),
                           makeMap({{"50013", 0}})))),
                  refused("this treasure cannot rise a star now")}));
}

// The order matters: slot 4 is filled only by the one-click wear, so its detail, with level 5 and
// then 6, can be opened only after it. Slot 1 then shows level 100, which is instance 6, the
// treasure of the star-up. Slot 3 is emptied last and filled again from the choice panel.
Value gearDrive() {
    constexpr const char* kSuit = "city.suit_gem.suit";
    auto at = [](const std::string& path) { return std::string(kSuit) + "/" + path; };
    // The three panels are nested in the suit screen, so their paths start with its own.
    const std::string info = at("city.suit_gem.suit_info");
    const std::string up = at("city.suit_gem.suit_up");
    const std::string select = at("city.suit_gem.suit_select");
    return makeList({
        makeMap({{"wait", "city.view"}}),
        makeMap({{"open", kSuit}, {"args", makeList({kHero})}}),
        makeMap({{"wait", info + "/btn_equip"}}),
        makeMap({{"expect", info + "/btn_unload"}, {"visible", false}}),
        makeMap({{"tap", info + "/btn_equip"}}),
        makeMap({{"wait", info + "/btn_unload"}}),
        makeMap({{"expect", at("sc_center/img_suit_4/content")}}),
        makeMap({{"tap", at("sc_center/img_suit_4")}}),
        makeMap({{"wait", up + "/panel_detail/btn_unload"}}),
        makeMap({{"tap", up + "/panel_btns/btn_qh"}}),
        makeMap({{"expect", up + "/panel_qh/lab_curr_level"}, {"text", "5"}}),
        makeMap({{"tap", up + "/panel_qh/btn_qh"}}),
        makeMap({{"expect", up + "/panel_qh/lab_curr_level"}, {"text", "6"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"tap", at("sc_center/img_suit_1")}}),
        makeMap({{"expect", up + "/panel_qh/lab_curr_level"}, {"text", "100"}}),
        makeMap({{"tap", up + "/panel_btns/btn_star_up"}}),
        makeMap({{"wait", up + "/panel_star_up"}}),
        makeMap({{"tap", up + "/panel_star_up/btn_star_up"}}),
        makeMap({{"wait", "city.baowu.baowu_star_up/panel_value"}}),
        makeMap({{"frames", 60}}),
        makeMap({{"tapOutside", "city.baowu.baowu_star_up"}}),
        makeMap({{"expect", "city.baowu.baowu_star_up"}, {"visible", false}}),
        makeMap({{"tap", at("sc_center/img_suit_3")}}),
        makeMap({{"wait", up + "/panel_detail/btn_unload"}}),
        makeMap({{"tap", up + "/panel_detail/btn_unload"}}),
        makeMap({{"wait", select + "/panel_content/btn_equip"}}),
        makeMap({{"expect", select + "/panel_content/sc_items/item_3"}}),
        makeMap({{"tap", select + "/panel_content/btn_equip"}}),
        makeMap({{"wait", up + "/panel_detail"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kSuit}, {"visible", false}}),
    });
}

}  // namespace demo
