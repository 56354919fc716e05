// The weather arena on the real view stack against the loopback server: the configuration kept
// across refreshes, the left panel's rewards and board, the challenge counter and the fight's
// checks, the token purchase, the other buttons, the time left, the battle map background and
// the rebuild after a battle. Fields of the wrong kind read as absent.

#include "views/city/pvp/pvp_fyyw_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The arena under test and two of the screens it opens. Tests that check an opening replace those
// screens with stubs.
constexpr std::string_view kArena = PVPFYYWView::kViewName;
constexpr std::string_view kSelect = "common.select_heros.select_heros";
constexpr std::string_view kBox = "common.message_box";

// A failed parse is reported with its text and gives nil, so a broken record shows up here and not
// as a puzzling result in the view.
Value json(const char* text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Place 3 of the 4-10 row is empty, place 4 holds an id; the first place shows weapon 5001.
constexpr const char* kRewards = R"([
    {"min": 1, "max": 1, "rewardItemId1": 5001, "rewardItemNum1": 1},
    {"min": 2, "max": 3, "rewardItemId1": 10002, "rewardItemNum1": 300},
    {"min": 4, "max": 10, "rewardItemId1": 10002, "rewardItemNum1": 200, "rewardItemId2": 10001,
     "rewardItemNum2": 500, "rewardItemId3": "", "rewardItemId4": 981, "rewardItemNum4": 2},
    {"min": 0, "max": 0, "rewardItemId1": 10001, "rewardItemNum1": 5}])";

Value opponent(int64_t id, int64_t rank, const Value& score) {
    Value o = makeMap({{"playerId", id},
                       {"name", "P" + std::to_string(id)},
                       {"rank", rank},
                       {"avatar", 100003},
                       {"memo", "hia"},
                       {"heros", json("{\"3\": [3, 3, 1, 2, 30, 0, [1, 1, 1, 0], [], 1000]}")}});
    // A nil score leaves the key out altogether, which differs from a score of the wrong kind.
    if (!score.isNil()) o.set("score", score);
    return o;
}

// A reply with the board of five, the player at place 6 and two opponents; with the
// configuration of weather 3 and combos 1 and 2.
Value enemyList(bool config, const Value& myRank = Value(5)) {
    // The stored rank counts from 0, so the default 5 is place 6. The opponents come out of rank
    // order, 9 before 4, and the second one's score is text. The last board line has no score and
    // has to show 0.
    Value d = makeMap(
        {{"list", json(R"([{"name": "A", "score": 90}, {"name": "B", "score": 80},
                                         {"name": "C", "score": 70}, {"name": "D", "score": 60},
                                         {"name": "E"}])")},
         {"my", makeMap({{"rank", myRank}, {"score", 1216}})},
         {"pkData", makeList({opponent(7, 9, Value(1310)), opponent(8, 4, Value("lots"))})}});
    // Without the configuration both keys are absent, not empty. The refresh and rebuild tests
    // rely on this to show that the view keeps what it had.
    if (config) {
        d.set("rewardOriginalTsvData", json(kRewards));
        d.set("lineTsvData", json("[1, 20260101, 20260108, 3, [1, 2]]"));
    }
    return d;
}

