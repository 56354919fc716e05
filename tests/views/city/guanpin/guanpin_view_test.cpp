// The official rank ladder on the real view stack against the loopback server: the ladder's
// look for each held level (lit and grey levels, markers, the own head, the scroll jump), the
// left panel, the protection countdown, the challenge purchase, the promotion after a battle,
// the rebuild, the level info and worship openers, the other controls, the guide hook and the
// editor aids.

#include "views/city/guanpin/guanpin_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib.h"
#include "engine/program_state.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "settings/build_settings.h"
#include "stub_views.h"
#include "uieasy/host.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kLadder = GuanPinView::kViewName;
constexpr int64_t kChallenges = 10125;
constexpr int64_t kPurchases = 10126;

// A successful reply to a purchase. The counters sit in data under autoStore, "3" and "40", keyed
// by counter, with the count in field "1" of each. The client merges this into its records, which
// is how the ladder's label changes after a purchase.
Value timesReply(int64_t used, int64_t bought) {
    return makeMap(
        {{"code", 0},
         {"data",
          makeMap(
              {{"autoStore",
                makeMap({{"3", makeMap({{"40",
                                         makeMap({{"10125", makeMap({{"1", used}})},
                                                  {"10126", makeMap({{"1", bought}})}})}})}})}})}});
}

class GuanPinViewTest : public test::CityFixture {
protected:
    // The price row is merged after the configuration has been loaded. Its cost text holds two
    // steps of item 10002, 50 and then 100, so the purchase test can tell from the price which
    // step was taken.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        merge(makeMap(
            {{"config",
              makeMap(
                  {{"price", makeMap({{"29", makeMap({{"priceId", "29"},
                                                      {"cost", "10002,50|10002,100"}})}})}})}}));
    }
    // The editor flag is global to the process, so it is cleared here and not in the test that
    // sets it. TearDown also runs after a skipped or failed test, which keeps the flag from
    // reaching the next one.
    void TearDown() override {
        gBuildSettings.EDITOR_ENABLE = false;
        CityFixture::TearDown();
    }
    // The server gets its scripted replies before the city opens, so they are in place for
    // whatever is sent from then on. A test that needs a record in place while the city opens must
    // set it before this call.
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    // This changes the record and not an open ladder. Tests call it before open() to choose the
    // held level, or afterwards to check when the view reads the record again.
    void official(int64_t level, int64_t renown) {
        setRecord(ModulesRecord::officialModule, makeMap({{"level", level}, {"renown", renown}}));
    }
    // Field "1" of 10125 holds the challenges used and that of 10126 the ones bought. A reset time
    // of 0 leaves field "3" out, so the record then has no reset time.
    void counters(int64_t used, int64_t bought, int64_t resetAt = 0) {
        Value c = makeMap({{"1", used}});
        if (resetAt) c.set("3", resetAt);
        setRecord(ModulesRecord::timesModule,
                  makeMap({{"10125", c}, {"10126", makeMap({{"1", bought}})}}));
    }
    // The default data has a top official with a player id and no levelUpTimer, so the name is
    // shown and there is no protection unless a test passes a timer.
    static Value ladderData(const Value& timer = Value()) {
        Value d = makeMap({{"dominate", makeMap({{"playerId", 9}, {"name", "Jade"}})}});
        if (!timer.isNil()) d.set("levelUpTimer", timer);
        return d;
    }
    // The 0.6 s let the opening run before a test looks at the view. The cast gives null when
    // something other than the ladder is on top, for example a panel opened over it, so the tests
    // check the result before using it.
    GuanPinView* open(const Value& data = ladderData()) {
        ui_->stackUI(kLadder, {data});
        advance(0.6);
        return dynamic_cast<GuanPinView*>(ui_->getStackTopView());
    }
    engine::Node* at(GuanPinView& v, std::string_view path) { return v.getResourceNode(path); }
    std::string textAt(GuanPinView& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(v, path));
        return t ? t->getString() : "<none>";
    }
    // A node that does not exist counts as not shown, so expecting false here says nothing about
    // whether the path is right.
    bool shown(GuanPinView& v, std::string_view path) {
        engine::Node* n = at(v, path);
        return n && n->isVisible();
    }
    engine::Node* levelNode(GuanPinView& v, int n) {
        return at(v, "sc_bg.node_base.node" + std::to_string(n));
    }
    // Null stands for a missing item or part. The level's own node is used unchecked, so n must be
    // a level from 1 to 15.
    engine::Node* itemPart(GuanPinView& v, int n, const char* part) {
        engine::Node* item = levelNode(v, n)->getChildByName("node_item");
        return item ? item->getChildByName(part) : nullptr;
    }
    bool lit(GuanPinView& v, int n) {
        return at(v, "sc_bg.node_base.img_line" + std::to_string(n))->isVisible();
    }
    // The messages stay in the order they arrived and cover the whole test, so later counts
    // include the earlier requests.
    std::vector<Value> sentOf(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.get("action").describe() == action) out.push_back(m);
        return out;
    }
    // Whether the marker stands 100 above the level's node, up to its bob of 9.
    bool standsAbove(engine::Node* marker, GuanPinView& v, int n) {
        // The 0.01 at both ends absorbs rounding: with a rise of 100 the accepted range is 99.99
        // to 109.01. The horizontal position does not bob and must match exactly.
        const double rise = marker->getPositionY() - levelNode(v, n)->getPositionY();
        return marker->getPositionX() == levelNode(v, n)->getPositionX() &&
               rise >= GuanPinView::kMarkerRise - 0.01 && rise <= GuanPinView::kMarkerRise + 9.01;
    }
    // A button is drawn by its normal renderer, so the grey shader is looked for there and not on
    // the button itself. A node without a program state counts as not grey.
    static bool greyed(engine::Node* node) {
        if (auto* b = dynamic_cast<engine::Button*>(node)) node = b->getRendererNormal();
        return node && node->getProgramState() &&
               node->getProgramState()->getProgramName() == "gray";
    }
};

