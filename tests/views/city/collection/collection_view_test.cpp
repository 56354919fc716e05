// The collection screens on the real view stack against the loopback server: the main screen's
// chests, level chest, panels and badges; an item page's activation and pictures; the hero group
// page, its detail, stage-up and activation popups; the skin cards; the level list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/red_dot_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"
#include "views/city/collection/collection_common.h"
#include "views/city/collection/collection_event.h"
#include "views/city/collection/collection_event_popups.h"
#include "views/city/collection/collection_level_reward.h"
#include "views/city/collection/collection_skin.h"
#include "views/city/collection/collection_view.h"
#include "views/common/collection_service.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The awards popup is replaced by a stub in the chest test, which reads the arguments it was
// opened with.
constexpr std::string_view kAwards = "common.awards_display";

// n activation ids spread over the category's pages in page order.
Value filled(int64_t category, int64_t n) {
    // The ids just count up from 1 and need not be real items, since the chests go by how many
    // there are. Each page takes ids up to its maxNumber; once n is used up, the remaining pages
    // still get an empty list. An n above the category's total is cut off there.
    Value rec = makeTable();
    int64_t id = 1;
    for (const Value& row : collection::pageRows(category)) {
        Value list = makeTable();
        for (int64_t k = 0; k < row.getInt("maxNumber") && n > 0; ++k, --n)
            list.asTable().append(id++);
        rec.set(collection::pageKey(category, row.getInt("subType")), list);
    }
    return rec;
}

// Builds a successful server answer with the changed collection members at the place in the store
// where the client merges them, under "3" and "73". The reward is left out altogether when there
// is none.
Value collectionMerge(const Value& members, const Value& reward = Value()) {
    Value data = makeMap({{"autoStore", makeMap({{"3", makeMap({{"73", members}})}})}});
    if (!reward.isNil()) data.set("reward", reward);
    return makeMap({{"code", 0}, {"data", data}});
}

// A hero card is a plain list, so position is meaning: id, star, a zero, quality, level and a
// text. The default level of 25 matters to the stage-up test, where the next stage asks for 40.
Value hero(int64_t id, int64_t star, int64_t quality = 3, int64_t level = 25) {
    return makeList({id, star, 0, quality, level, "0"});
}

class CollectionTest : public test::CityFixture {
protected:
    // The collection keeps state outside its views, so it is cleared before each test and again
    // after it; otherwise one test's activations would show in the next.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        collection::resetState();
    }
    void TearDown() override {
        collection::resetState();
        CityFixture::TearDown();
    }
    // The answers must be known before the city opens, so each test fills its actions first and
    // calls this afterwards.
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    void record(const Value& r) { setRecord(ModulesRecord::collectionModule, r); }
    // Files each card under its id as text. Lists count from 1, so get(1) reads the id. The cards
    // are merged into the store as a server answer would be.
    void heroes(std::initializer_list<Value> cards) {
        Value map = makeTable();
        for (const Value& c : cards)
            map.set(std::to_string(c.get(int64_t{1}).toInt()), c);
        merge(makeMap({{"autoStore", makeMap({{"2", map}})}}));
    }
    // Opens the screen and lets 0.6 seconds pass for its opening. The result is null when the top
    // screen is not a T, which is why callers assert on it first.
    template <class T>
    T* open(std::string_view view, std::vector<Value> args = {}) {
        ui_->stackUI(view, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    static std::string textOf(engine::Node* n) {
        auto* t = dynamic_cast<engine::Text*>(n);
        return t ? t->getString() : "<none>";
    }
    static std::string animOf(engine::SkeletonAnimation* a) {
        return a ? a->getCurrentAnimationName() : "<none>";
    }
    // A dot that exists but is hidden counts as no badge, like one that was never made.
    static bool badged(engine::Node* n) {
        engine::Node* dot = n ? n->getChildByName(uieasy::kRedDotName) : nullptr;
        return dot && dot->isVisible();
    }
    // Message boxes sit on the message layer and not on the view stack, so getStackTopView would
    // not find them. The result is null when none is open.
    ViewBase* messageBox() {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* v = dynamic_cast<ViewBase*>(child.get()))
                if (v->getViewName() == "common.message_box") return v;
        return nullptr;
    }
};

// --- the main screen -------------------------------------------------------------------------

