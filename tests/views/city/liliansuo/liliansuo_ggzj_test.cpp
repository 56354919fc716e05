// The chaos trial's screens on the real view stack against the test server: the map over a run
// record (portraits, chests, bandits and their bubbles, the scroll of the open area), its reset,
// chest claim and pass sequence; the opponent preview; the sweep options; the box picker; and
// the entry route's merge into the run record.

#include "views/city/liliansuo/liliansuo_ggzj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/touch_injection.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "node_text.h"
#include "stub_views.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/city/city_fixture.h"
#include "views/city/liliansuo/liliansuo_box_reward.h"
#include "views/city/liliansuo/liliansuo_ggzj_preview.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kMap = ChaosPage::kViewName;
constexpr std::string_view kPicker = BoxRewardView::kViewName;
constexpr std::string_view kAwards = "common.awards_display";
constexpr std::string_view kPreview = ChaosPreView::kViewName;
constexpr std::string_view kResetPanel = GGZJResetPanel::kViewName;
constexpr std::string_view kSweep = "common.sweep";

Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

Value hero(int64_t cardId, int64_t power) {
    return makeList({cardId, 3, 1, 2, 30, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// A run at E with the claimed chests; every place has an opponent of heroes 1 and 2, place 4's
// hero 1 at 0 health and hero 2 at 40 %.
Value run(int64_t enemyIdx, const Value& rewardLine, const Value& kill = makeList({})) {
    Value r = makeMap({{"enemyIdx", enemyIdx},
                       {"rewardLine", rewardLine},
                       {"kill", kill},
                       {"lastEnemyIdx", 12},
                       {"type", 1}});
    for (int64_t n = 1; n <= 15; ++n) {
        Value cards = makeTable();
        if (n == 4) {
            cards.set("1", makeMap({{"hpPer", 0}}));
            cards.set("2", makeMap({{"hpPer", 0.4}}));
        }
        r.set(
            std::to_string(n),
            makeMap({{"pkData",
                      makeMap({{"playerId", 500100 + n},
                               {"name", "Foe " + std::to_string(n)},
                               {"avatar", 100001 + (n % 3)},
                               {"heros", makeMap({{"1", hero(1, 1000)}, {"2", hero(2, 1500)}})}})},
                     {"status", makeMap({{"cards", cards}})}}));
    }
    return r;
}

Value sevenItemBox() {
    auto item = [](int64_t id, const Value& price) {
        Value i = makeMap({{"reward", makeMap({{std::to_string(id), 1}})}});
        i.set("price", price);
        return i;
    };
    auto gold = [](int64_t a) { return makeMap({{"10002", a}}); };
    return makeMap(
        {{"info", makeList({item(10001, makeTable()), item(10006, makeTable()), item(603, gold(20)),
                            item(901, gold(30)), item(984, gold(40)), item(10001, gold(50)),
                            item(10006, makeMap({{"10011", 60}}))})},
         {"openAllPrice", gold(150)}});
}

class ChaosTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    void begin(Value actions = makeTable()) {
        startServer(actions);
        openCity();
        messages_.listen({"liliansuo_reset"});
    }
    template <class T>
    T* top() {
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    ChaosPage* openMap(const Value& record) {
        setRecord(ModulesRecord::chaosModule, record);
        ui_->stackUI(kMap, {});
        advance(0.6);
        return top<ChaosPage>();
    }
    template <class T = engine::Node>
    static T* at(ViewBase& v, std::string_view path) {
        return dynamic_cast<T*>(v.getResourceNode(path));
    }
    static engine::Widget* mapNode(ChaosPage& p, const std::string& name) {
        engine::Node* map = p.scrollView()->getChildByName("node_map");
        return map ? dynamic_cast<engine::Widget*>(map->getChildByName(name)) : nullptr;
    }
    static std::string chestAnimation(ChaosPage& p, int64_t place) {
        engine::SkeletonAnimation* chest = p.chest(place);
        if (!chest || !chest->getCurrent()) return "<none>";
        return chest->getCurrent()->getAnimationName();
    }

    // Taps a button of the message box on the message layer.
    void tapBox(std::string_view button) {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get());
                view && view->getViewName() == "common.message_box") {
                engine::touch::tap(
                    engine::touch::centreOf(*test::findNamed(*view->getResourceNode(), button)));
                return;
            }
        ADD_FAILURE() << "no message box";
    }

    MessageLog messages_;
};

TEST_F(ChaosTest, TheMapShowsTheRunsPortraitsChestsAndOpenArea) {
    begin();
    struct Case {
        const char* name;
        Value record;
        int64_t touchable;  // the only portrait that takes taps, 0 for none
        std::vector<std::pair<int64_t, const char*>> chests;
        int area;
    };
    const Case cases[] = {
        {"fresh run", run(0, makeList({})), 1, {{1, "baoxiang_1"}, {12, "baoxiang_1"}}, 1},
        {"three beaten, chest 3 waiting",
         run(3, makeList({1, 2})),
         0,
         {{2, "baoxiang_4"}, {3, "baoxiang_2"}, {4, "baoxiang_1"}},
         2},
        {"the end, chest 12 claimed",
         run(12, makeList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})),
         0,
         {{1, "baoxiang_4"}, {12, "baoxiang_4"}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaosPage* page = openMap(c.record);
        ASSERT_NE(page, nullptr);
        for (int64_t n = 1; n <= 12; ++n) {
            SCOPED_TRACE(n);
            engine::Widget* head = mapNode(*page, "head_" + std::to_string(n));
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->isTouchEnabled(), n == c.touchable);
        }
        for (const auto& [place, animation] : c.chests)
            EXPECT_EQ(chestAnimation(*page, place), animation) << place;
        EXPECT_EQ(page->area(), c.area);
        // Below scroll point 4 the view opens at its left end; at the end it jumps right.
        const double x = page->scrollView()->getInnerContainerPosition().x;
        if (c.area < 4)
            EXPECT_EQ(x, 0);
        else
            EXPECT_LT(x, 0);
        clearScreens();
    }
}