TEST_F(GuanPinViewTest, HeldLevelZeroAtPlayerLevelFourShowsNothingHeldAndTheTrainingMarker) {
    start();
    setPlayer({{"level", 4}});
    official(0, 0);
    // The guide's test of the official rank's check point runs with the ladder.
    std::vector<Value> asked;
    // The host is copied, one hook is replaced and the copy is installed, so the other hooks keep
    // working. This has to happen before open(), because the ladder asks the guide while it opens.
    uieasy::Host host = uieasy::host();
    host.checkGuideCondition = [&asked](const Value& id, const Value&) {
        asked.push_back(id);
        return false;
    };
    uieasy::setHost(host);
    alterConfigs->newbie_guide.set(Value(7), makeList({7001}));
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    // The id asked for comes from row 7 of the guide table set above, and it is asked exactly
    // once.
    EXPECT_THAT(asked, ElementsAre(Value(7001)));
    EXPECT_EQ(v->heldLevel(), 0);
    EXPECT_FALSE(shown(*v, "panel_left.img_head"));
    EXPECT_FALSE(shown(*v, "panel_left.img_head_title"));
    EXPECT_EQ(at(*v, "sc_bg.node_base")->getChildByName("node_own_head"), nullptr);
    for (int n = 1; n <= 15; ++n)
        EXPECT_FALSE(lit(*v, n)) << n;
    EXPECT_FALSE(shown(*v, "sc_bg.node_next_lv"));
    // The shipped training level is 2.
    ASSERT_TRUE(shown(*v, "sc_bg.node_py_tip"));
    EXPECT_TRUE(standsAbove(at(*v, "sc_bg.node_py_tip"), *v, 2));
    // With no level held there is no own head to bring into view, so the scroll jump is not made
    // and no percentage is kept.
    EXPECT_FALSE(v->scrollPercent().has_value());
    EXPECT_EQ(at(*v, "panel_left.node_reward")->getChildrenCount(), 0u);
    EXPECT_EQ(textAt(*v, "sc_bg.lab_guanpin15_name"), "Jade");
}

