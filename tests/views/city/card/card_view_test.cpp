// The hero roster on the real view stack with the shipped tables, a small player and the
// loopback server: both grids and their orders, the cell task, taps, the summon, the tabs and the
// filter, the redraw rule while another screen lies above, culling and the guide hook.

#include "views/city/card/card_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "utils/easy/config.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the roster over a seeded store and checks what it shows and sends. SetUp puts seven owned
// heroes and three fragment counts into the store; start() then scripts the server's reply, opens
// the city and stacks the roster, and must come before any helper that reads a cell. From there a
// test either merges new store values and posts a message, or taps a cell, and reads the outcome
// from process(), the grid orders, the cell nodes or the requests received. Work spread over
// frames shows up once the test has let them pass.
constexpr const char* kHub = "city.card.card_info.card_info";

// The record is positional: the star sits in the second slot, fixed at 3 here, and the level in
// the fifth, so hero(4, 35) is hero 4 at level 35. The other slots are equal for all heroes, so
// they cannot influence the order.
Value hero(int64_t id, int64_t level) {
    return makeList({id, 3, 0, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// Section 1 of autoStore holds item counts and section 2 hero records. A hero's fragments are the
// item numbered 100 plus the hero id, so this reply spends item 130 down to 0 and adds hero 30 at
// level 1 in one merge.
Value fusionReply() {
    return makeMap(
        {{"code", 0},
         {"data", makeMap({{"autoStore", makeMap({{"1", makeMap({{"130", 0}})},
                                                  {"2", makeMap({{"30", hero(30, 1)}})}})}})}});
}

class CardViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        guides_.listen({"MsgGuideClick"});
        // Front heroes 1, 4, 7, 16, 19 by falling level; 3 (middle) and 2 (back) below them;
        // hero 22 short of its 10 fragments, hero 30 at its 30, hero 1 owned with fragments.
        merge(makeMap(
            {{"autoStore", makeMap({{"2", makeMap({{"1", hero(1, 40)},
                                                   {"4", hero(4, 35)},
                                                   {"7", hero(7, 30)},
                                                   {"16", hero(16, 25)},
                                                   {"19", hero(19, 20)},
                                                   {"3", hero(3, 10)},
                                                   {"2", hero(2, 5)}})},
                                    {"1", makeMap({{"122", 6}, {"130", 30}, {"101", 4}})}})}}));
    }
    // The server gets its action table at start, so a test that wants another answer to the summon
    // passes it here.
    void start(Value fusion = fusionReply()) {
        startServer(makeMap({{"heros/fusion", fusion}}));
        openCity();
        ui_->stackUI(CardView::kViewName);
        advance(0.6);
        roster_ = dynamic_cast<CardView*>(ui_->getStackTopView());
        ASSERT_NE(roster_, nullptr);
    }
    engine::Widget* cell(int64_t id) const { return roster_->cellOf(id); }
    // A part of the cell, its own or its not-owned overlay's.
    engine::Node* part(int64_t id, std::string_view name) const {
        // The cell's own child wins and the overlay is tried second. Null can mean that the cell
        // does not exist, that the part is in neither place, or that the cell task has not filled
        // the cell yet.
        engine::Widget* c = cell(id);
        if (!c) return nullptr;
        if (engine::Node* n = nodetool::get(*c, name)) return n;
        return nodetool::get(*c, "item_no." + std::string(name));
    }
    std::string cellText(int64_t id, std::string_view name) const {
        auto* t = dynamic_cast<engine::Text*>(part(id, name));
        return t ? t->getString() : "<none>";
    }
    // The tap goes to the cell's centre on the screen, so the cell has to be scrolled into view
    // first.
    void tapCell(int64_t id) {
        ASSERT_NE(cell(id), nullptr);
        engine::touch::tap(engine::touch::centreOf(*cell(id)));
        settle();
        advance(0.1);
    }
    // Calls the tab handler directly instead of tapping, then lets 0.1 s pass, in which frame work
    // such as culling can run.
    void tab(std::string_view name) {
        auto* button = dynamic_cast<engine::Widget*>(
            roster_->getResourceNode(std::string("node_ani_left.") + std::string(name)));
        ASSERT_NE(button, nullptr);
        roster_->onChangePage(button);
        advance(0.1);
    }

    void TearDown() override {
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    MessageLog guides_;
    // Not owned; null until start() has found the roster on top of the view stack.
    CardView* roster_ = nullptr;
};

TEST_F(CardViewTest, BothGridsComeInTheirOrders) {
    start();
    // Hero 30 leads as the one ready to summon. The front heroes follow by levels 40, 35, 30, 25
    // and 20, then hero 3 of the middle and hero 2 of the back.
    EXPECT_THAT(roster_->ownedOrder(), ElementsAre(30, 1, 4, 7, 16, 19, 3, 2));
    EXPECT_THAT(roster_->noOrder(), ElementsAre(22, 65, 24, 15, 18, 6, 5, 13, 33, 10));
    // Item 101 gives hero 1 four fragments, yet an owned hero reports 0 and is never full.
    EXPECT_EQ(roster_->process().at(1).ownSP, 0);
    EXPECT_FALSE(roster_->process().at(1).full);
    EXPECT_TRUE(roster_->process().at(30).full);
    // The altar gods (isOpen 0, not owned, no fragments) have no entry.
    EXPECT_FALSE(roster_->process().contains(91));
    EXPECT_TRUE(roster_->waitNewbieGuideOpenFlag());

    EXPECT_EQ(cellText(22, "lab_sp"), "6/10");
    EXPECT_EQ(cellText(33, "lab_sp"), "Coming soon.");
    EXPECT_FALSE(part(33, "bar_sp")->isVisible());
    // A full hero shows the summon label in place of the fragment count.
    EXPECT_TRUE(part(30, "sm_card_summon")->isVisible());
    EXPECT_FALSE(part(30, "lab_sp")->isVisible());
    EXPECT_FALSE(part(1, "sm_card_summon")->isVisible());
    EXPECT_EQ(cellText(1, "lab_level"), "Lv.40");
    // The parts of the cells are drawn in groups.
    EXPECT_EQ(part(1, "img_bg")->getDrawTag(), 1);
    EXPECT_EQ(part(1, "img_icon")->getDrawTag(), 2);
    EXPECT_EQ(part(1, "lab_name")->getDrawTag(), 20);
    EXPECT_EQ(part(22, "img_bg")->getDrawTag(), 8);
    EXPECT_EQ(part(22, "img_icon")->getDrawTag(), 9);
    EXPECT_EQ(part(22, "lab_sp")->getDrawTag(), 20);
    EXPECT_TRUE(roster_->list()->hasDrawGroups());
}

TEST_F(CardViewTest, OneChangedFragmentCountRebuildsOneCellOnTheNextFrame) {
    start();
    engine::Widget* before22 = cell(22);
    engine::Widget* before1 = cell(1);
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"122", 7}, {"106", 2}})}})}}));
    message::postMessage("itemRefresh");
    // The message swaps the changed cell at once, while an unchanged one keeps its widget. The new
    // cell is still an empty shell without its overlay; the cell task fills it on later frames.
    EXPECT_NE(cell(22), before22);
    EXPECT_EQ(cell(1), before1);
    EXPECT_EQ(part(22, "item_no"), nullptr);
    // The task's first frame fills the first queued cell, and the rest within that frame.
    int frames = 0;
    // The limit of 5 ends the loop even if the text never arrives; the real bound of 2 frames is
    // checked after it.
    while (cellText(22, "lab_sp") != "7/10" && frames < 5) {
        test::pumpFrames(1, 0.02);
        ++frames;
        // Both sides must agree on each frame: the two changed cells are either both filled or
        // both not.
        EXPECT_EQ(cellText(6, "lab_sp") == "2/30", cellText(22, "lab_sp") == "7/10");
    }
    EXPECT_LE(frames, 2);
}