TEST_F(ChaosTest, ABanditSpeaksOncePerRunAndAgainAfterAReset) {
    begin(makeMap({{"chaos/reset", ok(makeTable())}}));
    setPlayer({{"level", 60}});
    setRecord(ModulesRecord::timesModule, makeMap({{"10123", makeMap({{"1", 0}})}}));
    auto bubble = [&](ChaosPage& p) {
        engine::Widget* bandit = mapNode(p, "bandit_13");
        return bandit && bandit->isVisible() && bandit->getChildByName("img_bubble") != nullptr;
    };
    ChaosPage* page = openMap(run(4, makeList({1, 2, 3, 4})));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(bubble(*page));
    clearScreens();
    page = openMap(run(4, makeList({1, 2, 3, 4})));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(bubble(*page));
    EXPECT_TRUE(mapNode(*page, "bandit_13")->isVisible());

    // A normal reset through the difficulty choice and the confirm box empties the flag.
    test::StubViews stubs({std::string(kResetPanel)});
    page->onReset();
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const Value callback = stubs.opened()[0].args.at(0);
    ASSERT_TRUE(callback.isFunction());
    const Value normal(false);
    callback.call(Args(&normal, 1));
    advance(0.3);
    tapBox("btn_confirm");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("chaos/reset"), ElementsAre(R"({"type":1})"));
    EXPECT_THAT(messages_.lines, ElementsAre("liliansuo_reset"));
    const Value flag = userdata::getLocalData(ChaosPage::banditKey());
    EXPECT_TRUE(flag.isTable() && flag.asTable().empty());
    clearScreens();
    page = openMap(run(4, makeList({1, 2, 3, 4})));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(bubble(*page));
}