TEST_F(CollectionTest, EquipChestsReadTheirThresholdsAndTheFullOneOpensOneShort) {
    start();
    // State 0 is not reached and 1 is ready to claim. The last two rows hold the edge: at 155 the
    // full chest is still closed, at 156 it is ready although its label reads "156/157".
    const struct {
        int64_t count;
        const char* half;
        const char* full;
        int64_t halfState, fullState;
    } cases[] = {
        {0, "0/78", "0/157", 0, 0},
        {78, "78/78", "78/157", 1, 0},
        {155, "155/78", "155/157", 1, 0},
        {156, "156/78", "156/157", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        record(filled(1, c.count));
        auto* v = open<CollectionView>(CollectionView::kViewName);
        ASSERT_NE(v, nullptr);
        const CollectionView::Panel& equip = v->panels()[0];
        EXPECT_EQ(equip.category, 1);
        EXPECT_EQ(equip.chests[0].label->getString(), c.half);
        EXPECT_EQ(equip.chests[1].label->getString(), c.full);
        EXPECT_EQ(equip.chests[0].state, c.halfState);
        EXPECT_EQ(equip.chests[1].state, c.fullState);
        EXPECT_EQ(animOf(equip.chests[1].anim), c.fullState == 1 ? "baoxiang_2" : "baoxiang_1");
        // The screen is closed after each case, so the next one is created from that case's
        // record.
        clearScreens();
    }
}

TEST_F(CollectionTest, AReadyChestClaimsAtItsOpenEventAndAnUnreachedOnePreviews) {
    test::StubViews stubs({std::string(kAwards)});
    Value actions = makeTable();
    // 78 is exactly the threshold of the half chest and well below the full one, so one record
    // gives both a ready chest and one out of reach.
    Value rec = filled(1, 78);
    // The copy keeps the claimed mark away from the record the test starts with; with a shared
    // table the half chest would count as received before it is tapped.
    Value claimed = rec.deepCopy();
    claimed.set("typeReward", makeList({"1_1"}));
    actions.set("atlas/getTypeLineReward", collectionMerge(claimed, makeMap({{"2143", 1}})));
    start(actions);
    record(rec);
    auto* v = open<CollectionView>(CollectionView::kViewName);
    ASSERT_NE(v, nullptr);
    // The full chest is not reached: its contents show, nothing is sent.
    v->onChestTap(1, 2);
    advance(0.2);
    // The stub was opened with the full chest's contents as a preview.
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0].getInt(2033), 1);
    EXPECT_EQ(stubs.opened()[0].args[1].describe(), "false");
    EXPECT_EQ(stubs.opened()[0].args[2].describe(), "");
    ui_->getStackTopView()->onClose();
    advance(0.3);
    // The half chest opens, and only at its "open" event is it claimed.
    v->onChestTap(1, 1);
    advance(0.1);
    // A tenth of a second after the tap the chest is still opening, so nothing may have been sent.
    // After 0.7 seconds in all the event has come and the request is out.
    EXPECT_TRUE(sent("atlas/getTypeLineReward").empty());
    advance(0.6);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("atlas/getTypeLineReward"), ElementsAre(R"({"type":1,"rewardType":1})"));
    // The new state comes from the answer's typeReward entry "1_1", and the chest changes to its
    // received animation with it.
    EXPECT_EQ(v->panels()[0].chests[0].state, collection::kReceived);
    EXPECT_EQ(animOf(v->panels()[0].chests[0].anim), "baoxiang_4");
    ASSERT_EQ(stubs.opened().size(), 2u);
    // This time the popup shows the reward out of the server's answer, one of item 2143, and not
    // the preview.
    EXPECT_EQ(stubs.opened()[1].args[0].getInt(2143), 1);
}

