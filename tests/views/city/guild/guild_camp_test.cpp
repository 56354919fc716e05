// The garrison camp: its rules (garrison keys, the retrieve boundary, the all tab's order, the
// help requirement, the chooser's filter and order) and the camp and chooser screens on the real
// view stack against the loopback server.

#include "views/city/guild/guild_camp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/json.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both ids have six digits and kMe is the smaller, so keys starting with kMe sort before those
// starting with kOther, whether compared as text or as numbers.
constexpr int64_t kMe = 500012;
constexpr int64_t kOther = 500099;

// A server hero array: card id, star, star step, quality, level, ..., combat power, ..., play
// state.
Value hero(int64_t cardId, int64_t quality, int64_t level, int64_t playState = 0) {
    // Combat power is 9000 plus the card id, so it differs from hero to hero. The play state sits
    // in the last place, and 0 means the hero is not busy.
    return makeList({cardId, 3, 0, quality, level, "0", makeList({1, 0, 0, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 9000 + cardId, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, playState});
}

// An enterTimer left at 0 lies far in the past, so tests that don't care about the stay can omit
// it. The values 2 and 123456 are the ones the slot labels are compared with later.
Value garrison(int64_t owner, int64_t cardId, int64_t level, double enterTimer = 0) {
    return makeMap(
        {{"player", makeMap({{"playerId", owner}, {"name", "P" + std::to_string(owner)}})},
         {"hero", hero(cardId, 3, level)},
         {"enterTimer", enterTimer},
         {"rentTimes", 2},
         {"silverShow", 123456}});
}

// Builds the form that garrisonCardId takes apart again: owner, underscore, card id, as in
// "500012_2".
std::string key(int64_t owner, int64_t cardId) {
    return std::to_string(owner) + "_" + std::to_string(cardId);
}

// Keeps the order of the list, so that ElementsAre on the result checks the sorting as well as the
// content.
std::vector<std::string> keysOf(const std::vector<guild_camp::Garrison>& list) {
    std::vector<std::string> out;
    for (const guild_camp::Garrison& g : list)
        out.push_back(g.key.toString());
    return out;
}

// Puts the player in guild 5 on a plain base view, with the guild data reset both before and after
// each test. Garrisons and heroes are left out, so a test that merges none sees the camp without
// those records.
class CampFixture : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        ui_->switchUI("test.plain");
        setPlayer({{"guildId", 5}});
        merge(makeMap({{"autoStore", makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}})}})}}));
    }
    // Guild data and derived lookups outlive a single test unless reset here, so a later test
    // would otherwise start from this one's state.
    void TearDown() override {
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // Merging adds or replaces the given keys and leaves the others alone: a second call with one
    // new key results in one more garrison. Taking a garrison away needs an "autoStoreDel" record
    // instead.
    void garrisons(const Value& record) {
        merge(makeMap({{"autoStore", makeMap({{"5", makeMap({{"5", record}})}})}}));
    }
    void heroes(const Value& cards) { merge(makeMap({{"autoStore", makeMap({{"2", cards}})}})); }
    // Cut to whole seconds, so that offsets such as 1800 and 1801 stay exact around the retrieve
    // boundary.
    int64_t now() const { return static_cast<int64_t>(std::floor(timetool::getTime())); }
    // Stacks the view, lets half a second pass and then looks it up by name. T has to be the class
    // behind that name, and the reference is good only while the view stays on the stack.
    template <class T>
    T& open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(name));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    static std::string text(engine::Node& parent, std::string_view path) {
        auto* label = dynamic_cast<engine::Text*>(nodetool::get(parent, path));
        return label ? std::string(label->getString()) : "<none>";
    }
    // A path that finds no node reads as not shown.
    static bool shown(engine::Node& parent, std::string_view path) {
        engine::Node* n = nodetool::get(parent, path);
        return n && n->isVisible();
    }
    std::string tip(const char* k) const { return langtool::getStr(Value(k)); }
};

// ---- Rules -----------------------------------------------------------------------------------