TEST_F(ChaosTest, AResetNeedsAResetLeftAndAsksTheDifficultyOnlyWithNightmareOpen) {
    begin(makeMap({{"chaos/reset", ok(makeTable())}}));
    test::StubViews stubs({std::string(kResetPanel)});
    setRecord(ModulesRecord::timesModule, makeMap({{"10123", makeMap({{"1", 9}})}}));
    ChaosPage* page = openMap(run(3, makeList({1, 2})));
    ASSERT_NE(page, nullptr);
    page->onReset();
    advance(0.3);
    EXPECT_THAT(toasts(), ElementsAre("No resets left today."));
    EXPECT_THAT(stubs.opened(), IsEmpty());
    clearScreens();

    // Level 30: nightmare (function 31) is closed, the reset is a normal one at once.
    setRecord(ModulesRecord::timesModule, makeMap({{"10123", makeMap({{"1", 0}})}}));
    page = openMap(run(3, makeList({1, 2})));
    ASSERT_NE(page, nullptr);
    page->onReset();
    advance(0.3);
    EXPECT_THAT(stubs.opened(), IsEmpty());
    tapBox("btn_cancel");
    advance(0.3);
    EXPECT_THAT(sent("chaos/reset"), IsEmpty());
    page->onReset();
    advance(0.3);
    tapBox("btn_confirm");
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("chaos/reset"), ElementsAre(R"({"type":1})"));
}

TEST_F(ChaosTest, AReadyChestClaimsThenOpensWhenTheAwardDisplayCloses) {
    Value claimed = makeMap(
        {{"autoStore",
          makeMap({{"3", makeMap({{"36", makeMap({{"rewardLine", makeList({1, 2, 3})}})}})}})},
         {"reward", makeMap({{"10001", 300}})}});
    begin(makeMap({{"chaos/getEnemyReward",
                    makeList({makeMap({{"code", 5}, {"message", "busy"}}), ok(claimed)})}}));
    test::StubViews stubs({std::string(kAwards)});
    ChaosPage* page = openMap(run(3, makeList({1, 2})));
    ASSERT_NE(page, nullptr);
    // A closed chest takes no tap.
    page->onBox(4);
    advance(0.3);
    EXPECT_THAT(sent("chaos/getEnemyReward"), IsEmpty());
    // A refusal keeps chest 3 ready and tappable.
    page->onBox(3);
    ASSERT_TRUE(settle());
    advance(0.3);
    ui_->messageLayer().removeAllChildren();
    EXPECT_EQ(chestAnimation(*page, 3), "baoxiang_2");
    EXPECT_THAT(stubs.opened(), IsEmpty());
    page->onBox(3);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("chaos/getEnemyReward"),
                ElementsAre(R"({"enemyIdx":3})", R"({"enemyIdx":3})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_GE(args.size(), 5u);
    EXPECT_EQ(args[3], Value(1));
    EXPECT_EQ(args[4], Value(3));
    // Further taps wait for the refresh.
    page->onBox(3);
    advance(0.1);
    EXPECT_EQ(sent("chaos/getEnemyReward").size(), 2u);
    // The award display's close: chest 3 opens, opponent 4 becomes current, the particle plays.
    message::postMessage("onRefreshBox", Value(1), Value(3));
    advance(0.1);
    EXPECT_EQ(page->look().current, 4);
    EXPECT_TRUE(mapNode(*page, "head_4")->isTouchEnabled());
    EXPECT_NE(mapNode(*page, "box_3")->getChildByName("chaos_particle"), nullptr);
}

TEST_F(ChaosTest, AWonFightWithABoxPlaysThePassSequenceThenOpensThePicker) {
    begin();
    test::StubViews stubs({std::string(kPicker)});
    ChaosPage* page = openMap(run(4, makeList({1, 2, 3})));
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        std::vector<Value> args;
    };
    // A loss, a win without a box and an unknown scene start nothing.
    for (const Case& c :
         {Case{"lost", {Value(80104), Value(false), Value(4), Value("b1")}},
          Case{"no box", {Value(80104), Value(true), Value(4)}},
          Case{"no scene row", {Value(12345), Value(true), Value(4), Value("b1")}}}) {
        SCOPED_TRACE(c.name);
        message::postMessage("onDungeonEnd", c.args[0], c.args[1],
                             c.args.size() > 2 ? c.args[2] : Value(),
                             c.args.size() > 3 ? c.args[3] : Value());
        advance(1.5);
        EXPECT_THAT(stubs.opened(), IsEmpty());
    }
    message::postMessage("onDungeonEnd", Value(80104), Value(true), Value(4), Value("2026010104"));
    advance(1.0);
    EXPECT_THAT(stubs.opened(), IsEmpty());  // still sinking and shaking
    advance(0.4);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value("2026010104"));
    EXPECT_TRUE(stubs.opened()[0].args.at(1).isFunction());
    ui_->getStackTopView()->onClose();
    advance(0.5);
    stubs.clear();
    // A bandit's box opens 0.1 s later.
    message::postMessage("onRefreshChaosPage", Value(80113), Value("b2"));
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value("b2"));
}

