// The companion screens on the real view stack against the loopback server: the atlas's pages,
// tiles, totals and arrows, the gift screen's favour row, gift list, giving and its level-up
// popup, purchases, browsing, mood and chests, and the popup itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"
#include "views/city/harem/harem_atlas.h"
#include "views/city/harem/harem_gift.h"
#include "views/city/harem/harem_love_up.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the atlas, the gift screen and the level-up popup on a real view stack and reads back
// what their nodes show. A test scripts the server's replies where it needs them, starts the
// server and the city, writes companion and item records, stacks a view, then taps nodes or calls
// the view's handlers. A reply carries a merge for the store, and the open view is expected to
// follow it. Records last from one round of a loop to the next, so looping tests clear the screens
// and overwrite old entries where they would disturb the next case. StubViews takes the place of
// screens that only need to be opened and records their names and arguments.
constexpr std::string_view kGiftView = HaremGift::kViewName;
constexpr std::string_view kLoveUp = LoveUp::kViewName;

// Builds one companion's record. The defaults mean no favour gathered, no mood and no chest
// claimed; claimed is a plain Value so that a test can also pass something that is no list.
Value entry(int64_t level, int64_t gf = 0, int64_t mood = 0, Value claimed = makeList({})) {
    return makeMap({{"gfLevel", level}, {"gf", gf}, {"mood", mood}, {"moodLine", claimed}});
}

// Builds a successful reply whose merge holds the hero's entry under 3, 31 and the hero's id. Item
// counts go under 1 and player fields under 0, and each key is left out when its argument is nil,
// so the reply then says nothing about that part of the store.
Value companionMerge(int64_t hero, const Value& e, const Value& items = Value(),
                     const Value& player = Value()) {
    Value store = makeMap({{"3", makeMap({{"31", makeMap({{std::to_string(hero), e}})}})}});
    if (!items.isNil()) store.set("1", items);
    if (!player.isNil()) store.set("0", player);
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", store}})}});
}

// Expected names come from the card table through the language lookup, so the tests hold in
// whatever language is set.
std::string cardName(int64_t hero) {
    return langtool::getStr(tsv::commonRow("card", hero).get("cardName"));
}

class HaremTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    // Starts the server before the city opens. The actions map a request name to its reply or to a
    // list of replies; tests that expect no request pass none.
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    // Heroes 10, 19 and 24 (numbers 2, 5 and 9) at favour levels 3, 4 and 3.
    void threeCompanions() {
        // The levels add up to 3 + 4 + 3 = 10, the total that the level-up test expects as its
        // starting point.
        setRecord(ModulesRecord::companionModule,
                  makeMap({{"10", entry(3, 150)}, {"19", entry(4, 20, 50)}, {"24", entry(3)}}));
    }
    // Writes the counts through a merge, at the same key 1 that companionMerge uses for items.
    void items(const Value& counts) { merge(makeMap({{"autoStore", makeMap({{"1", counts}})}})); }
    // Stacks the view and lets it run for 0.6 seconds before handing it out. The result is null
    // when the view on top is not a T, so callers assert on it before use.
    template <class T>
    T* open(std::string_view view, std::vector<Value> args = {}) {
        ui_->stackUI(view, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    static std::string textAt(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    // A path without a node counts as not shown, so a false result does not tell hidden from
    // absent.
    static bool shown(ViewBase& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
    // Slots count from 1 to 5 on the current page. The result is null for a slot that holds no
    // tile, which tileName turns into "<blank>".
    static engine::Node* tile(HaremAtlas& a, int slot) {
        return a.getResourceNode("pv_atlas.view_node.node_" + std::to_string(slot))
            ->getChildByName("template_one");
    }
    static std::string tileName(HaremAtlas& a, int slot) {
        engine::Node* t = tile(a, slot);
        if (!t) return "<blank>";
        return dynamic_cast<engine::Text*>(t->getChildByName("lab_name"))->getString();
    }
    // Sends a touch to the centre of the node instead of calling its handler, so whatever lies on
    // top there can take it. The ASSERT leaves only this helper, not the test that called it,
    // which goes on after a null node.
    void tapNode(engine::Node* n) {
        ASSERT_NE(n, nullptr);
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.3);
    }
    void tapAt(ViewBase& v, std::string_view path) { tapNode(v.getResourceNode(path)); }
    // Returns the cell names in list order, so comparing them checks the sorting as well as the
    // contents.
    std::vector<std::string> giftCells(HaremGift& g) {
        std::vector<std::string> out;
        for (engine::Widget* w :
             dynamic_cast<engine::ListView*>(g.getResourceNode("panel_gift.li_gift"))->getItems())
            out.push_back(w->getName());
        return out;
    }
    // Finds a cell by its name, gift_ and the item id, and returns null when the list has none;
    // tapNode reports that null.
    engine::Widget* giftCell(HaremGift& g, int64_t item) {
        for (engine::Widget* w :
             dynamic_cast<engine::ListView*>(g.getResourceNode("panel_gift.li_gift"))->getItems())
            if (w->getName() == "gift_" + std::to_string(item)) return w;
        return nullptr;
    }
    // A chest's state is read from the name of its running animation. In these tests baoxiang_1 is
    // a locked chest, baoxiang_2 one that can be claimed and baoxiang_4 a claimed one.
    static std::string chestAnimation(HaremGift& g, int chest) {
        auto* anim = dynamic_cast<engine::SkeletonAnimation*>(
            g.getResourceNode("panel_mood.node_pos" + std::to_string(chest))
                ->getChildByName("ani_chest"));
        return anim ? anim->getCurrentAnimationName() : "<none>";
    }
};

// --- the atlas -----------------------------------------------------------------------------

TEST_F(HaremTest, TheAtlasListsTheActiveFirstFiveToAPageWithItsArrows) {
    start();
    threeCompanions();
    auto* a = open<HaremAtlas>(HaremAtlas::kViewName);
    ASSERT_NE(a, nullptr);
    // The active heroes 10, 19 and 24 lead and the inactive ones fill the remaining places. Ten
    // companions at five to a page make two pages.
    const std::vector<std::vector<int64_t>> pages = {{10, 19, 24, 3, 13}, {16, 22, 30, 18, 65}};
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(a->pageIndex(), p + 1);
        // The loop counts pages from 0 and pageIndex from 1. With two pages, each shows only the
        // arrow that leads to the other.
        EXPECT_EQ(shown(*a, "btn_left"), p == 1);
        EXPECT_EQ(shown(*a, "btn_right"), p == 0);
        for (int slot = 1; slot <= 5; ++slot) {
            SCOPED_TRACE(slot);
            const int64_t hero = pages[p][static_cast<size_t>(slot - 1)];
            EXPECT_EQ(tileName(*a, slot), cardName(hero));
            const bool active = hero == 10 || hero == 19 || hero == 24;
            EXPECT_EQ(tile(*a, slot)->getChildByName("node_own")->isVisible(), active);
            EXPECT_EQ(tile(*a, slot)->getChildByName("node_not_own")->isVisible(), !active);
            EXPECT_EQ(tile(*a, slot)->getChildByName("img_icon")->getOpacity(),
                      active ? 255 : HaremAtlas::kInactiveOpacity);
        }
        // Turned inside the loop, after page 1 has been checked, so that the second round reads
        // page 2.
        if (p == 0) tapAt(*a, "btn_right");
    }
    tapAt(*a, "btn_left");
    EXPECT_EQ(a->pageIndex(), 1u);
    // Slot 2 is hero 19 again at level 4, so the tiles have been filled anew after coming back
    // from page 2.
    EXPECT_EQ(dynamic_cast<engine::Text*>(
                  tile(*a, 2)->getChildByName("node_own")->getChildByName("lab_level"))
                  ->getString(),
              "4");
}

TEST_F(HaremTest, TheTotalsShowTheBonusOfTheTotalFavourLevel) {
    struct Case {
        const char* name;
        Value record;
        std::vector<std::string> labels;  // all level, the five bonuses, the count
    };
    // The total is the sum of the favour levels: 3 + 4 + 3 = 10 in the first case, 3 from a single
    // hero in the second. With no companion the bonuses are bare zeros, without the plus sign.
    const std::vector<Case> cases = {
        {"total 10",
         makeMap({{"10", entry(3)}, {"19", entry(4)}, {"24", entry(3)}}),
         {"10", "+120", "+56", "+79", "+37", "+31", "3/10"}},
        {"total 3", makeMap({{"16", entry(3)}}), {"3", "+36", "+16", "+23", "+11", "+9", "1/10"}},
        {"none", makeTable(), {"0", "0", "0", "0", "0", "0", "0/10"}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreens();
        setRecord(ModulesRecord::companionModule, c.record);
        auto* a = open<HaremAtlas>(HaremAtlas::kViewName);
        ASSERT_NE(a, nullptr);
        std::vector<std::string> got;
        // Read in the order of Case::labels. The lists are compared as a whole, so the names here
        // and the expected values must stay in step.
        for (const char* l : {"lab_all_level", "lab_hp", "lab_attack", "lab_magicAttack",
                              "lab_defence", "lab_magicDefence", "lab_harem_number"})
            got.push_back(textAt(*a, std::string("panel_total.") + l));
        EXPECT_EQ(got, c.labels);
        // The atlas is closed before the entries are overwritten with 0, which is no table and so
        // counts as inactive.
        ui_->closeAllStackUI();
        // The record keeps its entries across merges: drop them for the next case.
        setRecord(ModulesRecord::companionModule,
                  makeMap({{"10", 0}, {"19", 0}, {"24", 0}, {"16", 0}}));
    }
}

TEST_F(HaremTest, AnInactiveTileShowsItsFragmentsAndOpensWhereTheyAreGot) {
    // The gift screen is stubbed too, so that opening it by the second tap would show up in the
    // record.
    test::StubViews stubs({"common.obtain_way.obtain_way", std::string(kGiftView)});
    start();
    threeCompanions();
    // Slot 4 holds hero 3, the first inactive one. Its fragment item and the number needed are
    // read from the tables, so the test does not depend on their values.
    const Value fragment = tsv::commonRow("item", 3).get("attribute1");
    ASSERT_TRUE(fragment.isNumber());
    const int64_t need = uieasy::getFragCountAccCardId(Value(3)).toInt();
    ASSERT_GT(need, 0);
    // Owning 40 more than needed shows both rules at once: the text gives the real count, and the
    // bar stays at 100.
    items(makeMap({{fragment.describe(), need + 40}}));
    auto* a = open<HaremAtlas>(HaremAtlas::kViewName);
    ASSERT_NE(a, nullptr);
    engine::Node* notOwn = tile(*a, 4)->getChildByName("node_not_own");
    EXPECT_EQ(dynamic_cast<engine::Text*>(notOwn->getChildByName("lab_percent"))->getString(),
              std::to_string(need + 40) + "/" + std::to_string(need));
    EXPECT_DOUBLE_EQ(
        dynamic_cast<engine::LoadingBar*>(notOwn->getChildByName("bar_percent"))->getPercent(),
        100);
    tapNode(tile(*a, 4));
    // Hero 10 is active, so this tile would open the gift screen. The count stays at 1: with the
    // first screen open, the tap opens nothing more.
    tapNode(tile(*a, 1));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.obtain_way.obtain_way");
    // The screen is given the id of the fragment item, not that of the hero.
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), fragment.toInt());
}

