// The star-up tab of the hero info hub and its result popup on the real view stack with the
// shipped tables, a small player and the loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "models/card.h"
#include "mvc/ui_module.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_detail_star_skin/card_star_up.h"
#include "views/city/card/card_detail_star_skin/card_up_success.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The five inner balls are part of every ring. Six steps add the centre ball; from seven on the
// centre is left out and steps minus five outer balls are added, so 8 steps give 5 + 3. The order
// matters too, because the other tests read the animations in it.
TEST(CardStarUpRing, BallsOfRingsOfFiveToTenSteps) {
    const struct {
        int64_t steps;
        std::vector<std::string> extra;  // after the five inner balls
    } cases[] = {
        {5, {}},
        {6, {"node_ball_center"}},
        {7, {"node_ball_out_1", "node_ball_out_2"}},
        {8, {"node_ball_out_1", "node_ball_out_2", "node_ball_out_3"}},
        {9, {"node_ball_out_1", "node_ball_out_2", "node_ball_out_3", "node_ball_out_4"}},
        {10,
         {"node_ball_out_1", "node_ball_out_2", "node_ball_out_3", "node_ball_out_4",
          "node_ball_out_5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        std::vector<std::string> want = {"node_ball_1", "node_ball_2", "node_ball_3", "node_ball_4",
                                         "node_ball_5"};
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(CardStarUpPanel::ringBalls(c.steps), want);
    }
    // Outside 5 to 10 there is no layout, and the empty list is the answer the panel can test for.
    for (int64_t bad : {0, 4, 11, -3})
        EXPECT_THAT(CardStarUpPanel::ringBalls(bad), IsEmpty()) << bad;
}

// A hero as the server sends it at that star, step and level.
Value hero(int64_t id, int64_t star, int64_t step, int64_t level = 30) {
    // Star, step and level are the second, third and fifth values of a positional list. The step
    // counts the balls already lit within the star.
    return makeList({id, star, step, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// The id must be the one inside the card. A test may add further stores to the result before using
// it as a reply, as the star-up from two to three does with the items and the silver.
Value heroStore(int64_t id, const Value& card) {
    return makeMap({{"autoStore", makeMap({{"2", makeMap({{std::to_string(id), card}})}})}});
}

// own() sets what the hero has and holds, openTab builds hub and tab from it. A test may open the
// tab several times, with clearScreens in between; hub_ then points to the newest hub, and panels
// from before the clearing must not be used again.
class CardStarUpTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        ui_->redDotManager()->init();  // it reads the top star of the settings just loaded
        posts_.listen({"MsgGuideClick", "card_info_cant_touch", "card_info_star_up",
                       "card_info_show_cp", "card_info_highlight_hero"});
        Card::setAttrSource(
            {[] { return Value(); }, [](const Value&, const Value&) { return makeTable(); }});
    }
    void TearDown() override {
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // Hero 1 (qualification 14, class 1) at that star and step; its fragment is item 101.
    void own(int64_t star, int64_t step, double fragments, double stones, double silver) {
        // The step is taken as given, without a check against the star's ring: star 1 has five
        // steps, so a step of 5 means all lit and ready for the star-up.
        merge(heroStore(1, hero(1, star, step)));
        merge(makeMap(
            {{"autoStore", makeMap({{"1", makeMap({{"101", fragments}, {"601", stones}})}})}}));
        setPlayer({{"silver", Value(silver)}});
    }
    CardStarUpPanel* openTab(Value actions = makeTable(), int64_t heroId = 1) {
        // Server and city start once per test. Later calls ignore their actions, so a test that
        // opens several heroes has to pass all replies in the first call.
        if (!started_) {
            startServer(std::move(actions));
            openCity();
            started_ = true;
        }
        ui_->stackUI(CardInfoView::kViewName, {makeList({heroId}), Value(1)});
        advance(0.6);
        hub_ = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
        if (!hub_) return nullptr;
        // Posted before the switch, because the tab decides from this cache whether the next step
        // is affordable when it first draws.
        message::postMessage("itemRefresh");  // the red dots' cost cache
        message::postMessage("card_info_switch_view", Value(CardStarUpPanel::kViewName));
        advance(0.1);
        return tab();
    }
    // Null while another panel is current, for instance after going back to the detail tab.
    CardStarUpPanel* tab() const {
        return dynamic_cast<CardStarUpPanel*>(hub_->infoPanel()->getCurView());
    }
    // Follows ballsInUse, so position i in the result is the i-th ball of the ring and the
    // expected lists can be written in lighting order.
    std::vector<std::string> animations(const CardStarUpPanel& panel) const {
        std::vector<std::string> out;
        for (const std::string& ball : panel.ballsInUse())
            out.push_back(panel.ballAnimation(ball));
        return out;
    }
    // False both for a hidden node and for a path that does not exist.
    bool shown(const CardStarUpPanel& panel, std::string_view path) const {
        engine::Node* n = panel.getResourceNode(path);
        return n && n->isVisible();
    }
    // Reaches the inner balls only, whose numbers run from 1 to 5. The result is null if the node
    // is missing or is no text.
    engine::Text* label(const CardStarUpPanel& panel, int ball, const char* name) const {
        return dynamic_cast<engine::Text*>(panel.getResourceNode(
            "node_ring.node_ball_" + std::to_string(ball) + "." + std::string(name)));
    }
    // Searches the button's children by name, since the glow is not reached through a resource
    // path. A button without that child counts as not glowing.
    bool glowing(const CardStarUpPanel& panel) const {
        engine::Node* button = panel.getResourceNode("btn_up");
        for (const Ref<engine::Node>& c : button->getChildren())
            if (c->getName() == "spine_glow") return c->isVisible();
        return false;
    }
    // For taps answered on the spot, such as refusals. The 0.1 s lets the touch be handled.
    void tapButton(const CardStarUpPanel& panel, const char* name) {
        engine::touch::tap(engine::touch::centreOf(*panel.getResourceNode(name)));
        advance(0.1);
    }
    // A tap whose reply is waited for, frame by frame.
    void tapAndSettle(const CardStarUpPanel& panel, const char* name) {
        // Stops as soon as the reply is in, without extra time. The star-up tests need that: the
        // burst changes after a fraction of a second, and a longer wait would show the next
        // animation.
        engine::touch::tap(engine::touch::centreOf(*panel.getResourceNode(name)));
        ASSERT_TRUE(settle());
    }

    CardInfoView* hub_ = nullptr;
    bool started_ = false;
    MessageLog posts_;
};

// The ring tells three states apart: "eff_ball_03" for a lit ball, "eff_ball_01" for the next one
// when its cost is held, and "eff_ball_06" for the rest. Two of five steps are done and 10
// fragments are held, so ball 3 is the affordable one.
TEST_F(CardStarUpTest, TwoOfFiveLitWithTheNextStepAffordable) {
    own(1, 2, 10, 0, 1000);
    CardStarUpPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hub_->curPageTag(), "btn_detail") << "the star-up tab stands under the detail tab";
    EXPECT_EQ(panel->ballCount(), 5);
    EXPECT_THAT(animations(*panel), ElementsAre("eff_ball_03", "eff_ball_03", "eff_ball_01",
                                                "eff_ball_06", "eff_ball_06"));
    // The two buttons exclude each other: this one stands while steps are missing, "btn_up" takes
    // its place once the ring is full.
    EXPECT_TRUE(shown(*panel, "btn_active"));
    EXPECT_FALSE(shown(*panel, "btn_up"));
    // Lit balls carry white names, the next one a grey preview, the others nothing.
    ASSERT_NE(label(*panel, 1, "lab_attr"), nullptr);
    EXPECT_TRUE(label(*panel, 1, "lab_attr")->isVisible());
    EXPECT_EQ(label(*panel, 1, "lab_value")->getString(), "+5");
    EXPECT_EQ(label(*panel, 1, "lab_attr")->getTextColor().r, ui::TEXT_COLOR[1].r);
    EXPECT_TRUE(label(*panel, 3, "lab_attr")->isVisible());
    EXPECT_EQ(label(*panel, 3, "lab_attr")->getTextColor().r, 180);
    // The preview is the gain of the step not yet taken, which is why it is readable before the
    // ball is lit.
    EXPECT_EQ(label(*panel, 3, "lab_value")->getString(), "+9");
    EXPECT_FALSE(label(*panel, 4, "lab_attr")->isVisible());
    EXPECT_TRUE(shown(*panel, "sm_xuqiucailiao"));

    // Fragments spent elsewhere redraw the costs, never the balls.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"101", 1}})}})}}));
    message::postMessage("itemRefresh");
    // Leaves ample time for a late redraw, so the unchanged ball is a result and not merely an
    // early look.
    advance(1.2);
    EXPECT_EQ(panel->ballAnimation("node_ball_3"), "eff_ball_01");
    server_.received.clear();
    // The ball still looks affordable, but the tap checks the items as they are now. The refusal
    // happens in the client, so no request goes out.
    tapButton(*panel, "btn_active");
    EXPECT_THAT(toasts(), ElementsAre("Not enough materials."));
    EXPECT_THAT(received(), IsEmpty());
    // A forced redraw shows the next ball dim, its grey label kept.
    panel->resetView(1, true);
    EXPECT_EQ(panel->ballAnimation("node_ball_3"), "eff_ball_06");
    EXPECT_TRUE(label(*panel, 3, "lab_attr")->isVisible());
}

TEST_F(CardStarUpTest, AnActivationLightsTheNextBallAndCountsThePower) {
    own(1, 2, 10, 0, 1000);
    // The reply moves the hero from step 2 to 3, and that difference is what marks ball 3 as the
    // one to light.
    CardStarUpPanel* panel = openTab(makeMap(
        {{"heros/evolution", makeMap({{"code", 0}, {"data", heroStore(1, hero(1, 1, 3))}})}}));
    ASSERT_NE(panel, nullptr);
    setPlayer({{"cp", 4321}});
    posts_.lines.clear();
    tapButton(*panel, "btn_active");
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_THAT(received(), Contains("heros/evolution"));
    EXPECT_EQ(server_.received.back().getInt("heroId"), 1);
    // Three animations follow each other on this ball: the preview, this single burst, and after
    // it the steady "eff_ball_03" that ball 1 has from the start.
    EXPECT_EQ(panel->ballAnimation("node_ball_3"), "eff_ball_02") << "the lighting plays once";
    EXPECT_EQ(panel->ballAnimation("node_ball_1"), "eff_ball_03");
    EXPECT_THAT(posts_.lines, Contains("MsgGuideClick btn_active"));
    EXPECT_THAT(posts_.lines, Contains(testing::StartsWith("card_info_show_cp")));
    // Long enough for the burst to end and hand over to the steady animation.
    advance(0.7);
    EXPECT_EQ(panel->ballAnimation("node_ball_3"), "eff_ball_03");
}

// Both costs must be met for the glow, and each shortage is answered in its own way: missing
// stones give a toast, missing silver opens a box leading to the exchange. The first row holds
// exactly the 50000 silver asked, so an equal amount is enough.
TEST_F(CardStarUpTest, AllStepsLitAskTheStonesAndTheSilver) {
    const struct {
        double stones;
        double silver;
        bool glow;
        const char* toast;  // after a tap on "btn_up" that sends nothing
        bool silverRoute;
    } cases[] = {
        {10, 50000, true, nullptr, false},
        {10, 100, false, nullptr, true},
        {3, 50000, false, "Not enough materials.", false},
    };
    test::StubViews stubs({"common.message_box"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stones);
        // No fragments are held in any row, yet the first one glows: the star-up asks for stones
        // and silver only.
        own(1, 5, 0, c.stones, c.silver);
        CardStarUpPanel* panel = openTab();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(shown(*panel, "btn_active"));
        EXPECT_TRUE(shown(*panel, "btn_up"));
        EXPECT_EQ(glowing(*panel), c.glow);
        EXPECT_TRUE(shown(*panel, "sm_xuqiucailiao.node_currency"));
        EXPECT_EQ(panel->getResourceNode("sm_xuqiucailiao.node_items")->getChildren().size(), 1U)
            << "the stones as an item, the silver on the currency line";
        auto* amount = dynamic_cast<engine::Text*>(
            panel->getResourceNode("sm_xuqiucailiao.node_currency.lab_num"));
        ASSERT_NE(amount, nullptr);
        // The label shows the price and not the silver held: it reads 50000 in the row with 100
        // silver as well.
        EXPECT_EQ(amount->getString(), "50000");
        if (!c.glow) {
            server_.received.clear();
            tapButton(*panel, "btn_up");
            EXPECT_THAT(received(), IsEmpty());
            // A null toast means the row makes no claim here. The silver row checks below that no
            // toast came at all.
            if (c.toast) {
                EXPECT_THAT(toasts(), ElementsAre(c.toast));
            }
            if (c.silverRoute) {
                EXPECT_THAT(toasts(), IsEmpty());
                ASSERT_THAT(stubs.opened(), testing::SizeIs(1));
                EXPECT_EQ(stubs.opened()[0].name, "common.message_box");
                EXPECT_EQ(stubs.opened()[0].args.at(0).get("content").toString(),
                          "Not enough silver. Go to the exchange?");
            }
        } else {
            // Stones spent elsewhere put the glow out and leave the lit balls as they are.
            merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"601", 3}})}})}}));
            message::postMessage("itemRefresh");
            advance(0.1);
            EXPECT_FALSE(glowing(*panel));
            EXPECT_THAT(animations(*panel),
                        ElementsAreArray(std::vector<std::string>(5, "eff_ball_03")));
        }
        // Takes the hub down, so the next row opens a new tab that draws from its own numbers.
        clearScreens();
    }
}