// Sets up one player for every test: heroes, counters, prices and the event's status. Each test
// then starts the server with its own replies and opens the arena over the city, usually with a
// record shaped like the server's own reply.
class PVPFYYWViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        // Two heroes are given, while the list below also names 99, which is not one of them.
        model.hero(1, {.level = 30}).hero(2, {.level = 30});
        model.module(2, makeMap({{"2", makeMap({{"heros", makeList({1, 2, 99})}})}}));
        // Under 10061 stands the number of free challenges used and under 10062 the number of
        // tokens bought, the same two records that counters() sets.
        model.module(40, makeMap({{"10061", makeMap({{"1", 2}})}, {"10062", makeMap({{"1", 0}})}}));
        // The prices of successive purchases are 50, 100 and 200; a purchase beyond the third
        // costs the last entry again.
        model.serverTable(
            "price",
            makeMap(
                {{"1", makeMap({{"priceId", "8"}, {"cost", "10002,50|10002,100|10002,200"}})}}));
        // An end time of 0 is long past, which the time-left test relies on.
        model.serverInfo(11, makeMap({{"2", makeMap({{"status", 1}, {"endTimer", 0}})}}));
        // Merged before openCity(), so the city and the arena are built over complete data.
        merge(model.reply());
    }
    // The default table scripts no reply, which suits tests that send nothing of their own.
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    PVPFYYWView* open(const Value& data) {
        ui_->stackUI(kArena, {data});
        // Time is advanced until the view stands and its map has replaced the static background; a
        // test of the moment before must stack the view itself.
        advance(0.6);
        return dynamic_cast<PVPFYYWView*>(ui_->getStackTopView());
    }
    engine::Node* at(PVPFYYWView& v, std::string_view path) { return v.getResourceNode(path); }
    std::string textAt(PVPFYYWView& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(v, path));
        return t ? t->getString() : "<none>";
    }
    bool shown(PVPFYYWView& v, std::string_view path) {
        engine::Node* n = at(v, path);
        // A missing node counts as not shown.
        return n && n->isVisible();
    }
    // Names come in child order, so the comparisons also check the order in which rewards are laid
    // out. A missing node gives an empty list.
    std::vector<std::string> childNames(PVPFYYWView& v, std::string_view path) {
        std::vector<std::string> names;
        if (engine::Node* n = at(v, path))
            for (const Ref<engine::Node>& c : n->getChildren())
                names.push_back(c->getName());
        return names;
    }
    // Returns whole messages, so that tests can read any field of the request, in order of
    // arrival.
    std::vector<Value> sentOf(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.get("action").describe() == action) out.push_back(m);
        return out;
    }
    // Takes the challenges used, not those left: of 5 free ones, 2 used leaves 3. The tokens are
    // the stock of item 981.
    void counters(double usedFree, double bought, double tokens) {
        setRecord(ModulesRecord::timesModule, makeMap({{"10061", makeMap({{"1", usedFree}})},
                                                       {"10062", makeMap({{"1", bought}})}}));
        merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"981", tokens}})}})}}));
    }
};

TEST_F(PVPFYYWViewTest, ARefreshWithoutConfigurationKeepsWeatherCombosAndRewards) {
    // The scripted refresh carries no configuration, so the weather, combos and rewards checked at
    // the end can come only from the data the view was opened with.
    start(makeMap(
        {{"pvpWeather/clientGetEnemyList", makeMap({{"code", 0}, {"data", enemyList(false)}})}}));
    PVPFYYWView* v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->weather(), 3);
    // The instance belongs to weather 3; the fight and the team change both hand it on.
    EXPECT_EQ(v->instanceId(), 10087);
    EXPECT_EQ(textAt(*v, "panel_weather.lab_detail"),
              "Rain: fire skills are weaker, water skills stronger.");
    EXPECT_EQ(childNames(*v, "panel_weather.node_combo").size(), 2u);
    v->tapNewOpponents();
    ASSERT_TRUE(settle());
    const std::vector<Value> sent = sentOf("pvpWeather/clientGetEnemyList");
    ASSERT_EQ(sent.size(), 1u);
    // The request says that the configuration is not wanted (getConfig 0) and that new opponents
    // are (flush 1).
    EXPECT_EQ(sent[0].get("getConfig"), Value(0));
    EXPECT_EQ(sent[0].get("flush"), Value(1));
    EXPECT_EQ(v->weather(), 3);
    EXPECT_EQ(v->allowedCombos(), (std::vector<int64_t>{1, 2}));
    // All four brackets are still there, including the 0-0 row of the unranked.
    EXPECT_EQ(v->rewardTsv().size(), 4u);
}

TEST_F(PVPFYYWViewTest, WeatherZeroShowsNoDescriptionAndNoIcon) {
    start();
    Value data = enemyList(true);
    // Weather 0 and an empty combo list: the panel has to clear its text and hide its icon, not
    // show some default.
    data.set("lineTsvData", json("[1, 2, 3, 0, []]"));
    PVPFYYWView* v = open(data);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_weather.lab_detail"), "");
    EXPECT_FALSE(shown(*v, "panel_weather.img_weather"));
    EXPECT_THAT(childNames(*v, "panel_weather.node_combo"), IsEmpty());
}

