// The official rank's level info panel on the real view stack over the ladder, against the
// loopback server: the promotion state for each shown and held level, the protection countdown,
// the left part and the seats, the rows of players and their bad entries, the challenge order and
// its purchase, the promotion box and its battle, another batch, the holders and the release
// build's missing developer aid.

#include "views/city/guanpin/guanpin_info_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "settings/build_settings.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"
#include "views/city/guanpin/guanpin_view.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The panel under test is opened for real under the first name. The other three are views it leads
// to, which tests replace with stubs so that the name and arguments of each opening can be
// checked.
constexpr std::string_view kInfo = GPInfoPanel::kViewName;
constexpr std::string_view kSelect = "common.select_heros.select_heros";
constexpr std::string_view kBox = "common.message_box";
constexpr std::string_view kHolders = "city.guanpin.guanpin_detail_rank";

// A hero is positional: the power is the ninth element, and the panel's totals are read from
// there. It is a Value rather than a number so that a test can pass another kind.
Value hero(int64_t id, const Value& power) {
    return makeList({id, 3, 1, 2, 30, 0, makeList({2, 2, 1, 0}), makeList({}), power, makeTable(),
                     makeList({}), makeList({}), 0, 0});
}

// A null name or a nil renown leaves the key out altogether, which lets a test tell an absent
// field from one of the wrong kind.
Value entry(int64_t playerId, const char* name, const Value& heros, const Value& renown) {
    Value e = makeMap({{"playerId", playerId}, {"avatar", 100003}, {"heros", heros}});
    if (name) e.set("name", name);
    if (!renown.isNil()) e.set("renown", renown);
    return e;
}

// Amber's heroes add up to 3200 + 2300 = 5500 and Clerk's single one to 4100; the power texts
// expected below come from these sums. Value lists count from 1, so get(1) is Amber and get(2) is
// Clerk.
Value twoPlayers() {
    return makeList(
        {entry(500701, "Amber", makeMap({{"3", hero(3, 3200)}, {"4", hero(4, 2300)}}), Value(2400)),
         entry(500702, "Clerk", makeMap({{"65", hero(65, 4100)}}), Value(2250))});
}

// Tests start the server and the city first, then write the records, then open the panel over a
// ladder that is made on first use. Opening again in the same test goes through closeAll(), so
// that no ladder of an earlier case is reused.
class GPInfoPanelTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // The price row goes in after the configuration is loaded. Its first step, 50, is the
        // amount that the purchase prompt shows when nothing has been bought today; the second
        // step is 100.
        merge(makeMap(
            {{"config",
              makeMap(
                  {{"price", makeMap({{"29", makeMap({{"priceId", "29"},
                                                      {"cost", "10002,50|10002,100"}})}})}})}}));
    }
    // The actions map a request's name to the reply that the loopback server gives. The server has
    // to run before the city opens.
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    void official(int64_t level, int64_t renown) {
        setRecord(ModulesRecord::officialModule, makeMap({{"level", level}, {"renown", renown}}));
    }
    // With 0 used, a challenge goes straight to the hero selection; with 5 used none is left, and
    // the purchase box comes first when the panel has its ladder.
    void challengesUsed(int64_t used) {
        setRecord(ModulesRecord::timesModule,
                  makeMap({{"10125", makeMap({{"1", used}})}, {"10126", makeMap({{"1", 0}})}}));
    }
    // The defence team is kept under "4". A promotion is refused with a tip while it has not been
    // set.
    void team(const Value& heros) {
        setRecord(ModulesRecord::teamModule, makeMap({{"4", makeMap({{"heros", heros}})}}));
    }
    // Stacked once and then shared by later calls, since each panel is handed this same view. It
    // may be null if the ladder did not come out on top.
    GuanPinView* ladder() {
        if (!ladder_) {
            ui_->stackUI(GuanPinView::kViewName,
                         {makeMap({{"dominate", makeMap({{"playerId", 9}, {"name", "Jade"}})}})});
            advance(0.6);
            ladder_ = dynamic_cast<GuanPinView*>(ui_->getStackTopView());
        }
        return ladder_;
    }
    // The order of the arguments is the panel's own: ladder, shown level, held level, players, end
    // of the protection. They are Values so that tests can pass text or nil where a number or a
    // list belongs.
    GPInfoPanel* open(const Value& level, const Value& held, const Value& list = makeTable(),
                      const Value& end = Value()) {
        GuanPinView* l = ladder();
        if (!l) return nullptr;
        ui_->stackUI(kInfo, {Value::object(Ref<engine::Node>(l)), level, held, list, end});
        advance(0.6);
        return dynamic_cast<GPInfoPanel*>(ui_->getStackTopView());
    }
    // The pointer is dropped together with the screens; kept, it would make the next open() hand
    // over a ladder that has left the stack.
    void closeAll() {
        ladder_ = nullptr;
        clearScreens();
    }
    engine::Node* at(GPInfoPanel& p, std::string_view path) { return p.getResourceNode(path); }
    std::string textAt(GPInfoPanel& p, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(p, path));
        return t ? t->getString() : "<none>";
    }
    // A missing node counts as hidden, so a false result alone does not prove that the node
    // exists.
    bool shown(GPInfoPanel& p, std::string_view path) {
        engine::Node* n = at(p, path);
        return n && n->isVisible();
    }
    std::vector<engine::Widget*> rows(GPInfoPanel& p) {
        return dynamic_cast<engine::ListView*>(at(p, "right.list_player"))->getItems();
    }
    std::string rowText(engine::Widget* row, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(nodetool::get(*row, name));
        return t ? t->getString() : "<none>";
    }
    // Keeps the order of arrival, so index 0 is the first request of that name. An empty result
    // proves that nothing was sent.
    std::vector<Value> sentOf(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.get("action").describe() == action) out.push_back(m);
        return out;
    }
    static engine::Button* promote(GPInfoPanel& p) {
        return dynamic_cast<engine::Button*>(p.getResourceNode("down.btn_promote"));
    }

    // Not an owner: the view stack holds the ladder. Null means that the next open() has to stack
    // one.
    GuanPinView* ladder_ = nullptr;
};

