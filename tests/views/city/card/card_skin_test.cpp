// The skins tab of the hero info hub on the real view stack with the shipped skin rows, hero 1
// with skins in every state and the loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "models/card.h"
#include "mvc/ui_module.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/card/card_detail_star_skin/card_skin.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The limit is strict: 6 turns the page and 5 does not, in both directions. A positive distance
// leads to the next index. At the ends there is no target, so 40 on index 4 of five pages and -40
// on index 0 give nothing, however long the move.
TEST(CardSkinSwipe, OnlyAMoveOfMoreThanFiveTurnsAPage) {
    const struct {
        double distance;
        size_t shown;
        std::optional<size_t> want;
    } cases[] = {
        {6, 1, 2},
        {-6, 1, 0},
        {5, 1, std::nullopt},
        {-5, 1, std::nullopt},
        {0, 1, {}},
        {40, 4, std::nullopt},
        {-40, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(CardSkinPanel::swipeTarget(c.distance, c.shown, 5), c.want);
    }
}

// Hero 1 as the server sends it, wearing that skin (nil: the slot absent).
Value hero(const Value& skin) {
    // The skin is the thirteenth of fourteen values. A nil there is a different state from 0, the
    // default look worn: without a skin the tab offers to wear the default look.
    return makeList({1, 3, 0, 3, 30, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), skin, 0});
}

// The id is only the key in the store. It has to match the id inside the card, which hero() fixes
// at 1, so another id needs a card built by hand.
Value heroStore(const Value& card, int64_t id = 1) {
    return makeMap({{"autoStore", makeMap({{"2", makeMap({{std::to_string(id), card}})}})}});
}

// Code 0 marks the request as accepted. With the default empty data the reply accepts it but
// carries no change to the store.
Value ok(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

// own() puts the four skins into different states and openTab brings the hub to the skins tab.
// own() must run first, because the tab picks its opening page from the skin the hero wears. The
// tests then compare page index, posted messages and sent requests.
class CardSkinTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Comes after loadConfig, because the red dots read the loaded settings when they start.
        ui_->redDotManager()->init();
        posts_.listen({"card_skin_change_skin", "card_info_switch_view"});
        Card::setAttrSource(
            {[] { return Value(); }, [](const Value&, const Value&) { return makeTable(); }});
    }
    void TearDown() override {
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // 8011 makeable (its silver and 30 pieces held), 8012 held, 8013 and 8014 activated.
    void own(const Value& skin) {
        merge(heroStore(hero(skin)));
        // Items are held as counts by id: one 8012 makes that skin ready to activate, and 30 of
        // 18011 are the pieces for making 8011.
        merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"8012", 1}, {"18011", 30}})}})}}));
        setPlayer({{"silver", Value(90000)}});
        // Activated skins live in a record of their own, keyed by skin id, apart from the items
        // and from the one skin the hero wears.
        setRecord(ModulesRecord::skinModule, makeMap({{"8013", 1}, {"8014", 1}}));
    }
    CardSkinPanel* openTab(Value actions = makeTable(), int64_t heroId = 1) {
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(CardInfoView::kViewName, {makeList({heroId}), Value(1)});
        advance(0.6);
        hub_ = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
        if (!hub_) return nullptr;
        message::postMessage("itemRefresh");  // the red dots' skin states
        advance(0.1);
        // Cleared before the switch and not after it, so posts_ keeps whatever the tab posts while
        // it opens. Two tests depend on that: one expects no skin post, the other expects the
        // handover to the star-up tab.
        posts_.lines.clear();
        message::postMessage("card_info_switch_view", Value(CardSkinPanel::kViewName));
        advance(0.1);
        return tab();
    }
    // Gives null when the hub shows another panel, which is also how a test sees that the skins
    // tab was refused.
    CardSkinPanel* tab() const {
        return dynamic_cast<CardSkinPanel*>(hub_->infoPanel()->getCurView());
    }
    // Each line is the message name followed by its arguments, so comparing the start is enough to
    // leave out the tab switches.
    std::vector<std::string> skinPosts() const {
        std::vector<std::string> out;
        for (const std::string& line : posts_.lines)
            if (line.rfind("card_skin_change_skin", 0) == 0) out.push_back(line);
        return out;
    }
    // A path without a node counts as not shown, the same as a hidden node.
    bool shown(const CardSkinPanel& panel, std::string_view path) const {
        engine::Node* n = panel.getResourceNode(path);
        return n && n->isVisible();
    }
    void tapNode(const CardSkinPanel& panel, std::string_view path) {
        engine::Node* n = panel.getResourceNode(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        // Gives the page turn time to end before the next tap or check.
        advance(0.4);
    }
    // Pages left or right with the arrows until the page of that skin is shown.
    void showSkin(CardSkinPanel& panel, int64_t skin) {
        // Relies on the pages standing in rising order of skin id: from 8014 to 8011 it taps left
        // three times, index 4 to 1. The bound of 5 ends the loop if a tap does not turn the page,
        // and the assertion after it then reports the failure.
        for (int i = 0; i < 5 && panel.pages()[panel.shownIndex()].skinId != skin; ++i)
            tapNode(panel, panel.pages()[panel.shownIndex()].skinId < skin ? "img_right_arrow"
                                                                           : "img_left_arrow");
        ASSERT_EQ(panel.pages()[panel.shownIndex()].skinId, skin);
    }

    // Closes the stub over the hub.
    void closeTop() {
        // Leaves the hub alone when nothing lies over it, so a test can go on using hub_ and the
        // panel.
        if (ViewBase* top = ui_->getStackTopView(); top && top != hub_) top->onClose();
        advance(0.5);
    }

    CardInfoView* hub_ = nullptr;
    MessageLog posts_;
};