TEST_F(HaremTest, AnActiveTileOpensItsGiftScreenAndTheCloseSetsTheArrowsOfPageTwo) {
    start();
    threeCompanions();
    items(makeMap({{"951", 1}}));
    auto* a = open<HaremAtlas>(HaremAtlas::kViewName);
    ASSERT_NE(a, nullptr);
    // Slot 2 holds hero 19, the second of the active ones, which the gift screen must then report
    // as its card.
    tapNode(tile(*a, 2));
    advance(0.5);
    auto* g = dynamic_cast<HaremGift*>(ui_->getStackTopView());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->cardId(), 19);
    g->onClose();
    advance(0.5);
    tapAt(*a, "btn_right");
    // Page 2 holds only inactive companions; the gift screen is opened directly instead.
    auto* g2 = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g2, nullptr);
    // Both arrows are set to the opposite of what page 2 needs. Without this they would already be
    // right, and the checks below would pass even if closing the gift screen did nothing to them.
    a->getResourceNode("btn_left")->setVisible(false);
    a->getResourceNode("btn_right")->setVisible(true);
    tapAt(*g2, "btn_end");
    advance(0.5);
    EXPECT_EQ(ui_->getStackTopView(), a);
    EXPECT_TRUE(shown(*a, "btn_left"));
    EXPECT_FALSE(shown(*a, "btn_right"));
}