// Player level 70 takes the level need out of play, so the renown alone decides between the two
// tips.
TEST_F(GuanPinViewTest, TheNextLevelMarkerFollowsTheNeedsAndHidesAtTheTop) {
    start();
    setPlayer({{"level", 70}});
    struct Case {
        int64_t held, renown;
        bool next, tip1;
    };
    // Level 14 needs 100000 renown: exactly that counts as met, one less not.
    for (const Case& c : {Case{13, 100000, true, true}, Case{13, 99999, true, false},
                          Case{14, 5000000, false, false}, Case{15, 5000000, false, false}}) {
        // One number carries both values of the case: held 13 with 99999 renown traces as
        // 13099999.
        SCOPED_TRACE(c.held * 1000000 + c.renown);
        official(c.held, c.renown);
        GuanPinView* v = open();
        ASSERT_NE(v, nullptr);
        // From level 14 on the needs are the top level's, met here.
        EXPECT_EQ(v->isCanPromote(), c.held > 13 || c.renown >= 100000);
        ASSERT_EQ(shown(*v, "sc_bg.node_next_lv"), c.next);
        if (c.next) {
            EXPECT_EQ(shown(*v, "sc_bg.node_next_lv.img_tip_1"), c.tip1);
            EXPECT_EQ(shown(*v, "sc_bg.node_next_lv.img_tip_2"), !c.tip1);
            EXPECT_TRUE(standsAbove(at(*v, "sc_bg.node_next_lv"), *v, 14));
        }
        // The training marker stays hidden at 13 even with the needs unmet, since the shipped
        // training level of 2 is far below.
        EXPECT_FALSE(shown(*v, "sc_bg.node_py_tip"));
        // The next case needs a new ladder, because the held level is read from the record when
        // the view opens.
        clearScreens();
    }
}

// Held level 6 splits the ladder: 1 to 6 are lit with full opacity, 7 to 15 are grey and dimmed.
// Icon and background are checked apart because they have different grey opacities.
TEST_F(GuanPinViewTest, LitLevelsAreNormalAndPulseGreyOnesAreDimmedAndTheHeadJumpsIntoView) {
    start();
    official(6, 2100);
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const bool held = n <= 6;
        EXPECT_EQ(lit(*v, n), held);
        auto* icon = itemPart(*v, n, "btn_icon");
        auto* back = itemPart(*v, n, "img_icon_bg");
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(icon->getOpacity(), held ? 255 : GuanPinView::kGreyIconOpacity);
        EXPECT_EQ(back->getOpacity(), held ? 255 : GuanPinView::kGreyBackOpacity);
        EXPECT_EQ(greyed(icon), !held);
        EXPECT_EQ(greyed(back), !held);
        // Level 14 is drawn larger whether it is lit or not, so its size must not be tied to the
        // held state.
        EXPECT_DOUBLE_EQ(icon->getScale(), n == 14 ? GuanPinView::kLargeLevelScale : 1.0);
        EXPECT_DOUBLE_EQ(back->getScale(), n == 14 ? GuanPinView::kLargeLevelScale : 1.0);
    }
    // A lit line fades to 100 over the first half of its 4 s pulse.
    v->setRightUI();
    advance(2);
    EXPECT_NEAR(at(*v, "sc_bg.node_base.img_line3")->getOpacity(), GuanPinView::kLinePulseOpacity,
                8);
    advance(2);
    EXPECT_NEAR(at(*v, "sc_bg.node_base.img_line3")->getOpacity(), 255, 8);
    engine::Node* head = at(*v, "sc_bg.node_base")->getChildByName("node_own_head");
    ASSERT_NE(head, nullptr);
    EXPECT_DOUBLE_EQ(head->getScale(), 0.5);
    EXPECT_TRUE(standsAbove(head, *v, 6));
    // The expected percentage repeats the rule for a screen of 1080: 540 is half of it and 2200
    // the height of the ladder. The value is optional, so it is asserted before it is read.
    ASSERT_TRUE(v->scrollPercent().has_value());
    const double y = levelNode(*v, 6)->getPositionY();
    EXPECT_DOUBLE_EQ(*v->scrollPercent(),
                     std::clamp(100 - 100 * (y - 540) / (2200 - 1080), 0.0, 100.0));
}

