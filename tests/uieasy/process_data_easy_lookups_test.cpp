/*
 * Checks the kit's lookups over the design tables and the player's records, from memo texts and
 * avatar ids to team order, gifts, stages and fragment counts. Tests fill the fixture's records,
 * such as cards_, modules_ and starUpCosts_, then ask either the C++ function or, through call(),
 * the table member of that name. The two forms can differ in their answers: a struct becomes a
 * list, and a missing result becomes nil or a list holding -1. Some tests also change config rows
 * in place.
 */
#include "uieasy/process_data_easy_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/json.h"
#include "def/game_def.h"
#include "screen_host_fake.h"
#include "uieasy/include.h"
#include "uieasy/table.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"

namespace {

class DataLookups : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        uieasy::load();
    }
    template <class... A>
    static Value call(std::string_view name, A&&... args) {
        return uieasy::table().call(name, std::forward<A>(args)...);
    }
};

TEST_F(DataLookups, FreeTextTravelsMarkedAndShowsWithoutTheMarker) {
    struct Case {
        Value typed;
        std::string wire;
        std::string shown;  // of the wire form as the reply brings it back
    };
    // A typed text gets a trailing a, which the way back removes: 123 becomes 123a and shows as
    // 123. A server-text key travels unmarked and shows as its translation, and an empty text gets
    // no marker.
    const Case cases[] = {
        {Value("123"), "123a", "123"},
        {Value(123), "123a", "123"},
        {Value("hello"), "helloa", "hello"},
        {Value("HERO_NAME_1"), "HERO_NAME_1", "Ironwall Guard"},  // a server-text key
        {Value(""), "", ""},
        {Value(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.describe());
        EXPECT_EQ(uieasy::processMemo(c.typed), c.wire);
        EXPECT_EQ(uieasy::getRealMemo(Value(c.wire)), c.shown);
    }
    EXPECT_EQ(uieasy::getRealMemo(Value("plain")), "plain");
    EXPECT_TRUE(uieasy::isStringAllSpaceOrEmpty(Value()));
    EXPECT_TRUE(uieasy::isStringAllSpaceOrEmpty(Value("   ")));
    EXPECT_FALSE(uieasy::isStringAllSpaceOrEmpty(Value(" a ")));
}

TEST_F(DataLookups, AvatarsSplitIntoHeroFrameAndSkin) {
    // An avatar id is the frame times 100000 plus a hero id or a skin item id: 300005 is frame 3
    // with hero 5. In 208011 the rest, 8011, is a skin item, and the hero is the one that skin
    // belongs to.
    auto hero = uieasy::getAvatarSeprateId(3 * 100000 + 5);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->cardId, Value(5));
    EXPECT_EQ(hero->frameId, Value(3));
    EXPECT_TRUE(hero->skinItemId.isNil());
    auto skin = uieasy::getAvatarSeprateId(2 * 100000 + 8011);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->cardId, Value(1));
    EXPECT_EQ(skin->skinItemId, Value(8011));
    EXPECT_FALSE(uieasy::getAvatarSeprateId(Value()));
    const Value listed = call("getAvatarSeprateId", 2 * 100000 + 8011);
    EXPECT_EQ(listed.asTable().length(), 3u);
    EXPECT_EQ(listed.get(3), Value(8011));
}

TEST_F(DataLookups, RecordComparisons) {
    using game::RETURN_CODE;
    // TRUE means that a key of the first record has another value in the second or is missing
    // there. A key that only the second has gives FALSE, and equal records give NOTHING.
    EXPECT_EQ(uieasy::compareDataSingleDeep(makeMap({{"a", 1}}), makeMap({{"a", 2}})),
              RETURN_CODE["TRUE"]);
    EXPECT_EQ(uieasy::compareDataSingleDeep(makeMap({{"a", 1}}), makeMap({{"b", 1}})),
              RETURN_CODE["TRUE"]);
    EXPECT_EQ(uieasy::compareDataSingleDeep(makeMap({{"a", true}}), makeMap({{"a", false}})),
              RETURN_CODE["TRUE"]);
    EXPECT_EQ(uieasy::compareDataSingleDeep(makeMap({{"a", 1}}), makeMap({{"a", 1}, {"b", 1}})),
              RETURN_CODE["FALSE"]);
    EXPECT_EQ(uieasy::compareDataSingleDeep(makeMap({{"a", 1}}), makeMap({{"a", 1}})),
              RETURN_CODE["NOTHING"]);
}