TEST_F(HaremTest, RecordEntriesThatAreNotTablesAreInactiveAndALevelThatIsNoNumberShowsUnknown) {
    start();
    // Hero 10's entry is a table, which makes it active although its level cannot be read. Hero
    // 19's entry is a bare number.
    setRecord(ModulesRecord::companionModule,
              makeMap({{"10", makeMap({{"gfLevel", "high"}})}, {"19", 7}}));
    auto* a = open<HaremAtlas>(HaremAtlas::kViewName);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tileName(*a, 1), cardName(10));
    EXPECT_EQ(dynamic_cast<engine::Text*>(
                  tile(*a, 1)->getChildByName("node_own")->getChildByName("lab_level"))
                  ->getString(),
              "???");
    // 19 is no table: it takes its place among the inactive, after hero 3 (number 1).
    EXPECT_EQ(tileName(*a, 2), cardName(3));
    // Only hero 10 counts as active; the entry for 19 adds nothing.
    EXPECT_EQ(textAt(*a, "panel_total.lab_harem_number"), "1/10");
}

// --- the gift screen ---------------------------------------------------------------------------

TEST_F(HaremTest, AtTheTopLevelTheFavourRowIsFullAndAGiftIsRefusedWithoutARequest) {
    start();
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(10, 0)}}));
    // Two gifts are owned, so the refusal can only come from the level and not from an empty list,
    // which would disable the button.
    items(makeMap({{"951", 2}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(textAt(*g, "panel_info.lab_exp"), langtool::getStr(Value("max_height")));
    EXPECT_DOUBLE_EQ(
        dynamic_cast<engine::LoadingBar*>(g->getResourceNode("panel_info.bar_exp"))->getPercent(),
        100);
    tapAt(*g, "panel_gift.btn_gift");
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("friend_level_max"))));
    // The toast alone would not prove the refusal is local; the empty list of requests does.
    EXPECT_TRUE(sent("harem/giveGift").empty());
}

TEST_F(HaremTest, TheFavourRowShowsProgressAndAMissingNeedAsAFullBar) {
    start();
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(3, 150)}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(textAt(*g, "panel_info.lab_curr_level"), "3");
    EXPECT_EQ(textAt(*g, "panel_info.lab_exp"), "150/200");
    // 150 of the 200 needed is 75 per cent.
    EXPECT_DOUBLE_EQ(
        dynamic_cast<engine::LoadingBar*>(g->getResourceNode("panel_info.bar_exp"))->getPercent(),
        75);
    EXPECT_EQ(textAt(*g, "panel_info.lab_probability"), "3%");
    // Hero 10 is the only companion on record, so the total equals its own level.
    EXPECT_EQ(textAt(*g, "panel_info.lab_total_level"), "3");
    // No owned gift: the purchase list of 959 and 960 and a disabled give button.
    EXPECT_FALSE(shown(*g, "panel_gift.li_gift"));
    EXPECT_TRUE(shown(*g, "panel_gift.li_no_gift"));
    EXPECT_FALSE(
        dynamic_cast<engine::Button*>(g->getResourceNode("panel_gift.btn_gift"))->isEnabled());
    std::vector<std::string> buy;
    for (engine::Widget* w :
         dynamic_cast<engine::ListView*>(g->getResourceNode("panel_gift.li_no_gift"))->getItems())
        buy.push_back(w->getName());
    EXPECT_THAT(buy, ElementsAre("gift_959", "gift_960"));
}

