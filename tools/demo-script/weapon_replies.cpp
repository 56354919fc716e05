/*
 * Gives the demo player three weapons in different states and answers the requests that forge,
 * strengthen and recast them. The replies hold resulting totals rather than differences, so the
 * amounts written by addWeaponLogin, those in addWeaponReplies and the texts awaited by
 * weaponDrive have to change together. Weapon 1 is carried through the steps in a fixed order:
 * level 12 at login, 13 after strengthening, then a pending recast result, then the kept or
 * dropped one.
 */
#include "weapon_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {
namespace {

constexpr int64_t kHero = 1;
constexpr int64_t kStones = 30;
constexpr int64_t kStonesPerLine = 5;  // weapon 1's washCost

// Weapon 1's lines 1 and 2: strength and critical rate.
Value firstLines() {
    // In each line the first value selects the attribute and the second is the one a recast
    // replaces (20 becomes 24, 2.5 becomes 3.2). The third, 32 or 5, stays the same in keptLines.
    return makeList({makeList({1, 20, 32}), makeList({9, 2.5, 5})});
}
// The recast result of those lines, and the lines once it is kept.
Value firstResult() {
    return makeMap({{"0", makeList({1, 24})}, {"1", makeList({9, 3.2})}});
}
Value keptLines() {
    return makeList({makeList({1, 24, 32}), makeList({9, 3.2, 5})});
}

// Weapon 1: level, wash level 2 with 40 experience, worn by hero 1, its lines (and a pending
// result).
Value firstWeapon(int64_t level, const Value& lines, const Value& pending = Value()) {
    // The entry is positional. A pending result becomes its sixth element, and without one the
    // entry ends after the lines, which is how the replies of washEnd clear it.
    Value entry = makeList({level, 2, 40, kHero, lines});
    if (!pending.isNil()) entry.asTable().append(pending);
    return makeMap({{"3", makeMap({{"20", makeMap({{"1", entry}})}})}});
}

}  // namespace

// Expects autoStore with its tables "1" and "3" to exist already, since they are fetched with get
// and written to directly. Records 20 and 9 are replaced as a whole.
void addWeaponLogin(const Value& loginData) {
    const Value store = loginData.get("autoStore");
    // Weapon 3 at level 20: four open lines (line 2 the fixed critical rate) and a result
    // pending for line 1 that is of another attribute.
    Value third = makeList({20, 1, 0, 0,
                            makeList({makeList({4, 700, 1500}), makeList({9, 3.5, 8}),
                                      makeList({5, 300, 550}), makeList({1, 30, 48})}),
                            makeMap({{"0", makeList({5, 420})}})});
    store.get("3").set("20", makeMap({{"1", makeList({12, 2, 40, kHero, firstLines()})},
                                      {"2", makeList({0})},
                                      {"3", third}}));
    store.get("3").set("9", makeMap({{"weapon", makeMap({{"1", 2680}})}}));
    // Weapon 1's level 12 costs 3000 silver, 8 of 5101, 651 and 653 and 60 of 658.
    const Value items = store.get("1");
    // These counts are exactly what the level costs, which is why the reply of levelUp can set
    // 651, 653, 658 and 5101 to 0. A larger stock here would need the remainder there.
    items.set("651", 8);
    items.set("653", 8);
    items.set("658", 60);
    items.set("5101", 8);
    items.set("657", kStones);
}