TEST_F(DataLookups, TeamOrderIsAStrictWeakOrdering) {
    using uieasy::sortHerosInTeamByCardId;
    // Ranges: 1 -> 10, 2 -> 30, 3 -> 20, 4 -> 15 in the sample.
    EXPECT_TRUE(sortHerosInTeamByCardId(1, 3));  // the smaller range first
    EXPECT_FALSE(sortHerosInTeamByCardId(3, 1));
    // The row is shared with the loaded table, so the new range counts in the comparison at once:
    // hero 4 goes from 15 to 10 and ties with hero 1.
    Value ranges = tsv::commonRow("card", 4);
    ranges.set("range", 10);
    EXPECT_TRUE(sortHerosInTeamByCardId(4, 1));  // equal ranges: the larger id first
    // The rule holds over a mix with heroes without a row or a range.
    tsv::commonRow("card", 6).set("range", Value());
    // In this mix 999 and 998 have no row, and hero 6 has a row without a range.
    std::vector<Value> ids = {1, 2, 3, 4, 5, 6, 999, 998, Value()};
    // std::sort requires this of its comparator: no id before itself, no pair ordered both ways
    // round, and a before c when a is before b and b before c. Breaking it makes the sort's
    // behaviour undefined.
    for (const Value& a : ids) {
        EXPECT_FALSE(sortHerosInTeamByCardId(a, a)) << a.describe();
        for (const Value& b : ids) {
            if (sortHerosInTeamByCardId(a, b)) {
                EXPECT_FALSE(sortHerosInTeamByCardId(b, a));
            }
            for (const Value& c : ids) {
                if (sortHerosInTeamByCardId(a, b) && sortHerosInTeamByCardId(b, c)) {
                    EXPECT_TRUE(sortHerosInTeamByCardId(a, c))
                        << a.describe() << b.describe() << c.describe();
                }
            }
        }
    }
    std::vector<Value> sorted = {999, 6, 3, 1, 4};
    std::sort(sorted.begin(), sorted.end(), sortHerosInTeamByCardId);
    // Heroes 4 and 1 share range 10, so the larger id leads; 3 has 20; then comes the row without
    // a range, and last the id without a row.
    EXPECT_EQ(sorted, (std::vector<Value>{4, 1, 3, 6, 999}));
    EXPECT_EQ(call("sortHerosDataInTeam", makeMap({{"cardId", 1}}), makeMap({{"cardId", 3}})),
              Value(true));
}

TEST_F(DataLookups, SkillCostsAndLimits) {
    struct Case {
        int slot, level;
        // Empty where the slot has no price, which is not the same as a cost of 0.
        std::optional<double> cost;
    };
    for (const Case& c : {Case{1, 1, 100},
                          {1, 2, 500},
                          {2, 3, 1000},
                          {3, 1, 10000},
                          {3, 2, 10500},
                          {4, 1, 20000},
                          {4, 3, 22000},
                          {5, 1, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.slot) + "/" + std::to_string(c.level));
        EXPECT_EQ(uieasy::getSkillLevelUpCost(c.slot, c.level), c.cost);
    }
    EXPECT_FALSE(uieasy::getSkillLevelUpCost(1, Value()));
    EXPECT_EQ(uieasy::getSkillMaxLevel(4, 30), 1);
    EXPECT_EQ(uieasy::getSkillMaxLevel(3, 30), 10);
    EXPECT_EQ(uieasy::getSkillMaxLevel(1, 30), 30);
}

TEST_F(DataLookups, TalentAndAttributeTexts) {
    const Value talent = uieasy::getTalentCfg(1);
    ASSERT_TRUE(talent.isTable());
    EXPECT_EQ(talent.getInt("propertyType"), 4);  // hp
    EXPECT_EQ(uieasy::getTalentDetailByCfg(talent),
              langtool::formatStr("tip_talent_promote", langtool::getStr("hp"),
                                  "200" + langtool::getStr("dot")));
    EXPECT_EQ(uieasy::getTalentDetailByCfg(Value()), "");
    EXPECT_TRUE(uieasy::getTalentCfg(1, 99).isNil());
    auto json = [](const Value& v) { return jsonEncode(v); };
    // Attribute 9 is shown as a percentage with two decimals, attribute 4 as a whole number
    // rounded up: 12.2 gives 13. The extra argument 2 asks for a percentage even for attribute 4.
    EXPECT_EQ(json(call("getAttrNameAndValue", 9, 12.5)),
              json(makeList({langtool::getStr("crit"), "12.50%"})));
    EXPECT_EQ(json(call("getAttrNameAndValue", 4, 12.2)),
              json(makeList({langtool::getStr("hp"), "13"})));
    EXPECT_EQ(json(call("getAttrNameAndValue", 4, 0.25, 2)),
              json(makeList({langtool::getStr("hp"), "0.25%"})));
    EXPECT_TRUE(call("getAttrNameAndValue", 77777, 1).isNil());
    EXPECT_EQ(call("getFmtValueAccType", 3.2, 1), Value("4"));
    EXPECT_EQ(call("getFmtValueAccType", 3.2, 2), Value("3.20%"));
    // The flat value gets a plus sign and the percentage does not; a whole percentage drops its
    // decimals here, so 5 gives 5% but 5.5 gives 5.50%.
    EXPECT_EQ(call("getAttrValueAccName", "hp", 12.2), Value("+13"));
    EXPECT_EQ(call("getAttrValueAccName", "crit", 5), Value("5%"));
    EXPECT_EQ(call("getAttrValueAccName", "crit", 5.5), Value("5.50%"));
}