TEST_F(CampFixture, TheCardIdIsTheWholeNumberAfterTheLastUnderscore) {
    // Two cases fix the parsing rule: "a_b_7" gives 7 because only the last underscore counts, and
    // "5_x1" gives nothing because the rest must be a number throughout. The number 12 is no key
    // at all, although it could pass for a card id.
    struct Case {
        Value key;
        std::optional<int64_t> card;
    } cases[] = {
        {Value("500001_12"), 12},        {Value("a_b_7"), 7},
        {Value("500001"), std::nullopt}, {Value("500001_"), std::nullopt},
        {Value("5_x1"), std::nullopt},   {Value(12), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.describe());
        EXPECT_EQ(uieasy::garrisonCardId(c.key), c.card);
    }
}

TEST_F(CampFixture, GarrisonsSkipWhatIsNoEntryAndFollowTheirKeys) {
    // Two entries are there to be skipped, each for one reason: "nokey" holds a valid garrison
    // under a key without a card id, and card 4 has a valid key but text in place of a record. The
    // rest are given out of order to show the sorting.
    const Value record = makeMap({{key(kOther, 5), garrison(kOther, 5, 30)},
                                  {key(kMe, 2), garrison(kMe, 2, 20)},
                                  {"nokey", garrison(kMe, 3, 20)},
                                  {key(kMe, 4), Value("not a record")},
                                  {key(kMe, 1), garrison(kMe, 1, 20)}});
    const std::vector<guild_camp::Garrison> all = guild_camp::garrisons(record);
    EXPECT_THAT(keysOf(all), ElementsAre(key(kMe, 1), key(kMe, 2), key(kOther, 5)));
    // Owner and card id of the last entry agree with its key, 500099_5.
    EXPECT_EQ(all[2].owner, kOther);
    EXPECT_EQ(all[2].cardId, 5);
    // The last argument caps the result. The player owns cards 1 and 2 here, and a limit of 1
    // keeps the first in key order.
    EXPECT_THAT(keysOf(guild_camp::ownGarrisons(all, kMe, 1)), ElementsAre(key(kMe, 1)));
    // A player whose guild has no garrison record yet gets an empty list, not a failure.
    EXPECT_THAT(guild_camp::garrisons(Value()), IsEmpty());
}

TEST_F(CampFixture, TheAllTabPutsOwnGarrisonsFirstByLevelThenCardId) {
    // Own garrisons: card 1 leads with level 40, then 7 comes before 2 because at equal level 20
    // the higher card id wins. The others are not ordered by level: kOther at level 10 stays ahead
    // of kOther + 1 at level 60, as in key order.
    const Value record = makeMap({{key(kOther + 1, 9), garrison(kOther + 1, 9, 60)},
                                  {key(kMe, 2), garrison(kMe, 2, 20)},
                                  {key(kMe, 7), garrison(kMe, 7, 20)},
                                  {key(kMe, 1), garrison(kMe, 1, 40)},
                                  {key(kOther, 5), garrison(kOther, 5, 10)}});
    EXPECT_THAT(
        keysOf(guild_camp::allTabOrder(guild_camp::garrisons(record), kMe)),
        ElementsAre(key(kMe, 1), key(kMe, 7), key(kMe, 2), key(kOther, 5), key(kOther + 1, 9)));
}

TEST_F(CampFixture, ARetrieveWaitsMoreThanTheSetting) {
    // The wait is in seconds, so this is half an hour.
    EXPECT_EQ(guild_camp::retrieveWait(), 1800);
    const int64_t t = 1767225600;
    // The comparison is strict: after exactly 1800 seconds the hero must still stay, and one
    // second more releases it.
    EXPECT_FALSE(guild_camp::canRetrieve(Value(t), t + 1800, 1800));
    EXPECT_TRUE(guild_camp::canRetrieve(Value(t), t + 1801, 1800));
    EXPECT_FALSE(guild_camp::canRetrieve(Value(t), t, 1800));
}