TEST_F(CardSkinTest, OpensOnTheWornSkinAndPreviewsItsNeighbours) {
    own(Value(8014));
    CardSkinPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    // Index 0 is the default look and 1 to 4 are skins 8011 to 8014, so the worn 8014 opens at 4.
    ASSERT_EQ(panel->pages().size(), 5U);
    EXPECT_EQ(panel->shownIndex(), 4U);
    EXPECT_THAT(skinPosts(), IsEmpty()) << "the first selection posts nothing";
    EXPECT_TRUE(shown(*panel, "panel_wear"));
    EXPECT_FALSE(shown(*panel, "panel_unwear"));

    // Past the last page the arrow acts on the worn skin, which asks nothing.
    server_.received.clear();
    tapNode(*panel, "img_right_arrow");
    EXPECT_THAT(skinPosts(), IsEmpty());
    EXPECT_THAT(received(), IsEmpty());

    tapNode(*panel, "img_left_arrow");
    EXPECT_EQ(panel->shownIndex(), 3U);
    // The second argument is false for a mere preview. It is true only where a skin has just been
    // activated and worn.
    EXPECT_THAT(skinPosts(), ElementsAre("card_skin_change_skin 8013 false"));
    EXPECT_TRUE(shown(*panel, "panel_unwear.btn_wear")) << "8013 is activated";
    EXPECT_FALSE(shown(*panel, "panel_unwear.btn_xiangqing"));
    auto* desc = dynamic_cast<engine::Text*>(panel->getResourceNode("lab_desc"));
    ASSERT_NE(desc, nullptr);
    EXPECT_THAT(desc->getString(), testing::EndsWith("+3%"));

    // Leaving while previewing brings the worn skin back on the hub's model.
    posts_.lines.clear();
    // The hub's model still wears the previewed 8013, so the tab has to post the worn skin on its
    // way out.
    message::postMessage("card_info_switch_view", Value(std::string(CardSkinPanel::kStarUpView)));
    advance(0.1);
    EXPECT_THAT(skinPosts(), ElementsAre("card_skin_change_skin 8014 false"));

    // Leaving with the worn skin shown posts nothing.
    message::postMessage("card_info_switch_view", Value(CardSkinPanel::kViewName));
    advance(0.1);
    posts_.lines.clear();
    message::postMessage("card_info_switch_view", Value(std::string(CardSkinPanel::kStarUpView)));
    advance(0.1);
    EXPECT_THAT(skinPosts(), IsEmpty());
}