TEST_F(GuanPinViewTest, TheLeftPanelShowsTheHeldLevelItsRewardsAndTheNextNeeds) {
    start();
    official(5, 1100);
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_left.lab_renown_up"), "1100");
    EXPECT_EQ(textAt(*v, "panel_left.lab_user_name"), "Ann");
    ASSERT_TRUE(shown(*v, "panel_left.img_head"));
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(at(*v, "panel_left.img_head"))->getPictureName(),
              "guanpin_yq/5_alphatest.astc");
    // Level 5's three rewards, half size, 5 apart, left to right.
    engine::Node* rewards = at(*v, "panel_left.node_reward");
    // The count is asserted first because the children are then read by index.
    ASSERT_EQ(rewards->getChildrenCount(), 3u);
    const auto& icons = rewards->getChildren();
    EXPECT_EQ(icons[0]->getName(), "item_10015");
    EXPECT_EQ(icons[2]->getName(), "item_925");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(icons[i]->getScale(), 0.5);
    const double w = icons[0]->getContentSize().width * 0.5;
    // The icons are drawn at half size, so the step from one to the next is half the content width
    // plus the gap of 5.
    EXPECT_DOUBLE_EQ(icons[1]->getPositionX() - icons[0]->getPositionX(), w + 5);
    // Level 6 needs level 25 (met at 30) and 1200 renown (short).
    const std::string need = "panel_left.panel_next_need.";
    EXPECT_EQ(textAt(*v, need + "lab_cur_lv"), "30");
    EXPECT_EQ(textAt(*v, need + "lab_need_lv"), "/25");
    EXPECT_EQ(textAt(*v, need + "lab_cur_renown_1"), "1100");
    EXPECT_EQ(textAt(*v, need + "lab_need_renown"), "/1200");
    // The label's colour has the engine's type, so it is rebuilt as the palette's type before
    // comparing. The met need, level 30 of 25, uses entry 1, and the short one, 1100 of 1200
    // renown, uses entry 7.
    auto colour = [&](const std::string& path) {
        const engine::Color4B c = dynamic_cast<engine::Text*>(at(*v, path))->getTextColor();
        return ui::Color{c.r, c.g, c.b, c.a};
    };
    EXPECT_EQ(colour(need + "lab_cur_lv"), ui::TEXT_COLOR[1]);
    EXPECT_EQ(colour(need + "lab_cur_renown_1"), ui::TEXT_COLOR[7]);
    EXPECT_EQ(textAt(*v, need + "lab_min_renown"), "480");
    EXPECT_FALSE(shown(*v, "panel_left.sm_military_is_top"));
    EXPECT_FALSE(shown(*v, "panel_left.lab_max_protect_time"));
}

TEST_F(GuanPinViewTest, TheTopOfficialsProtectionCountsDownAtTheTopOnly) {
    start();
    setPlayer({{"level", 70}});
    // The clock is read before the ladder opens, so a second may pass until the label is written.
    // That is why the first text may be 06:00:00 or 05:59:59, and why the check after 2 s asks
    // only for a change.
    const double now = timetool::getTime();
    official(15, 4000000);
    GuanPinView* v = open(ladderData(Value(static_cast<int64_t>(now) - 7200)));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "panel_left.panel_next_need"));
    EXPECT_TRUE(shown(*v, "panel_left.sm_military_is_top"));
    ASSERT_TRUE(shown(*v, "panel_left.lab_max_protect_time"));
    const std::string first = textAt(*v, "panel_left.lab_max_protect_time");
    EXPECT_THAT(first, testing::AnyOf("Protected 06:00:00", "Protected 05:59:59"));
    advance(2);
    EXPECT_NE(textAt(*v, "panel_left.lab_max_protect_time"), first);
    // Ended: hidden.
    clearScreens();
    // Promoted 8 hours and 5 s ago, the protection ended 5 s ago, so the label is hidden from the
    // start.
    v = open(ladderData(Value(static_cast<int64_t>(now) - 8 * 3600 - 5)));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "panel_left.lab_max_protect_time"));
    // Level 14 shows no protection label, and a timer of the wrong kind means none.
    for (const Value& timer : {Value(static_cast<int64_t>(now) - 7200), Value("soon")}) {
        clearScreens();
        // Each timer gets the level that leaves a single reason for hiding the label: the valid
        // timer goes with level 14, and the text "soon" with level 15, where a valid timer would
        // show.
        official(timer.isString() ? 15 : 14, 4000000);
        v = open(ladderData(timer));
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(shown(*v, "panel_left.lab_max_protect_time"));
    }
}

// The view has to open on records of the wrong kind: a text level and a table as renown both read
// as 0. The ladder data has a name without a player id and no timer, so there is no top official
// and no protection end.
TEST_F(GuanPinViewTest, BadRecordsAndLadderDataReadAsNothing) {
    start();
    setRecord(ModulesRecord::officialModule, makeMap({{"level", "high"}, {"renown", makeTable()}}));
    GuanPinView* v = open(makeMap({{"dominate", makeMap({{"name", "Nobody"}})}}));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->heldLevel(), 0);
    EXPECT_EQ(textAt(*v, "panel_left.lab_renown_up"), "0");
    EXPECT_EQ(textAt(*v, "sc_bg.lab_guanpin15_name"), "No top official yet");
    EXPECT_FALSE(v->protectionEnd().has_value());
}