TEST_F(GPInfoPanelTest, ThePromotionPartForEachShownAndHeldLevel) {
    start();
    struct Case {
        const char* name;
        int64_t held, shown, playerLevel, renown;
        bool button, enabled, glow;
        std::string condition;  // empty: hidden
        bool cost;
    };
    const std::string six = langtool::getStr("guanpin_name6");
    const std::string thirteen = langtool::getStr("guanpin_name13");
    // Level 7 seen from 5 keeps a visible but disabled button and names level 6, which has to be
    // held first. Level 6 from 5 with enough renown is the only case that can be taken, hence the
    // glow. Levels at or below the held one have no button; 14 seen from 14 still shows a
    // condition, naming 13. In these cases the cost is shown exactly where the condition is
    // hidden.
    for (const Case& c : {
             Case{"held 5 viewing 7", 5, 7, 30, 1100, true, false, false,
                  langtool::formatStr("ui_military_jinsheng_condition", six), false},
             Case{"held 5 viewing 6 with the needs met", 5, 6, 30, 1200, true, true, true, "",
                  true},
             Case{"held 5 viewing 3", 5, 3, 30, 1200, false, false, false, "", true},
             Case{"held 14 viewing 14 short of renown", 14, 14, 70, 99999, false, false, false,
                  langtool::formatStr("ui_military_jinsheng_condition", thirteen), false},
         }) {
        SCOPED_TRACE(c.name);
        // Player level and record are in place before the panel opens, so its first evaluation
        // already sees the case's numbers.
        setPlayer({{"level", c.playerLevel}});
        official(c.held, c.renown);
        GPInfoPanel* p = open(Value(c.shown), Value(c.held));
        ASSERT_NE(p, nullptr);
        engine::Button* button = promote(*p);
        EXPECT_EQ(button->isVisible(), c.button);
        // Whether a hidden button is enabled is left open, as a player can't reach it.
        if (c.button) {
            EXPECT_EQ(button->isEnabled(), c.enabled);
        }
        EXPECT_EQ(button->getChildByName("item_glow") != nullptr, c.glow);
        EXPECT_EQ(shown(*p, "down.lab_des"), !c.condition.empty());
        if (!c.condition.empty()) {
            EXPECT_EQ(textAt(*p, "down.lab_des"), c.condition);
        }
        EXPECT_EQ(shown(*p, "down.node_desc.node_cost_renown"), c.cost);
        // The expected cost comes from the content row of the shown level, not of the held one,
        // and the label is filled even while its node is hidden.
        const std::string cost =
            std::to_string(tsv::commonRow("guanpin", Value(c.shown)).getInt("costRenown"));
        EXPECT_EQ(textAt(*p, "down.node_desc.node_cost_renown.lab_need_cost_renown"), cost);
        closeAll();
    }
}