TEST_F(CampFixture, HelpEntriesNeedAPlayerAndReadTheGarrisonSlot) {
    // Quality and combo come from the fourth slot, here 5 and 4. The first slot is filled with 3
    // and 1 so that reading the wrong slot would show up as quality 3.
    const Value slots = makeList({makeList({3, 1}), makeTable(), makeTable(), makeList({5, 4, 1})});
    // Only "3" and "1" count as requests. Entry "2" has no player, "4" is text and "time" is a
    // plain number standing among the entries, so all three are passed over.
    const Value data =
        makeMap({{"3", makeMap({{"player", makeMap({{"playerId", 1}})},
                                {"task", makeList({1, 1, 0, 0, 0, makeTable(), slots})}})},
                 {"1", makeMap({{"player", makeMap({{"playerId", 2}})}, {"job", 1}})},
                 {"2", makeMap({{"job", 2}})},
                 {"4", Value("x")},
                 {"time", 5}});
    const std::vector<guild_camp::HelpEntry> entries = guild_camp::helpEntries(data);
    ASSERT_EQ(entries.size(), 2u);
    // By key; the entry without a task asks quality 0 and combo 1, a missing job reads 0.
    EXPECT_EQ(entries[0].player.getInt("playerId"), 2);
    // This is the entry under key "1", which comes first although "3" was written before it.
    EXPECT_EQ(entries[0].job, 1);
    EXPECT_EQ(entries[0].quality, 0);
    EXPECT_EQ(entries[0].combo, 1);
    EXPECT_EQ(entries[1].job, 0);
    EXPECT_EQ(entries[1].quality, 5);
    EXPECT_EQ(entries[1].combo, 4);
}

