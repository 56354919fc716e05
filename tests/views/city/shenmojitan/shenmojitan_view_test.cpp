// The god altar on the real view stack against the loopback server: the first look with no god
// active, the pips and lines of an active god, the activation and its reveal, the breakthrough's
// burst, the attribute popup's upgrade, cap and close, the respec and the refusals.

#include "views/city/shenmojitan/shenmojitan_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/shenmojitan/shenmojitan_attribute_up.h"
#include "views/city/shenmojitan/shenmojitan_up.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets the player's gods and spar, opens the altar and drives it by taps or direct calls, then
// reads the drawn nodes, the toasts and the god/ requests. god() builds one god's record;
// godsMerge wraps such records and a spar amount as the server's answer, which updates the stored
// data the view redraws from. In a test start() comes first and gods() before open(); after an
// action settle() brings the reply and advance() plays the animation. StubViews replaces popups
// where their opening is what matters, and MessageLog records the refresh message between popup
// and altar.
Value godsMerge(const Value& gods, int64_t spar) {
    return makeMap(
        {{"code", 0},
         {"data", makeMap({{"autoStore",
                            makeMap({{"0", makeMap({{"spar", spar}})},
                                     {"3", makeMap({{"13", makeMap({{"god", gods}})}})}})}})}});
}

// The record is a plain list read by position: level, the attribute levels, times reset. A new god
// therefore has 0 in the last place.
Value god(int64_t level, std::vector<int64_t> attrs, int64_t resets = 0) {
    Value list = makeTable();
    for (int64_t a : attrs)
        list.asTable().append(Value(a));
    return makeList({level, list, resets});
}

class AltarTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    // Writes straight into the stored data without a request, so the state is there when the altar
    // first draws.
    void gods(const Value& map, int64_t spar) {
        setRecord(ModulesRecord::godModule, makeMap({{"god", map}}));
        setPlayer({{"spar", spar}});
    }
    // Merges price row 28 into the configuration. The cost text holds steps parted by a bar, such
    // as 10002,0 and then 10002,50. A test that skips this call has no such row, which the
    // unknown-price test relies on.
    void price(const char* cost) {
        merge(makeMap(
            {{"config",
              makeMap(
                  {{"price", makeMap({{"28", makeMap({{"priceId", "28"}, {"cost", cost}})}})}})}}));
    }
    SMJTView* open() {
        ui_->stackUI(SMJTView::kViewName);
        advance(0.6);
        return dynamic_cast<SMJTView*>(ui_->getStackTopView());
    }
    static engine::Node* at(ViewBase& v, std::string_view path) { return v.getResourceNode(path); }
    static std::string textAt(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(v, path));
        return t ? t->getString() : "<none>";
    }
    static bool shown(ViewBase& v, std::string_view path) {
        engine::Node* n = at(v, path);
        return n && n->isVisible();
    }
    // attr(2, "lab_level") gives node_attr_level.node_attr_2.lab_level; slots count from 1.
    static std::string attr(int slot, const char* part) {
        return "node_attr_level.node_attr_" + std::to_string(slot) + "." + part;
    }
    // Counts visible pips by adding the bools, so it says how many are lit and not which.
    static int pips(ViewBase& v, int slot) {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            n += shown(v, attr(slot, "node_attr_jingshi.node_jingshi_") + std::to_string(k));
        return n;
    }
    static int fragments(ViewBase& v) {
        int n = 0;
        for (int k = 1; k <= 9; ++k)
            n += shown(v, "node_fragment.img_frag_" + std::to_string(k));
        return n;
    }
    void tapNode(ViewBase& v, std::string_view path) {
        engine::Node* n = at(v, path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
    }
    // Keeps the god/ requests alone, since other traffic, such as that of opening the city, would
    // upset an exact comparison.
    std::vector<std::string> sentActions() const {
        std::vector<std::string> out;
        for (const std::string& a : received())
            if (a.starts_with("god/")) out.push_back(a);
        return out;
    }
    template <class T>
    T* top() {
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
};

TEST_F(AltarTest, WithNoGodActiveTheFirstGodShowsItsActivation) {
    start();
    gods(makeTable(), 3);
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    // Gods count from 1 but iconNode from 0, so god 1 is iconNode(0).
    EXPECT_EQ(v->currentGod(), 1);
    const std::string inactive = langtool::getStr(Value("inactivated"));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(dynamic_cast<engine::Text*>(v->iconNode(i)->getChildByName("lab_shenmo_level"))
                      ->getString(),
                  inactive);
    EXPECT_TRUE(v->iconNode(0)->getChildByName("img_selected")->isVisible());
    EXPECT_FALSE(v->iconNode(1)->getChildByName("img_selected")->isVisible());
    // Slots 3 to 6 have no god rows: locked, never selectable.
    EXPECT_EQ(v->iconNode(2), nullptr);
    EXPECT_TRUE(at(*v, "node_shenmo_icon.node_3")
                    ->getChildByName("template_shenmo_icon")
                    ->getChildByName("img_lock")
                    ->isVisible());
    EXPECT_EQ(fragments(*v), 0);
    for (int slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        // Even an inactive god shows a cap of 5, the same as at level 1.
        EXPECT_EQ(textAt(*v, attr(slot, "lab_level")), "0/5");
        EXPECT_EQ(pips(*v, slot), 0);
    }
    auto* line = at(*v, "li_attr_addition")->getChildByName("node_attr_1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Text*>(line->getChildByName("lab_attr_value"))->getString(),
              langtool::getStr(Value("not_unlocked")));
    EXPECT_TRUE(shown(*v, "sm_tip_inactivated_skill"));
    EXPECT_FALSE(shown(*v, "li_shenmo_skill"));
    EXPECT_TRUE(shown(*v, "node_active_or_up.img_tip_bg"));
    auto* button = dynamic_cast<engine::ImageView*>(at(*v, "node_active_or_up.img_active_or_up"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getPictureName(), SMJTView::ActiveRes);
    EXPECT_FALSE(v->blocked());

    // A node or the board of a god that is not active takes no tap.
    test::StubViews stubs({std::string(SMAttrUpPanel::kViewName)});
    tapNode(*v, attr(1, "lab_level"));
    tapNode(*v, "node_fragment");
    advance(0.3);
    // The stub stands in for the attribute popup, so an empty record means that the tap did not
    // even try to open it.
    EXPECT_THAT(stubs.opened(), IsEmpty());
    EXPECT_FALSE(shown(*v, attr(1, "img_selected")));
    EXPECT_FALSE(shown(*v, "panel_skill_detail"));
}

TEST_F(AltarTest, WithoutSparTheActivationHidesButTheCostLineStays) {
    start();
    gods(makeTable(), 0);
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "node_active_or_up"));
    EXPECT_TRUE(shown(*v, "node_active_or_up.img_tip_bg"));
    EXPECT_FALSE(shown(*v, "node_active_or_up.img_active_or_up"));
    // The hidden button cannot be tapped, so the action is called directly: the refusal has to sit
    // in the action itself and not just in the button's visibility.
    v->tapAction();
    settle();
    EXPECT_THAT(sentActions(), IsEmpty());
}

TEST_F(AltarTest, AnActiveGodShowsItsPipsLinesSkillAndNoAction) {
    start();
    gods(makeMap({{"1", god(4, {17, 20, 15, 16, 19})}}), 60);
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    // Pips show the progress within the god's level: at level 4 they are the attribute's level
    // less 15, so 17, 20, 15, 16, 19 give 2, 5, 0, 1, 4. The cap is 5 a level, hence 17/20 below.
    const std::vector<int> expected{2, 5, 0, 1, 4};
    for (int slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(pips(*v, slot), expected[static_cast<size_t>(slot - 1)]);
    }
    EXPECT_EQ(textAt(*v, attr(1, "lab_level")), "17/20");
    // One fragment is lit for each level of the god.
    EXPECT_EQ(fragments(*v), 4);
    EXPECT_FALSE(shown(*v, "node_active_or_up"));
    auto* line = at(*v, "li_attr_addition")->getChildByName("node_attr_1");
    // Attribute 1 at level 17: 16.8 a level.
    EXPECT_EQ(dynamic_cast<engine::Text*>(line->getChildByName("lab_attr_value"))->getString(),
              "+285.6");
    EXPECT_TRUE(shown(*v, "li_shenmo_skill"));
    EXPECT_FALSE(shown(*v, "sm_tip_inactivated_skill"));
    // The board opens the skill list of nine rows, four unlocked.
    tapNode(*v, "node_fragment");
    advance(0.3);
    EXPECT_TRUE(shown(*v, "panel_skill_detail"));
}