TEST_F(GPInfoPanelTest, TheTopLevelWaitsForTheProtectionThenIsEvaluatedOnceMore) {
    start();
    // Level and renown are ample for level 15, so the protection is the one thing left that can
    // disable the button.
    setPlayer({{"level", 70}});
    official(14, 5000000);
    // Whole seconds: the cast drops the fraction, so an end of now + 2 lies at most two seconds
    // ahead.
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    GPInfoPanel* p = open(Value(15), Value(14), makeTable(), Value(now + 2));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(promote(*p)->isVisible());
    EXPECT_FALSE(promote(*p)->isEnabled());
    ASSERT_TRUE(shown(*p, "up.lab_max_protect_time"));
    // Opening already uses 0.6 s, which may or may not cross a full second, so both texts are
    // right.
    EXPECT_THAT(textAt(*p, "up.lab_max_protect_time"),
                testing::AnyOf("Protected 00:00:02", "Protected 00:00:01"));
    // Longer than whatever remains of the protection. The panel is not reopened: it must hide the
    // countdown and evaluate the promotion by itself.
    advance(3.1);
    EXPECT_FALSE(shown(*p, "up.lab_max_protect_time"));
    EXPECT_TRUE(promote(*p)->isEnabled());
    EXPECT_NE(promote(*p)->getChildByName("item_glow"), nullptr);
    // Another level shows no countdown, and a protection end of the wrong kind counts none.
    closeAll();
    p = open(Value(15), Value(14), makeTable(), Value("soon"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(promote(*p)->isEnabled());
    EXPECT_EQ(textAt(*p, "up.lab_max_protect_time"), "");
}

TEST_F(GPInfoPanelTest, TheLeftPartAndTheSeatsOfTheShownLevel) {
    start();
    // Held level 5 with 1100 renown, looking at level 7, gives one requirement that is met and one
    // that is not.
    official(5, 1100);
    GPInfoPanel* p = open(Value(7), Value(5));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(at(*p, "left.img_head"))->getPictureName(),
              "guanpin_yq/7_alphatest.astc");
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(at(*p, "left.img_guanpin_lv"))->getPictureName(),
              "guanpin_yq/guanpin_7.astc");
    // Level 7 needs level 29 (met at 30) and 2000 renown (short at 1100).
    EXPECT_EQ(textAt(*p, "left.lab_cur_lv"), "30");
    EXPECT_EQ(textAt(*p, "left.lab_need_lv"), "/29");
    EXPECT_EQ(textAt(*p, "left.lab_cur_renown"), "1100");
    EXPECT_EQ(textAt(*p, "left.lab_need_renown"), "/2000");
    // The text gives an engine colour while the table holds ui::Color, so the channels are copied
    // over before comparing.
    auto colour = [&](std::string_view path) {
        const engine::Color4B c = dynamic_cast<engine::Text*>(at(*p, path))->getTextColor();
        return ui::Color{c.r, c.g, c.b, c.a};
    };
    // Entry 10 marks a requirement that is met, here 30 against 29; entry 18 marks one that is
    // short, here 1100 against 2000.
    EXPECT_EQ(colour("left.lab_cur_lv"), ui::TEXT_COLOR[10]);
    EXPECT_EQ(colour("left.lab_cur_renown"), ui::TEXT_COLOR[18]);
    engine::Node* rewards = at(*p, "left.node_reward");
    ASSERT_EQ(rewards->getChildrenCount(), 3u);
    const auto& icons = rewards->getChildren();
    EXPECT_EQ(icons[0]->getName(), "item_10015");
    EXPECT_DOUBLE_EQ(icons[0]->getScale(), 0.6);
    // The step between icons is the scaled width plus a gap of 10: an icon 100 wide would put the
    // next one 60 + 10 = 70 further right.
    EXPECT_DOUBLE_EQ(icons[1]->getPositionX() - icons[0]->getPositionX(),
                     icons[0]->getContentSize().width * 0.6 + 10);
    // Level 7 shows no seat count, unlike the levels opened next.
    EXPECT_FALSE(shown(*p, "up.node_limit_num"));
    closeAll();
    // Level 12 has 30 seats; a level outside the ladder is clamped.
    for (const Value& level : {Value(12), Value(20)}) {
        SCOPED_TRACE(level.describe());
        p = open(level, Value(5));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(shown(*p, "up.node_limit_num"));
        EXPECT_EQ(textAt(*p, "up.node_limit_num.lab_limit_num"), level == Value(12) ? "30" : "1");
        EXPECT_EQ(p->shownLevel(), level == Value(12) ? 12 : 15);
        closeAll();
    }
    // Text in place of the shown level gives the lowest level, 1, so the panel still opens.
    p = open(Value("seven"), Value("five"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->shownLevel(), 1);
    // A held level of the wrong kind counts 0: level 1 is the next one.
    EXPECT_TRUE(promote(*p)->isVisible());
}

TEST_F(GPInfoPanelTest, RowsAreCentredBelowFourAndShowNamePowerAndRenown) {
    // The tips view is a stub, so the tap on a head is recorded with its arguments instead of
    // opening the real tips.
    test::StubViews stubs({"common.tips.tips_entrance"});
    start();
    official(5, 1100);
    GPInfoPanel* p = open(Value(7), Value(5), twoPlayers());
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(shown(*p, "right.node_no_list"));
    const std::vector<engine::Widget*> r = rows(*p);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(rowText(r[0], "lab_name"), "Amber\n[S5]");
    EXPECT_EQ(rowText(r[0], "lab_cp"), "Power: 5500");
    EXPECT_EQ(rowText(r[1], "lab_cp"), "Power: 4100");
    EXPECT_EQ(rowText(r[0], "panel_renown.lab_renown"), "2400");
    // The two rows stand in the middle of the list: as much room above as below.
    auto* list = dynamic_cast<engine::ListView*>(at(*p, "right.list_player"));
    const double h = list->getContentSize().height;
    // The room above is the list's height less the row's top edge, which lies (1 - anchor) of the
    // row's height over its position. With a height of 400 and a row 100 high at 250, anchored at
    // 0.5, the edge is at 300 and the room is 100.
    const double top =
        h - (r[0]->getPositionY() + r[0]->getContentSize().height * (1 - r[0]->getAnchorPoint().y));
    const double bottom =
        r[1]->getPositionY() - r[1]->getContentSize().height * r[1]->getAnchorPoint().y;
    // Equal gaps alone would also hold for rows that fill the list, so the room must be real as
    // well; the tolerance of 1 absorbs rounding.
    EXPECT_GT(top, 50);
    EXPECT_NEAR(top, bottom, 1);
    // A head's tap shows the entry's heroes in the team tips.
    engine::Node* head = nodetool::get(*r[0], "node_head.node_player_head");
    ASSERT_NE(head, nullptr);
    engine::touch::tap(engine::touch::centreOf(*head));
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The first argument picks the kind of tips, the second carries the entry's data; both of
    // Amber's heroes must arrive.
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(ui::TIPS_TYPE["team"]));
    EXPECT_EQ(stubs.opened()[0].args.at(1).get("heros").asTable().length(), 2);
    closeAll();

    // With no players the placeholder takes the place of the list, and the list itself is hidden.
    p = open(Value(7), Value(5), makeTable());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(*p, "right.node_no_list"));
    EXPECT_FALSE(shown(*p, "right.list_player"));
}