TEST_F(CardStarUpTest, AStarUpFromTwoToThreeRelaysTheRingFromSixToSeven) {
    // Six steps complete star 2, so the next tap is a star-up. No fragments are held, which
    // decides how the new ring looks at the end.
    own(2, 6, 0, 30, 200000);
    test::StubViews stubs({std::string(CardUpSuccessPanel::kViewName)});
    // The star-up spends the stones and the silver.
    Value data = heroStore(1, hero(1, 3, 0));
    // get hands out the inner table itself, so these calls add to the reply being built. It then
    // brings hero, items and silver together: 30 stones become 10, and 200000 silver become
    // 100000.
    data.get("autoStore").set("1", makeMap({{"601", 10}}));
    data.get("autoStore").set("0", makeMap({{"silver", 100000}}));
    CardStarUpPanel* panel =
        openTab(makeMap({{"heros/evolution", makeMap({{"code", 0}, {"data", data}})}}));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ballCount(), 6);
    EXPECT_TRUE(shown(*panel, "node_ring.node_ball_center"));
    posts_.lines.clear();
    tapAndSettle(*panel, "btn_up");
    // The ring takes the layout of the new star as soon as the reply is in, while the burst still
    // plays. The centre ball goes and two outer balls come.
    EXPECT_EQ(panel->ballCount(), 7);
    // The five inner balls, which both rings share, play one animation and the two that are new at
    // star 3 play another.
    EXPECT_THAT(animations(*panel),
                ElementsAre("eff_ball_04", "eff_ball_04", "eff_ball_04", "eff_ball_04",
                            "eff_ball_04", "eff_ball_05", "eff_ball_05"));
    EXPECT_FALSE(shown(*panel, "node_ring.node_ball_center"));
    ASSERT_GE(posts_.lines.size(), 3U);
    // The order matters: touches are blocked before the star-up is announced, so no tap can land
    // in the middle of the celebration.
    EXPECT_EQ(posts_.lines[0], "MsgGuideClick btn_up");
    EXPECT_EQ(posts_.lines[1], "card_info_cant_touch true");
    EXPECT_THAT(posts_.lines[2], testing::StartsWith("card_info_star_up"));
    EXPECT_TRUE(hub_->infoPanel()->blocker()->isVisible());
    advance(0.1);
    EXPECT_TRUE(shown(*panel, "spine_bj"));
    // The hub's celebration ends, then its popup opens and the tab is redrawn.
    advance(2);
    // The popup gets the hero id as its argument, here 1.
    EXPECT_THAT(stubs.openedLines(),
                ElementsAre(std::string(CardUpSuccessPanel::kViewName) + " 1"));
    // The new star starts at step 0. Without fragments not even the first ball is affordable, so
    // all seven are dim.
    EXPECT_THAT(animations(*panel), ElementsAreArray(std::vector<std::string>(7, "eff_ball_06")));
    // The blocker has to go when the celebration ends, or the hub would stay closed to touches.
    EXPECT_FALSE(hub_->infoPanel()->blocker()->isVisible());
}