TEST_F(CampFixture, TheChooserFilterLeavesOutWhatItExcludes) {
    // The level of 30 is there for the case that asks for 31. The busy hero below differs in its
    // play state of 2.
    const Value kv = makeMap({{"quality", 5}, {"level", 30}, {"playState", 0}});
    const Value busy = makeMap({{"quality", 5}, {"playState", 2}});
    // A row's comboType can be one number or a list of them, and the filter has to handle both.
    const Value single = makeMap({{"comboType", 3}});
    const Value listed = makeMap({{"comboType", makeList({2, 4})}});
    // Card ids the player has garrisoned; card 7 is the one that noZhujun has to keep out.
    const std::set<int64_t> own{7};
    // Quality and level are minimums, so asking for exactly what the hero has passes. A combo
    // demand fails when there is no card row to check it against. The two "no" flags exclude only
    // when true, and a hero without a play state counts as not busy.
    struct Case {
        const char* name;
        int64_t card;
        Value kv;
        Value row;
        Value filter;
        bool passes;
    } cases[] = {
        {"no filter", 1, kv, single, Value(), true},
        {"quality reached", 1, kv, single, makeMap({{"quality", 5}}), true},
        {"quality below", 1, kv, single, makeMap({{"quality", 6}}), false},
        {"level below", 1, kv, single, makeMap({{"level", 31}}), false},
        {"combo as a number", 1, kv, single, makeMap({{"combo", 3}}), true},
        {"combo not that number", 1, kv, single, makeMap({{"combo", 2}}), false},
        {"combo in the list", 1, kv, listed, makeMap({{"combo", 4}}), true},
        {"combo not in the list", 1, kv, listed, makeMap({{"combo", 3}}), false},
        {"combo without a row", 1, kv, Value(), makeMap({{"combo", 3}}), false},
        {"busy", 1, busy, single, makeMap({{"noPlayState", true}}), false},
        {"busy allowed", 1, busy, single, makeMap({{"noPlayState", false}}), true},
        {"no play state", 1, makeMap({{"quality", 5}}), single, makeMap({{"noPlayState", true}}),
         true},
        {"garrisoned by the player", 7, kv, single, makeMap({{"noZhujun", true}}), false},
        {"not garrisoned", 8, kv, single, makeMap({{"noZhujun", true}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guild_camp::passesFilter(c.card, c.kv, c.row, c.filter, own), c.passes);
    }
}

TEST_F(CampFixture, TheChooserOrdersFreeHeroesFirstThenLevelThenCardId) {
    // The flag outweighs the level: card 1 at level 90 still comes after card 2 at level 10. Cards
    // 3 and 4 tie at level 30, and the higher id goes first.
    std::vector<guild_camp::ChooserEntry> entries{
        {1, true, 90}, {2, false, 10}, {3, false, 30}, {4, false, 30}, {5, true, 10}};
    guild_camp::sortChooser(entries);
    std::vector<int64_t> ids;
    for (const auto& e : entries)
        ids.push_back(e.cardId);
    EXPECT_THAT(ids, ElementsAre(4, 3, 2, 1, 5));
}

// ---- The camp --------------------------------------------------------------------------------

TEST_F(CampFixture, OwnGarrisonsBeyondTheSlotsAreNotShownAndEmptySlotsOpenTheChooser) {
    // The chooser is replaced by a stub that records what it was opened with, so the test can read
    // the arguments the camp passes.
    test::StubViews stubs({std::string(GuildSelectHeroView::kViewName)});
    auto lend = [&] {
        // 3725 seconds are one hour, two minutes and five seconds, which the slot must show as
        // 01:02:05.
        const double t = static_cast<double>(now()) - 3725;
        garrisons(makeMap({{key(kMe, 1), garrison(kMe, 1, 20, t)},
                           {key(kMe, 2), garrison(kMe, 2, 20, t)},
                           {key(kMe, 3), garrison(kMe, 3, 20, t)},
                           {key(kMe, 4), garrison(kMe, 4, 20, t)},
                           {key(kOther, 5), garrison(kOther, 5, 20, t)}}));
    };
    // The garrisons are lent twice. Opening the camp lets time pass, so the second call stamps
    // them afresh just before the redraw; otherwise the label could already be a second further
    // on.
    lend();
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName);
    lend();
    camp.refreshGarrisons();
    ASSERT_EQ(camp.slotCount(), 3u);  // allowance 10136 at VIP 4
    EXPECT_EQ(camp.tab(), CampPanel::kMyTab);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(shown(*camp.slot(i), "btn_add"));
        EXPECT_EQ(text(*camp.slot(i), "lab_rent_times"), "2");
        EXPECT_EQ(text(*camp.slot(i), "lab_time"), "01:02:05");
        EXPECT_EQ(text(*camp.slot(i), "node_silver.lab_silver"),
                  easymath::getShortNumber(Value(123456)).toString());
    }
    // The slot limit applies to the own tab only. The all tab lists the player's four garrisons,
    // the fourth included, plus the one of the other player.
    EXPECT_EQ(camp.allEntries().size(), 5u);

    // Merging a shorter record would not remove anything, so the three garrisons are named under
    // "autoStoreDel". Only card 1 and the other player's card 5 remain.
    merge(makeMap(
        {{"autoStoreDel", makeMap({{"5", makeMap({{"5", makeMap({{key(kMe, 2), 1},
                                                                 {key(kMe, 3), 1},
                                                                 {key(kMe, 4), 1}})}})}})}}));
    // The camp redraws in answer to this message, without a direct call to refreshGarrisons.
    message::postMessage(CampPanel::kHerosChange);
    EXPECT_TRUE(shown(*camp.slot(1), "btn_add"));
    camp.tapSlot(0);  // a filled slot opens nothing
    camp.tapSlot(1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 1u);
    // Value lists count from 1, while the argument vector counts from 0: this is the first element
    // of the first pair, the garrison key. Encoding it as JSON adds the quotes and shows that it
    // is text.
    EXPECT_EQ(jsonEncode(args[0].get(1).get(1)), "\"" + key(kMe, 1) + "\"");
    // Just one pair, since the other player's garrison is not handed to the chooser.
    EXPECT_EQ(args[0].asTable().length(), 1);
}

TEST_F(CampFixture, WithoutTheGarrisonRecordTheChooserOpensWithoutAList) {
    test::StubViews stubs({std::string(GuildSelectHeroView::kViewName)});
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName);
    EXPECT_THAT(camp.allEntries(), IsEmpty());
    // Without a record the camp passes no argument at all, which is different from passing an
    // empty list: the chooser shows heroes for an empty list but only its close button when the
    // list is absent.
    camp.tapSlot(0);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_THAT(stubs.opened()[0].args, IsEmpty());
}