TEST_F(GPInfoPanelTest, BadEntriesAreSkippedOrReadAsNothing) {
    start();
    // Of the four entries only the two maps make rows. The first has no name, a number for its
    // heroes and text for its renown; the second has no heroes and no renown. The name label keeps
    // its server line even when the name is empty.
    const Value list = makeList({Value("nobody"), entry(500703, nullptr, Value(3), Value("lots")),
                                 Value(7), entry(500704, "Dana", makeTable(), Value())});
    GPInfoPanel* p = open(Value(7), Value(5), list);
    ASSERT_NE(p, nullptr);
    const std::vector<engine::Widget*> r = rows(*p);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(rowText(r[0], "lab_name"), "\n[S5]");
    EXPECT_EQ(rowText(r[0], "lab_cp"), "Power: 0");
    EXPECT_EQ(rowText(r[0], "panel_renown.lab_renown"), "0");
    EXPECT_EQ(rowText(r[1], "panel_renown.lab_renown"), "0");
    closeAll();
    // A list of the wrong kind is empty.
    p = open(Value(7), Value(5), Value("list"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(*p, "right.node_no_list"));
}

TEST_F(GPInfoPanelTest, AChallengeChecksTheEntryAndTheLevelsThenLaunchesOrBuysFirst) {
    test::StubViews stubs({std::string(kSelect), std::string(kBox), "common.gold.no_gold_tip"});
    // The reply's autoStore sets the used count to 4. From the 5 used before the purchase, that
    // leaves one challenge to spend.
    start(makeMap(
        {{"buySomeThing/buyOfficialFightTimes",
          makeMap(
              {{"code", 0},
               {"data",
                makeMap({{"autoStore",
                          makeMap({{"3", makeMap({{"40",
                                                   makeMap({{"10125",
                                                             makeMap({{"1", 4}})}})}})}})}})}})}}));
    official(5, 1100);
    challengesUsed(0);
    struct Case {
        const char* name;
        int64_t shown;
        int64_t playerId;
        std::string tip;
    };
    // From held level 5, levels 8 and 2 are three away and are refused, while 7, two above, is
    // accepted further down. The own row is tried at the held level itself, so the distance can't
    // be what refuses it.
    for (const Case& c : {
             Case{"the own row", 5, 500012, "You cannot challenge yourself."},
             Case{"three above", 8, 500701, "This rank is too far above yours to challenge."},
             Case{"three below", 2, 500701, "This rank is too far below yours to challenge."},
         }) {
        SCOPED_TRACE(c.name);
        GPInfoPanel* p = open(Value(c.shown), Value(5));
        ASSERT_NE(p, nullptr);
        // Called directly with an entry, so the list need not contain a row for it.
        p->onChallenge(entry(c.playerId, "X", makeTable(), Value(1)));
        EXPECT_THAT(toasts(), Contains(c.tip));
        closeAll();
    }
    // Each refusal ends with its tip: neither the selection nor the purchase box may have been
    // stacked.
    EXPECT_THAT(stubs.opened(), IsEmpty());

    // Viewing 7 from 5 with a challenge left: the selection at once.
    GPInfoPanel* p = open(Value(7), Value(5), twoPlayers());
    ASSERT_NE(p, nullptr);
    const Value amber = twoPlayers().get(1);
    p->onChallenge(amber);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kSelect);
    // A challenge stacks the selection with 10092, whereas a promotion uses 10091. The enemy's
    // level and data go along in the second argument.
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10092));
    const Value params = stubs.opened()[0].args.at(1);
    EXPECT_EQ(params.get("fight"), Value(true));
    EXPECT_EQ(params.get("enemyGpLevel"), Value(7));
    EXPECT_EQ(params.get("enemyData").get("playerId"), Value(500701));
    ASSERT_TRUE(params.get("func2").isFunction());
    // func2 closes the panel when the battle launches.
    params.get("func2").call({});
    advance(0.1);
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), GuanPinView::kViewName);
    closeAll();

    // None left: the ladder's purchase box; an abandoned one leaves the panel open.
    challengesUsed(5);
    p = open(Value(7), Value(5), twoPlayers());
    ASSERT_NE(p, nullptr);
    p->onChallenge(amber);
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].name, kBox);
    // No callback is called here, which stands for a box left alone: no selection may follow and
    // no request may go out.
    advance(0.1);
    EXPECT_EQ(stubs.opened().size(), 2u);
    EXPECT_TRUE(sentOf("buySomeThing/buyOfficialFightTimes").empty());
    // A completed purchase then stacks the selection.
    p->onChallenge(amber);
    ASSERT_EQ(stubs.opened().size(), 3u);
    // Confirming sends the request, and the selection is stacked only after the reply, hence the
    // wait before checking.
    stubs.opened()[2].args.at(0).get("yesCb").call({});
    ASSERT_TRUE(settle());
    advance(0.1);
    // Two boxes were opened but only one was confirmed, so exactly one request is expected.
    ASSERT_EQ(sentOf("buySomeThing/buyOfficialFightTimes").size(), 1u);
    ASSERT_EQ(stubs.opened().size(), 4u);
    EXPECT_EQ(stubs.opened()[3].name, kSelect);
    EXPECT_EQ(stubs.opened()[3].args.at(0), Value(10092));
    // The level and the way to close the panel must survive the detour through the purchase.
    EXPECT_EQ(stubs.opened()[3].args.at(1).get("enemyGpLevel"), Value(7));
    EXPECT_TRUE(stubs.opened()[3].args.at(1).get("func2").isFunction());
}