TEST_F(CollectionTest, TheLevelChestTakesTapsOnlyWhenItsRewardIsReady) {
    start();
    // Experience alone is not enough: level 0 with 500 takes no tap, and neither does the last
    // level, 40, with 9999. At level 2 the reward needs 140, so 139 fails and 140 passes.
    const struct {
        const char* record;
        bool taps;
        const char* label;
    } cases[] = {
        {R"({"level": 0, "exp": 500})", false, "Lv. 0/40"},
        {R"({"level": 2, "exp": 139})", false, "Lv. 2/40"},
        {R"({"level": 2, "exp": 140})", true, "Lv. 2/40"},
        {R"({"level": 40, "exp": 9999})", false, "Lv. 40/40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        record(jsonDecode(c.record).value());
        auto* v = open<CollectionView>(CollectionView::kViewName);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->levelChestTakesTaps(), c.taps);
        EXPECT_EQ(animOf(v->levelChest()), c.taps ? "baoxiang_2" : "baoxiang_1");
        EXPECT_EQ(textOf(v->getResourceNode("panel_level.lab_level")), c.label);
        // Requests add up over the cases, so each one counts only what its own tap has sent.
        const size_t before = sent("atlas/levelUp").size();
        // The handler is called directly even when the chest takes no taps, which shows that it
        // checks again by itself before sending.
        v->onLevelChestTap();
        advance(1);
        EXPECT_EQ(sent("atlas/levelUp").size() - before, c.taps ? 1u : 0u);
        clearScreens();
    }
}

TEST_F(CollectionTest, APanelOpensItsCategoryAndAClosingScreenRedrawsThePanels) {
    test::StubViews stubs({"city.collection.collection_common", "city.collection.collection_skin",
                           "city.collection.collection_event"});
    start();
    record(makeMap({{"1_1", makeList({201})}}));
    auto* v = open<CollectionView>(CollectionView::kViewName);
    ASSERT_NE(v, nullptr);
    // Positions 0, 3 and 4 hold categories 1, 4 and 5, which open three different screens: items,
    // skins and hero groups.
    for (size_t i : {0u, 3u, 4u}) {
        v->onPanelTap(v->panels()[i]);
        advance(0.3);
        ui_->getStackTopView()->onClose();
        advance(0.3);
    }
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.collection.collection_common 1",
                                                 "city.collection.collection_skin 4",
                                                 "city.collection.collection_event 5"));
    EXPECT_EQ(v->panels()[0].chests[0].label->getString(), "1/78");
    v->onPanelTap(v->panels()[0]);
    advance(0.3);
    // The record changes while another screen covers the panels. The chest label and the level
    // below can only be right if closing that screen redraws them.
    record(makeMap({{"1_1", makeList({201, 202, 203})}, {"level", 3}}));
    ui_->getStackTopView()->onClose();
    advance(0.3);
    EXPECT_EQ(v->panels()[0].chests[0].label->getString(), "3/78");
    EXPECT_EQ(textOf(v->getResourceNode("panel_level.lab_level")), "Lv. 3/40");
}