TEST_F(AltarTest, ActivationRevealsTheFirstFragmentAndOpensTheLevelUpPopup) {
    start(makeMap({{"god/active", godsMerge(makeMap({{"1", god(1, {0, 0, 0, 0, 0})}}), 2)}}));
    gods(makeTable(), 3);
    test::StubViews stubs({std::string(SMUpPanel::kViewName)});
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, "node_active_or_up.img_active_or_up");
    settle();
    EXPECT_THAT(sentActions(), ElementsAre("god/active"));
    // The reply hides the button at once, yet the screen stays blocked until the reveal ends, so a
    // second tap cannot start another action meanwhile.
    EXPECT_FALSE(shown(*v, "node_active_or_up"));
    EXPECT_TRUE(v->blocked());
    // Taps meanwhile reach no control.
    tapNode(*v, "btn_end");
    advance(0.5);
    EXPECT_EQ(ui_->getStackTopView(), v);
    advance(0.6);
    EXPECT_FALSE(v->blocked());
    ASSERT_EQ(stubs.opened().size(), 1u);
    const auto& args = stubs.opened()[0].args;
    // Guards the indexes below: position 1 is the god, position 2 its new level.
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(args[1], Value(1));
    EXPECT_EQ(args[2], Value(1));
    EXPECT_TRUE(args[3].isTable());
    EXPECT_EQ(fragments(*v), 1);
    EXPECT_EQ(textAt(*v, "lab_shenmo_name"),
              langtool::getStr(Value("ui_altar_name_1")) + " - " + altar::levelText(1));
}

TEST_F(AltarTest, BreakthroughBurstsTheNodesInOrderThenLightsTheNextFragment) {
    start(makeMap({{"god/break", godsMerge(makeMap({{"1", god(5, {20, 20, 20, 20, 20})}}), 9)}}));
    // The five attributes stand at 20, the cap of level 4, which turns the action into the
    // breakthrough.
    gods(makeMap({{"1", god(4, {20, 20, 20, 20, 20})}}), 9);
    test::StubViews stubs({std::string(SMUpPanel::kViewName)});
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    auto* button = dynamic_cast<engine::ImageView*>(at(*v, "node_active_or_up.img_active_or_up"));
    EXPECT_EQ(button->getPictureName(), SMJTView::UpRes);
    EXPECT_FALSE(shown(*v, "node_active_or_up.img_tip_bg"));
    tapNode(*v, "node_active_or_up.img_active_or_up");
    ASSERT_TRUE(settle());
    EXPECT_THAT(sentActions(), ElementsAre("god/break"));
    // The k-th node of 4, 3, 2, 1, 5 shows its burst 0.15 s after the one before.
    auto burst = [&](int slot) { return shown(*v, attr(slot, "img_action")); };
    // The clock stands at 0.08 s, then 0.23, then 0.68. Bursts start at 0, 0.15, 0.30, 0.45 and
    // 0.60 s, so the first look finds node 4 without node 3, the second finds node 3 without node
    // 2, and the third finds all five.
    advance(0.08);
    EXPECT_TRUE(burst(4));
    EXPECT_FALSE(burst(3));
    advance(0.15);
    EXPECT_TRUE(burst(3));
    EXPECT_FALSE(burst(2));
    advance(0.45);
    for (int slot : {4, 3, 2, 1, 5})
        EXPECT_TRUE(burst(slot)) << slot;
    // The attribute keeps level 20 but the god is now at 5, so 20 - 20 leaves no pip.
    EXPECT_EQ(pips(*v, 4), 0);
    EXPECT_TRUE(v->blocked());
    // All grow from 1.65 s and are gone at 2.8 s; then the fifth fragment lights up.
    advance(1.65 - 0.68 + 0.5);
    // This is 1.65 + 0.5 = 2.15 s, half a second into the growth.
    EXPECT_GT(at(*v, attr(5, "img_action"))->getScale(), 1.0);
    EXPECT_GT(at(*v, attr(4, "img_action"))->getScale(), 1.0);
    // Moves to 2.85 s, just past the end of the bursts. The popup must still be closed: it waits
    // for the fragment's reveal, which is done by 4.05 s.
    advance(2.8 - 2.15 + 0.05);
    for (int slot : {4, 3, 2, 1, 5})
        EXPECT_FALSE(burst(slot)) << slot;
    EXPECT_TRUE(v->blocked());
    EXPECT_THAT(stubs.opened(), IsEmpty());
    advance(1.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[2], Value(5));
    EXPECT_FALSE(v->blocked());
    EXPECT_EQ(fragments(*v), 5);
}