TEST_F(GPInfoPanelTest, APromotionNeedsATeamThenAsksInsideThePanelAndLaunches) {
    test::StubViews stubs({std::string(kSelect), std::string(kBox), "common.gold.no_gold_tip"});
    // The purchase succeeds but its data is empty, so the used count is not lowered by the reply.
    // The promotion must still go on, from the success itself.
    start(makeMap(
        {{"buySomeThing/buyOfficialFightTimes", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    official(5, 1200);
    challengesUsed(0);
    GPInfoPanel* p = open(Value(6), Value(5));
    ASSERT_NE(p, nullptr);
    // No team is set yet, so the call must stop at the tip before any box is opened.
    p->onPromote();
    EXPECT_THAT(toasts(), Contains("Set your defence team first."));
    EXPECT_THAT(stubs.opened(), IsEmpty());

    team(makeList({65, 24, 19}));
    ui_->messageLayer().removeAllChildren();
    engine::touch::tap(engine::touch::centreOf(*promote(*p)));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kBox);
    ASSERT_NE(p->promotionBox(), nullptr);
    // The box is a child of the panel, not a view of its own on the stack. That ties its life to
    // the panel's, which the end of this test checks.
    EXPECT_EQ(p->promotionBox()->getParent(), p);
    const Value box = stubs.opened()[0].args.at(0);
    EXPECT_EQ(box.get("content").describe(), langtool::formatStr("ui_military_jinsheng_ok", 240));
    // Cancel does nothing.
    box.get("noCb").call({});
    EXPECT_EQ(stubs.opened().size(), 1u);
    box.get("yesCb").call({});
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].name, kSelect);
    EXPECT_EQ(stubs.opened()[1].args.at(0), Value(10091));
    const Value params = stubs.opened()[1].args.at(1);
    EXPECT_EQ(params.get("fight"), Value(true));
    EXPECT_TRUE(params.get("func2").isFunction());
    // A promotion has no chosen opponent, so the enemy data that a challenge passes must be
    // absent.
    EXPECT_TRUE(params.get("enemyData").isNil());
    closeAll();

    // With no challenge left the purchase box comes first; the promotion box goes with the panel.
    challengesUsed(5);
    p = open(Value(6), Value(5));
    ASSERT_NE(p, nullptr);
    p->onPromote();
    // Two views are already on record from the first half: this box is the third, the purchase box
    // the fourth and the selection the fifth.
    ASSERT_EQ(stubs.opened().size(), 3u);
    // A weak reference watches the box without keeping it alive; a strong one would make the last
    // check fail.
    const WeakRef<ViewBase> promotionBox(p->promotionBox());
    stubs.opened()[2].args.at(0).get("yesCb").call({});
    ASSERT_EQ(stubs.opened().size(), 4u);
    EXPECT_EQ(stubs.opened()[3].name, kBox);
    EXPECT_EQ(stubs.opened()[3].args.at(0).get("content").describe(),
              "Spend 50 Gold for 1 more challenge? (bought today: 0)");
    stubs.opened()[3].args.at(0).get("yesCb").call({});
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 5u);
    EXPECT_EQ(stubs.opened()[4].args.at(0), Value(10091));
    p->onClose();
    advance(0.1);
    EXPECT_EQ(promotionBox.get(), nullptr);
}