// Here the whole ring plays one burst, "eff_ball_04", and then "eff_ball_07", with no separate
// animation for outer balls as in the rise from star 2 to 3. The first row ends on a bigger ring,
// the second on the top star, which has no ring.
TEST_F(CardStarUpTest, TheLastTwoStarsPlayTheFinalBurstAndTheTopStarIsFull) {
    // Hero 1 rises from star 5 (9 steps) to 6 (10 steps), hero 4 from 6 (10 steps) to the top.
    const struct {
        int64_t hero;
        int64_t star;
        int64_t steps;
        int64_t ballsAfter;  // 0: the full-stars state
    } cases[] = {{1, 5, 9, 10}, {4, 6, 10, 0}};
    // One list serves both heroes: "when" picks the entry whose heroId matches the request. It has
    // to be complete before the loop, because the server starts in the first openTab.
    Value replies = makeTable();
    for (const auto& c : cases) {
        merge(heroStore(c.hero, hero(c.hero, c.star, c.steps)));
        replies.asTable().append(
            makeMap({{"when", makeMap({{"heroId", c.hero}})},
                     {"code", 0},
                     {"data", heroStore(c.hero, hero(c.hero, c.star + 1, 0))}}));
    }
    // The replies return no items or silver, so these amounts stay as set and must satisfy both
    // star-ups.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"601", 100}})}})}}));
    setPlayer({{"silver", Value(900000)}});
    test::StubViews stubs({std::string(CardUpSuccessPanel::kViewName)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        CardStarUpPanel* panel = openTab(makeMap({{"heros/evolution", replies}}), c.hero);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->ballCount(), c.steps);
        if (c.steps == 9) {
            // With 9 steps the fourth outer ball stands at the centre's place.
            EXPECT_EQ(panel->getResourceNode("node_ring.node_ball_out_4")->getPosition(),
                      panel->getResourceNode("node_ring.node_ball_center")->getPosition());
        }
        tapAndSettle(*panel, "btn_up");
        const std::vector<std::string> burst(static_cast<size_t>(c.steps), "eff_ball_04");
        EXPECT_THAT(animations(*panel), ElementsAreArray(burst));
        // Just past the change from the first burst to the final one.
        advance(0.12);
        const std::vector<std::string> final(static_cast<size_t>(c.steps), "eff_ball_07");
        EXPECT_THAT(animations(*panel), ElementsAreArray(final));
        advance(2);
        // Hero 1 reaches star 6 with its 10 steps. Hero 4 goes from 6 to 7, where no ball count
        // applies and the flag is checked instead.
        if (c.ballsAfter) {
            EXPECT_EQ(panel->ballCount(), c.ballsAfter);
        } else {
            EXPECT_TRUE(panel->fullStars());
        }
        clearScreens();
    }

    // Star 7 is the top: the full-stars state.
    merge(heroStore(1, hero(1, 7, 0)));
    CardStarUpPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->fullStars());
    EXPECT_TRUE(shown(*panel, "sm_full_stars"));
    EXPECT_FALSE(shown(*panel, "node_ring"));
    EXPECT_FALSE(shown(*panel, "btn_active"));
    EXPECT_FALSE(shown(*panel, "btn_up"));
    EXPECT_FALSE(shown(*panel, "sm_xuqiucailiao"));
    auto* bj = dynamic_cast<engine::SkeletonAnimation*>(panel->getResourceNode("spine_bj"));
    // The pointer is used below, so a missing or different node has to end the test here.
    ASSERT_NE(bj, nullptr);
    EXPECT_TRUE(bj->isVisible());
    EXPECT_EQ(bj->getCurrentAnimationName(), "eff_bj_02");
}