TEST_F(CampFixture, ARetrieveAtTheSettingTipsAndASecondLaterSendsAndRedrawsBothTabs) {
    test::StubViews stubs({"common.awards_display"});
    // The reply does two things: it deletes the garrison from the player's data and names a
    // reward, which opens the awards view stubbed above.
    startServer(makeMap(
        {{CampPanel::kRetrieve,
          makeMap(
              {{"code", 0},
               {"data", makeMap({{"autoStoreDel",
                                  makeMap({{"5", makeMap({{"5", makeMap({{key(kMe, 2), 1}})}})}})},
                                 {"reward", makeMap({{"10001", 800}})}})}})}}));
    garrisons(makeMap({{key(kMe, 2), garrison(kMe, 2, 20, static_cast<double>(now()) - 1800)},
                       {key(kOther, 5), garrison(kOther, 5, 20)}}));
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName);
    // Stamped again because opening the camp moved the clock, and the stay has to be exactly 1800
    // seconds at the tap.
    garrisons(makeMap({{key(kMe, 2), garrison(kMe, 2, 20, static_cast<double>(now()) - 1800)}}));
    camp.refreshGarrisons();
    camp.tapRetrieve(0);
    EXPECT_THAT(toasts(), ElementsAre(tip("guild_camp_30_minter_tip")));
    // The camp checks the wait itself, so a tap that comes too early never reaches the server.
    EXPECT_THAT(sent(std::string(CampPanel::kRetrieve)), IsEmpty());
    ui_->messageLayer().removeAllChildren();

    // One second more than before, which is the first value that passes the strict comparison.
    garrisons(makeMap({{key(kMe, 2), garrison(kMe, 2, 20, static_cast<double>(now()) - 1801)}}));
    camp.refreshGarrisons();
    camp.tapRetrieve(0);
    ASSERT_TRUE(settle());
    advance(0.1);
    // The request names the hero by card id alone, without the owner or the garrison key.
    EXPECT_THAT(sent(std::string(CampPanel::kRetrieve)), ElementsAre(R"({"heroId":2})"));
    // Nothing in the test asks for this redraw. The slot is emptied by the reply's deletion, and
    // the all tab below loses the same garrison while keeping the other player's.
    EXPECT_TRUE(shown(*camp.slot(0), "btn_add"));
    ASSERT_EQ(camp.allEntries().size(), 1u);
    EXPECT_EQ(camp.allEntries()[0]->getName(), "all_" + key(kOther, 5));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The third argument given to the awards view is the path of a picture.
    EXPECT_EQ(stubs.opened()[0].args.at(2).toString(), "chouka_yq/ck_gxhd.astc");
}

TEST_F(CampFixture, TheAllTabKeepsItsWidgetsAcrossRedraws) {
    garrisons(
        makeMap({{key(kOther, 5), garrison(kOther, 5, 20)}, {key(kMe, 1), garrison(kMe, 1, 20)}}));
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName, {Value(CampPanel::kAllTab)});
    EXPECT_EQ(camp.tab(), CampPanel::kAllTab);
    ASSERT_EQ(camp.allEntries().size(), 2u);
    // The pointer is kept to be compared after the redraw; the test would also notice a widget
    // that was rebuilt with the same name.
    engine::Widget* other = camp.allEntries()[1];
    EXPECT_EQ(other->getName(), "all_" + key(kOther, 5));
    // At level 50 the new garrison goes ahead of the player's level 20 one, which pushes the other
    // player's entry from index 1 to 2.
    garrisons(makeMap({{key(kMe, 3), garrison(kMe, 3, 50)}}));
    camp.refreshGarrisons();
    ASSERT_EQ(camp.allEntries().size(), 3u);
    EXPECT_EQ(camp.allEntries()[0]->getName(), "all_" + key(kMe, 3));
    // The same object in a new place: a redraw moves existing widgets and does not create them
    // again.
    EXPECT_EQ(camp.allEntries()[2], other);
}