TEST_F(GPInfoPanelTest, AnotherBatchReplacesTheRowsAndTheHoldersOpenOrTip) {
    test::StubViews stubs({std::string(kHolders)});
    const Value holders = makeList({makeMap({{"playerId", 501201}, {"name", "North"}})});
    // The holders' list is answered by level: the first reply applies to level 12 only, and a
    // request for 13 falls through to the second, which has an empty list.
    start(makeMap(
        {{"official/getList",
          makeMap({{"code", 0}, {"data", makeMap({{"list", makeList({twoPlayers().get(2)})}})}})},
         {"official/clientGetRankList",
          makeList({makeMap({{"when", makeMap({{"level", 12}})},
                             {"code", 0},
                             {"data", makeMap({{"list", holders}})}}),
                    makeMap({{"code", 0}, {"data", makeMap({{"list", makeTable()}})}})})}}));
    GPInfoPanel* p = open(Value(7), Value(5), twoPlayers());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(rows(*p).size(), 2u);
    // The batch is asked for at the shown level, 7, not the held 5. The reply has Clerk alone, so
    // one row with 4100 proves that the old rows were replaced and not added to.
    engine::touch::tap(engine::touch::centreOf(*at(*p, "right.btn_change_batch")));
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(sentOf("official/getList").size(), 1u);
    EXPECT_EQ(sentOf("official/getList")[0].get("level"), Value(7));
    ASSERT_EQ(rows(*p).size(), 1u);
    EXPECT_EQ(rowText(rows(*p)[0], "lab_cp"), "Power: 4100");
    closeAll();

    p = open(Value(13), Value(12));
    ASSERT_NE(p, nullptr);
    // An empty list of holders ends in a tip, and the holders' view is not opened.
    p->onDetail();
    ASSERT_TRUE(settle());
    EXPECT_THAT(toasts(), Contains("Nobody holds this rank yet."));
    EXPECT_THAT(stubs.opened(), IsEmpty());
    closeAll();
    p = open(Value(12), Value(12));
    ASSERT_NE(p, nullptr);
    p->onDetail();
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    ASSERT_EQ(stubs.opened()[0].args.size(), 2u);
    // The view gets the seat count of level 12 first and the server's list second. The lists are
    // compared as JSON, by content.
    EXPECT_EQ(stubs.opened()[0].args[0], Value(30));
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[1]), jsonEncode(holders));
}