TEST_F(DataLookups, GiftsOnOfferAndWatchedPlayers) {
    // Each text is a gift id and an index. Gift 7 still has index 2 to buy, so it is listed with
    // both its indexes, the bought one included; gift 9 has nothing left and is gone.
    modules_.set(67, makeMap({{"record", makeList({"7_1", "7_2", "9_1", "12_3"})},
                              {"buyRecord", makeList({"7_1", "9_1"})}}));
    const Value gifts = uieasy::getLimitGiftIds();
    EXPECT_EQ(gifts.get(7).get(1), Value(1));
    EXPECT_EQ(gifts.get(7).asTable().length(), 2u);
    EXPECT_TRUE(gifts.get(9).isNil());  // every index bought
    EXPECT_EQ(gifts.get(12).get(1), Value(3));
    modules_.set(17, makeMap({{"watch", makeList({300042})}}));
    EXPECT_EQ(call("judegIsWatch", 300042), Value(true));
    EXPECT_EQ(call("judegIsWatch", 5), Value(false));
}

TEST_F(DataLookups, StagesByChapterAndTheServersWithRoles) {
    const uieasy::StageInfo stage = uieasy::getBattleInfoByChapterIdx(0, 1, 1);
    EXPECT_EQ(stage.id, Value(101));
    EXPECT_EQ(stage.row.getString("mapRes"), "map_1");
    // The table form answers a chapter that is not there with a list holding -1, not with nil.
    EXPECT_TRUE(deepEquals(call("getBattleInfoByChapterIdx", 0, 99, 1), makeList({-1})));

    // Role keys come as texts or numbers; each gives its server once.
    uieasy::ScreenHost h = uieasy::screenHost();
    h.accountRoles = [] { return makeMap({{"1500042", true}, {1500043, true}, {300001, true}}); };
    uieasy::setScreenHost(std::move(h));
    const Value servers = call("getHasRoleServerId");
    // The server is the role key divided by 100000 without the remainder: 1500042 and 1500043 both
    // give 15, and 300001 gives 3.
    EXPECT_TRUE(deepEquals(servers, makeMap({{15, true}, {3, true}}))) << servers.describe();
}

TEST_F(DataLookups, TheNextOnlineRewardIsTheFirstUnclaimed) {
    EXPECT_FALSE(uieasy::getActivity124Data());
    // In a row the first entry is the time in minutes and the fifth the rewards; the short rows
    // leave the rewards out.
    activities_.set(
        124,
        makeMap({{"itemDatas", makeList({makeList({5, 0, 0, 0, makeList({makeList({10001, 100})})}),
                                         makeList({15}), makeList({30})})}}));
    modules_.set(12, makeMap({{124, makeMap({{"rewardLine", makeList({1})}})}}));
    auto next = uieasy::getActivity124Data();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->index, 2);
    EXPECT_EQ(next->seconds, 15 * 60);
    EXPECT_EQ(next->rewards.asTable().length(), 0u);  // none given: an empty list
    modules_.set(12, makeMap({{124, makeMap({{"rewardLine", makeList({1, 2, 3})}})}}));
    EXPECT_FALSE(uieasy::getActivity124Data());
}

