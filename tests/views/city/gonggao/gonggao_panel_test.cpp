// The notice board on the real view stack: the order of the notices, the city's read record and
// highest id, the claim, the login's board that keeps nothing, the empty board and the
// decoration's timing; and the rules of the order, the ids and the read marks.

#include "views/city/gonggao/gonggao_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/number.h"
#include "engine/skeleton_animation.h"
#include "stub_views.h"
#include "uieasy/red_dot_easy.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"
#include "views/city/gonggao/gonggao_rules.h"

namespace {

using ::testing::ElementsAre;

// A nil order or nil items leaves the key out of the record altogether, so a case can tell a
// notice without an order from one whose order is 0.
Value notice(const Value& id, const Value& order, const Value& items = Value()) {
    Value n = makeMap({{"id", id}, {"title", "Notice"}, {"content", "Body"}});
    if (!order.isNil()) n.set("orderId", order);
    if (!items.isNil()) n.set("items", items);
    return n;
}

// Keeps the order of the notices and returns the ids as Values, so number ids and text ids can be
// compared in one list.
std::vector<Value> idsOf(const std::vector<Value>& notices) {
    std::vector<Value> out;
    for (const Value& n : notices)
        out.push_back(n.get("id"));
    return out;
}

// A missing order is not read as 0 here. In the list case the orders are none, -3 and 0 for ids 1,
// 4 and 6, and the result is 6, 4, 1. If a missing order counted as 0, notice 1 would tie with 6
// and come first by its lower id.
TEST(GonggaoRules, OrderByOrderIdHighestFirstThenIdWithoutOrderLast) {
    const struct {
        const char* name;
        Value notices;
        std::vector<Value> ids;
    } cases[] = {
        {"equal orders by the lower id",
         makeMap({{"3", notice(3, 5)}, {"8", notice(8, 9)}, {"2", notice(2, 9)}}),
         {Value(2), Value(8), Value(3)}},
        {"no order after every order, a list",
         makeList({notice(1, Value()), notice(4, -3), notice(6, 0)}),
         {Value(6), Value(4), Value(1)}},
        {"ids that are no numbers after the others",
         makeList({notice("x", 1), notice(9, 1)}),
         {Value(9), Value("x")}},
        {"entries that are not records are skipped",
         makeList({Value("seven"), notice(5, 0), Value(3)}),
         {Value(5)}},
        {"not a collection", Value("text"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(gonggao_rules::orderNotices(c.notices)), c.ids);
    }
}

// Covers the small helpers on input of mixed quality: ids that are not numbers, an item count that
// is text, a stored record of the wrong type and a claim record that is nil.
TEST(GonggaoRules, HighestIdItemsClaimedFlagAndStoredRecord) {
    // The text id is passed over, so the highest of "a", 4 and 2 is 4. With no number id left, or
    // no notices at all, the result is -1.
    EXPECT_EQ(gonggao_rules::highestId({notice("a", 1), notice(4, 1), notice(2, 1)}), 4);
    EXPECT_EQ(gonggao_rules::highestId({notice("a", 1)}), -1);
    EXPECT_EQ(gonggao_rules::highestId({}), -1);
    // The item with the count "many" is dropped and the other two come back by the number of their
    // id: 901 before 10002. Sorted as text, "10002" would come first.
    const auto items = gonggao_rules::noticeItems(
        notice(1, 1, makeMap({{"10002", 5}, {"10001", "many"}, {"901", 2}})));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(textOrNumberText(items[0].first), "901");
    EXPECT_EQ(textOrNumberText(items[1].first), "10002");
    // A stored value that is no table still yields a table, so the marks can be set on it.
    EXPECT_TRUE(gonggao_rules::readRecord(Value("broken")).isTable());
    // The claim flag is looked up under "bulletinReward" followed by the notice's id, so the flag
    // of notice 7 says nothing about notice 8.
    EXPECT_TRUE(gonggao_rules::rewardClaimed(makeMap({{"bulletinReward7", 1}}), notice(7, 1)));
    EXPECT_FALSE(gonggao_rules::rewardClaimed(makeMap({{"bulletinReward7", 1}}), notice(8, 1)));
    EXPECT_FALSE(gonggao_rules::rewardClaimed(Value(), notice(7, 1)));
}

// In the record 0 means the title has a dot and 1 means the notice was opened. The initial flag
// tells a notice being added to the board from one being shown. Unclaimed items hold the mark at 0
// in both situations, and even turn an earlier 1 back to 0 when the notice is added.
TEST(GonggaoRules, MarksOfANoticeAddedAndShown) {
    const Value items = makeMap({{"10002", 5}});
    const struct {
        const char* name;
        Value before;  // the entry before, nil for none
        Value items;
        bool initial;
        bool claimed;
        int64_t after;
    } cases[] = {
        {"a new notice added gets a dot", Value(), Value(), true, false, 0},
        {"an opened one added keeps its mark", Value(1), Value(), true, false, 1},
        {"shown: opened", Value(0), Value(), false, false, 1},
        {"shown with items unclaimed keeps its dot", Value(0), items, false, false, 0},
        {"shown with items claimed: opened", Value(0), items, false, true, 1},
        {"added with items unclaimed gets the dot again", Value(1), items, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value record = makeTable();
        // For a nil before, the record stays without an entry for notice 4, which is how a notice
        // never seen before looks.
        if (!c.before.isNil()) record.set(4, c.before);
        // The record is changed in place, so the check below reads the same table that was passed
        // in.
        gonggao_rules::markNotice(record, notice(4, 1, c.items), c.initial, c.claimed);
        EXPECT_EQ(record.get(4), Value(c.after));
    }
}

// Tests reach the board in two ways: openFromCity() goes through the city's button and the
// scripted list reply, while the others stack the view directly and choose the notices and the
// second argument themselves.
class NoticeBoard : public test::CityFixture {
protected:
    // The demo's notices (2, 8, 3; 8 with items) and its claim reply.
    Value demoActions() const {
        // This helper returns a value, so the fatal ASSERT macros of GoogleTest cannot be used in
        // it. A file that can't be read is reported by the EXPECT and replaced with an empty JSON
        // object.
        auto text = readWholeFile(GAME_BINARY_DIR "/tools/demo-script/demo.json");
        EXPECT_TRUE(text);
        auto script = jsonDecode(text ? *text : std::string("{}"));
        EXPECT_TRUE(script);
        const Value actions = script->get("ws").get("actions");
        // Just the two bulletin replies are taken from the demo script, so its other actions have
        // no influence on these tests.
        return makeMap({{"bulletin/getBulletinList", actions.get("bulletin/getBulletinList")},
                        {"bulletin/getBulletinReward", actions.get("bulletin/getBulletinReward")}});
    }
    // Looks the view up by name and gives null when it is not on the stack, which is also how the
    // tests check that the board has closed.
    GonggaoPanel* board() const {
        return dynamic_cast<GonggaoPanel*>(ui_->getStackViewByName(GonggaoPanel::kViewName));
    }
    // Needs startServer(demoActions()) first, because the notices come from the scripted reply.
    // The result is null if the board did not open, so callers assert it before use.
    GonggaoPanel* openFromCity() {
        openCity();
        tap("btn_gonggao");
        EXPECT_TRUE(settle());
        advance(0.5);
        return board();
    }
    // Seeding and reading must build the key from the same id as the board does. With a different
    // id, the checks that nothing was stored would pass without proving anything.
    std::string key(std::string_view keyTemplate) const {
        return userdata::keyWith(keyTemplate, Value(500012));
    }
    // One entry per title, in the order of the list. A title without a dot node and one whose dot
    // is hidden both count as false.
    std::vector<bool> dots(GonggaoPanel& view) const {
        std::vector<bool> out;
        for (engine::Widget* b : view.titles().getItems()) {
            engine::Node* dot = b->getChildByName(uieasy::kRedDotName);
            out.push_back(dot && dot->isVisible());
        }
        return out;
    }
    // The index counts from 0, while the board's current() counts from 1: tapping index 1 makes
    // current() 2.
    void tapTitle(GonggaoPanel& view, size_t index) {
        engine::touch::tap(engine::touch::centreOf(*view.titles().getItems().at(index)));
        advance(0.3);
    }
    // A failed ASSERT here leaves this helper but not the test that called it, so the test's later
    // checks still run.
    void tapAt(GonggaoPanel& view, std::string_view path) {
        engine::Node* n = view.getResourceNode(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        ASSERT_TRUE(settle());
    }
    // Taps a point near the corner of the screen, away from the panel, which closes the board.
    void closeOutside() {
        engine::touch::tap({20, 20});
        advance(0.3);
    }
};

// Follows one record from before the opening until after the closing: what was seeded, which dots
// it leads to, and what is stored in the end.
TEST_F(NoticeBoard, TheCitysBoardOrdersMarksTheFirstAndKeepsItsRecord) {
    startServer(demoActions());
    // A stale entry of a notice no longer listed, and notice 3 opened before.
    userdata::setLocalData(key(userdata::KEY.GG_REWARD_RECORD), makeMap({{"3", 1}, {"77", 0}}));
    // The record has to be seeded before this call, since the dots set up at opening depend on it.
    GonggaoPanel* view = openFromCity();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(idsOf(view->notices()), (std::vector<Value>{Value(2), Value(8), Value(3)}));
    // Notice 2 is shown without a tap, because the first title is selected at opening.
    EXPECT_EQ(view->current(), 1u);
    // The highest id is stored, not the id of the first notice: 8, although 2 leads the list.
    EXPECT_EQ(userdata::getLocalData(key(userdata::KEY.GG_MAX_ID)), Value(8));
    // Notice 2 loses its dot by being shown, 8 is new and gets one, and 3 has none because its
    // seeded mark is 1.
    EXPECT_THAT(dots(*view), ElementsAre(false, true, false));
    // Notice 8 carries items: opened, it keeps its dot until claimed; the reward row shows.
    tapTitle(*view, 1);
    EXPECT_EQ(view->current(), 2u);
    EXPECT_THAT(dots(*view), ElementsAre(false, true, false));
    EXPECT_TRUE(view->getResourceNode("panel_gonggao.panel_reward")->isVisible());
    EXPECT_TRUE(view->getResourceNode("panel_gonggao.panel_reward.btn_get")->isVisible());
    // The height the content list has while the reward row is shown.
    EXPECT_EQ(view->getResourceNode("panel_gonggao.list_content")->getContentSize().height, 375);
    EXPECT_EQ(view->getResourceNode("panel_gonggao.panel_reward.node_items")->getChildren().size(),
              2u);
    // The shown title is off, so a second tap does nothing.
    EXPECT_FALSE(view->titles().getItems()[1]->isEnabled());
    closeOutside();
    EXPECT_EQ(board(), nullptr);
    // Read after closing: 2 was shown and 3 keeps its seeded 1, both opened. Notice 8 was shown
    // too but its items are unclaimed, so it stays 0. The entry of 77, which is not in the list,
    // is gone.
    const Value stored = userdata::getLocalData(key(userdata::KEY.GG_REWARD_RECORD));
    EXPECT_EQ(stored.get(2), Value(1));
    EXPECT_EQ(stored.get(3), Value(1));
    EXPECT_EQ(stored.get(8), Value(0));
    EXPECT_TRUE(stored.get(77).isNil());
}

// The claim changes the board at once, while the view with the rewards opens a moment later; the
// test looks at both points in time.
TEST_F(NoticeBoard, AClaimHidesTheButtonStampsTicksAndShowsTheRewardLater) {
    startServer(demoActions());
    // Stands in for the rewards view and records its arguments, so it has to exist before the
    // claim.
    test::StubViews stubs({"common.awards_display"});
    GonggaoPanel* view = openFromCity();
    ASSERT_NE(view, nullptr);
    tapTitle(*view, 1);
    // Drops what opening the city and the board sent, so the claim is looked for among new
    // messages.
    server_.received.clear();
    tapAt(*view, "panel_gonggao.panel_reward.btn_get");
    EXPECT_THAT(sent("bulletin/getBulletinReward"), ElementsAre(R"({"bulletinId":8})"));
    // Checked before the clock moves on. The next lines show that the button, the stamp and the
    // ticks do not wait for the rewards view.
    EXPECT_TRUE(stubs.opened().empty());
    EXPECT_FALSE(view->getResourceNode("panel_gonggao.panel_reward.btn_get")->isVisible());
    EXPECT_TRUE(view->getResourceNode("panel_gonggao.panel_reward.img_claimed")->isVisible());
    for (const Ref<engine::Node>& icon :
         view->getResourceNode("panel_gonggao.panel_reward.node_items")->getChildren())
        EXPECT_NE(nodetool::get(*icon, "img_tick"), nullptr);
    // No record was seeded in this test, so notice 3 still has its dot, unlike in the test above.
    // Notice 2 was shown at opening, and the claim has cleared the dot of 8.
    EXPECT_THAT(dots(*view), ElementsAre(false, false, true));
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The view's first argument maps item ids to counts: 100 of item 10002.
    EXPECT_EQ(stubs.opened()[0].args.at(0).get(Value(int64_t{10002})), Value(int64_t{100}));
}

// The second argument, false, makes this the login's board. Notice 1 carries unclaimed items,
// which would give it a dot on the city's board, so the absence of dots comes from that argument.
TEST_F(NoticeBoard, TheLoginsBoardShowsNoDotsAndStoresNothing) {
    startServer();
    openCity();
    ui_->stackUI(GonggaoPanel::kViewName,
                 {makeMap({{"1", notice(1, 1, makeMap({{"10002", 5}}))}, {"4", notice(4, 2)}}),
                  Value(false)});
    advance(0.5);
    GonggaoPanel* view = board();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(idsOf(view->notices()), (std::vector<Value>{Value(4), Value(1)}));
    EXPECT_THAT(dots(*view), ElementsAre(false, false));
    tapTitle(*view, 1);
    // The reward row is drawn alike on both boards.
    EXPECT_TRUE(view->getResourceNode("panel_gonggao.panel_reward.btn_get")->isVisible());
    // The board is closed before the storage is read, so anything written at closing would be
    // noticed as well.
    closeOutside();
    EXPECT_EQ(board(), nullptr);
    EXPECT_TRUE(userdata::getLocalData(key(userdata::KEY.GG_MAX_ID)).isNil());
    EXPECT_TRUE(userdata::getLocalData(key(userdata::KEY.GG_REWARD_RECORD)).isNil());
}

// Four inputs leave no notice: nil, an empty table, a list whose entry is not a record, and a bare
// title and content. The last is a map whose entries are texts, not records, so nothing in it
// counts as a notice.
TEST_F(NoticeBoard, WithoutNoticesTheBoardSaysSoAndStoresNothing) {
    startServer();
    openCity();
    for (const Value& none : {Value(), makeTable(), makeList({Value("seven")}),
                              makeMap({{"title", "Welcome"}, {"content", "c"}})}) {
        SCOPED_TRACE(jsonEncode(none));
        ui_->stackUI(GonggaoPanel::kViewName, {none, Value(true)});
        advance(0.5);
        GonggaoPanel* view = board();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->getResourceNode("panel_gonggao.panel_empty")->isVisible());
        // Besides the visible panel, the text node inside it must have been created.
        EXPECT_NE(nodetool::get(*view->getResourceNode("panel_gonggao.panel_empty"), "rich_empty"),
                  nullptr);
        // Each round closes its board; otherwise board() could find the one of the round before.
        closeOutside();
        EXPECT_EQ(board(), nullptr);
        EXPECT_TRUE(userdata::getLocalData(key(userdata::KEY.GG_MAX_ID)).isNil());
        EXPECT_TRUE(userdata::getLocalData(key(userdata::KEY.GG_REWARD_RECORD)).isNil());
    }
}

// Each event is bracketed by a check just before and just after it. The times add up from the
// opening, so changing one advance() shifts the checks that follow.
TEST_F(NoticeBoard, TheBirdsFirstFlyAtOneSecondAndTheJumperJumpsAtTwentyOne) {
    startServer();
    openCity();
    ui_->stackUI(GonggaoPanel::kViewName, {makeList({notice(1, 1)}), Value(true)});
    advance(0.9);
    GonggaoPanel* view = board();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->bird(0), nullptr);
    // At 0.9 s the first bird still waits at its place off the screen.
    EXPECT_EQ(view->bird(0)->getPosition(), (engine::Vec2{-100, -100}));
    advance(0.2);
    // A flight takes 2 to 5 birds: the first two leave the park at once, the others may.
    EXPECT_GT(view->bird(0)->getPositionX(), 900);
    EXPECT_GT(view->bird(1)->getPositionX(), 900);
    ASSERT_NE(view->jumper(), nullptr);
    // The clock goes from 1.1 s to 20.9 s here, just short of the jump; the next 0.2 s carries it
    // to 21.1 s.
    advance(19.8);
    EXPECT_NE(view->jumper()->getCurrentAnimationName(0), "jump2");
    advance(0.2);
    EXPECT_EQ(view->jumper()->getCurrentAnimationName(0), "jump2");
    EXPECT_EQ(view->jumper()->getScale(), 0.5);
    // At 22.5 s the jump is over, and the jumper has its smaller scale and its final position.
    advance(1.4);
    EXPECT_EQ(view->jumper()->getScale(), 0.3);
    EXPECT_EQ(view->jumper()->getPosition(), (engine::Vec2{1200, 45}));
}

}  // namespace