TEST_F(GPInfoPanelTest, ALadderLevelTapSendsTheListAndOpensThePanel) {
    start(makeMap({{"official/getList",
                    makeMap({{"code", 0}, {"data", makeMap({{"list", twoPlayers()}})}})}}));
    official(6, 2100);
    GuanPinView* l = ladder();
    ASSERT_NE(l, nullptr);
    engine::Node* icon = l->getResourceNode("sc_bg.node_base.node7")
                             ->getChildByName("node_item")
                             ->getChildByName("btn_icon");
    // The whole path from a real tap: the ladder asks for the players of level 7, and the reply's
    // two entries must turn up as rows in the panel it opens.
    engine::touch::tap(engine::touch::centreOf(*icon));
    ASSERT_TRUE(settle());
    advance(0.6);
    auto* p = dynamic_cast<GPInfoPanel*>(ui_->getStackTopView());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->shownLevel(), 7);
    EXPECT_EQ(rows(*p).size(), 2u);
    EXPECT_EQ(sentOf("official/getList")[0].get("level"), Value(7));
}

TEST_F(GPInfoPanelTest, TheForgedWinExistsOnlyWithDeveloperAids) {
    start();
    GPInfoPanel* p = open(Value(7), Value(5));
    ASSERT_NE(p, nullptr);
    // The button follows the build: it is shown exactly where developer aids exist. Where they do
    // not, calling its handler directly must send nothing either.
    EXPECT_EQ(shown(*p, "btn_test"), developerAids());
    if (!developerAids()) {
        // The aid does nothing where it does not exist.
        p->tapTest();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(sentOf("official/levelUpBegin").empty());
    }
}

TEST_F(GPInfoPanelTest, OpenedByNameWithoutTheLadderTheCounterAloneDecides) {
    test::StubViews stubs({std::string(kSelect), std::string(kBox)});
    start();
    official(5, 1100);
    // The stub's record is shared by both rounds. With 0 used the selection opens and the count
    // becomes 1; with 5 used it must stay at 1, so neither a second selection nor a purchase box
    // was opened.
    for (const int64_t used : {0, 5}) {
        SCOPED_TRACE(used);
        challengesUsed(used);
        // False stands in the places of the ladder and of the protection's end, and the panel has
        // to open all the same.
        ui_->stackUI(kInfo, {Value(false), Value(7), Value(5), twoPlayers(), Value(false)});
        advance(0.6);
        auto* p = dynamic_cast<GPInfoPanel*>(ui_->getStackTopView());
        ASSERT_NE(p, nullptr);
        p->onChallenge(twoPlayers().get(1));
        // No purchase box without the ladder.
        ASSERT_EQ(stubs.opened().size(), 1u);
        EXPECT_EQ(stubs.opened()[0].name, kSelect);
        clearScreens();
    }
}

}  // namespace