TEST_F(CardSkinTest, TheCentredPageActsByItsSkinsState) {
    own(Value(8014));
    // The two replies continue each other: the first records 8012 as activated, the second returns
    // the hero wearing it. The panel's final state is drawn from them.
    CardSkinPanel* panel = openTab(makeMap(
        {{"skin/active",
          ok(makeMap(
              {{"autoStore", makeMap({{"3", makeMap({{"24", makeMap({{"8012", 1}})}})}})}}))},
         {"skin/wear", ok(heroStore(hero(Value(8012))))}}));
    ASSERT_NE(panel, nullptr);
    test::StubViews stubs({std::string(CardSkinPanel::kObtainView)});

    // The makeable skin opens where it is made, without the equip behaviour.
    showSkin(*panel, 8011);
    EXPECT_FALSE(panel->pages()[1].node->getChildByName("img_compound") == nullptr);
    EXPECT_TRUE(panel->pages()[1].node->getChildByName("img_compound")->isVisible());
    server_.received.clear();
    tapNode(*panel, "panel_scroll");
    ASSERT_THAT(stubs.opened(), testing::SizeIs(1));
    // The number of arguments is the difference between the two ways in: a tap on the page passes
    // the skin alone, the details button adds a table with the equip behaviour.
    EXPECT_EQ(stubs.opened()[0].args.size(), 1U);
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), 8011);
    EXPECT_THAT(received(), IsEmpty());
    closeTop();

    // Its details button opens the same screen with the equip behaviour.
    tapNode(*panel, "panel_unwear.btn_xiangqing");
    ASSERT_THAT(stubs.opened(), testing::SizeIs(2));
    ASSERT_EQ(stubs.opened()[1].args.size(), 2U);
    EXPECT_TRUE(stubs.opened()[1].args[1].get("equipBehavior").truthy());
    closeTop();

    // The held skin is activated, then worn, and the hub celebrates.
    showSkin(*panel, 8012);
    EXPECT_TRUE(panel->pages()[2].node->getChildByName("img_active")->isVisible());
    posts_.lines.clear();
    // Taps directly instead of through tapNode, because two requests follow one another. The first
    // settle brings the activation's reply, the short advance lets the wear request go out, and
    // the second settle brings its reply.
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("panel_scroll")));
    ASSERT_TRUE(settle());
    advance(0.2);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("skin/active"), ElementsAre(R"({"skinId":8012})"));
    EXPECT_THAT(sent("skin/wear"), ElementsAre(R"({"skinId":8012})"));
    EXPECT_THAT(skinPosts(), ElementsAre("card_skin_change_skin 8012 true"));
    EXPECT_TRUE(shown(*panel, "panel_wear"));
    EXPECT_FALSE(panel->pages()[2].node->getChildByName("img_active")->isVisible());
}

TEST_F(CardSkinTest, AnActivationFromTheSourceScreenWearsOnlyTheSkinShown) {
    own(Value(8014));
    CardSkinPanel* panel =
        openTab(makeMap({{"skin/active", ok()}, {"skin/wear", ok(heroStore(hero(Value(8012))))}}));
    ASSERT_NE(panel, nullptr);
    // The message names 8012 while the page shown is 8014. The skin is activated all the same, but
    // wearing it is tied to the page in view, so no second request follows.
    message::postMessage("active_a_skin", Value(8012));
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(sent("skin/active"), ElementsAre(R"({"skinId":8012})"));
    EXPECT_THAT(received(), Not(Contains("skin/wear")));
    EXPECT_EQ(panel->shownIndex(), 4U);
}

TEST_F(CardSkinTest, WithoutASkinFieldTheDefaultLookOffersWear) {
    own(Value());
    CardSkinPanel* panel = openTab(makeMap({{"skin/unWear", ok(heroStore(hero(Value(0))))}}));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shownIndex(), 0U);
    EXPECT_TRUE(shown(*panel, "panel_unwear.btn_wear"));
    posts_.lines.clear();
    tapNode(*panel, "panel_unwear.btn_wear");
    ASSERT_TRUE(settle());
    // The default look is not a skin to wear, so the request takes the worn skin off and names the
    // hero instead of a skin.
    EXPECT_THAT(sent("skin/unWear"), ElementsAre(R"({"heroId":1})"));
    EXPECT_THAT(skinPosts(), ElementsAre("card_skin_change_skin 0 false"));
    EXPECT_TRUE(shown(*panel, "panel_wear"));
}

TEST_F(CardSkinTest, AWornSkinWithoutARowShowsTheFirstPageAndASwipeTurnsIt) {
    // No row exists for 8099, so no page matches and the tab falls back to index 0.
    own(Value(8099));
    CardSkinPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shownIndex(), 0U);
    engine::Node* area = panel->getResourceNode("panel_scroll");
    const engine::Vec2 c = engine::touch::centreOf(*area);
    engine::touch::drag(c, {c.x + 4, c.y});
    advance(0.4);
    EXPECT_EQ(panel->shownIndex(), 0U) << "four units is no swipe";
    // 60 units is far over the limit of 5 and still turns one page only: index 0 goes to 1.
    engine::touch::drag(c, {c.x + 60, c.y});
    advance(0.4);
    EXPECT_EQ(panel->shownIndex(), 1U) << "a move to the right shows the page after";
    EXPECT_THAT(skinPosts(), ElementsAre("card_skin_change_skin 8011 false"));
}

TEST_F(CardSkinTest, AHeroWithoutSkinRowsHandsOverToTheStarUpTab) {
    own(Value(8014));
    merge(heroStore(
        makeList({7, 3, 0, 3, 30, "0", makeList({1, 1, 1, 0}), makeList({-1, -1, -1, -1, -1, -1}),
                  1000, makeTable(), makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0}),
        7));
    // The returned panel is null by design of this case, so the test checks hub_ instead.
    openTab(makeTable(), 7);
    ASSERT_NE(hub_, nullptr);
    EXPECT_THAT(posts_.lines,
                Contains("card_info_switch_view " + std::string(CardSkinPanel::kStarUpView)));
    EXPECT_EQ(tab(), nullptr);
}

}  // namespace