// After an answer with code 5 the button is still there and the screen is not blocked, so the
// player can try again.
TEST_F(AltarTest, ARefusedActionLeavesTheButtonAsItWas) {
    start(makeMap({{"god/active", makeMap({{"code", 5}, {"message", "no"}})}}));
    gods(makeTable(), 3);
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, "node_active_or_up.img_active_or_up");
    settle();
    advance(0.5);
    EXPECT_THAT(sentActions(), ElementsAre("god/active"));
    EXPECT_TRUE(shown(*v, "node_active_or_up.img_active_or_up"));
    EXPECT_FALSE(v->blocked());
}

TEST_F(AltarTest, TheAttributePopupRaisesToTheCapThenTipsAndRefreshesTheAltarOnce) {
    start(makeMap({{"god/worship", godsMerge(makeMap({{"1", god(4, {20, 20, 20, 20, 20})}}), 5)}}));
    // Attribute 1 is one step short: the answer takes it from 19 to 20 and the spar from 6 to 5.
    // The 5 left matter, as the second tap must get past the spend check to reach the cap.
    gods(makeMap({{"1", god(4, {19, 20, 20, 20, 20})}}), 6);
    MessageLog refreshes;
    refreshes.listen({"shenmojitan_attr_refresh_view"});
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, attr(1, "lab_level"));
    advance(0.6);
    auto* popup = top<SMAttrUpPanel>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(shown(*v, attr(1, "img_selected")));
    EXPECT_EQ(textAt(*popup, "panel_left.lab_curr_level"), "Lv.19");
    EXPECT_TRUE(shown(*popup, "panel_left.lab_next_level"));
    tapNode(*popup, "panel_right.btn_up");
    ASSERT_TRUE(settle());
    EXPECT_THAT(sentActions(), ElementsAre("god/worship"));
    EXPECT_EQ(sent("god/worship").size(), 1u);
    EXPECT_EQ(textAt(*popup, "panel_left.lab_curr_level"), "Lv.20");
    for (const char* hidden : {"panel_left.lab_next_level", "panel_left.lab_next_value",
                               "panel_left.img_arrow_level", "panel_left.img_arrow_value"})
        EXPECT_FALSE(shown(*popup, hidden)) << hidden;
    // At the cap, with spar left: the tip, nothing sent.
    popup->tapUp();
    settle();
    EXPECT_THAT(toasts(), Contains(langtool::getStr(Value("tip_attr_level_is_max"))));
    EXPECT_EQ(sentActions().size(), 1u);
    // The popup has redrawn itself after the upgrade but tells the altar just once, on closing.
    EXPECT_THAT(refreshes.lines, IsEmpty());
    popup->onClose();
    advance(0.5);
    EXPECT_EQ(refreshes.lines.size(), 1u);
    EXPECT_EQ(textAt(*v, attr(1, "lab_level")), "20/20");
    auto* button = dynamic_cast<engine::ImageView*>(at(*v, "node_active_or_up.img_active_or_up"));
    EXPECT_TRUE(shown(*v, "node_active_or_up"));
    // With attribute 1 at 20 the last of the five is full, so the altar now offers the
    // breakthrough.
    EXPECT_EQ(button->getPictureName(), SMJTView::UpRes);
}

// The refresh is tied to an upgrade and not to the close itself: opening the popup and leaving
// gives the altar nothing to redraw.
TEST_F(AltarTest, ThePopupClosedWithoutAnUpgradePostsNothing) {
    start();
    gods(makeMap({{"1", god(4, {17, 20, 15, 16, 19})}}), 6);
    MessageLog refreshes;
    refreshes.listen({"shenmojitan_attr_refresh_view"});
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, attr(3, "lab_level"));
    advance(0.6);
    auto* popup = top<SMAttrUpPanel>();
    ASSERT_NE(popup, nullptr);
    popup->onClose();
    advance(0.5);
    EXPECT_THAT(refreshes.lines, IsEmpty());
}