TEST_F(ChaosTest, ThePreviewShowsTheOpponentsHealthAndFiresWithItsClose) {
    begin();
    test::StubViews stubs({"common.select_heros.select_heros"});
    setRecord(ModulesRecord::chaosModule, run(3, makeList({1, 2, 3})));
    ui_->stackUI(kPreview, {Value(4), Value(2)});
    advance(0.6);
    auto* preview = top<ChaosPreView>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(test::nodeText(preview->getResourceNode("panel_box.sm_ggzj_title")), "Opponent 4");
    EXPECT_EQ(test::nodeText(preview->getResourceNode("panel_box.lab_name")), "[S5]-Foe 4");
    EXPECT_EQ(test::nodeText(preview->getResourceNode("panel_box.lab_cp")), "2500");
    auto* list = at<engine::ListView>(*preview, "panel_box.li_heros");
    ASSERT_NE(list, nullptr);
    engine::Node* fallen = list->getChildByName("hero_1");
    engine::Node* wounded = list->getChildByName("hero_2");
    ASSERT_TRUE(fallen && wounded);
    EXPECT_NE(fallen->getChildByName("img_dead"), nullptr);
    EXPECT_EQ(wounded->getChildByName("img_dead"), nullptr);
    EXPECT_DOUBLE_EQ(
        dynamic_cast<engine::LoadingBar*>(wounded->getChildByName("bar_hp"))->getPercent(), 40);
    EXPECT_EQ(preview->instanceId(), Value(80104));
    engine::touch::tap(engine::touch::centreOf(*preview->getResourceNode("panel_box.btn_fight")));
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const Value params = stubs.opened()[0].args.at(1);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(80104));
    EXPECT_EQ(params.get("fight"), Value(true));
    ASSERT_TRUE(params.get("func2").isFunction());
    params.get("func2").call({});
    advance(0.3);
    EXPECT_EQ(top<ChaosPreView>(), nullptr);
}

class ChaosSweepTest : public ChaosTest {
protected:
    GGZJSaoDangPanel* openSweep(int64_t enemyIdx, int64_t lastEnemyIdx) {
        Value r = run(enemyIdx, makeList({}));
        r.set("lastEnemyIdx", lastEnemyIdx);
        setRecord(ModulesRecord::chaosModule, r);
        ui_->stackUI(GGZJSaoDangPanel::kViewName, {});
        advance(0.6);
        return top<GGZJSaoDangPanel>();
    }
    static engine::CheckBox* option(GGZJSaoDangPanel& p, int k) {
        return at<engine::CheckBox>(p, "panel_box.chk_" + std::to_string(k));
    }
};

TEST_F(ChaosSweepTest, TheOptionsCountThePreviousRunAndChargeInTheirCurrency) {
    begin();
    // Counter 10124 allows 1 at every VIP level: a run to 12 sweeps to 11, past bandits 13
    // (chest 3), 14 (chest 6) and 15 (chest 9).
    merge(makeMap(
        {{"config", makeMap({{"randBox1", makeMap({{"price", makeList({makeTable(), makeTable(),
                                                                       makeMap({{"10011", 20}}),
                                                                       makeMap({{"10011", 35}})})},
                                                   {"allPrice", makeMap({{"10011", 150}})}})}})}}));
    test::StubViews stubs({std::string(kSweep)});
    GGZJSaoDangPanel* panel = openSweep(0, 12);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->plan().reach, 11);
    EXPECT_EQ(panel->plan().bandits, 3);
    EXPECT_EQ(panel->plan().boxes, 14);
    EXPECT_EQ(test::nodeText(panel->getResourceNode("panel_box.lab_tip_2")),
              "The sweep passes opponents 1 to 11 and 3 bandits.");
    EXPECT_EQ(panel->costs().currency, 10011);
    EXPECT_TRUE(option(*panel, 1)->isSelected());
    // The selected option stays selected when tapped again.
    panel->onSelectChkBox(2);
    panel->onSelectChkBox(2);
    EXPECT_EQ(panel->selected(), 2);
    EXPECT_TRUE(option(*panel, 2)->isSelected());
    EXPECT_FALSE(option(*panel, 1)->isSelected());
    EXPECT_FALSE(option(*panel, 2)->isTouchEnabled());
    // Option 1 is free: the sweep dialog opens with 2 items a box.
    panel->onSelectChkBox(1);
    panel->begin();
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(80101));
    EXPECT_EQ(stubs.opened()[0].args.at(1).get("times"), Value(2));
}