// The popup is given only the hero id and works out the comparison itself: the hero already stands
// at star 4, so the old values are those of star 3.
TEST_F(CardStarUpTest, TheResultPopupComparesTheGrowthOfTheTwoStars) {
    own(4, 0, 0, 0, 0);
    startServer();
    openCity();
    ui_->stackUI(CardUpSuccessPanel::kViewName, {Value(1)});
    auto* popup = dynamic_cast<CardUpSuccessPanel*>(ui_->getStackTopView());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->parts().size(), 4U);
    const Value stars = alterConfigs->card_attr.get(Value(1));
    const double was = stars.get(Value(3)).getNumber("strGrow");
    const double is = stars.get(Value(4)).getNumber("strGrow");
    // If both stars had the same growth, swapped labels would go unnoticed.
    ASSERT_GT(is, was);
    auto text = [&](const char* path) {
        // Casts without a check, so each path must name an existing text.
        return dynamic_cast<engine::Text*>(popup->getResourceNode(std::string("panel_bg.") + path))
            ->getString();
    };
    EXPECT_EQ(text("node_str.lab_old"), numberToText(was));
    EXPECT_EQ(text("node_str.lab_new"), numberToText(is));
    EXPECT_THAT(text("node_str.lab_add"), testing::StartsWith("(Strength+"));
    // Looked at before any time passes, as the parts come in one by one afterwards.
    for (engine::Widget* part : popup->parts())
        EXPECT_FALSE(part->isVisible());
    std::vector<size_t> shownAt;
    // One more part appears with each 0.15 s, so all four stand after 0.6 s. The list keeps the
    // count of every step, which would also show two parts arriving together.
    for (int step = 1; step <= 4; ++step) {
        advance(0.15);
        size_t n = 0;
        for (engine::Widget* part : popup->parts())
            n += part->isVisible() ? 1 : 0;
        shownAt.push_back(n);
    }
    EXPECT_THAT(shownAt, ElementsAre(1, 2, 3, 4));
    posts_.lines.clear();
    // The tap comes after the last part is in and lands away from any named control; it closes the
    // popup and ends the highlight of the hero.
    engine::touch::tap({100, 100});
    advance(0.1);
    EXPECT_THAT(posts_.lines, ElementsAre("card_info_highlight_hero false"));
    // Nothing else was stacked, so the stack is empty again.
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
}

