/*
 * Builds the fixed answers and the drive for dressing hero 65 and raising its quality. A reply
 * carries the state after the request, not a difference: heroWith makes the hero card, change
 * wraps it with item counts into an autoStore merge, and addEquipReplies lists the cases under the
 * two request names. The pieces and stones that these replies set to 0 are the ones addEquipItems
 * hands out. equipDrive stops once the main button offers the advance and does not tap it.
 */
#include "equip_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr int64_t kHero = 65;
constexpr int64_t kFirstPiece = 221;
constexpr int64_t kStone = 602;
constexpr int64_t kStones = 15;

Value key(int64_t n) {
    return Value(std::to_string(n));
}

// Hero 65 as the hub drive leaves it before the equipment tab (one level up, one star step lit,
// slot 1 at 6), with its slots and quality.
Value heroWith(const Value& equips, int64_t quality) {
    Value card = heroAt(kHero, 3);
    card.set(3, 1);
    card.set(4, quality);
    // Raised from what heroAt gives, while the other fields set here are overwritten outright.
    card.set(5, card.get(5).toInt() + 1);
    card.set(7, makeList({6, 3, 1, 0}));
    card.set(8, equips);
    return card;
}

// Section 1 takes item counts and section 2 hero cards by id. The counts are what is left, so 0
// means used up.
Value change(const Value& card, const Value& items) {
    return makeMap({{"autoStore", makeMap({{"1", items}, {"2", makeMap({{key(kHero), card}})}})}});
}

}  // namespace

void addEquipItems(Value& items) {
    for (int64_t piece = kFirstPiece; piece < kFirstPiece + 6; ++piece)
        items.set(key(piece), 1);
    items.set(key(kStone), kStones);
}

void addEquipReplies(Value& replies) {
    Value spent = makeTable();
    for (int64_t piece = kFirstPiece; piece < kFirstPiece + 6; ++piece)
        spent.set(key(piece), 0);
    // In the slot list 0 is a worn slot and -1 an empty one: six zeros are the full set, and {0,
    // -1, -1, -1, -1, -1} is the first slot alone.
    const Value all = change(heroWith(makeList({0, 0, 0, 0, 0, 0}), 3), spent);
    const Value first =
        change(heroWith(makeList({0, -1, -1, -1, -1, -1}), 3), makeMap({{key(kFirstPiece), 0}}));
    // The narrower conditions stand ahead of the bare heroId one, which requests with auto or
    // equipIdx would fit as well. The entry without a condition closes the list as the refusal.
    replies.set(
        "heros/wearEquip",
        makeList({makeMap({{"when", makeMap({{"heroId", kHero}, {"auto", true}})},
                           {"code", 0},
                           {"data", all}}),
                  makeMap({{"when", makeMap({{"heroId", kHero}, {"equipIdx", 0}})},
                           {"code", 0},
                           {"data", first}}),
                  makeMap({{"when", makeMap({{"heroId", kHero}})}, {"code", 0}, {"data", all}}),
                  makeMap({{"code", 5}, {"message", "nothing to wear"}})}));
    const Value advanced =
        change(heroWith(makeList({-1, -1, -1, -1, -1, -1}), 4), makeMap({{key(kStone), 0}}));
    replies.set(
        "heros/advance",
        makeList(
            {makeMap({{"when", makeMap({{"heroId", kHero}})}, {"code", 0}, {"data", advanced}}),
             makeMap({{"code", 5}, {"message", "cannot advance"}})}));
}

Value equipDrive() {
    const std::string hub = "city.card.card_info.card_info";
    const std::string tab =
        hub + "/city.card.card_info.card_info_1/city.card.card_equip.card_equip";
    return makeList({
        makeMap({{"tap", hub + "/node_btlist/btn_equip"}}), makeMap({{"wait", tab + "/btn_equip"}}),
        makeMap({{"expect", tab + "/btn_equip/lab_name"}, {"text", "Equip all"}}),
        makeMap(
            {{"expect", tab + "/panel_equips/node_1/node_equip/lab_state"}, {"text", "Can equip"}}),
        makeMap({{"tap", tab + "/btn_equip"}}),
        makeMap({{"expect", tab + "/btn_equip/lab_name"}, {"text", "Advance"}}),
        makeMap(
            {{"expect", tab + "/panel_equips/node_6/node_equip/lab_state"}, {"visible", false}}),
        makeMap({{"frames", 120}}),  // the six wear effects and their floating gains
    });
}

}  // namespace demo