TEST_F(ChaosSweepTest, NothingToSweepDisablesTheOptions) {
    begin();
    test::StubViews stubs({std::string(kSweep)});
    for (const auto& [e, l] : {std::pair<int64_t, int64_t>{11, 12}, {0, 0}}) {
        SCOPED_TRACE(e);
        GGZJSaoDangPanel* panel = openSweep(e, l);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->plan().nothing);
        EXPECT_EQ(test::nodeText(panel->getResourceNode("panel_box.lab_tip_2")),
                  "Nothing to sweep in this run.");
        for (int k = 1; k <= 4; ++k)
            EXPECT_FALSE(option(*panel, k)->isEnabled()) << k;
        panel->begin();
        advance(0.3);
        EXPECT_THAT(stubs.opened(), IsEmpty());
        clearScreens();
    }
}

class ChaosPickerTest : public ChaosTest {
protected:
    // The box stored under its id, then the picker opened on the id as given.
    BoxRewardView* openPicker(const Value& box, const Value& id, const Value& callback = Value(),
                              const char* stored = "2026010104") {
        setRecord(ModulesRecord::randBoxModule, makeMap({{stored, box}}));
        ui_->stackUI(kPicker, {id, callback});
        advance(0.6);
        return top<BoxRewardView>();
    }
    static engine::Node* row(BoxRewardView& v, int k) {
        return at<engine::ListView>(v, "panel_box.list_items")
            ->getChildByName("node_item_" + std::to_string(k));
    }
};