TEST_F(CardStarUpTest, StarRowsOutOfShapeShowTheFullStarsStateAndNoActionSends) {
    own(1, 2, 10, 0, 1000);
    CardStarUpPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    // The keys are the hero's qualification 14 and class 1, then star 1. The table found is the
    // loaded one itself, so a change to it is what the panel reads at its next redraw.
    const Value steps = alterConfigs->card_star_attr.getPath({Value(14), Value(1), Value(1)});
    ASSERT_TRUE(steps.isTable());
    // The nearest values on either side of the allowed 5 to 10.
    for (int64_t bad : {4, 11}) {
        SCOPED_TRACE(bad);
        // Created anew for each value, so the log line of the first cannot satisfy the check for
        // the second.
        test::LogCapture logs;
        steps.get(Value(int64_t{1})).set("maxStarStep", bad);
        panel->resetView(1, true);
        EXPECT_TRUE(panel->fullStars());
        EXPECT_TRUE(shown(*panel, "sm_full_stars"));
        EXPECT_TRUE(logs.contains("is not a ring of 5 to 10"));
    }
    // No rows for the star: the same state, and a call of either action tells so.
    steps.get(Value(int64_t{1})).set("maxStarStep", 5);
    alterConfigs->card_star_attr.getPath({Value(14), Value(1)}).set(Value(1), Value());
    panel->resetView(1, true);
    EXPECT_TRUE(panel->fullStars());
    server_.received.clear();
    // Called directly, because the full-stars state hides both buttons and a tap could not reach
    // them. Each handler has to check for the missing rows on its own, hence the same toast twice.
    panel->btnActiveHandler();
    panel->btnUpHandler();
    EXPECT_THAT(toasts(), ElementsAre("This star has no data.", "This star has no data."));
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(CardStarUpTest, ASwitchToAPanelNotBuiltKeepsTheShownOneAndDetailsGoBack) {
    own(1, 2, 10, 0, 1000);
    CardStarUpPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    // A screen of a later change asked as a right panel.
    message::postMessage("card_info_switch_view", Value("city.card.not_built_panel"));
    advance(0.1);
    // Compares the pointer, so a tab that was closed and built again would not pass.
    EXPECT_EQ(tab(), panel);
    EXPECT_THAT(toasts(), ElementsAre("Coming soon."));
    // The detail button goes back to the level-up tab.
    message::postMessage("card_info_switch_view", Value(CardStarUpPanel::kDetailView));
    advance(0.1);
    EXPECT_EQ(tab(), nullptr);
    ASSERT_NE(hub_->infoPanel()->getCurView(), nullptr);
    EXPECT_EQ(hub_->infoPanel()->getCurView()->getName(), CardStarUpPanel::kDetailView);
}

}  // namespace