TEST_F(GuanPinViewTest, TheResetCountdownShowsHoursPastDaysAndRefillsAtZero) {
    start();
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    official(3, 300);
    // The reset lies 90003 s ahead, and without the whole day that reads 01:00:03. Opening takes
    // part of a second or more, so the two values below it are accepted too. With 5 challenges
    // used, none are left.
    counters(5, 0, now + 86400 + 3600 + 3);
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_left.lab_last_time"), "0");
    EXPECT_THAT(textAt(*v, "panel_left.lab_reset_time"),
                testing::AnyOf("01:00:03", "01:00:02", "01:00:01"));
    clearScreens();
    counters(5, 0, now + 2);
    v = open();
    ASSERT_NE(v, nullptr);
    // The 3 s pass the reset that was 2 s away. The record still says 5 used, so the refill to 5
    // comes from the view noticing that the time has run out and not from the server.
    advance(3);
    EXPECT_EQ(textAt(*v, "panel_left.lab_reset_time"), "00:00:00");
    EXPECT_EQ(textAt(*v, "panel_left.lab_last_time"), "5");
}

TEST_F(GuanPinViewTest, BuyingAChallengeChecksUseAndAllowanceThenAsksPaysAndSends) {
    // The message box is a stub, so nothing is confirmed on its own. The test takes yesCb from the
    // recorded arguments and calls it in place of the player.
    test::StubViews stubs({"common.message_box", "common.gold.no_gold_tip"});
    // The two replies are used in turn: the first purchase succeeds and the second is refused with
    // code 5.
    start(makeMap({{"buySomeThing/buyOfficialFightTimes",
                    makeList({timesReply(4, 2), makeMap({{"code", 5}, {"message", "no"}})})}}));
    official(3, 300);
    // With 2 of 5 challenges used, buying stops at the first check and just shows a message. The
    // counters are read at each attempt, so the test changes them without opening the ladder
    // again.
    counters(2, 0);
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    v->onAddChallengeTime();
    EXPECT_THAT(toasts(), Contains("You still have challenges left today."));
    // VIP 4 may buy 8 a day.
    counters(5, 8);
    v->onAddChallengeTime();
    EXPECT_THAT(toasts(), Contains("No more challenges can be bought today."));
    EXPECT_THAT(stubs.opened(), IsEmpty());

    // One purchase made today moves the price to its second step, so the box asks for 100 and not
    // 50.
    counters(5, 1);
    int continued = 0;
    v->onBuyChallTime([&continued] { ++continued; });
    ASSERT_EQ(stubs.opened().size(), 1u);
    const Value box = stubs.opened()[0].args.at(0);
    EXPECT_EQ(box.get("content").describe(),
              "Spend 100 Gold for 1 more challenge? (bought today: 1)");
    // The request goes out only after the confirmation. The reply sets the used count to 4, which
    // leaves 5 - 4 = 1 on the label, and the continuation runs once the purchase has succeeded.
    box.get("yesCb").call({});
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentOf("buySomeThing/buyOfficialFightTimes").size(), 1u);
    EXPECT_EQ(textAt(*v, "panel_left.lab_last_time"), "1");
    EXPECT_EQ(continued, 1);
    // A refusal ends in the standard error box, runs no continuation and keeps the count.
    counters(5, 2);
    v->onBuyChallTime([&continued] { ++continued; });
    ASSERT_EQ(stubs.opened().size(), 2u);
    stubs.opened()[1].args.at(0).get("yesCb").call({});
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_EQ(sentOf("buySomeThing/buyOfficialFightTimes").size(), 2u);
    // The third screen is the error box, after the two confirmations.
    EXPECT_EQ(stubs.opened().size(), 3u);
    EXPECT_EQ(continued, 1);
    // The label still shows the 1 from the successful purchase, because changing the record
    // through counters() does not redraw it and a refused purchase does not either.
    EXPECT_EQ(textAt(*v, "panel_left.lab_last_time"), "1");
    // Short of gold, the spend check's prompt instead of the request.
    setPlayer({{"gold", 5}});
    v->onAddChallengeTime();
    ASSERT_EQ(stubs.opened().size(), 4u);
    stubs.opened()[3].args.at(0).get("yesCb").call({});
    advance(0.2);
    EXPECT_EQ(sentOf("buySomeThing/buyOfficialFightTimes").size(), 2u);
}