TEST_F(CardViewTest, TheFrontTabHandsTheHubTheVisibleOwnedHeroes) {
    test::StubViews stubs({kHub});
    start();
    tab("btn_qf");
    EXPECT_THAT(roster_->hubList(), ElementsAre(1, 4, 7, 16, 19));
    // A hero that fails the tab's test keeps its cell, which is merely hidden.
    EXPECT_FALSE(roster_->cellPassed(3));
    EXPECT_FALSE(cell(3)->isVisible());
    tapCell(7);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kHub);
    EXPECT_TRUE(deepEquals(stubs.opened()[0].args[0], makeList({1, 4, 7, 16, 19})));
    // The hub gets a position counted from 1, not a hero id: hero 7 is third in 1, 4, 7, 16, 19.
    EXPECT_TRUE(stubs.opened()[0].args[1] == Value(int64_t{3}));
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick img_item 7"));
}

TEST_F(CardViewTest, ASummonSendsTheHeroAndTheRosterRedraws) {
    start();
    test::LogCapture log;
    tapCell(30);
    EXPECT_THAT(received(), ElementsAre("heros/fusion"));
    EXPECT_TRUE(deepEquals(server_.received.back().get("heroId"), Value(int64_t{30})))
        << server_.received.back().describe();
    advance(0.1);
    // The merged reply made hero 30 owned with no fragments left, so the hero is no longer full
    // and the label goes.
    EXPECT_FALSE(roster_->process().at(30).full);
    EXPECT_EQ(roster_->process().at(30).ownSP, 0);
    EXPECT_FALSE(part(30, "sm_card_summon")->isVisible());
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick img_item 30"));
}

