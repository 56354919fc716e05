// The roster's data rules over small tables: the entries, the change between two entry sets, the
// orders of both grids, the filter configuration and the tab and filter test.

#include "views/city/card/card_roster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "base/json.h"
#include "base/number.h"

namespace {

using card_roster::Entries;
using card_roster::Entry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A table whose top-level keys read as numbers become numbers, as the loader and the merge make
// them.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    // A text that does not parse fails the test with its content and yields nil, so the rest of
    // the test still runs.
    EXPECT_TRUE(v) << text;
    if (!v || !v->isTable()) return Value();
    Value keyed = makeTable();
    // Only the outer keys are converted. Inside a row they stay text, which is why the nested skin
    // numbers of the badge test remain strings.
    v->asTable().forEach([&](const Value& k, const Value& row) { keyed.set(numericKey(k), row); });
    return keyed;
}

// Heroes 1 to 6 in the handbook (5 coming soon, 6 not listed), hero 7 only in the card table;
// fragments are 100 + id. Hero 4's fragment need is unknown.
card_roster::Sources sources(Value owned, Value held) {
    card_roster::Sources s;
    s.handbook =
        json(R"({"1": {"isOpen": 1, "qualification": 14}, "2": {"isOpen": 1, "qualification": 16},
        "3": {"isOpen": 1, "qualification": 15}, "4": {"isOpen": 1}, "5": {"isOpen": 2, "qualification": 17},
        "6": {"isOpen": 0, "qualification": 14}})");
    // The combo types come in each form the rules must accept: a list, a single number, and for
    // hero 4 a text that counts as no type. Position 9 of hero 6 belongs to none of the position
    // tabs.
    s.cards = json(R"({"1": {"pos": 1, "comboType": [1, 2]}, "2": {"pos": 2, "comboType": 3},
        "3": {"pos": 1, "comboType": [2]}, "4": {"pos": 3, "comboType": "x"}, "5": {"pos": 1, "comboType": 1},
        "6": {"pos": 9, "comboType": 4}, "7": {"pos": 2, "comboType": 1}})");
    // The links run both ways: the row of hero 3 names fragment 103, and row 103, of itemType 2,
    // names hero 3. Hero 6 has a fragment but no row of its own, fragment 108 leads to a hero
    // without a card row, and 901 is an item of another type.
    s.items = json(R"({"1": {"attribute1": 101}, "2": {"attribute1": 102}, "3": {"attribute1": 103},
        "4": {"attribute1": 104}, "5": {"attribute1": 105},
        "101": {"itemType": 2, "attribute1": 1}, "102": {"itemType": 2, "attribute1": 2},
        "103": {"itemType": 2, "attribute1": 3}, "104": {"itemType": 2, "attribute1": 4},
        "105": {"itemType": 2, "attribute1": 5}, "106": {"itemType": 2, "attribute1": 6},
        "107": {"itemType": 2, "attribute1": 7}, "108": {"itemType": 2, "attribute1": 8},
        "901": {"itemType": 4}})");
    s.owned = owned;
    s.held = held;
    // Ten fragments summon a hero; -1 stands for an unknown need and must not be compared as a
    // number.
    s.fragmentsNeeded = [](int64_t id) { return id == 4 ? Value(-1) : Value(int64_t{10}); };
    // This lookup is separate from the handbook: hero 4 has 15 here but no qualification there,
    // and an id outside the map gives nil.
    s.qualification = [](int64_t id) -> Value {
        static const std::map<int64_t, int64_t> q = {{1, 14}, {2, 16}, {3, 15}, {4, 15},
                                                     {5, 17}, {6, 14}, {7, 14}};
        const auto it = q.find(id);
        return it == q.end() ? Value() : Value(it->second);
    };
    return s;
}