TEST_F(PVPFYYWViewTest, TheLeftPanelShowsTheBracketsRewardsTheBoardAndTheOwnLine) {
    start();
    struct Case {
        const char* name;
        Value rank;
        std::vector<std::string> rewards;
        const char* ownRank;
    };
    // Stored rank 5 is place 6, which falls in 4-10; that row's place 3 is empty and is skipped,
    // so the icons are 10002, 10001 and 981. Both -1 and the text "5" become rank 0 and take the
    // 0-0 row.
    const Case cases[] = {
        {"place 6: places 1, 2 and 4 of 4-10",
         Value(5),
         {"item_10002", "item_10001", "item_981"},
         "6"},
        {"unranked: the bracket holding 0", Value(-1), {"item_10001"}, "Not ranked"},
        {"a rank that is no number", Value("5"), {"item_10001"}, "Not ranked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PVPFYYWView* v = open(enemyList(true, c.rank));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(childNames(*v, "panel_left.node_rank_reward"), c.rewards);
        EXPECT_EQ(textAt(*v, "panel_left.panel_my_rank.lab_my_rank"), c.ownRank);
        EXPECT_EQ(textAt(*v, "panel_left.panel_my_rank.lab_my_score"), "1216");
        // The first-place reward is shown whatever the player's own rank is.
        EXPECT_THAT(childNames(*v, "panel_left.node_show"), ElementsAre("node_showcase"));
        // Each case opens its own arena, so the last one is removed first.
        clearScreens();
    }
    PVPFYYWView* v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    auto* list = dynamic_cast<engine::ListView*>(at(*v, "panel_left.li_rank"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 5u);
    // Reads a label that is a direct child of the board line at that position.
    auto line = [&](size_t i, const char* leaf) {
        auto* t = dynamic_cast<engine::Text*>(list->getItems()[i]->getChildByName(leaf));
        return t ? t->getString() : "<none>";
    };
    // The reply's lines hold no rank, so the number shown comes from the position in the list.
    EXPECT_EQ(line(0, "lab_rank"), "1");
    EXPECT_EQ(line(0, "lab_name"), "A");
    EXPECT_EQ(line(0, "lab_score"), "90");
    // The fifth player has no score in the reply and is shown with 0.
    EXPECT_EQ(line(4, "lab_score"), "0");
}

TEST_F(PVPFYYWViewTest, TheCounterAndTheFightCountFreeChallengesThenTokens) {
    test::StubViews stubs({std::string(kSelect), std::string(kBox)});
    start();
    struct Case {
        const char* name;
        double used;
        double tokens;
        bool freeShown;
        const char* counter;  // the free counter, or the tokens over 1
        bool opens;           // the selection opens; else the box
    };
    // With 2 of 5 used the label reads 3/5. With all 5 used the token line takes over and shows
    // the tokens held over the one needed: 2/1 allows a fight, 0/1 does not.
    const Case cases[] = {
        {"3 of 5 free", 2, 0, true, "3/5", true},
        {"0 free and 2 tokens", 5, 2, false, "2/1", true},
        {"0 and 0", 5, 0, false, "0/1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are set before the view opens, because the labels are checked without a
        // refresh.
        counters(c.used, 0, c.tokens);
        PVPFYYWView* v = open(enemyList(true));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shown(*v, "panel_times.panel_challenges"), c.freeShown);
        EXPECT_EQ(shown(*v, "panel_times.node_no_times"), !c.freeShown);
        if (c.freeShown) {
            EXPECT_EQ(textAt(*v, "panel_times.panel_challenges.lab_challenges"), c.counter);
        } else {
            EXPECT_EQ(textAt(*v, "panel_times.node_no_times.lab_token_name"), "Tokens");
            EXPECT_EQ(textAt(*v, "panel_times.node_no_times.lab_token_num"), c.counter);
            EXPECT_THAT(childNames(*v, "panel_times.node_no_times.node_token_icon"),
                        ElementsAre("img_token"));
        }
        const size_t before = stubs.opened().size();
        // The argument is the slot, counted from 1, in the order the view shows the opponents and
        // not the order of the reply.
        v->tapFight(1);
        ASSERT_EQ(stubs.opened().size(), before + 1);
        const test::StubOpening& opened = stubs.opened().back();
        // The selection gets the instance and a record with everything the fight needs. The rank
        // in it is the place counted from 1, so 6 for the stored 5.
        if (c.opens) {
            ASSERT_EQ(opened.name, kSelect);
            EXPECT_EQ(opened.args.at(0), Value(10087));
            const Value p = opened.args.at(1);
            EXPECT_TRUE(p.get("fight").truthy());
            EXPECT_EQ(p.get("weather"), Value(3));
            EXPECT_EQ(p.get("rank"), Value(6));
            EXPECT_EQ(p.get("score"), Value(1216));
            EXPECT_EQ(p.get("enemyData").get("playerId"), Value(8));  // rank 4 sorts first
            EXPECT_EQ(jsonEncode(p.get("limitCombo")), "[1,2]");
            EXPECT_TRUE(p.get("func1").isFunction());
        } else {
            // With neither a free challenge nor a token, the box explains why and the selection
            // stays closed.
            ASSERT_EQ(opened.name, kBox);
            EXPECT_EQ(opened.args.at(0).get("content").describe(),
                      "No free challenge and no challenge token is left today.");
        }
        clearScreens();
    }
    // Tapping a slot opens the selection without sending the fight itself.
    EXPECT_THAT(sentOf("pvpWeather/fight"), IsEmpty());
}

TEST_F(PVPFYYWViewTest, BuyingATokenNeedsNoFreeChallengeAndAPurchaseLeft) {
    test::StubViews stubs({std::string(kBox), "common.gold.no_gold_tip"});
    // Two scripted replies: the first purchase succeeds, the second is refused.
    start(makeMap({{"buySomeThing/buyPvpWeatherToken",
                    makeList({makeMap({{"code", 0}, {"data", makeTable()}}),
                              makeMap({{"code", 5}, {"message", "refused"}})})}}));
    PVPFYYWView* v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    // VIP 4 may buy 8 tokens a day (function_times 10062).
    struct Case {
        const char* name;
        double used;
        double bought;
        const char* toast;  // null: no toast
        const char* box;    // null: no box
    };
    // The price is the entry after the number already bought: 2 bought gives the third entry, 200,
    // and 6 bought runs past the list and stays at 200. The purchases left are 8 less those
    // bought. With some free challenges used but not all, nothing happens, neither toast nor box.
    const Case cases[] = {
        {"all free left", 0, 0, "You still have every challenge of today.", nullptr},
        {"some free left", 3, 0, nullptr, nullptr},
        {"no purchase left", 5, 8, "No purchases left today.", nullptr},
        {"after 2 purchases: entry 3", 5, 2, nullptr,
         "Buy 1 challenge token for 200? Purchases left today: 6"},
        {"beyond the list: the last entry", 5, 6, nullptr,
         "Buy 1 challenge token for 200? Purchases left today: 2"},
        {"none bought: entry 1", 5, 0, nullptr,
         "Buy 1 challenge token for 50? Purchases left today: 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view stays open through the loop, so this also checks that the counters are read at
        // each tap and not kept from the opening.
        counters(c.used, c.bought, 0);
        // Toasts of the previous case would otherwise still be in the layer and be counted for
        // this one.
        ui_->messageLayer().removeAllChildren();
        const size_t before = stubs.opened().size();
        v->onAddTimes();
        advance(0.1);
        if (c.toast)
            EXPECT_THAT(toasts(), ElementsAre(c.toast));
        else
            EXPECT_THAT(toasts(), IsEmpty());
        // A case without a box must open nothing at all, so the count of openings stays the same.
        if (!c.box) {
            EXPECT_EQ(stubs.opened().size(), before);
            continue;
        }
        ASSERT_EQ(stubs.opened().size(), before + 1);
        EXPECT_EQ(stubs.opened().back().args.at(0).get("content").describe(), c.box);
    }
    // Confirmed: one request; the refusal shows "buy_failure" instead of the error panel.
    stubs.opened().back().args.at(0).get("yesCb").call({});
    // The last case left 5 used and 0 bought, and the reply's data is empty, so the same box at 50
    // can be opened again below.
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentOf("buySomeThing/buyPvpWeatherToken").size(), 1u);
    // Cleared so that the toast found afterwards belongs to the refused purchase.
    ui_->messageLayer().removeAllChildren();
    v->onAddTimes();
    stubs.opened().back().args.at(0).get("yesCb").call({});
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(sentOf("buySomeThing/buyPvpWeatherToken").size(), 2u);
    EXPECT_THAT(toasts(), Contains("The purchase did not go through."));
    // Short of gold: the no-gold prompt, no box.
    setPlayer({{"gold", 5}});
    // With 5 gold against a price of 50, the check comes before the confirmation, and the prompt
    // opens in place of the box.
    const size_t before = stubs.opened().size();
    v->onAddTimes();
    ASSERT_EQ(stubs.opened().size(), before + 1);
    EXPECT_EQ(stubs.opened().back().name, "common.gold.no_gold_tip");
}

TEST_F(PVPFYYWViewTest, TheOtherButtonsOpenTheirScreensWithTheirArguments) {
    test::StubViews stubs(
        {std::string(kSelect), "common.help_view", "city.rank.rank", "city.pvp.pvp_replay"});
    // The first reply lists one replay and the second none, for the two taps on the record button
    // at the end.
    start(makeMap(
        {{"replayList/getList",
          makeList({makeMap({{"code", 0}, {"data", makeMap({{"1", makeMap({{"id", 5}})}})}}),
                    makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    PVPFYYWView* v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    v->tapChangeTeam();
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10087));
    const Value p = stubs.opened()[0].args.at(1);
    // The team change opens the same selection as a fight but without the fight flag, while the
    // combo limit and the callback are still passed.
    EXPECT_TRUE(p.get("fight").isNil());
    EXPECT_EQ(jsonEncode(p.get("limitCombo")), "[1,2]");
    EXPECT_TRUE(p.get("func1").isFunction());
    // Closes the arena together with the stub, so the next part starts from a fresh view. The
    // stub's record of openings is kept, which is why the indices below keep rising.
    ui_->closeAllStackUI();

    v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    v->tapRule();
    ASSERT_EQ(stubs.opened().size(), 2u);
    const Value help = stubs.opened()[1].args.at(0);
    EXPECT_EQ(help.get("startId"), Value(2900));
    // The list is indexed from 1, so entry 3 is the 4-10 row; the help screen gets the server's
    // own brackets.
    EXPECT_EQ(help.get("serverTsv").get(3).get("min"), Value(4));
    EXPECT_EQ(help.get("serverTsv").get(3).get("max"), Value(10));
    ui_->closeAllStackUI();

    v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    // A real touch on the button's centre, so the wiring of the button is tested along with the
    // opening.
    engine::touch::tap(engine::touch::centreOf(*at(*v, "btn_rank")));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 3u);
    EXPECT_EQ(stubs.opened()[2].name, "city.rank.rank");
    EXPECT_EQ(stubs.opened()[2].args.at(0), Value(99998));
    ui_->closeAllStackUI();

    // The replays of kind 2; none: the tip.
    v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    v->tapRecord();
    // The replay screen opens once the list has arrived, so the reply has to be handled before the
    // openings are counted.
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 4u);
    EXPECT_EQ(stubs.opened()[3].name, "city.pvp.pvp_replay");
    EXPECT_EQ(stubs.opened()[3].args.at(1), Value(2));
    // The kind 2 goes both into the request and, as the second argument, to the replay screen.
    EXPECT_EQ(sentOf("replayList/getList")[0].get("replayType"), Value(2));
    ui_->closeAllStackUI();
    v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    // This time the list is empty, and a tip appears where the screen opened before.
    v->tapRecord();
    ASSERT_TRUE(settle());
    EXPECT_THAT(toasts(), Contains("No replays yet."));
}

TEST_F(PVPFYYWViewTest, TheTimeLeftStopsAtZeroAfterTheEnd) {
    start();
    PVPFYYWView* v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    // Waits more than a second past the opening, so a countdown that ran on below zero would show
    // here.
    advance(1.1);
    EXPECT_EQ(textAt(*v, "lab_remain_time"), "00:00:00");
}

TEST_F(PVPFYYWViewTest, TheMapFillsItsThreeLayersThenHidesTheStaticBackground) {
    start();
    // Stacked directly because open() advances the time, and by then the static background is
    // already hidden.
    ui_->stackUI(kArena, {enemyList(true)});
    auto* v = dynamic_cast<PVPFYYWView*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "panel_bg.img_bg"));
    // The map is filled in over the following frames; the static picture stays until then, so the
    // arena is not seen without a background.
    advance(0.6);
    EXPECT_FALSE(shown(*v, "panel_bg.img_bg"));
    // long and closePendant behind, mid and midPendant in the middle, close, longPendant and
    // frontPendant in front; the element without res shows the missing-res ground.
    struct Layer {
        const char* path;
        std::vector<std::string> has;
    };
    // Each layer is checked for the pictures it must hold. Further nodes and their order within
    // the layer are not compared.
    for (const Layer& l :
         {Layer{"panel_bg.panel_bg_1", {"res/map/sky.astc", "res/spine/map_torch/map_torch.skel"}},
          Layer{"panel_bg.panel_bg_2", {"res/map/hills.astc", "res/particle/map_leaves.plist"}},
          Layer{"panel_bg.panel_bg_3",
                {"res/map/map_weather/ground_part.astc", "res/map/caodi2.astc",
                 "res/particle/sample_sparkle.plist"}}}) {
        SCOPED_TRACE(l.path);
        std::vector<std::string> drawn;
        // A node without a picture is listed by its type name, which keeps the entry readable and
        // matches none of the wanted paths.
        for (const Ref<engine::Node>& c : at(*v, l.path)->getChildren())
            drawn.push_back(c->inspectPicture().value_or(c->typeName()));
        for (const std::string& want : l.has)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), want), drawn.end()) << want;
    }

    // A weather whose instance has no map row keeps the static background.
    Value other = enemyList(true);
    // Weather 99 stands for one without a map. The static picture must then still be visible after
    // the time in which the other map had replaced it.
    other.set("lineTsvData", json("[1, 2, 3, 99, [1]]"));
    v = open(other);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "panel_bg.img_bg"));
    EXPECT_TRUE(childNames(*v, "panel_bg.panel_bg_3").empty());
}