TEST_F(CardViewTest, ARefusedSummonLeavesTheHeroSummonable) {
    // Any non-zero code would do as a refusal; with no data in the reply the 30 fragments stay in
    // the store.
    start(makeMap({{"code", 17}, {"message", "no"}}));
    tapCell(30);
    EXPECT_THAT(received(), ElementsAre("heros/fusion"));
    EXPECT_NE(lastPanel(), nullptr);
    EXPECT_TRUE(roster_->process().at(30).full);
    // The guide message follows a successful summon, not the tap itself.
    EXPECT_THAT(guides_.lines, IsEmpty());
}

TEST_F(CardViewTest, AComingSoonHeroSaysSo) {
    start();
    // Hero 33 is near the end of the missing grid, so its cell is scrolled into view before the
    // tap.
    roster_->setGuideCardInView(33);
    tapCell(33);
    EXPECT_THAT(toasts(), ElementsAre("This hero is coming soon."));
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(CardViewTest, AnItemChangeUnderAnotherScreenWaitsForItToClose) {
    test::StubViews stubs({kHub});
    start();
    tapCell(1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"122", 8}})}})}}));
    message::postMessage("itemRefresh");
    advance(0.1);
    // The store already holds 8 fragments, but the roster keeps its old figure of 6 while the stub
    // covers it.
    EXPECT_EQ(roster_->process().at(22).ownSP, 6);
    // The stub takes taps once its opening cover is gone.
    advance(0.5);
    // This tap closes the stub; the roster then catches up with the store without another message.
    engine::touch::tap({960, 540});
    advance(0.1);
    EXPECT_EQ(roster_->process().at(22).ownSP, 8);
    EXPECT_EQ(cellText(22, "lab_sp"), "8/10");
}

TEST_F(CardViewTest, AFilterThatHidesEveryMissingHeroFoldsItsTitle) {
    start();
    // Tables are shared through their values, as the writes through get("Combo") show, so a deep
    // copy keeps these edits apart from the roster's configuration until the message delivers
    // them.
    Value config = roster_->filterConfig().deepCopy();
    config.get("Combo").asTable().forEach(
        [&](const Value& type, const Value&) { config.get("Combo").set(type, false); });
    config.get("Combo").set(Value(int64_t{1}), true);
    message::postMessage("card_reset_view_from_card_filter", config);
    advance(0.1);
    EXPECT_FALSE(roster_->noTitle()->isVisible());
    // Hiding the title is not enough: its height must also drop to 0, or it would leave a gap in
    // the list.
    EXPECT_EQ(roster_->noTitle()->getContentSize().height, 0);
    EXPECT_THAT(roster_->hubList(), ElementsAre(1, 7, 19));
    // Anything but a table is ignored.
    message::postMessage("card_reset_view_from_card_filter", Value("all"));
    EXPECT_TRUE(deepEquals(roster_->filterConfig(), config));
}