TEST_F(CollectionTest, AClosedCategoryToastsItsReason) {
    test::StubViews stubs({"city.collection.collection_common"});
    start();
    // Level 10 is too low for this category, so the tap must end in one toast and open no screen.
    setPlayer({{"level", 10}});
    auto* v = open<CollectionView>(CollectionView::kViewName);
    ASSERT_NE(v, nullptr);
    v->onPanelTap(v->panels()[0]);
    advance(0.3);
    EXPECT_TRUE(stubs.opened().empty());
    EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(CollectionTest, TheCardBadgeCountsGroupsToActivateNotGroupsToRaise) {
    start();
    // Heroes 5 and 18 make up group 4, so with both owned only the record decides between
    // activating and raising it.
    heroes({hero(5, 3), hero(18, 3)});
    const struct {
        const char* record;
        bool badge;
    } cases[] = {
        {R"({"5_1": {"4": 3}})", false},  // stage 4 in reach: CanUp
        {R"({})", true},                  // group 4 can be activated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        record(jsonDecode(c.record).value());
        auto* v = open<CollectionView>(CollectionView::kViewName);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(badged(v->panels()[4].widget), c.badge);
        clearScreens();
        // Takes group 4 back to stage 0 between the cases, as the next record is empty and names
        // no stage for it.
        record(makeMap({{"5_1", makeMap({{"4", 0}})}}));
    }
}

// --- item pages -----------------------------------------------------------------------------

TEST_F(CollectionTest, EquipmentAsksWithTheHeldCountTreasuresSendAtOnce) {
    Value actions = makeTable();
    // A list of answers for one request: the first applies when the type is 1, for the equipment,
    // and the second, without a condition, serves the treasure sent later.
    actions.set(
        "atlas/active",
        makeList(
            {makeMap(
                 {{"when", makeMap({{"type", 1}})},
                  {"code", 0},
                  {"data",
                   makeMap(
                       {{"autoStore",
                         makeMap(
                             {{"3", makeMap({{"73", makeMap({{"1_1", makeList({201})}})}})}})}})}}),
             collectionMerge(makeMap({{"2_13", makeList({40001})}}))}));
    start(actions);
    // Two of item 201 are held, which makes it ready to activate and supplies the number in the
    // question.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"201", 2}})}})}}));
    auto* v = open<CollectionCommonView>(CollectionCommonView::kViewName, {Value(1)});
    ASSERT_NE(v, nullptr);
    ASSERT_FALSE(v->gridItems().empty());
    // The page opens with its first item chosen, so the centre has something to show before any
    // tap.
    EXPECT_EQ(v->currentItem(), v->gridItems().front());
    for (int64_t id : v->gridItems())
        EXPECT_TRUE(id >= 201 && id <= 399) << id;
    EXPECT_TRUE(badged(v->iconOf(201)));
    v->selectItem(201);
    v->tryActivate();
    advance(0.6);
    ViewBase* box = messageBox();
    ASSERT_NE(box, nullptr);
    // While the question is open nothing may have been sent; the request waits for the confirm
    // button.
    EXPECT_TRUE(sent("atlas/active").empty());
    auto* asked = dynamic_cast<MessageBox*>(box);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->contentText(), langtool::formatStr(Value("tujian_equip_active_tip_2"), 2));
    EXPECT_NE(asked->contentText().find("hold 2"), std::string::npos);
    // A real touch on the button goes through the box's own handling, which calling the view
    // directly would skip.
    engine::touch::tap(engine::touch::centreOf(*box->getResourceNode("panel_box.btn_confirm")));
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(sent("atlas/active"), ElementsAre(R"({"type":1,"subType":1,"itemId":201})"));
    // The answer alone changes the page: the badge and the button go, and the progress counts one
    // item of 19.
    EXPECT_FALSE(badged(v->iconOf(201)));
    EXPECT_FALSE(v->getResourceNode("panel_center.btn_get")->isVisible());
    EXPECT_EQ(textOf(v->getResourceNode("panel_reward.lab_progress")), "1/19");
    // Not held: a tip, nothing sent.
    v->selectItem(202);
    v->tryActivate();
    advance(0.2);
    EXPECT_EQ(toasts().size(), 1u);
    // Still the one request from item 201; the refused item 202 must not have added another.
    EXPECT_EQ(sent("atlas/active").size(), 1u);
    clearScreens();

    // A treasure once in the treasure record is sent without asking.
    setRecord(ModulesRecord::treasureModule, makeMap({{"1", makeList({1, 40001, 0, 0})}}));
    auto* t = open<CollectionCommonView>(CollectionCommonView::kViewName, {Value(2)});
    ASSERT_NE(t, nullptr);
    t->selectItem(40001);
    t->tryActivate();
    ASSERT_TRUE(settle());
    // The count includes the equipment request from before, so the treasure's own is the second,
    // at index 1.
    EXPECT_EQ(sent("atlas/active").size(), 2u);
    EXPECT_EQ(sent("atlas/active")[1], R"({"type":2,"subType":13,"itemId":40001})");
}