TEST_F(CampFixture, AHeroThatIsNotAListGivesAnEntryWithoutAHead) {
    // The garrison itself stays a valid record under a valid key, so it must still be listed. Only
    // the hero inside is unusable.
    Value broken = garrison(kOther, 5, 20);
    broken.set("hero", "x");
    garrisons(makeMap({{key(kOther, 5), broken}, {key(kOther, 6), garrison(kOther, 6, 20)}}));
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName, {Value(CampPanel::kAllTab)});
    ASSERT_EQ(camp.allEntries().size(), 2u);
    EXPECT_TRUE(nodetool::get(*camp.allEntries()[0], "node_head")->getChildren().empty());
    // The intact second garrison shows that heads are normally drawn, so the empty node above is
    // due to the broken hero.
    EXPECT_FALSE(nodetool::get(*camp.allEntries()[1], "node_head")->getChildren().empty());
    // The name comes from the player part of the record and so does not depend on the hero.
    EXPECT_EQ(text(*camp.allEntries()[0], "lab_name"), "P" + std::to_string(kOther));
}

TEST_F(CampFixture, TheHelpTabListsRequestsAndOpensTheChooserWithTheirFilter) {
    test::StubViews stubs({std::string(GuildSelectHeroView::kViewName)});
    // As in the rules above, only the fourth slot counts: quality 4 and combo 2.
    const Value slots = makeList({makeTable(), makeTable(), makeTable(), makeList({4, 2, 1})});
    // The first request is complete. The second holds nothing but the player's own id, to show
    // what a row does without name, job and task.
    startServer(makeMap(
        {{CampPanel::kHelpLog,
          makeMap({{"code", 0},
                   {"data",
                    makeMap({{"1",
                              makeMap({{"player", makeMap({{"playerId", kOther}, {"name", "Kay"}})},
                                       {"job", 1},
                                       {"task", makeList({4, 1, 1, 2, 0, makeTable(), slots})}})},
                             {"2", makeMap({{"player", makeMap({{"playerId", kMe}})}})}})}})}}));
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName, {Value(CampPanel::kHelpTab)});
    ASSERT_TRUE(settle());
    advance(0.1);
    // Opening the camp on this tab is enough to send the request; no tap is needed.
    EXPECT_THAT(sent(std::string(CampPanel::kHelpLog)), ElementsAre(R"({"type":5})"));
    ASSERT_EQ(camp.helpRows().size(), 2u);
    auto* list =
        dynamic_cast<engine::ListView*>(camp.getResourceNode("panel_camp.page_yuanzhu.li_help"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 2u);
    engine::Widget& row = *list->getItem(0);
    EXPECT_EQ(text(row, "lab_name"), "Kay");
    // Job 1 is the deputy. The second row has no job, which reads as 0 and gives the head's title.
    EXPECT_EQ(text(row, "lab_job"), tip("guild_job_name_deputy"));
    EXPECT_EQ(text(row, "lab_quality"), tip("shuxing") + "4");
    EXPECT_EQ(text(row, "lab_combo"), tip("combo") + "2");
    // The label is there but blank, because the record has no name.
    EXPECT_EQ(text(*list->getItem(1), "lab_name"), "");
    EXPECT_EQ(text(*list->getItem(1), "lab_job"), tip("guild_job_name_head"));

    // Row 1 is the player's own request, so the tap answers with a tip and opens nothing.
    camp.tapHelp(1);
    EXPECT_THAT(toasts(), ElementsAre(tip("jtts_yuanzhu_shangzhen_tip")));
    EXPECT_THAT(stubs.opened(), IsEmpty());
    camp.tapHelp(0);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 2u);
    // The list is empty but present. Leaving it out would make the chooser hide its heroes.
    ASSERT_TRUE(args[0].isTable());
    EXPECT_EQ(args[0].asTable().length(), 0);
    // Besides the request's quality and combo, the filter always leaves out busy heroes and those
    // the player has already garrisoned.
    EXPECT_TRUE(args[1].getBool("noPlayState"));
    EXPECT_TRUE(args[1].getBool("noZhujun"));
    EXPECT_EQ(args[1].getInt("quality"), 4);
    EXPECT_EQ(args[1].getInt("combo"), 2);

    // Choosing the tab again asks again.
    camp.chooseTab(CampPanel::kMyTab);
    // The detour over the own tab makes this a fresh choice. The two requests counted below are
    // the one from opening the camp and this one.
    camp.chooseTab(CampPanel::kHelpTab);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(std::string(CampPanel::kHelpLog)).size(), 2u);
}