TEST_F(CardViewTest, ARedrawKeepsTheScrollAndCullingSkipsOnceAfterALayout) {
    start();
    engine::ListView& list = *roster_->list();
    list.jumpToPercentVertical(50);
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"122", 9}})}})}}));
    message::postMessage("itemRefresh");
    // The redraw replaces cells, so the scroll position has to survive it.
    EXPECT_NEAR(list.getScrolledPercentVertical(), 50, 1e-6);

    // A re-layout arms the skip: the next culling only clears it.
    tab("btn_all");
    list.jumpToPercentVertical(100);
    // The handler is called without tab(), whose 0.1 s of frames could run the culling and use up
    // the skip before it is checked.
    roster_->onChangePage(
        dynamic_cast<engine::Widget*>(roster_->getResourceNode("node_ani_left.btn_all")));
    EXPECT_TRUE(roster_->cullSkipPending());
    // The first call clears the flag and hides nothing, so hero 30 stays visible although the list
    // was sent to its end.
    roster_->hideOuterViewItems();
    EXPECT_FALSE(roster_->cullSkipPending());
    EXPECT_TRUE(cell(30)->isVisible());
    // With the skip spent, culling works from the scroll position: hero 30 at the head is hidden
    // and hero 10, last of the missing grid, stays.
    list.jumpToPercentVertical(100);
    roster_->hideOuterViewItems();
    EXPECT_FALSE(cell(30)->isVisible());
    EXPECT_TRUE(cell(10)->isVisible());
}

TEST_F(CardViewTest, TheSummonLabelPulses) {
    start();
    engine::Node* label = part(30, "sm_card_summon");
    ASSERT_NE(label, nullptr);
    // At rest while the screen opens; then out to 0.98 and transparent over 0.8 s, and back.
    EXPECT_EQ(label->getOpacity(), 255);
    advance(0.4);
    double minOpacity = 255, maxOpacity = 0, minScale = 1;
    // 80 steps of 0.02 s make 1.6 s, one full pulse out and back, so both extremes are met
    // wherever the sampling begins. The opacity bounds leave some room because a frame need not
    // land exactly on an extreme.
    for (int frame = 0; frame < 80; ++frame) {
        advance(0.02);
        minOpacity = std::min(minOpacity, static_cast<double>(label->getOpacity()));
        maxOpacity = std::max(maxOpacity, static_cast<double>(label->getOpacity()));
        minScale = std::min(minScale, label->getScaleX());
    }
    EXPECT_LT(minOpacity, 10);
    EXPECT_GT(maxOpacity, 245);
    EXPECT_NEAR(minScale, 0.98, 0.001);
}

TEST_F(CardViewTest, TheGuideHookScrollsAFarCellToTheTop) {
    start();
    // An id without a cell yields no focus.
    EXPECT_FALSE(roster_->setGuideCardInView(999));
    engine::ListView& list = *roster_->list();
    const std::optional<CardView::GuideFocus> focus = roster_->setGuideCardInView(10);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->name, "img_item");
    // The y axis points up, so the list's top edge is its local height turned into world space,
    // and the cell's top edge is its origin plus its height.
    const double bandTop = list.convertToWorldSpace({0, list.getContentSize().height}).y;
    EXPECT_NEAR(focus->rect.origin.y + focus->rect.size.height, bandTop, 1e-6);
    EXPECT_TRUE(cell(10)->isVisible());
    // Cells far above the band are culled.
    EXPECT_FALSE(cell(30)->isVisible());
}

}  // namespace
