/*
 * Seeds three tricks in different states, prepares the replies that raise, star and unlock them,
 * and drives those requests in that order. The replies are built once from the player's login
 * numbers and hold finished totals, so they fit the drive's order and do not add up over repeated
 * requests. Requests for other tricks get a shared refusal.
 */
#include "trick_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kPartItem = 671;
constexpr int64_t kPartItems = 20;
constexpr int64_t kPartCost = 12;
constexpr int64_t kPartSilver = 6000;
constexpr int64_t kUnlockGold = 400;
constexpr int64_t kCpStep = 120;

// A trick is stored as a list, star first and then the map of part id to level.
Value trickRecord(int64_t star, const Value& parts) {
    return makeList({star, parts});
}

// Trick 1's parts: 11 and 12 at the cap 6, 13 at `last`.
Value firstParts(int64_t last) {
    return makeMap({{"11", 6}, {"12", 6}, {"13", last}});
}

// Puts the tricks at module "23" under "3", the player's fields under "0" and items under "1".
// Without items the "1" table is left out.
Value store(const Value& modules, const Value& player, const Value& items = Value()) {
    Value autoStore = makeMap({{"3", makeMap({{"23", modules}})}, {"0", player}});
    if (!items.isNil()) autoStore.set("1", items);
    return makeMap({{"autoStore", autoStore}});
}

}  // namespace

void addTrickLogin(const Value& loginData) {
    const Value autoStore = tableOf(loginData, "autoStore");
    tableOf(autoStore, "3")
        .set("23", makeMap({{"1", trickRecord(1, firstParts(5))},
                            {"3", trickRecord(5, makeMap({{"31", 9}, {"32", 9}, {"33", 9}}))}}));
    tableOf(autoStore, "1").set(std::to_string(kPartItem), kPartItems);
}

// Reads gold, silver and power from the login data at once, so the player's record must be filled
// before this call; a missing field counts as 0.
void addTrickReplies(const Value& actions, const Value& loginData) {
    const Value player = loginData.get("autoStore").get("0");
    const int64_t gold = player.getInt("gold", 0);
    const int64_t silver = player.getInt("silver", 0);
    const int64_t cp = player.getInt("cp", 0);
    const Value refusal = refused("trick request refused");

    // A new trick starts at star 0 with its three parts at 0. Gold is the remaining total: with
    // 1000 at login the reply would hold 600.
    const Value unlocked =
        store(makeMap({{"2", trickRecord(0, makeMap({{"21", 0}, {"22", 0}, {"23", 0}}))}}),
              makeMap({{"gold", gold - kUnlockGold}, {"cp", cp + 2 * kCpStep}}));
    actions.set("trick/active", makeList({when(makeMap({{"trickId", 2}}), ok(unlocked)), refusal}));

    // A merge replaces a trick's entry whole.
    const Value starred =
        store(makeMap({{"1", trickRecord(2, firstParts(6))}}), makeMap({{"cp", cp + 3 * kCpStep}}));
    // The entry repeats all the parts at 6, because a star alone would drop them from the record.
    // Part 13 is already 6 here, so the raise belongs before the star-up.
    actions.set("trick/star", makeList({when(makeMap({{"trickId", 1}}), ok(starred)), refusal}));

    // The star stays 1, so this reply taken after the star-up would set trick 1 back from 2. Of
    // item 671, 20 - 12 = 8 remain.
    const Value raised = store(makeMap({{"1", trickRecord(1, firstParts(6))}}),
                               makeMap({{"silver", silver - kPartSilver}, {"cp", cp + kCpStep}}),
                               makeMap({{std::to_string(kPartItem), kPartItems - kPartCost}}));
    // The first level-up is taken (the drive's part 13), every later one refused.
    actions.set("trick/partLevelUp", makeList({ok(raised), refusal}));
}

// The raise to +6 comes first, since the star-up needs all three parts of trick 1 at the cap.
Value trickDrive() {
    const std::string list = "city.trick.trick/";
    const std::string detail = "city.trick.trick_detail/";
    const std::string part = "city.trick.trick_part/";
    auto step = [](const char* kind, const std::string& path) { return makeMap({{kind, path}}); };
    auto expect = [](const std::string& path, const char* text) {
        return makeMap({{"expect", path}, {"text", text}});
    };
    // Checks that a view is hidden, used after each close so that the next tap goes to the screen
    // below it.
    auto gone = [](const char* view) { return makeMap({{"expect", view}, {"visible", false}}); };
    // The count starts at 2/3, as tricks 1 and 3 are in the login data, and ends at 3/3 once the
    // unlock reply adds trick 2. The name cell_1 is used on both tabs: trick 1 on the first, trick
    // 2 on the second, so the tab must be switched before the second tap on it.
    return makeList({
        step("wait", "city.view/btn_trick"),
        step("tap", "city.view/btn_trick"),
        step("wait", list + "cell_1"),
        expect(list + "lab_count", "Unlocked tricks: 2/3"),
        step("tap", list + "cell_1"),
        step("wait", detail + "node_part_3"),
        expect(detail + "node_part_3/lab_level", "+5"),
        step("tap", detail + "node_part_3"),
        step("wait", part + "btn_level_up"),
        step("tap", part + "btn_level_up"),
        step("wait", part + "lab_note"),
        step("tapOutside", "city.trick.trick_part"),
        gone("city.trick.trick_part"),
        expect(detail + "node_part_3/lab_level", "+6"),
        step("tap", detail + "btn_star_up"),
        step("wait", "city.trick.trick_update"),
        // The popup takes taps once its entrance ended or 2 s passed.
        makeMap({{"frames", 180}}),
        step("tapOutside", "city.trick.trick_update"),
        gone("city.trick.trick_update"),
        expect(detail + "panel_star_up/lab_condition", "Raise every part to +9 to add a star"),
        step("tap", detail + "btn_close"),
        gone("city.trick.trick_detail"),
        step("wait", list + "btn_tab_2"),
        step("tap", list + "btn_tab_2"),
        step("wait", list + "cell_1"),
        step("tap", list + "cell_1"),
        step("wait", detail + "btn_unlock"),
        step("tap", detail + "btn_unlock"),
        step("wait", "city.trick.trick_unlock"),
        makeMap({{"frames", 120}}),
        step("tapOutside", "city.trick.trick_unlock"),
        gone("city.trick.trick_unlock"),
        step("wait", detail + "btn_star_up"),
        step("tap", detail + "btn_close"),
        gone("city.trick.trick_detail"),
        expect(list + "lab_count", "Unlocked tricks: 3/3"),
        step("tap", list + "btn_close"),
        gone("city.trick.trick"),
    });
}

}  // namespace demo