// ---- The chooser -----------------------------------------------------------------------------

TEST_F(CampFixture, TheChooserListsOnlyHeroesThatPassAndMarksTheGarrisonedOnes) {
    // Hero 1 (combo 1, 2) garrisoned by the player; 4 (combo 2) busy; 16 (combo 2, 7) of quality
    // 2; 19 (combo 1) and 33 (combo 2, 7) free.
    heroes(makeMap({{"1", hero(1, 3, 20)},
                    {"4", hero(4, 3, 20, 1)},
                    {"16", hero(16, 2, 20)},
                    {"19", hero(19, 3, 20)},
                    {"33", hero(33, 3, 25)}}));
    garrisons(makeMap({{key(kMe, 1), garrison(kMe, 1, 20)}}));
    GuildSelectHeroView& chooser = open<GuildSelectHeroView>(
        GuildSelectHeroView::kViewName,
        {makeTable(),
         makeMap({{"noPlayState", true}, {"noZhujun", true}, {"quality", 3}, {"combo", 2}})});
    // Each of the other four fails on one point: 1 is garrisoned, 4 is busy, 16 has quality 2
    // where 3 is asked, and 19 has combo 1 where 2 is asked.
    ASSERT_EQ(chooser.entries().size(), 1u);
    EXPECT_EQ(chooser.entries()[0].cardId, 33);
    // A hero that the filter rejects gets no cell, so cell() gives null for it.
    EXPECT_EQ(chooser.cell(1), nullptr);

    // The first chooser has to leave the stack before the next one opens, because open() finds a
    // view by its name and both share one.
    chooser.onClose();
    advance(0.5);
    // No filter this time, so all five heroes are listed, and the list marks 19 and 1.
    GuildSelectHeroView& plain = open<GuildSelectHeroView>(
        GuildSelectHeroView::kViewName,
        {makeList({makeList({key(kMe, 1), makeTable()}), makeList({key(kMe, 19), makeTable()})})});
    std::vector<int64_t> order;
    for (const auto& e : plain.entries())
        order.push_back(e.cardId);
    // Free heroes first: 33 at level 25, then 16 before 4, both at level 20. The marked 19 and 1
    // follow, again by falling card id. Hero 4 is busy but not in the list, so it ranks among the
    // free ones.
    EXPECT_THAT(order, ElementsAre(33, 16, 4, 19, 1));
    ASSERT_NE(plain.cell(19), nullptr);
    EXPECT_TRUE(shown(*plain.cell(19), "img_yichuzhan"));
    // A marked hero stays visible but cannot be tapped, so it can't be garrisoned a second time
    // from here.
    EXPECT_FALSE(plain.cell(19)->isTouchEnabled());
    EXPECT_FALSE(shown(*plain.cell(33), "img_yichuzhan"));
    EXPECT_TRUE(plain.cell(33)->isTouchEnabled());
}

TEST_F(CampFixture, TheChooserWithoutAListShowsOnlyItsCloseButton) {
    // The player does own a hero, so the empty chooser below comes from the absent list and not
    // from a lack of heroes.
    heroes(makeMap({{"19", hero(19, 3, 20)}}));
    GuildSelectHeroView& chooser = open<GuildSelectHeroView>(GuildSelectHeroView::kViewName);
    EXPECT_THAT(chooser.entries(), IsEmpty());
    EXPECT_FALSE(chooser.getResourceNode("sv_heros")->isVisible());
    // The close button has to remain, as it is the way out of an otherwise empty view.
    EXPECT_TRUE(chooser.getResourceNode("panel_top.btn_end")->isVisible());
    EXPECT_FALSE(chooser.getResourceNode("panel_bottom")->isVisible());
}