TEST(CardRoster, EntriesFromTheHandbookTheHeroesAndTheBag) {
    struct Case {
        const char* name;
        const char* owned;
        const char* held;
        int64_t hero;
        std::optional<Entry> expected;  // nullopt: no entry
    };
    // The expected entries are copies of this one with the differing fields changed. itemId has to
    // be replaced wherever the case is not about hero 3.
    Entry open;
    open.status = 1;
    open.itemId = Value(int64_t{103});
    // The 99 fragments exceed the need of 10, yet ownSP is 0 and full stays false, because the
    // hero is already owned.
    Entry ownedWithFragments = open;
    ownedWithFragments.itemId = Value(int64_t{101});
    ownedWithFragments.have = true;
    ownedWithFragments.level = 30;
    ownedWithFragments.quality = 3;
    ownedWithFragments.skin = 0;
    ownedWithFragments.star = 2;
    ownedWithFragments.ownSP = 0;
    // The need itself is enough: 10 of 10 sets both have and full, although the player does not
    // own the hero yet. With 9, the next entry, neither is set.
    Entry atNeed = open;
    atNeed.ownSP = 10;
    atNeed.have = true;
    atNeed.full = true;
    Entry shortOfNeed = open;
    shortOfNeed.ownSP = 9;
    // Read as a plain number, the need of -1 would be met by 50 fragments. The entry keeps the
    // count but sets neither have nor full.
    Entry unknownNeed = open;
    unknownNeed.itemId = Value(int64_t{104});
    unknownNeed.ownSP = 50;
    // Hero 6 gets its entry from the bag alone, so status and itemId keep their defaults.
    Entry bagOnly;
    bagOnly.ownSP = 3;
    Entry comingSoon;
    comingSoon.status = 2;
    comingSoon.itemId = Value(int64_t{105});
    Entry badFields = ownedWithFragments;
    badFields.level = badFields.quality = badFields.star = 1;
    // No fragments are held in this case, which leaves ownSP without a value. That is distinct
    // from the 0 of an owned hero whose fragments are in the bag.
    badFields.ownSP.reset();
    Entry badCount = open;
    // The bag has a row for fragment 103, so ownSP is set even though its count cannot be read.
    badCount.ownSP = 0;
    const Case cases[] = {
        {"an owned hero with fragments is never summonable",
         R"({"1": {"level": 30, "quality": 3, "star": 2}})", R"({"101": 99})", 1,
         ownedWithFragments},
        {"fragments at the need summon", "{}", R"({"103": 10})", 3, atNeed},
        {"fragments short of the need", "{}", R"({"103": 9})", 3, shortOfNeed},
        {"an unknown need never summons", "{}", R"({"104": 50})", 4, unknownNeed},
        {"an open hero without fragments", "{}", "{}", 3, open},
        {"a coming-soon hero", "{}", "{}", 5, comingSoon},
        {"isOpen 0 without fragments has no entry", "{}", "{}", 6, std::nullopt},
        {"isOpen 0 with fragments", "{}", R"({"106": 3})", 6, bagOnly},
        {"a fragment of a hero without a card row", "{}", R"({"108": 3})", 8, std::nullopt},
        {"fields that are not numbers count 1",
         R"({"1": {"level": "x", "quality": null, "star": [2]}})", "{}", 1, badFields},
        {"a count that is not a number counts 0", "{}", R"({"103": "many"})", 3, badCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entries entries = card_roster::updateData(sources(json(c.owned), json(c.held)));
        const auto it = entries.find(c.hero);
        if (!c.expected) {
            EXPECT_EQ(it, entries.end());
            // There is no entry to look into, so the field checks below must be skipped.
            continue;
        }
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(it->second.status, c.expected->status);
        EXPECT_TRUE(it->second.itemId == c.expected->itemId) << it->second.itemId.describe();
        EXPECT_EQ(it->second.have, c.expected->have);
        EXPECT_EQ(it->second.full, c.expected->full);
        EXPECT_EQ(it->second.ownSP, c.expected->ownSP);
        EXPECT_EQ(it->second.level, c.expected->level);
        EXPECT_EQ(it->second.quality, c.expected->quality);
        EXPECT_EQ(it->second.star, c.expected->star);
    }
}

TEST(CardRoster, OneChangedFragmentCountRebuildsOneHero) {
    // Both sets come from the same tables and differ only in the count of fragment 103, so hero 3
    // is the one hero to rebuild.
    const Entries before = card_roster::updateData(sources(json("{}"), json(R"({"103": 2})")));
    Entries after = card_roster::updateData(sources(json("{}"), json(R"({"103": 3})")));
    card_roster::Change change = card_roster::checkData(before, after);
    EXPECT_THAT(change.rebuilt, ElementsAre(3));
    EXPECT_THAT(change.removed, IsEmpty());

    // A field present in one entry only counts as a change; a hero gone is removed.
    after = card_roster::updateData(sources(json("{}"), json("{}")));
    // Hero 1 is open in the handbook and would get an entry from updateData in any case, so its
    // disappearance has to be made by hand.
    after.erase(1);
    change = card_roster::checkData(before, after);
    // Hero 3 went from a count of 2 to no count at all, and the removed hero 1 must not be listed
    // as rebuilt too.
    EXPECT_THAT(change.rebuilt, ElementsAre(3));
    EXPECT_THAT(change.removed, ElementsAre(1));
    // Everything is new against nothing.
    EXPECT_EQ(card_roster::checkData({}, before).rebuilt.size(), before.size());
}

TEST(CardRoster, TheOwnedGridPutsSummonableHeroesFirst) {
    Entries entries;
    for (int64_t id : {1, 2, 3, 4, 5, 6})
        entries[id].have = true;
    // The other three are owned but not summonable, so their order comes from the comparison
    // passed in and they need no handbook row.
    for (int64_t id : {3, 5, 6})
        entries[id].full = true;
    // Hero 5 and 6 share a qualification: the higher id goes first.
    const Value handbook = json(R"({"3": {"qualification": 14}, "5": {"qualification": 16},
        "6": {"qualification": 16}})");
    std::vector<int64_t> heroes = {1, 2, 3, 4, 5, 6};
    // The owned order stands in for sortOwnCard: the lower id first.
    card_roster::sortHaveItems(heroes, entries, handbook,
                               [](int64_t a, int64_t b) { return a < b; });
    // The summonable heroes go by qualification downwards, 6 and 5 with 16 before 3 with 14; then
    // 1, 2 and 4 follow in the owned order.
    EXPECT_THAT(heroes, ElementsAre(6, 5, 3, 1, 2, 4));
    // The opposite starting order must give the same grid, so no tie may be left to the position
    // in the input.
    std::vector<int64_t> reversed = {6, 5, 4, 3, 2, 1};
    card_roster::sortHaveItems(reversed, entries, handbook,
                               [](int64_t a, int64_t b) { return a < b; });
    EXPECT_EQ(reversed, heroes);
}