TEST_F(GuanPinViewTest, AWonPromotionPlaysTheAnimationOfTheLevelBeforeAndRereadsTheRecord) {
    start();
    setPlayer({{"level", 70}});
    struct Case {
        Value before;
        bool won;
        std::string animation;
    };
    for (const Case& c :
         {Case{Value(10), true, "up_dj"}, Case{Value(12), true, "up_gj"},
          Case{Value(14), true, "up_r"}, Case{Value(), true, ""}, Case{Value(12), false, ""}}) {
        SCOPED_TRACE(c.before.describe() + (c.won ? " won" : " lost"));
        // The case without a level before still needs a held level in the record, and 3 stands in
        // for it. What the view finds in gpLevel stays nil, so no animation plays.
        const int64_t before = c.before.isNumber() ? c.before.toInt() : 3;
        official(before, 100);
        GuanPinView* v = open();
        ASSERT_NE(v, nullptr);
        // gpLevel carries the level held before the battle. The animation must come from here,
        // since the record already has the new level when the message arrives: with 10 before and
        // 11 in the record, up_dj is right and up_gj would be wrong.
        gvars.set("gpLevel", c.before);
        // The server merged the promotion before the result panel posts.
        official(before + 1, 100);
        message::postMessage("onDungeonEnd", Value(10091), Value(c.won));
        EXPECT_EQ(v->playedPromotion(), c.animation);
        engine::Node* ani = at(*v, "panel_left.node_up_lv_ani");
        EXPECT_EQ(ani->getChildrenCount(), c.animation.empty() ? 0u : 1u);
        if (!c.animation.empty()) {
            auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(ani->getChildren()[0].get());
            ASSERT_NE(skeleton, nullptr);
            EXPECT_EQ(skeleton->getCurrentAnimationName(), c.animation);
        }
        // Right after the message the view still holds the old level and the old head picture. The
        // record is read again a moment later, so code that runs straight after the message must
        // not expect the new level.
        EXPECT_EQ(v->heldLevel(), before);
        if (c.before.isNumber()) {
            EXPECT_EQ(
                dynamic_cast<engine::ImageView*>(at(*v, "panel_left.img_head"))->getPictureName(),
                "guanpin_yq/" + std::to_string(before) + "_alphatest.astc");
        }
        advance(0.1);
        // A lost battle does not make the view read the record again, so it keeps the old level
        // even though the record was raised for this case too. A win without a known level before
        // has no animation but still updates the level.
        EXPECT_EQ(v->heldLevel(), c.won ? before + 1 : before);
        clearScreens();
    }
    // Another battle's end changes nothing.
    official(4, 100);
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    gvars.set("gpLevel", Value(4));
    official(5, 100);
    // The message goes out for other battles too, so its first argument is compared: 10092 with a
    // win leaves the level at 4, although the record says 5.
    message::postMessage("onDungeonEnd", Value(10092), Value(true));
    advance(0.1);
    EXPECT_EQ(v->heldLevel(), 4);
    EXPECT_EQ(v->playedPromotion(), "");
}

TEST_F(GuanPinViewTest, ARebuildFetchesTheLadderDataAgainAndRecomputesTheProtection) {
    test::StubViews stubs({"battle.view"});
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    start(makeMap(
        {{"official/clientGetData",
          makeMap({{"code", 0},
                   {"data", makeMap({{"dominate", makeMap({{"playerId", 5}, {"name", "Newcomer"}})},
                                     {"levelUpTimer", now - 3600}})}})}}));
    setPlayer({{"level", 70}});
    official(15, 4000000);
    GuanPinView* v = open(ladderData());
    ASSERT_NE(v, nullptr);
    // The data passed to open() has no timer, so the end found later can come only from the reply
    // of the server.
    EXPECT_FALSE(v->protectionEnd().has_value());
    // Leaving for the battle and returning to the city makes the stack build the ladder again. The
    // old pointer must not be used after this, which is why v is taken from the stack once more.
    ui_->closeUIRoot();
    ui_->switchUI("battle.view");
    advance(0.2);
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    ASSERT_TRUE(settle());
    advance(0.1);
    // Exactly one request was sent, so the first opening used the data it was given and the
    // rebuild alone asked the server.
    EXPECT_EQ(sentOf("official/clientGetData").size(), 1u);
    v = dynamic_cast<GuanPinView*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->protectionEnd().has_value());
    // Promoted an hour ago with 8 hours of protection, the end lies 7 hours after now.
    EXPECT_EQ(*v->protectionEnd(), now - 3600 + 8 * 3600);
    EXPECT_EQ(textAt(*v, "sc_bg.lab_guanpin15_name"), "Newcomer");
    EXPECT_TRUE(shown(*v, "panel_left.lab_max_protect_time"));
}