TEST_F(CampFixture, PositionTabsMoveOtherPositionsOutOfSight) {
    // Card rows: 19 front, 10 middle, 13 rear.
    heroes(makeMap({{"19", hero(19, 3, 20)}, {"10", hero(10, 3, 20)}, {"13", hero(13, 3, 20)}}));
    GuildSelectHeroView& chooser =
        open<GuildSelectHeroView>(GuildSelectHeroView::kViewName, {makeTable()});
    // Cells of other positions are not made invisible but moved to this far point, so the test has
    // to compare positions and not visibility.
    const engine::Vec2 away{-10000, -10000};
    for (int64_t id : {19, 10, 13})
        EXPECT_NE(chooser.cell(id)->getPosition(), away);
    // Position 2 is the middle one, which leaves only hero 10 in place.
    chooser.choosePosition(2);
    EXPECT_EQ(chooser.cell(19)->getPosition(), away);
    EXPECT_NE(chooser.cell(10)->getPosition(), away);
    EXPECT_EQ(chooser.cell(13)->getPosition(), away);
    // The button of the chosen position is disabled while its tab is active.
    EXPECT_FALSE(dynamic_cast<engine::Button*>(chooser.getResourceNode("panel_left.btn_zhongjun"))
                     ->isEnabled());
}

TEST_F(CampFixture, AGarrisonClosesTheChooserAndTheCampRedraws) {
    heroes(makeMap({{"19", hero(19, 3, 20)}}));
    // The reply carries the new garrison in the same form as the player's data, so merging it is
    // enough to fill the slot.
    startServer(makeMap(
        {{GuildSelectHeroView::kGarrison,
          makeMap(
              {{"code", 0},
               {"data",
                makeMap({{"autoStore",
                          makeMap({{"5", makeMap({{"5", makeMap({{key(kMe, 19),
                                                                  garrison(kMe, 19,
                                                                           20)}})}})}})}})}})}}));
    garrisons(makeMap({{key(kOther, 5), garrison(kOther, 5, 20)}}));
    CampPanel& camp = open<CampPanel>(CampPanel::kViewName);
    // The other player's garrison must not take one of the player's slots; this also makes sure
    // that slot 0 is empty before the hero is sent.
    ASSERT_TRUE(shown(*camp.slot(0), "btn_add"));
    // The chooser is stacked over the camp, which stays alive beneath it, so the camp reference is
    // still good after the chooser has closed.
    GuildSelectHeroView& chooser =
        open<GuildSelectHeroView>(GuildSelectHeroView::kViewName, {makeTable()});
    chooser.tapHero(19);
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_THAT(sent(std::string(GuildSelectHeroView::kGarrison)), ElementsAre(R"({"heroId":19})"));
    EXPECT_EQ(ui_->getStackViewByName(GuildSelectHeroView::kViewName), nullptr);
    // The camp underneath has redrawn by itself: slot 0 is filled, and the all tab counts the new
    // garrison beside the other player's.
    EXPECT_FALSE(shown(*camp.slot(0), "btn_add"));
    EXPECT_EQ(camp.allEntries().size(), 2u);
}

TEST_F(CampFixture, AFailedGarrisonLeavesTheChooserOpen) {
    heroes(makeMap({{"19", hero(19, 3, 20)}}));
    // A code other than 0 means the server refused the garrison.
    startServer(makeMap(
        {{GuildSelectHeroView::kGarrison, makeMap({{"code", 5}, {"message", "no free slot"}})}}));
    GuildSelectHeroView& chooser =
        open<GuildSelectHeroView>(GuildSelectHeroView::kViewName, {makeTable()});
    chooser.tapHero(19);
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_EQ(sent(std::string(GuildSelectHeroView::kGarrison)).size(), 1u);
    // Comparing addresses shows that it is the very same view, not one that was closed and opened
    // again.
    EXPECT_EQ(ui_->getStackViewByName(GuildSelectHeroView::kViewName), &chooser);
}

}  // namespace