TEST_F(ChaosPickerTest, ItemsLayOutInRowsOfFiveWithTheirPrices) {
    begin();
    struct Case {
        const char* name;
        Value box;
        const char* stored;
        Value id;
        size_t items;
        bool scrollBar;
        const char* oldPrice;
        const char* newPrice;
    };
    Value five = makeMap({{"info", makeList({})}, {"openAllPrice", makeMap({{"10002", 150}})}});
    sevenItemBox().get("info").asTable().forEachIndex([&](int64_t k, const Value& item) {
        if (k <= 5) five.get("info").asTable().append(item);
    });
    Value free = makeMap(
        {{"info",
          makeList({makeMap({{"reward", makeMap({{"10001", 5}})}}),
                    makeMap({{"reward", makeMap({{"10006", 5}})}, {"price", makeTable()}})})}});
    const Case cases[] = {
        {"seven, the id as text", sevenItemBox(), "2026010101", Value("2026010101"), 7, true, "200",
         "150"},
        {"seven, the id as number", sevenItemBox(), "2026010102", Value(2026010102), 7, true, "200",
         "150"},
        {"five", five, "2026010103", Value("2026010103"), 5, false, "90", "150"},
        {"all free", free, "2026010105", Value("2026010105"), 2, false, "0", "0"},
        {"unknown id", sevenItemBox(), "2026010106", Value("77"), 0, false, "0", "0"},
        {"info no list", makeMap({{"info", "broken"}}), "2026010107", Value("2026010107"), 0, false,
         "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRewardView* v = openPicker(c.box, c.id, Value(), c.stored);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->items().size(), c.items);
        EXPECT_EQ(at<engine::ListView>(*v, "panel_box.list_items")->isScrollBarEnabled(),
                  c.scrollBar);
        EXPECT_EQ(test::nodeText(v->getResourceNode("panel_box.lab_old_price")), c.oldPrice);
        EXPECT_EQ(test::nodeText(v->getResourceNode("panel_box.lab_new_price")), c.newPrice);
        if (c.items == 7) {
            ASSERT_TRUE(row(*v, 1) && row(*v, 2));
            EXPECT_EQ(row(*v, 1)->getChildrenCount(), 5u);
            EXPECT_EQ(row(*v, 2)->getChildrenCount(), 2u);
            EXPECT_EQ(row(*v, 2)->getChildByName("one_item_7")->getPositionX(), 95 + 250);
            EXPECT_EQ(test::nodeText(
                          test::findNamed(*row(*v, 1)->getChildByName("one_item_1"), "lab_price")),
                      "Free");
        }
        clearScreens();
    }
}

TEST_F(ChaosPickerTest, ADoubleTapSendsOneRequestAndTakingAllClosesFirst) {
    begin(makeMap({{"randBox/openBox", ok(makeMap({{"reward", makeMap({{"10001", 5}})}}))},
                   {"randBox/openAllBox", ok(makeMap({{"reward", makeMap({{"10001", 9}})}}))}}));
    setPlayer({{"gold", 5000}});
    test::StubViews stubs({std::string(kAwards)});
    std::vector<std::string> order;
    const Value callback = Value::function([&](Args) {
        order.push_back(ui_->getStackTopView() && ui_->getStackTopView()->getViewName() == kPicker
                            ? "callback over the picker"
                            : "callback");
        return Value();
    });
    BoxRewardView* v = openPicker(sevenItemBox(), Value("2026010104"), callback);
    ASSERT_NE(v, nullptr);
    engine::Node* priced = row(*v, 1)->getChildByName("one_item_3");
    engine::touch::tap(engine::touch::centreOf(*priced));
    advance(0.1);
    engine::touch::tap(engine::touch::centreOf(*priced));
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(sent("randBox/openBox"), ElementsAre(R"({"boxUniqId":"2026010104","idx":3})"));
    EXPECT_TRUE(v->items()[2].bought);
    clearScreens();
    stubs.clear();
    order.clear();

    v = openPicker(sevenItemBox(), Value("2026010104"), callback);
    ASSERT_NE(v, nullptr);
    v->takeAll();
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(sent("randBox/openAllBox"), ElementsAre(R"({"boxUniqId":"2026010104"})"));
    EXPECT_EQ(sent("randBox/openBox").size(), 1u);
    EXPECT_THAT(order, ElementsAre("callback"));
    EXPECT_EQ(stubs.opened().size(), 1u);
}

TEST_F(ChaosPickerTest, APriceInRechargedGoldIsCheckedInRechargedGold) {
    begin(makeMap({{"randBox/openBox", ok(makeMap({{"reward", makeMap({{"10006", 5}})}}))}}));
    // Plenty of gold, no recharged gold: item 7 costs 60 recharged gold.
    setPlayer({{"gold", 5000}, {"point", 0}});
    BoxRewardView* v = openPicker(sevenItemBox(), Value("2026010104"));
    ASSERT_NE(v, nullptr);
    v->takeItem(6);
    advance(0.3);
    EXPECT_THAT(sent("randBox/openBox"), IsEmpty());
    EXPECT_FALSE(v->items()[6].bought);
}

TEST_F(ChaosTest, TheEntryRouteMergesIntoTheRunRecordAndLeavesTheMallsAlone) {
    begin(makeMap({{"chaos/getChaosData", ok(makeMap({{"enemyIdx", 7}}))}}));
    setPlayer({{"level", 60}});
    test::StubViews stubs({std::string(kMap)});
    setRecord(ModulesRecord::mallModule, makeMap({{"mallTag", 1}}));
    (void)uieasy::functionEnterMainView(Value(27), {}, {}, "node_template");
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre(std::string(kMap)));
    const Value modules = uieasy::hostModule(recordNumber(ModulesRecord::chaosModule));
    EXPECT_EQ(modules.get("enemyIdx"), Value(7));
    const Value mall = uieasy::hostModule(recordNumber(ModulesRecord::mallModule));
    EXPECT_EQ(mall.get("mallTag"), Value(1));
    EXPECT_TRUE(mall.get("enemyIdx").isNil());
}

}  // namespace