TEST_F(GuanPinViewTest, TheTeamRulesAndReplayControls) {
    test::StubViews stubs(
        {"common.select_heros.select_heros", "common.help_view", "city.pvp.pvp_replay"});
    // The first reply holds one replay and the second none, so the same button can be tried with
    // both results.
    start(makeMap(
        {{"replayList/getList",
          makeList({makeMap({{"code", 0}, {"data", makeMap({{"1", makeMap({{"id", 5}})}})}}),
                    makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    struct Clicks {
        std::vector<std::string> nodes;
    } clicks;
    // The address of clicks identifies the listener. It is removed right after the tap, so no
    // message can reach the local object once the test has ended.
    message::regMessage("MsgGuideClick", &clicks, [](Clicks& self, std::string_view, Args args) {
        if (!args.empty()) self.nodes.push_back(args[0].describe());
    });
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    v->tapTeam();
    message::unRegTargetMessages(&clicks);
    EXPECT_THAT(clicks.nodes, ElementsAre("btn_buzhen"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.select_heros.select_heros");
    EXPECT_THAT(stubs.opened()[0].args, ElementsAre(Value(10092)));
    ui_->closeAllStackUI();

    v = open();
    ASSERT_NE(v, nullptr);
    v->tapHelp();
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].args.at(0).get("startId"), Value("500"));
    ui_->closeAllStackUI();

    v = open();
    ASSERT_NE(v, nullptr);
    v->tapReplays();
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 3u);
    EXPECT_EQ(stubs.opened()[2].name, "city.pvp.pvp_replay");
    // The reply's table has the text key "1", yet the replay screen gets a list that is read with
    // the number 1. The replay type 4 goes both to the server and on to the screen.
    EXPECT_EQ(stubs.opened()[2].args.at(0).get(1).get("id"), Value(5));
    EXPECT_EQ(stubs.opened()[2].args.at(1), Value(4));
    EXPECT_EQ(sentOf("replayList/getList")[0].get("replayType"), Value(4));
    ui_->closeAllStackUI();
    v = open();
    ASSERT_NE(v, nullptr);
    v->tapReplays();
    ASSERT_TRUE(settle());
    // An empty list ends in a message, and the number of opened screens stays at 3.
    EXPECT_THAT(toasts(), Contains("No replays yet."));
    EXPECT_EQ(stubs.opened().size(), 3u);
}

TEST_F(GuanPinViewTest, ALevelTapOpensTheLevelInfoWithTheLadderItsListAndTheProtection) {
    test::StubViews stubs({"city.guanpin.guanpin_info"});
    const Value list = makeList({makeMap({{"playerId", 500701}, {"name", "Amber"}})});
    // The level before the city opens: a rise after it opens the level-up panel over the ladder.
    setPlayer({{"level", 70}});
    start(
        makeMap({{"official/getList", makeList({makeMap({{"when", makeMap({{"level", 14}})},
                                                         {"code", 0},
                                                         {"data", makeMap({{"list", list}})}}),
                                                makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    official(14, 2100);
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    GuanPinView* v = open(ladderData(Value(now - 3600)));
    ASSERT_NE(v, nullptr);
    // The held level's icon is in view after the scroll jump.
    engine::touch::tap(engine::touch::centreOf(*itemPart(*v, 14, "btn_icon")));
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 5u);
    // The panel gets the ladder itself first, then the tapped level, and as the fifth argument the
    // protection end, here 7 hours after now. The list is compared as JSON text, which checks its
    // content and not whether it is the same table.
    EXPECT_EQ(args[0].objectPtr(), static_cast<RefCounted*>(v));
    EXPECT_EQ(args[1], Value(14));
    EXPECT_EQ(args[2], Value(14));
    EXPECT_EQ(jsonEncode(args[3]), jsonEncode(list));
    EXPECT_EQ(args[4], Value(now - 3600 + 8 * 3600));
    // A reply without a list opens the level with an empty one.
    v->requestListInfo(15);
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].args[1], Value(15));
    EXPECT_TRUE(stubs.opened()[1].args[3].isTable());
    EXPECT_EQ(stubs.opened()[1].args[3].asTable().length(), 0);
}

TEST_F(GuanPinViewTest, TheTopOfficialsNameOpensTheWorshipOnlyWhenThereIsOne) {
    test::StubViews stubs({"city.guanpin.guanpin_chaogong"});
    start();
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    // The name belongs to level 15 at the upper end of the ladder, so the view is scrolled there
    // before the tap can hit it.
    dynamic_cast<engine::ScrollView*>(at(*v, "sc_bg"))->jumpToTop();
    advance(0.1);
    engine::touch::tap(engine::touch::centreOf(*at(*v, "sc_bg.lab_guanpin15_name")));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_THAT(stubs.opened()[0].args, ElementsAre(Value(9)));
    clearScreens();
    // A name without a player id gives no one to worship. The handler is called directly and must
    // open nothing, so the count stays at 1.
    v = open(makeMap({{"dominate", makeMap({{"name", "Nobody"}})}}));
    ASSERT_NE(v, nullptr);
    v->tapTopOfficial();
    advance(0.1);
    EXPECT_EQ(stubs.opened().size(), 1u);
}

TEST_F(GuanPinViewTest, TheGuideHookGivesTheWorldRectangleOfALevelsIcon) {
    start();
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    const std::optional<engine::Rect> rect = v->setGuideGuanpinInView(Value(6));
    ASSERT_TRUE(rect.has_value());
    engine::Node* icon = itemPart(*v, 6, "btn_icon");
    // The icon's position is relative to its parent, so the parent converts it to world space. The
    // rectangle must be centred on that point and use the size of the bounding box, which includes
    // the icon's scale.
    const engine::Vec2 centre = icon->getParent()->convertToWorldSpace(icon->getPosition());
    EXPECT_DOUBLE_EQ(rect->origin.x + rect->size.width / 2, centre.x);
    EXPECT_DOUBLE_EQ(rect->origin.y + rect->size.height / 2, centre.y);
    EXPECT_DOUBLE_EQ(rect->size.width, icon->getBoundingBox().size.width);
    // Levels outside 1 to 15 and nil give no rectangle, so the guide gets an empty result and not
    // the place of a wrong icon.
    for (const Value& level : {Value(16), Value(0), Value()}) {
        SCOPED_TRACE(level.describe());
        EXPECT_FALSE(v->setGuideGuanpinInView(level).has_value());
    }
    // The general guide entry passes on the kind "guanpin" and answers other kinds such as "card"
    // with nothing.
    EXPECT_TRUE(v->guideFocus("guanpin", Value(6), Value()).has_value());
    EXPECT_FALSE(v->guideFocus("card", Value(6), Value()).has_value());
}

TEST_F(GuanPinViewTest, TheEditorAidsExistOnlyInAnEditorBuild) {
    start();
    official(6, 2100);
    GuanPinView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "node_ani_left.btn_up"));
    EXPECT_FALSE(shown(*v, "node_ani_left.btn_down"));
    clearScreens();
    // The flag is set before the ladder opens again, as the first ladder was opened without it and
    // had its buttons hidden.
    gBuildSettings.EDITOR_ENABLE = true;
    // A release build leaves the aids out even with the flag set, so the rest is skipped there.
    // The checks above hold in both builds.
    if (!editorEnabled()) GTEST_SKIP() << "a release build has no editor aids";
    setPlayer({{"level", 70}});
    v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(shown(*v, "node_ani_left.btn_up"));
    // Stepping down changes the held level from 6 to 5 and redraws the ladder at once, so level 6
    // loses its line and turns grey.
    v->tapDown();
    EXPECT_EQ(v->heldLevel(), 5);
    EXPECT_FALSE(lit(*v, 6));
    EXPECT_TRUE(greyed(itemPart(*v, 6, "btn_icon")));
    // Stepping up follows the path of a real promotion: it stores the level held before, 5, in
    // gpLevel and plays the animation for it, which is up_dj for levels up to 10.
    v->tapUp();
    EXPECT_EQ(gvars.get("gpLevel"), Value(5));
    EXPECT_EQ(v->playedPromotion(), "up_dj");
}

}  // namespace