void addWeaponReplies(const Value& actions, const Value& loginData) {
    const Value player = loginData.get("autoStore").get("0");
    // The silver at login is the base of both the forging and the strengthening reply. Neither
    // takes the other's cost into account, so they do not add up when used one after the other.
    const double silver = player.getNumber("silver", 0);

    // Weapon 2 goes from the bare level 0 entry to level 1 with four fields and no lines.
    Value forged = makeMap({{"3", makeMap({{"20", makeMap({{"2", makeList({1, 1, 0, 0})}})}})},
                            {"1", makeMap({{"651", 0}, {"652", 0}, {"658", 0}, {"5102", 0}})},
                            {"0", makeMap({{"silver", silver - 10000}})}});
    // The refusal has no condition, so it stands last, behind the conditional reply. The lists
    // below are built the same way.
    actions.set("weapon/active", makeList({when(makeMap({{"weaponId", 2}}), okStore(forged)),
                                           refused("weapon request refused")}));

    // Strengthening changes the level alone: the lines are those of the login, so the recast
    // starts from Strength 20.
    Value raised = firstWeapon(13, firstLines());
    raised.set("1", makeMap({{"651", 0}, {"653", 0}, {"658", 0}, {"5101", 0}}));
    raised.set("0", makeMap({{"silver", silver - 3000}}));
    actions.set("weapon/levelUp", makeList({when(makeMap({{"weaponId", 1}}), okStore(raised)),
                                            refused("weapon request refused")}));

    // The open lines are still the old ones here; the new values travel only as the pending result
    // until washEnd decides on them.
    Value washed = firstWeapon(13, firstLines(), firstResult());
    // The count left, not the count spent: 30 - 2 * 5 = 20 stones after recasting two lines.
    washed.set("1", makeMap({{"657", kStones - 2 * kStonesPerLine}}));
    actions.set("weapon/wash", makeList({when(makeMap({{"weaponId", 1}}), okStore(washed)),
                                         refused("weapon request refused")}));

    // Both answers send the entry without a pending result. Save 1 puts 24 and 3.2 into the lines,
    // save 0 returns the 20 and 2.5 they had.
    actions.set(
        "weapon/washEnd",
        makeList(
            {when(makeMap({{"weaponId", 1}, {"save", 1}}), okStore(firstWeapon(13, keptLines()))),
             when(makeMap({{"weaponId", 1}, {"save", 0}}), okStore(firstWeapon(13, firstLines()))),
             refused("weapon request refused")}));
}

Value weaponDrive() {
    const std::string list = "city.weapon.weapon/";
    const std::string info = "city.weapon.weapon_info/";
    // For steps that need nothing but a path; those with a text go through expect, and those with
    // a visibility are written out.
    auto step = [](const char* kind, const std::string& path) { return makeMap({{kind, path}}); };
    auto expect = [](const std::string& path, const char* text) {
        return makeMap({{"expect", path}, {"text", text}});
    };
    return makeList({
        step("scrollTo", "city.view/btn_zhuzaosuo_1"),
        step("tap", "city.view/btn_zhuzaosuo_1"),
        // The list opens on page 1, its tab chosen (so disabled).
        step("wait", list + "list_1/tile_1"),
        makeMap({{"expect", list + "list_2"}, {"visible", false}}),
        expect(list + "list_1/tile_1/lab_name", "Azure Fang +12"),
        step("tap", list + "list_1/tile_1"),
        step("wait", info + "btn_strengthen"),
        expect(info + "panel_weapon/lab_name", "Azure Fang +12"),
        step("tap", info + "btn_strengthen"),
        expect(info + "panel_weapon/lab_name", "Azure Fang +13"),
        step("tap", info + "btn_cz"),
        step("wait", info + "panel_sec_1/cb_line"),
        step("tap", info + "panel_sec_1/cb_line"),
        step("tap", info + "panel_sec_2/cb_line"),
        step("tap", info + "btn_recast"),
        step("wait", info + "btn_save"),
        expect(info + "panel_sec_1/lab_next", "Strength +24"),
        step("tap", info + "btn_save"),
        step("wait", info + "btn_recast"),
        expect(info + "panel_sec_1/lab_cur", "Strength +24"),
        step("tap", info + "btn_close"),
        makeMap({{"expect", "city.weapon.weapon_info"}, {"visible", false}}),
        step("wait", list + "btn_close"),
        expect(list + "list_1/tile_1/lab_name", "Azure Fang +13"),
        step("tap", list + "btn_close"),
        makeMap({{"expect", "city.weapon.weapon"}, {"visible", false}}),
    });
}

}  // namespace demo