TEST_F(HaremTest, TheGiftListKeepsItsSelectionAndMovesItToTheFirstCellWhenItsGiftIsUsedUp) {
    Value actions = makeTable();
    // Two replies, told apart by the itemId in their when tables: the one for 952 raises the
    // favour from 150 to 160, the one for 953 to 170. The list and the tip below therefore show
    // which gift was really sent.
    actions.set("harem/giveGift",
                makeList({[] {
                              Value r = companionMerge(10, entry(3, 160), makeMap({{"952", 0}}));
                              r.set("when", makeMap({{"itemId", 952}}));
                              return r;
                          }(),
                          [] {
                              Value r = companionMerge(10, entry(3, 170), makeMap({{"953", 0}}));
                              r.set("when", makeMap({{"itemId", 953}}));
                              return r;
                          }()}));
    start(actions);
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(3, 150)}}));
    items(makeMap({{"951", 1}, {"952", 1}, {"953", 1}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    EXPECT_THAT(giftCells(*g), ElementsAre("gift_951", "gift_952", "gift_953"));
    // Nothing has been tapped yet; the first cell is selected when the screen opens.
    EXPECT_EQ(g->selectedItemId(), 951);
    tapNode(giftCell(*g, 952));
    EXPECT_EQ(g->selectedItemId(), 952);
    tapAt(*g, "panel_gift.btn_gift");
    // The request must have been answered and its merge applied before the list and the tip are
    // read.
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(sent("harem/giveGift"), ElementsAre(R"({"haremId":10,"itemId":952})"));
    EXPECT_THAT(giftCells(*g), ElementsAre("gift_951", "gift_953"));
    // The selection goes to the first cell and not to 953, which followed the gift that was used
    // up.
    EXPECT_EQ(g->selectedItemId(), 951);
    // The gain tip shows the favour the entry gained.
    EXPECT_TRUE(shown(*g, "panel_add_tip"));
    // The reply's 160 less the 150 stored before makes 10.
    EXPECT_EQ(textAt(*g, "panel_add_tip.lab_add"), "Favour +10");
}

TEST_F(HaremTest, TheLastGiftOfAllShowsThePurchaseListAndDisablesTheGiveButton) {
    Value actions = makeTable();
    // The reply sets the count of 951 to 0 instead of dropping the key, and a count of 0 must read
    // as not owned.
    actions.set("harem/giveGift", companionMerge(10, entry(3, 160), makeMap({{"951", 0}})));
    start(actions);
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(3, 150)}}));
    items(makeMap({{"951", 1}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    // Checked before giving, so that the change after the reply is known to come from it.
    EXPECT_TRUE(shown(*g, "panel_gift.li_gift"));
    tapAt(*g, "panel_gift.btn_gift");
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_FALSE(shown(*g, "panel_gift.li_gift"));
    EXPECT_TRUE(shown(*g, "panel_gift.li_no_gift"));
    EXPECT_FALSE(
        dynamic_cast<engine::Button*>(g->getResourceNode("panel_gift.btn_gift"))->isEnabled());
}

TEST_F(HaremTest, AGiftOpensOneLevelUpPopupOnlyWhenTheTotalChanges) {
    struct Case {
        const char* name;
        int64_t hero;
        Value reply;
        bool popup;
        bool tip;
    };
    auto fewer = [](int64_t left) { return makeMap({{"951", left}}); };
    // Marks a reply with the hero it belongs to, so each case gets its own answer from the one
    // list.
    auto when = [](int64_t hero, Value reply) {
        reply.set("when", makeMap({{"haremId", hero}}));
        return reply;
    };
    // The cases share one store and run in order. Hero 10 going from 3 to 4 lifts the total from
    // 10 to 11 and opens the popup; hero 19 stays at 4 and gains 60 - 20 = 40 favour, which shows
    // the tip; the last reply has no companion entry and gives neither.
    const std::vector<Case> cases = {
        {"a level up", 10, companionMerge(10, entry(4, 0), fewer(4), makeMap({{"cp", 4400}})), true,
         false},
        {"favour only", 19, companionMerge(19, entry(4, 60), fewer(3)), false, true},
        {"no entry in the merge", 24,
         makeMap({{"code", 0}, {"data", makeMap({{"autoStore", makeMap({{"1", fewer(2)}})}})}}),
         false, false},
    };
    Value replies = makeTable();
    for (const Case& c : cases)
        replies.asTable().append(when(c.hero, c.reply));
    Value actions = makeTable();
    actions.set("harem/giveGift", replies);
    // With the popup stubbed, the arguments it is opened with can be read from the record.
    test::StubViews stubs({std::string(kLoveUp)});
    start(actions);
    threeCompanions();
    setPlayer({{"cp", 4321}});
    items(makeMap({{"951", 5}}));
    // The stub's record grows over the whole test, so the expected number of popups is carried
    // from case to case.
    size_t popups = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* g = open<HaremGift>(kGiftView, {Value(c.hero)});
        ASSERT_NE(g, nullptr);
        tapAt(*g, "panel_gift.btn_gift");
        ASSERT_TRUE(settle());
        advance(0.2);
        popups += c.popup ? 1 : 0;
        ASSERT_EQ(stubs.opened().size(), popups);
        if (c.popup) {
            // The second argument holds the values from before the gift: total 3 + 4 + 3 = 10,
            // level 3 and a cp of 4321, although the reply has already brought 4400. They have to
            // be taken before the merge is applied.
            const Value before = stubs.opened().back().args[1];
            EXPECT_EQ(stubs.opened().back().args[0].toInt(), 10);
            EXPECT_EQ(before.getInt("allLevel"), 10);
            EXPECT_EQ(before.getInt("gfLevel"), 3);
            EXPECT_EQ(before.getInt("cp"), 4321);
        }
        // 11 in each round, because the first case raised the total and the later ones leave it
        // alone.
        EXPECT_EQ(textAt(*g, "panel_info.lab_total_level"), "11");
        EXPECT_EQ(shown(*g, "panel_add_tip"), c.tip);
        // The effect is expected after each answered gift, even when neither popup nor tip
        // appears.
        EXPECT_TRUE(shown(*g, "panel_effect"));
        clearScreens();
    }
}

TEST_F(HaremTest, BrowsingWrapsAroundTheActiveCompanions) {
    struct Case {
        const char* name;
        Value record;
        int64_t from;
        std::vector<int64_t> right, left;
    };
    // The active order is 10, 19, 24. From 24, right wraps to 10 and goes on to 19; left from
    // there gives 10 and then wraps to 24. With one companion, each step lands on the same hero.
    const std::vector<Case> cases = {
        {"three",
         makeMap({{"10", entry(3)}, {"19", entry(4)}, {"24", entry(3)}}),
         24,
         {10, 19},
         {10, 24}},
        {"one", makeMap({{"19", entry(4)}}), 19, {19, 19}, {19, 19}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreens();
        // Merges keep old entries, so the heroes are first set to 0; otherwise 10 and 24 would
        // still be active in the second case.
        setRecord(ModulesRecord::companionModule, makeMap({{"10", 0}, {"19", 0}, {"24", 0}}));
        setRecord(ModulesRecord::companionModule, c.record);
        auto* g = open<HaremGift>(kGiftView, {Value(c.from)});
        ASSERT_NE(g, nullptr);
        std::vector<int64_t> right, left;
        for (size_t i = 0; i < c.right.size(); ++i) {
            g->onRight();
            right.push_back(g->cardId());
            EXPECT_EQ(textAt(*g, "panel_info.lab_name"), cardName(g->cardId()));
        }
        g->onLeft();
        left.push_back(g->cardId());
        g->onLeft();
        left.push_back(g->cardId());
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(left, c.left);
        // The figure must still be in place after the hero has been changed several times.
        EXPECT_NE(g->getResourceNode("node_harem")->getChildByName("harem_figure"), nullptr);
    }
}

TEST_F(HaremTest, BuyingOpensTheBuyScreenOrWithNoAllowanceTheVipPage) {
    test::StubViews stubs({"city.shop.shop_buy_item", "city.chongzhi.chongzhi"});
    start();
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(3)}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    g->onBuyGift(959);
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "city.shop.shop_buy_item");
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), 959);
    // The stub is closed so that the gift screen is on top again before the second purchase.
    ui_->getStackTopView()->onClose();
    advance(0.5);
    // VIP 4 allows nine purchases a day; all used.
    setRecord(ModulesRecord::timesModule, makeMap({{"10121", makeMap({{"1", 9}})}}));
    g->onBuyGift(960);
    advance(0.6);
    ViewBase* box = nullptr;
    // The message box is a child of the message layer and not on the view stack, so it is looked
    // up there by its view name.
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* v = dynamic_cast<ViewBase*>(child.get()))
            if (v->getViewName() == "common.message_box") box = v;
    ASSERT_NE(box, nullptr);
    // Nothing opens while the box is waiting; only the confirm button leads on to the next screen.
    EXPECT_TRUE(stubs.opened().size() == 1u);
    tapAt(*box, "panel_box.btn_confirm");
    advance(0.5);
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].name, "city.chongzhi.chongzhi");
    ASSERT_EQ(stubs.opened()[1].args.size(), 2u);
    EXPECT_TRUE(stubs.opened()[1].args[0].isNil());
    EXPECT_EQ(stubs.opened()[1].args[1].toInt(), 2);
}