TEST_F(CollectionTest, QualificationPicturesShowFromFourteen) {
    start();
    // One flag for each page in button order. Category 2 opens on subType 13, as the request in
    // the test above shows, and that page has no picture while the pages after it do.
    const struct {
        int64_t category;
        std::vector<bool> shown;  // by page
    } cases[] = {
        {1, {false, false, true, true, true}},
        {2, {false, true, true, true, true}},
        {3, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        auto* v = open<CollectionCommonView>(CollectionCommonView::kViewName, {Value(c.category)});
        ASSERT_NE(v, nullptr);
        // The number of buttons is checked first, because the loop selects pages by index up to
        // this size.
        ASSERT_EQ(v->pageButtons().size(), c.shown.size());
        std::vector<bool> got;
        for (size_t p = 0; p < c.shown.size(); ++p) {
            v->selectPage(p);
            got.push_back(v->getResourceNode("panel_center.panel_info_h.img_quality")->isVisible());
        }
        // The pages are compared as a whole, so a failure shows which of them differ and not just
        // the first.
        EXPECT_EQ(got, c.shown);
        clearScreens();
    }
}

// --- hero groups ----------------------------------------------------------------------------

TEST_F(CollectionTest, GroupsSixToAViewPageOwnedHeroesBright) {
    start();
    // Only hero 1 is owned. Group 1 needs heroes 1 and 4, so one group gives a bright picture, a
    // dark one and a count of 1 of 2.
    heroes({hero(1, 3)});
    auto* v = open<CollectionGroupView>(CollectionGroupView::kViewName, {Value(5)});
    ASSERT_NE(v, nullptr);
    // Page 1 places its 17 open groups on three view pages; the seventh starts the second.
    ASSERT_EQ(v->groups().size(), 17u);
    // Six groups to a view page: 17 make 6, 6 and 5.
    EXPECT_EQ(v->pageView()->getItems().size(), 3u);
    engine::Widget* seventh = v->groups()[6].widget;
    EXPECT_EQ(seventh->getParent()->getName(), "view_2");
    // The seventh group starts over in the first slot of its page, at the same place as the first
    // group on page one.
    EXPECT_EQ(seventh->getPosition(), (engine::Vec2{242, 600}));
    EXPECT_DOUBLE_EQ(seventh->getScale(), 0.52);
    const auto& sprites = v->groups()[0].sprites;  // heroes 1 and 4
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites.at(1)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(sprites.at(4)->getColor(), (engine::Color3B{60, 60, 60}));
    EXPECT_EQ(textOf(v->groups()[0].widget->getChildByName("lab_stage")),
              langtool::formatStr(Value("collect_group_count"), 1, 2));
    // No stage anywhere: the summary opens and closes at once.
    v->toggleSummary();
    EXPECT_FALSE(v->summary()->isVisible());
}

TEST_F(CollectionTest, AnActivationToastsOpensItsPopupAndRedrawsLater) {
    test::StubViews stubs({"city.collection.collection_event_active"});
    Value actions = makeTable();
    actions.set("atlas/active", collectionMerge(makeMap({{"5_1", makeMap({{"1", 1}})}})));
    start(actions);
    // Both heroes of group 1 are owned, and the record holds no stage for it, so it can be
    // activated.
    heroes({hero(1, 3), hero(4, 3)});
    auto* v = open<CollectionGroupView>(CollectionGroupView::kViewName, {Value(5)});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->groups()[0].widget->getChildByName("panel_active")->isVisible());
    v->activate(1);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("atlas/active"), ElementsAre(R"({"type":5,"subType":1,"itemId":1})"));
    // The answer has arrived, but the popup follows a moment later and must be there after 0.14
    // seconds. The page behind it is checked after 0.2 more, when it has been redrawn.
    EXPECT_TRUE(stubs.opened().empty());
    advance(0.14);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The popup gets the page, the group and the group's table row, from which it reads its
    // background frame.
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), 1);
    EXPECT_EQ(stubs.opened()[0].args[1].toInt(), 1);
    EXPECT_TRUE(stubs.opened()[0].args[2].get("spBgFrame").isString());
    advance(0.2);
    engine::Widget* g = v->groups()[0].widget;
    EXPECT_FALSE(g->getChildByName("panel_active")->isVisible());
    EXPECT_TRUE(g->getChildByName("img_activated")->isVisible());
    EXPECT_EQ(textOf(g->getChildByName("lab_stage")), langtool::getStr("current_stage") + "1");
    // The summary now holds stage 1's hit points of group 1.
    v->toggleSummary();
    EXPECT_TRUE(v->summary()->isVisible());
}