TEST_F(PVPFYYWViewTest, AFailedRebuildLeavesFightsIgnoredAndASuccessfulOneRedraws) {
    test::StubViews stubs({"battle.view", std::string(kSelect)});
    // This reply has no configuration, so the weather 3 read after the first trip must have been
    // carried over the rebuild.
    Value after = enemyList(false);
    after.set("my", makeMap({{"rank", 1}, {"score", 1300}}));
    // The first rebuild gets the new list and the second is refused with code 5.
    start(makeMap({{"pvpWeather/clientGetEnemyList",
                    makeList({makeMap({{"code", 0}, {"data", after}}),
                              makeMap({{"code", 5}, {"message", "closed"}})})}}));
    PVPFYYWView* v = open(enemyList(true));
    ASSERT_NE(v, nullptr);
    // Leaves for the battle and comes back to the city, which builds the stacked arena again and
    // has it ask for its list. The roots are closed before each switch, and settle() waits for the
    // reply.
    auto battleRoundTrip = [&] {
        ui_->closeUIRoot();
        ui_->switchUI("battle.view");
        advance(0.2);
        ui_->closeUIRoot();
        ui_->switchUI("city.view");
        ASSERT_TRUE(settle());
        advance(0.1);
    };
    battleRoundTrip();
    // The pointer is fetched again after each trip, because the view from before it was closed
    // with its root.
    v = dynamic_cast<PVPFYYWView*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->cantFight());
    EXPECT_EQ(textAt(*v, "panel_left.panel_my_rank.lab_my_score"), "1300");
    EXPECT_EQ(v->weather(), 3);
    // The request after a battle leaves getConfig out, whereas the refresh button sends it as 0.
    EXPECT_TRUE(sentOf("pvpWeather/clientGetEnemyList")[0].get("getConfig").isNil());

    battleRoundTrip();
    v = dynamic_cast<PVPFYYWView*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    // After the refused list the arena is still on the stack but marked as unable to fight.
    EXPECT_TRUE(v->cantFight());
    const size_t before = stubs.opened().size();
    // The tap must open neither the selection nor any other stubbed screen, even though free
    // challenges are left.
    v->tapFight(1);
    EXPECT_EQ(stubs.opened().size(), before);
}

}  // namespace