TEST_F(HaremTest, BoughtGiftsFillTheListFromTheItemRefresh) {
    start();
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(3)}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(shown(*g, "panel_gift.li_gift"));
    // The gift arrives by a merge alone, with no request from this screen, so the open view has to
    // follow the change in the store by itself.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"960", 2}})}})}}));
    advance(0.1);
    EXPECT_THAT(giftCells(*g), ElementsAre("gift_960"));
    EXPECT_TRUE(shown(*g, "panel_gift.li_gift"));
    // The button was disabled while no gift was owned and has to come back with the list.
    EXPECT_TRUE(
        dynamic_cast<engine::Button*>(g->getResourceNode("panel_gift.btn_gift"))->isEnabled());
}

TEST_F(HaremTest, MoodSetsTheLevelAndTheChests) {
    struct Case {
        int64_t mood;
        Value claimed;
        std::string number, label, chest1, chest2;
    };
    // Mood 50 makes the first chest claimable and 200 the second. A mood of 250 is shown as 200.
    // An index in moodLine marks that chest as claimed and leaves the other as it was.
    const std::vector<Case> cases = {
        {0, makeList({}), "0", "harem_mood_level1", "baoxiang_1", "baoxiang_1"},
        {50, makeList({}), "50", "harem_mood_level2", "baoxiang_2", "baoxiang_1"},
        {250, makeList({}), "200", "harem_mood_level3", "baoxiang_2", "baoxiang_2"},
        {250, makeList({1}), "200", "harem_mood_level3", "baoxiang_4", "baoxiang_2"},
        // A moodLine that is no list holds no index.
        {250, Value(1), "200", "harem_mood_level3", "baoxiang_2", "baoxiang_2"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mood);
        clearScreens();
        setRecord(ModulesRecord::companionModule,
                  makeMap({{"10", entry(3, 0, c.mood, c.claimed)}}));
        auto* g = open<HaremGift>(kGiftView, {Value(10)});
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(textAt(*g, "panel_mood.lab_mode_num"), c.number);
        EXPECT_EQ(textAt(*g, "panel_mood.lab_mood"), langtool::getStr(Value(c.label)));
        EXPECT_EQ(chestAnimation(*g, 1), c.chest1);
        EXPECT_EQ(chestAnimation(*g, 2), c.chest2);
        // The count under the second chest uses the capped number, so a mood of 250 reads 200/200.
        EXPECT_EQ(textAt(*g, "panel_mood.node_pos2.lab_reward_num"), c.number + "/200");
    }
}