TEST_F(CollectionTest, TheDetailListsTheUnreachedStagesFirstAndRaisesTheGroup) {
    test::StubViews stubs({"city.collection.collection_event_up"});
    Value actions = makeTable();
    // The answer raises group 4 from stage 3 to 4 and brings a reward along.
    actions.set("atlas/active",
                collectionMerge(makeMap({{"5_1", makeMap({{"4", 4}})}}), makeMap({{"602", 50}})));
    start(actions);
    heroes({hero(5, 3), hero(18, 3)});
    record(makeMap({{"5_1", makeMap({{"4", 3}})}}));
    auto* d = open<CollectionEventPanel>(CollectionEventPanel::kViewName,
                                         {Value(5), Value(1), Value(4), Value()});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->stage(), 3);
    EXPECT_EQ(d->groupState(), collection::kCanUp);
    std::vector<int64_t> order;
    // The rows follow the same rule as stageOrder(3, 7): the stages still to reach come first.
    for (const auto& r : d->stageRows())
        order.push_back(r.stage);
    EXPECT_THAT(order, ElementsAre(4, 5, 6, 7, 1, 2, 3));
    // Reads the arrow's angle, which shows whether a row is folded: 270 on an open row, 90 on a
    // folded one.
    auto arrow = [](const CollectionEventPanel::StageRow& r) {
        return r.widget->getChildByName("node_content")
            ->getChildByName("chk_fold")
            ->getChildByName("img_arrow")
            ->getRotation();
    };
    // Only the next stage to reach starts unfolded, so the first row is 168 high and the second
    // 60.
    EXPECT_DOUBLE_EQ(d->stageRows()[0].widget->getContentSize().height, 168);
    EXPECT_DOUBLE_EQ(arrow(d->stageRows()[0]), 270);
    EXPECT_DOUBLE_EQ(d->stageRows()[1].widget->getContentSize().height, 60);
    EXPECT_DOUBLE_EQ(arrow(d->stageRows()[1]), 90);
    EXPECT_EQ(
        textOf(
            d->stageRows()[4].widget->getChildByName("node_content")->getChildByName("lab_state")),
        langtool::getStr("active"));
    // The button area shows because both heroes meet what stage 4 asks.
    EXPECT_TRUE(d->upArea()->isVisible());
    d->onStageUp();
    ASSERT_TRUE(settle());
    advance(0.15);
    EXPECT_EQ(d->stage(), 4);
    // After the raise the heroes, at the default level 25, fall short of the next stage, so the
    // area goes away again.
    EXPECT_FALSE(d->upArea()->isVisible());  // stage 5 asks level 40
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The popup is told the new stage, 4, not the one the group was at when the button was
    // pressed.
    EXPECT_EQ(stubs.opened()[0].args[2].toInt(), 4);
}

TEST_F(CollectionTest, ARefusedStageUpChangesNothing) {
    test::StubViews stubs({"city.collection.collection_event_up"});
    Value actions = makeTable();
    // Any code other than 0 is a refusal. This answer also carries no data, so there is nothing to
    // merge.
    actions.set("atlas/active", makeMap({{"code", 5}, {"message", "no"}}));
    start(actions);
    heroes({hero(5, 3), hero(18, 3)});
    record(makeMap({{"5_1", makeMap({{"4", 3}})}}));
    auto* d = open<CollectionEventPanel>(CollectionEventPanel::kViewName,
                                         {Value(5), Value(1), Value(4), Value()});
    ASSERT_NE(d, nullptr);
    d->onStageUp();
    ASSERT_TRUE(settle());
    // The wait is twice the 0.15 seconds after which the accepted stage-up has its popup open, so
    // a popup that came by mistake would be seen.
    advance(0.3);
    EXPECT_EQ(sent("atlas/active").size(), 1u);
    EXPECT_EQ(d->stage(), 3);
    EXPECT_TRUE(d->upArea()->isVisible());
    EXPECT_TRUE(stubs.opened().empty());
}

TEST_F(CollectionTest, TheStageUpAndActivationPopups) {
    start();
    // Opened directly with page 1, group 4 and stage 4, without a request before it; the label
    // then reads "(4/7)".
    auto* up = open<CollectionEventUpPanel>(CollectionEventUpPanel::kViewName,
                                            {Value(1), Value(4), Value(4), Value()});
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(textOf(up->getResourceNode("panel_bg.panel_group.lab_stage")), "(4/7)");
    EXPECT_NE(up->getResourceNode("panel_bg.node_attrs")->getChildByName("attr_1"), nullptr);
    clearScreens();

    // Stacked without the open helper, because its 0.6 seconds would run past the start of the
    // animation, which is what the next checks look at.
    ui_->stackUI(CollectionEventActivePanel::kViewName, {Value(1), Value(4), Value()});
    auto* a = dynamic_cast<CollectionEventActivePanel*>(ui_->getStackTopView());
    ASSERT_NE(a, nullptr);
    // The panel starts 1200 to the left of and below its resting place, so the place to expect is
    // worked out from where it stands now.
    const engine::Vec2 home = a->groupPanel()->getPosition() + engine::Vec2{1200, 1200};
    const engine::Vec2 bg = a->background()->getPosition();
    EXPECT_FALSE(a->groupPanel()->isVisible());
    EXPECT_FALSE(a->stamp()->isVisible());
    // By 0.8 seconds the panel has arrived; the stamp is checked at 2 seconds, when it is visible
    // at 1.5 times its size and the background sits 5 off in both directions.
    advance(0.8);
    EXPECT_TRUE(a->groupPanel()->isVisible());
    EXPECT_EQ(a->groupPanel()->getPosition(), home);
    advance(1.2);
    EXPECT_TRUE(a->stamp()->isVisible());
    EXPECT_DOUBLE_EQ(a->stamp()->getScale(), 1.5);
    EXPECT_EQ(a->background()->getPosition(), (bg + engine::Vec2{-5, -5}));
}