TEST_F(DataLookups, HeroAndItemLookups) {
    cards_.set(1, makeMap({{"star", 3}}));
    EXPECT_EQ(call("isOwnCardOrShenBing", 1), Value(true));
    EXPECT_EQ(call("isOwnCardOrShenBing", 101), Value(true));  // the fragment of hero 1
    EXPECT_EQ(call("isOwnCardOrShenBing", 2), Value(false));
    EXPECT_EQ(call("isOwnCardOrShenBing", 10001), Value(false));
    EXPECT_EQ(call("isItemOfThisType", 101, 2), Value(true));
    EXPECT_EQ(call("isItemOfThisType", 999999, 2), Value(false));
    EXPECT_EQ(call("type26IsEquipment", 306), Value(true));
    EXPECT_EQ(call("type26IsEquipment", 450), Value(false));
    EXPECT_TRUE(call("type26IsEquipment", 10001).isNil());
    EXPECT_EQ(call("getCardQualAccItemId", 101), Value(14));  // hero 1's aptitude
    EXPECT_EQ(call("getCardQualAccItemId", 999999), Value(15));
    EXPECT_EQ(jsonEncode(call("getCardComboTypes", 1)), "[1,2]");
    EXPECT_EQ(call("getCardComboTypes", 999999).asTable().length(), 0u);
    EXPECT_EQ(call("haveAnySkin", 1), Value(true));
    EXPECT_TRUE(call("haveAnySkin", 7).isNil());  // no skin list at all
    EXPECT_GT(call("getFragCountAccCardId", 1).toNumber(0), 0);
    // An unknown hero gives -1 but a nil id gives nil, so a caller has two answers to handle.
    EXPECT_EQ(call("getFragCountAccCardId", 999999), Value(-1));
    EXPECT_TRUE(call("getFragCountAccCardId", Value()).isNil());
    const Value info = call("getCardFragInfo", 101);
    EXPECT_EQ(info.get(1), call("getFragCountAccCardId", 1));
    EXPECT_EQ(info.get(2), Value(langtool::getStr("item_name_1")));
    EXPECT_TRUE(call("getCardFragInfo", 10001).isNil());
}

TEST_F(DataLookups, TheFragmentsShownAreThoseOfTheHerosNextStep) {
    // Item 10x is the fragment of hero x; the sample's top star is 7.
    cards_.set(1, makeMap({{"star", 3}}));
    // The cost list mixes fragments with other items; the count shown is that of the entry whose
    // id is the fragment, here 30 and not 5000.
    starUpCosts_.set(1, makeList({makeMap({{"id", 101}, {"count", 30}}),
                                  makeMap({{"id", 10001}, {"count", 5000}})}));
    cards_.set(3, makeMap({{"star", 2}}));
    // An entry without a count gives -1, and a cost list without the fragment, as for hero 4,
    // gives 0.
    starUpCosts_.set(3, makeList({makeMap({{"id", 103}})}));
    cards_.set(4, makeMap({{"star", 1}}));
    starUpCosts_.set(4, makeList({makeMap({{"id", 10001}, {"count", 800}})}));
    // Star 7 is the top, so there is no next step and the 90 is ignored. Hero 6 at star 0 also
    // gives 0 in spite of its cost.
    cards_.set(5, makeMap({{"star", 7}}));
    starUpCosts_.set(5, makeList({makeMap({{"id", 105}, {"count", 90}})}));
    cards_.set(6, makeMap({{"star", 0}}));
    starUpCosts_.set(6, makeList({makeMap({{"id", 106}, {"count", 10}})}));
    cards_.set(7, makeMap({{"star", 4}}));  // the manager holds no cost for it
    // Hero 2 is not owned, so its fragment shows this count instead of a star cost. It must be
    // above 0, or the case would look like those that show nothing.
    const Value summon2 = call("getFragCountAccCardId", 2);
    ASSERT_GT(summon2.toNumber(0), 0);
    struct Case {
        Value fragment, shown;
    };
    for (const Case& c : {Case{101, 30},
                          {103, -1},
                          {104, 0},
                          {105, 0},
                          {106, 0},
                          {107, 0},
                          {102, summon2},
                          {10001, 0},
                          {999999, 0},
                          {Value(), 0}}) {
        SCOPED_TRACE(c.fragment.describe());
        EXPECT_EQ(call("getCurrShowCardFrag", c.fragment), c.shown);
    }
    // Without the top star setting the limit is 999.
    ASSERT_EQ(easy::settingInForce("HERO_MAX_STAR"), Value(7));
    // Hero 5 at star 7 is now below the limit, so its 90 shows; at star 999 it has reached the
    // limit and shows 0.
    alterConfigs->config.set("HERO_MAX_STAR", Value());
    EXPECT_EQ(call("getCurrShowCardFrag", 105), Value(90));
    cards_.set(5, makeMap({{"star", 999}}));
    EXPECT_EQ(call("getCurrShowCardFrag", 105), Value(0));
}

// Needs no fixture, as the answer rests on the id alone. Ids from 401 to 499 give false; 200, 400,
// 500 and nil lie outside both ranges and give no answer. A fraction inside a range counts, as
// 250.5 shows.
TEST(Type26, WearableEquipmentIsTheRangeFrom201To399) {
    const struct {
        Value id;
        std::optional<bool> wearable;
    } cases[] = {
        {Value(200), std::nullopt}, {Value(201), true},         {Value(399), true},
        {Value(400), std::nullopt}, {Value(401), false},        {Value(450), false},
        {Value(499), false},        {Value(500), std::nullopt}, {Value(), std::nullopt},
        {Value(250.5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.describe());
        EXPECT_EQ(uieasy::type26IsEquipment(c.id), c.wearable);
    }
}

}  // namespace