TEST_F(HaremTest, ALockedChestPreviewsAClaimableOneIsClaimedAndAClaimedOneDoesNothing) {
    test::StubViews stubs({"common.awards_display"});
    Value actions = makeTable();
    Value claimed = companionMerge(10, entry(3, 0, 50, makeList({1})));
    // The reward is added to the data table inside the reply, next to the merge that marks chest 1
    // as claimed.
    claimed.get("data").set("reward", makeMap({{"10001", 5000}}));
    actions.set("harem/getMoodReward", claimed);
    start(actions);
    setRecord(ModulesRecord::companionModule, makeMap({{"10", entry(3, 0, 50)}}));
    auto* g = open<HaremGift>(kGiftView, {Value(10)});
    ASSERT_NE(g, nullptr);
    // At mood 50 the second chest is still locked, so touching it opens the display without
    // sending a request.
    g->onTouchXinqingGift(2);
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[1].describe(), "false");
    EXPECT_EQ(stubs.opened()[0].args[2].describe(), "");
    EXPECT_TRUE(sent("harem/getMoodReward").empty());
    ui_->getStackTopView()->onClose();
    advance(0.3);
    g->onTouchXinqingGift(1);
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(sent("harem/getMoodReward"), ElementsAre(R"({"haremId":10,"idx":1})"));
    // The animation changes because the reply's moodLine now holds index 1.
    EXPECT_EQ(chestAnimation(*g, 1), "baoxiang_4");
    ASSERT_EQ(stubs.opened().size(), 2u);
    // The reveal style: no closeParent, no title.
    EXPECT_EQ(stubs.opened()[1].args[0].get(10001).toInt(), 5000);
    EXPECT_TRUE(stubs.opened()[1].args[1].isNil());
    EXPECT_TRUE(stubs.opened()[1].args[2].isNil());
    ui_->getStackTopView()->onClose();
    advance(0.3);
    // Index 1 is in moodLine by now, so neither the requests nor the opened screens grow.
    g->onTouchXinqingGift(1);
    advance(0.3);
    EXPECT_EQ(sent("harem/getMoodReward").size(), 1u);
    EXPECT_EQ(stubs.opened().size(), 2u);
}