// --- skins and levels -------------------------------------------------------------------------

TEST_F(CollectionTest, SkinCardsByQualityTheirStatesAndActions) {
    test::StubViews stubs({"common.obtain_way.obtain_way"});
    Value actions = makeTable();
    actions.set("atlas/active", collectionMerge(makeMap({{"4_1", makeList({8014})}})));
    start(actions);
    // Skin 8014 is owned but missing from the collection record, which is the state that allows
    // activating it.
    setRecord(ModulesRecord::skinModule, makeMap({{"8014", 1}}));
    auto* v = open<CollectionEventView>(CollectionEventView::kViewName, {Value(4)});
    ASSERT_NE(v, nullptr);
    ASSERT_FALSE(v->cards().empty());
    // Comparing neighbours is enough to prove the whole order. Both comparisons are strict, so an
    // item listed twice would fail as well.
    for (size_t i = 1; i < v->cards().size(); ++i) {
        const auto& a = v->cards()[i - 1].entry;
        const auto& b = v->cards()[i].entry;
        EXPECT_TRUE(a.quality > b.quality || (a.quality == b.quality && a.itemId > b.itemId));
    }
    size_t owned = 0, other = 0;
    // Finds the card of the owned skin and, as the other one, the last card that is not it. The
    // indexes are used again after the activation, as the order depends on quality and id and not
    // on the state.
    for (size_t i = 0; i < v->cards().size(); ++i) {
        if (v->cards()[i].entry.itemId == 8014) {
            owned = i;
        } else {
            other = i;
        }
    }
    EXPECT_EQ(v->skinState(8014), collection::kCanActive);
    // An owned skin stays as dark as this until it is activated, and then goes to full brightness.
    EXPECT_DOUBLE_EQ(v->cards()[owned].brightness, 0.2);
    EXPECT_TRUE(v->cards()[owned].widget->getChildByName("img_active_mark")->isVisible());
    // A skin that is not owned opens the ways to obtain it, with its item id, and sends nothing;
    // the one request checked below belongs to the owned card.
    v->onCard(other);
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), v->cards()[other].entry.itemId);
    ui_->getStackTopView()->onClose();
    advance(0.3);
    v->onCard(owned);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("atlas/active"), ElementsAre(R"({"type":4,"subType":1,"itemId":8014})"));
    // The answer's list under "4_1" turns the state to active, and the card, its tip and the
    // progress follow without reopening the screen.
    EXPECT_EQ(v->skinState(8014), collection::kActive);
    EXPECT_DOUBLE_EQ(v->cards()[owned].brightness, 1);
    EXPECT_FALSE(v->cards()[owned].widget->getChildByName("lab_tip")->isVisible());
    EXPECT_EQ(textOf(v->getResourceNode("panel_reward.lab_progress")), "1/16");
}

TEST_F(CollectionTest, TheLevelListPutsTheReachedLevelsLast) {
    start();
    record(makeMap({{"level", 5}, {"exp", 77}}));
    auto* v = open<CollectionLvRewardsPanel>(CollectionLvRewardsPanel::kViewName);
    ASSERT_NE(v, nullptr);
    const auto items = v->list()->getItems();
    // Levels 2 to 40 make 39 rows; level 1 has none.
    ASSERT_EQ(items.size(), 39u);
    // The list begins with the next level to reach, 6, and ends with the one reached last, 5. The
    // first row also shows the present 77 experience against the 260 it asks for.
    EXPECT_EQ(items.front()->getName(), "level_6");
    EXPECT_EQ(items.back()->getName(), "level_5");
    EXPECT_EQ(textOf(items.front()->getChildByName("lab_exp")), "77/260");
    size_t received = 0;
    for (engine::Widget* w : items)
        received += w->getChildByName("img_received")->isVisible() ? 1 : 0;
    // The four marks are levels 2, 3, 4 and 5.
    EXPECT_EQ(received, 4u);
}

}  // namespace