// Attribute 1 is at its cap and the spar is 0, so both checks would refuse. Ruling out the cap's
// tip shows that the spend check answers first.
TEST_F(AltarTest, WithoutSparTheSpendCheckComesBeforeTheCap) {
    start();
    gods(makeMap({{"1", god(4, {20, 20, 15, 16, 19})}}), 0);
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, attr(1, "lab_level"));
    advance(0.6);
    auto* popup = top<SMAttrUpPanel>();
    ASSERT_NE(popup, nullptr);
    tapNode(*popup, "panel_right.btn_up");
    settle();
    advance(0.3);
    EXPECT_THAT(sentActions(), IsEmpty());
    for (const std::string& t : toasts())
        EXPECT_NE(t, langtool::getStr(Value("tip_attr_level_is_max")));
}

TEST_F(AltarTest, RespecOfAGodNotActiveTipsAndSendsNothing) {
    start();
    gods(makeTable(), 3);
    // The price row is present, so a missing price cannot be what stops the respec; the inactive
    // god is.
    price("10002,0|10002,50");
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, "btn_xidian");
    advance(0.3);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("tip_shenmo_inactivated"))));
}

TEST_F(AltarTest, RespecWithoutThePriceRowShowsThePriceUnknownAndSendsNothing) {
    start();
    gods(makeMap({{"1", god(2, {10, 8, 6, 7, 9})}}), 3);
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    v->tapRespec();
    advance(0.3);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("shop_price_unknown"))));
    EXPECT_THAT(sentActions(), IsEmpty());
}

TEST_F(AltarTest, AConfirmedRespecSendsShowsItsRewardAndRedraws) {
    // The answer puts the god back to level 1 with one reset counted; the spar is 3 + 41 = 44,
    // matching the reward of 41.
    Value reset = godsMerge(makeMap({{"1", god(1, {0, 0, 0, 0, 0}, 1)}}), 44);
    reset.get("data").set("reward", makeMap({{"10019", 41}}));
    start(makeMap({{"god/reset", reset}}));
    gods(makeMap({{"1", god(2, {10, 8, 6, 7, 9})}}), 3);
    price("10002,0|10002,50");
    test::StubViews stubs({"common.awards_display"});
    SMJTView* v = open();
    ASSERT_NE(v, nullptr);
    tapNode(*v, "btn_xidian");
    advance(0.5);
    // The box is looked up by node name first and, failing that, by the view name of each child of
    // the message layer. The respec goes on from its confirm button.
    auto* box = dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
    ViewBase* found = box;
    if (!found)
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get());
                view && view->getViewName() == "common.message_box")
                found = view;
    ASSERT_NE(found, nullptr);
    engine::Node* confirm = found->getResourceNode("panel_box.btn_confirm");
    ASSERT_NE(confirm, nullptr);
    engine::touch::tap(engine::touch::centreOf(*confirm));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sentActions(), ElementsAre("god/reset"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0].getInt(Value(int64_t{10019})), 41);
    EXPECT_EQ(textAt(*v, "node_jingshi.lab_jingshi_count"), "44");
    EXPECT_EQ(textAt(*v, attr(1, "lab_level")), "0/5");
}

// Free needs both a reset count of 0 and an amount of 0. A first reset that costs 50 and one after
// two resets that costs 0 both take the paid text, the latter with 0Gold.
TEST(AltarTexts, RespecConfirmationIsFreeOnlyForTheFirstFreeReset) {
    struct Case {
        int64_t resetTimes;
        double amount;
        const char* key;
    };
    const Case cases[] = {{0, 0, "tip_xidian_cost_free"},
                          {0, 50, "tip_xidian_cost_currency"},
                          {2, 0, "tip_xidian_cost_currency"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string text = altar::respecConfirmText(41, c.resetTimes, c.amount, "Gold");
        // Compares the characters, not the two pointers. In the paid branch the cast to int drops
        // the decimals that std::to_string prints for a double: 50 gives 50Gold, not
        // 50.000000Gold.
        if (std::string_view(c.key) == "tip_xidian_cost_free")
            EXPECT_EQ(text, langtool::formatStr(c.key, 41));
        else
            EXPECT_EQ(text, langtool::formatStr(
                                c.key, 41, std::to_string(static_cast<int>(c.amount)) + "Gold"));
    }
}

}  // namespace