// --- the level-up popup ------------------------------------------------------------------------

TEST_F(HaremTest, ThePopupShowsTheLevelsTheBonusOfTheNewTotalAndClosesOnAnyTap) {
    start();
    // The store already holds the state after the gift: 4 + 4 + 3 = 11 in total, with hero 10 at
    // level 4. The values from before, 10 and 3, come only from the argument passed below.
    setRecord(ModulesRecord::companionModule,
              makeMap({{"10", entry(4)}, {"19", entry(4)}, {"24", entry(3)}}));
    // Stacked without the helper's wait, so the counter is seen before it starts.
    ui_->stackUI(kLoveUp, {Value(10), makeMap({{"allLevel", 10}, {"gfLevel", 3}, {"cp", 4000}})});
    advance(0.1);
    auto* up = dynamic_cast<LoveUp*>(ui_->getStackTopView());
    ASSERT_NE(up, nullptr);
    std::vector<std::string> got;
    for (const char* l :
         {"panel_bg.lab_level_befor", "panel_bg.lab_level_later", "panel_bg.lab_alllevel_befor_1",
          "panel_bg.lab_alllevel_later_2", "panel_bg.lab_hp", "panel_bg.lab_wg", "panel_bg.lab_fg",
          "panel_bg.lab_wf", "panel_bg.lab_ff"})
        got.push_back(textAt(*up, l));
    // The bonuses belong to the new total of 11: the first is +132, where total 10 gives +120.
    EXPECT_EQ(got,
              (std::vector<std::string>{"3", "4", "10", "11", "+132", "+61", "+86", "+40", "+34"}));
    // The combat power runs from the previous value to the player's current one.
    engine::Node* counter = ui_->messageLayer().getChildByName("nodeZongZL");
    ASSERT_NE(counter, nullptr);
    auto* number = dynamic_cast<engine::Label*>(counter->getChildByName("labZZL"));
    ASSERT_NE(number, nullptr);
    // Only 0.1 seconds have passed, so the counter still shows the previous value from the
    // argument; a second later it has reached the player's own.
    EXPECT_EQ(number->getString(), "4000");
    advance(1.0);
    EXPECT_EQ(number->getString(), "4321");
    tapAt(*up, "panel_bg");
    advance(0.5);
    EXPECT_NE(ui_->getStackTopView(), up);
}

}  // namespace