TEST(CardRoster, TheNotOwnedGridOrdersByFragmentsQualificationStatusAndId) {
    Entries entries;
    // The status is 1 for an open hero and 2 for one coming soon; an absent count must sort like
    // 0.
    auto add = [&](int64_t id, std::optional<double> held, int64_t status) {
        entries[id].ownSP = held;
        entries[id].status = status;
    };
    add(1, 5, 1);             // most fragments
    add(2, std::nullopt, 1);  // none: counts 0
    add(3, 0, 1);
    add(4, 0, 2);  // same as 3 but coming soon
    add(5, 0, 1);
    add(7, 0, 1);
    const std::map<int64_t, int64_t> q = {{1, 14}, {2, 17}, {3, 15}, {4, 15}, {5, 15}, {7, 15}};
    std::vector<int64_t> heroes = {1, 2, 3, 4, 5, 7};
    // The lookup uses at(), which throws for an id not in the map, so every hero in the list needs
    // a qualification above.
    card_roster::sortNoItems(heroes, entries, [&](int64_t id) { return Value(q.at(id)); });
    // Hero 1 leads with 5 fragments despite the lowest qualification. Of those at 0, hero 2 comes
    // next with 17. The rest share 15: the open heroes 7, 5 and 3 go by falling id, and 4 is last
    // because it is coming soon, though its id is above 3.
    EXPECT_THAT(heroes, ElementsAre(1, 2, 7, 5, 3, 4));
}

TEST(CardRoster, TheFilterConfigurationAndTheTabTest) {
    const card_roster::Sources s = sources(json("{}"), json("{}"));
    const Value config = card_roster::filterConfig(s);
    // Handbook heroes with a card and star-1 row: 1 to 6 (every flag selected).
    for (int64_t quality : {14, 15, 16, 17})
        EXPECT_TRUE(config.get("ZZ").get(Value(quality)).truthy()) << quality;
    // Type 4 occurs only on hero 6, so a hero with isOpen 0 still contributes to the choices.
    for (int64_t type : {1, 2, 3, 4})
        EXPECT_TRUE(config.get("Combo").get(Value(type)).truthy()) << type;
    // Type 2 is carried by hero 1 with 14 and hero 3 with 15. The hero with 16 has type 3, so that
    // pair must stay unset.
    EXPECT_TRUE(config.get("ComboZZ").get(Value(int64_t{2})).get(Value(int64_t{14})).truthy());
    EXPECT_TRUE(config.get("ComboZZ").get(Value(int64_t{2})).get(Value(int64_t{15})).truthy());
    EXPECT_FALSE(config.get("ComboZZ").get(Value(int64_t{2})).get(Value(int64_t{16})).truthy());

    struct Case {
        const char* name;
        int64_t hero;
        int64_t position;
        const char* unselect;  // "ZZ" or "Combo" and its value, or none
        int64_t value;
        bool passes;
    };
    // Position 0 is the all tab. For the combo choice one type still selected is enough: hero 1
    // has types 1 and 2 and survives losing 1, while hero 2 has only 3 and is hidden with it.
    const Case cases[] = {
        {"every hero on the all tab", 6, 0, nullptr, 0, true},
        {"the front tab keeps pos 1", 1, 1, nullptr, 0, true},
        {"the front tab hides pos 2", 2, 1, nullptr, 0, false},
        {"a pos outside 1 to 3 only on the all tab", 6, 3, nullptr, 0, false},
        {"a hero without a card row never matches a position", 9, 1, nullptr, 0, false},
        {"an unselected qualification hides", 1, 0, "ZZ", 14, false},
        {"one selected combo type of two keeps", 1, 0, "Combo", 1, true},
        {"no selected combo type hides", 2, 0, "Combo", 3, false},
        {"a hero without combo types is not hidden by the combo choice", 4, 0, "Combo", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a flag writes into the nested table itself, so each case needs a deep copy;
        // otherwise its unselected value would carry over into the following cases.
        const Value chosen = config.deepCopy();
        if (c.unselect) chosen.get(c.unselect).set(Value(c.value), false);
        EXPECT_EQ(card_roster::passesFilter(c.hero, c.position, chosen, s), c.passes);
    }
}

TEST(CardRoster, TheBadgeShowsForATrueFlagOrANewSkin) {
    const struct {
        const char* info;
        bool shown;
    } cases[] = {
        {"{}", false},
        {R"({"up1": false, "upStar": 0})", false},
        {R"({"jibanUp": true})", true},
        {R"({"skin": {"8011": 0, "8012": 3}})", false},
        {R"({"skin": {"8011": 2}})", true},
    };
    // A flag of false or 0 does not raise the badge. Among the skin values tried, 2 does, while 0
    // and 3 do not.
    for (const auto& c : cases)
        EXPECT_EQ(card_roster::badgeShown(json(c.info)), c.shown) << c.info;
}

}  // namespace
