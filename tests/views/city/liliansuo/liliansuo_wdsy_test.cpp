// The tower's floor screen on the real view stack against the test server: the column of floor
// slots, the guard and the complete tower, the line chest (preview, claim at its "open" event,
// a refusal, a screen closed meanwhile, an opening without the event), the sweep's checks, and
// the battle's continuation and results, won, lost, left, foreign and on the last floor.

#include "views/city/liliansuo/liliansuo_wdsy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_overlay.h"
#include "engine/touch_injection.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "node_text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/liliansuo/liliansuo_wdsy_common.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the floor screen with advance() and reads what comes out of it. Three plain tests call
// the helper functions without a screen, and the rest share a fixture. There begin() starts the
// server and the city, open() writes the tower record and then stacks the screen, and a tap or a
// posted message sets it going. Outcomes are read from the screen's nodes, the stubbed views, the
// message log and the requests the server received. The record has to be in place before the
// screen opens or a win is posted, since the floors shown follow from it.
constexpr std::string_view kFloors = WDSYView::kViewName;
constexpr std::string_view kFight = "city.liliansuo.liliansuo_wdsy_fight";
constexpr std::string_view kSweep = "common.sweep";
constexpr std::string_view kAwards = "common.awards_display";
// Scene id of tower 1. The preview and the sweep receive it, and a battle result must carry it to
// concern this screen, while opening the screen and onBattleStartPrev use the plain tower number
// 1.
constexpr int64_t kTower1 = 120100;
// hero4's "die", then the fade and the pause.
constexpr double kDeath = 1.0 + 0.2;

// A reply with code 0 counts as success; the refusal further down uses code 5 and a message
// instead.
Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// Nests the fields the way a reply carries a changed tower record. Merging it is what moves the
// chest on after a claim, without the test writing the record itself.
Value towerStore(const Value& fields) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"25", fields}})}})}});
}

TEST(TowerColumn, EachSlotShowsItsFloorsKind) {
    struct Case {
        int64_t floor;
        std::optional<int64_t> kind;
    };
    // The last floor is 10. Even floors give kind 1 and odd ones kind 2, also below the ground:
    // with floor 1 in the middle the lowest slot stands for floor -1. Floor 10 gives 3 although it
    // is even, and floor 11 has no picture.
    const Case cases[] = {{-1, 2}, {0, 1}, {1, 2}, {8, 1}, {9, 2}, {10, 3}, {11, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        EXPECT_EQ(liliansuo::floorPictureKind(c.floor, 10), c.kind);
    }
}

TEST(TowerColumn, TheBubbleDrawGivesTheEndsHalfAsOften) {
    struct Case {
        double r;
        int64_t n;
    };
    // The results fit rounding r * 7 and adding 1, so bubbles 1 and 8 get half a step each. The
    // first border is 1/14, about 0.0714: 0.071 * 7 = 0.497 rounds to 0 and gives 1, while 0.072 *
    // 7 = 0.504 gives 2. The last border is 13/14, about 0.9286, between 0.928 and 0.929.
    for (const Case& c : {Case{0, 1}, Case{0.071, 1}, Case{0.072, 2}, Case{0.5, 5}, Case{0.928, 7},
                          Case{0.929, 8}, Case{0.9999, 8}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(liliansuo::bubbleNumber(c.r), c.n);
    }
}

TEST(TowerColumn, ALaterPairOfAnItemReplacesAnEarlierOne) {
    const Value rewards =
        liliansuo::rewardMap(makeList({makeList({10002, 100}), makeList({901, 5}),
                                       makeList({10002, 40}), makeList({902}), Value("junk")}));
    // The counts are not added up, which would give 140. A pair without a count gives 0, and the
    // entry that is no pair is passed over.
    EXPECT_EQ(rewards.get(10002), Value(40));
    EXPECT_EQ(rewards.get(901), Value(5));
    EXPECT_EQ(rewards.get(902), Value(0));
}

// Shared by the screen tests. A test calls begin() once and then open() for each state it wants,
// with clearScreens() in between where it needs a fresh screen.
class TowerFloorsTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    void begin(Value actions = makeTable()) {
        if (actions.get("tower/getLineReward").isNil())
            actions.set("tower/getLineReward",
                        ok(towerStore(makeMap({{"rewardLine", makeMap({{"1", makeList({5})}})}}))));
        startServer(actions);
        openCity();
        // Listening starts after the city is open, so the log holds just what the tower screen
        // causes afterwards.
        messages_.listen({"MsgGuideClick", "liliansuo_wdsy_entrance_reset"});
    }
    // Shows the floor after the passed ones: open(4) puts floor 5 in the middle. The record goes
    // in before the screen is stacked. Gives null when another view is on top, so callers assert
    // the result first.
    WDSYView* open(int64_t passed, const Value& claimed = makeTable()) {
        setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeMap({{"1", passed}})},
                                                       {"rewardLine", makeMap({{"1", claimed}})}}));
        ui_->stackUI(kFloors, {Value(1)});
        advance(0.6);
        return dynamic_cast<WDSYView*>(ui_->getStackTopView());
    }
    template <class T = engine::Node>
    static T* at(WDSYView& v, std::string_view path) {
        return dynamic_cast<T*>(v.getResourceNode(path));
    }
    static std::string text(WDSYView& v, std::string_view path) {
        return test::nodeText(v.getResourceNode(path));
    }
    static bool touchable(WDSYView& v) {
        return at<engine::Widget>(v, "node_enemy")->isTouchEnabled();
    }
    std::vector<std::string> sent(std::string_view action) const {
        std::vector<std::string> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action)
                out.push_back(m.get("type").describe() + "/" + m.get("towerId").describe());
        return out;
    }
    void tapChest(WDSYView& v) {
        engine::touch::tap(engine::touch::centreOf(*at(v, "node_reward.node_box")));
    }

    MessageLog messages_;
};

TEST_F(TowerFloorsTest, TheColumnCentresTheCurrentFloor) {
    begin();
    struct Case {
        int64_t passed;
        const char* label;
        std::vector<std::optional<int64_t>> kinds;  // slots 1 to 5
    };
    // Slot 3 holds the current floor, one above those passed. With 8 passed the slots stand for
    // floors 7 to 11, giving kinds 2, 1, 2, 3 and none; with 9 passed they stand for 8 to 12 and
    // the last two are empty.
    const Case cases[] = {
        {0, "1", {2, 1, 2, 1, 2}},
        {8, "9", {2, 1, 2, 3, std::nullopt}},
        {9, "10", {1, 2, 3, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WDSYView* v = open(c.passed);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(text(*v, "node_floor.dijiceng"), c.label);
        for (int k = 0; k < WDSYView::kSlots; ++k) {
            SCOPED_TRACE(k + 1);
            engine::ImageView* slot = v->slots()[static_cast<size_t>(k)];
            // A slot beyond the last floor is hidden, and its picture is then of no interest.
            EXPECT_EQ(slot->isVisible(), c.kinds[static_cast<size_t>(k)].has_value());
            if (c.kinds[static_cast<size_t>(k)]) {
                EXPECT_EQ(slot->getPictureName(),
                          liliansuo::floorPicture(1, *c.kinds[static_cast<size_t>(k)]));
            }
        }
        EXPECT_TRUE(at(*v, "node_enemy")->isVisible());
        clearScreens();
    }
}

TEST_F(TowerFloorsTest, ACompleteTowerOpensWithoutGuardOrTip) {
    begin();
    WDSYView* v = open(10);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(at(*v, "node_enemy")->isVisible());
    // There is no floor 11 to move to, so the label stays at the last floor. The message about the
    // deepest floor belongs to winning it and must not appear on a mere opening.
    EXPECT_EQ(text(*v, "node_floor.dijiceng"), "10");
    EXPECT_THAT(toasts(), IsEmpty());
}

TEST_F(TowerFloorsTest, TheGuardOpensThePreviewOfItsFloor) {
    begin();
    // The stub has to exist before the guard is tapped; it takes the place of the battle preview
    // and keeps the arguments it was opened with.
    test::StubViews stubs({std::string(kFight)});
    WDSYView* v = open(4);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(touchable(*v));
    EXPECT_EQ(at(*v, "node_enemy")->getPosition(), WDSYView::kEnemyPos);
    EXPECT_NE(at(*v, "node_enemy")->getChildByName("spine_hero"), nullptr);
    // Floor 5 has no immunity; floor 4 is immune to magic.
    EXPECT_EQ(at(*v, "node_enemy")->getChildByName("spine_buff"), nullptr);
    v->tapGuard();
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const auto& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 4u);
    // The preview gets the scene id, the floor to fight, a record with the floor's line reward and
    // the tower number. Item 10002 is the one the chest of floor 5 previews too.
    EXPECT_EQ(args[0], Value(kTower1));
    EXPECT_EQ(args[1], Value(5));
    EXPECT_EQ(args[2].get("lineReward").get(1).get(1), Value(10002));
    EXPECT_EQ(args[3], Value(1));
    EXPECT_THAT(messages_.lines, ElementsAre("MsgGuideClick node_enemy"));
    clearScreens();
    WDSYView* magic = open(3);
    ASSERT_NE(magic, nullptr);
    EXPECT_NE(at(*magic, "node_enemy")->getChildByName("spine_buff"), nullptr);
}

TEST_F(TowerFloorsTest, TheChestShowsTheNextLineAfterTheLastClaimed) {
    begin();
    struct Case {
        const char* name;
        Value claimed;
        int64_t passed;
        std::optional<int64_t> floor;  // none: hidden
        bool claimable;
    };
    const Case cases[] = {
        {"nothing claimed, floor 5 ahead", makeTable(), 4, 5, false},
        {"floor 5 passed", makeTable(), 5, 5, true},
        {"line 5 claimed", makeList({5}), 7, 10, false},
        {"every line claimed", makeList({5, 10}), 10, std::nullopt, false},
        {"a claimed list that is no list counts as empty", Value("x"), 6, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WDSYView* v = open(c.passed, c.claimed);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(at(*v, "node_reward")->isVisible(), c.floor.has_value());
        if (c.floor) {
            // Asserted before the chest is dereferenced, which would be undefined on an empty one.
            ASSERT_TRUE(v->chest());
            EXPECT_EQ(v->chest()->floor, *c.floor);
            EXPECT_EQ(v->chest()->claimable, c.claimable);
            EXPECT_EQ(text(*v, "node_reward.lab_floor"), "Floor " + std::to_string(*c.floor));
            EXPECT_EQ(at(*v, "node_reward.node_box.img_light")->isVisible(), c.claimable);
        }
        clearScreens();
    }
}

TEST_F(TowerFloorsTest, AnUnpassedChestPreviewsAndAPassedOneClaimsAtItsOpenEvent) {
    begin();
    test::StubViews stubs({std::string(kAwards)});
    WDSYView* v = open(4);
    ASSERT_NE(v, nullptr);
    tapChest(*v);
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0].get(10002), Value(100));
    EXPECT_EQ(stubs.opened()[0].args[2], Value("tip_reward_content"));
    // A preview is purely local and asks nothing of the server.
    EXPECT_THAT(sent("tower/getLineReward"), IsEmpty());
    clearScreens();
    // Forgets the preview, so that index 0 below is the award of the claim.
    stubs.clear();

    v = open(5);
    ASSERT_NE(v, nullptr);
    tapChest(*v);
    // At 0.3 s the event is still to come: touches are blocked and nothing has been sent. The next
    // 0.3 s pass the event at 0.5 s, which lifts the block and sends the claim.
    advance(0.3);  // "open" fires 0.5 s into the opening
    EXPECT_TRUE(at(*v, "panel_cant_touch")->isVisible());
    EXPECT_THAT(sent("tower/getLineReward"), IsEmpty());
    advance(0.3);
    EXPECT_FALSE(at(*v, "panel_cant_touch")->isVisible());
    EXPECT_THAT(sent("tower/getLineReward"), ElementsAre("1/5"));
    ASSERT_TRUE(settle());
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0].get(901), Value(5));
    ASSERT_TRUE(v->chest());
    EXPECT_EQ(v->chest()->floor, 10);
    EXPECT_FALSE(v->chest()->claimable);
    // The first tap is the preview's, the reset comes from clearing that screen, and the second
    // tap is the claim's. The claim adds no reset of its own.
    EXPECT_THAT(messages_.lines,
                ElementsAre("MsgGuideClick node_box", "liliansuo_wdsy_entrance_reset",
                            "MsgGuideClick node_box"));
}

TEST_F(TowerFloorsTest, ARefusedClaimStaysClaimableAndAClosedScreenShowsNoAward) {
    // The two replies are used in turn: the first claim is refused, the second succeeds after a
    // delay.
    begin(makeMap({{"tower/getLineReward",
                    makeList({makeMap({{"code", 5}, {"message", "not yet"}}), [] {
                                  // Late enough for the screen to be closed first.
                                  Value late = ok(towerStore(
                                      makeMap({{"rewardLine", makeMap({{"1", makeList({5})}})}})));
                                  late.set("delay", 0.5);
                                  return late;
                              }()})}}));
    test::StubViews stubs({std::string(kAwards)});
    WDSYView* v = open(5);
    ASSERT_NE(v, nullptr);
    tapChest(*v);
    advance(0.7);
    ASSERT_TRUE(settle());
    ui_->closeAllStackUI();  // the error panel's
    ui_->topLayer().removeAllChildren();
    advance(0.5);
    v = open(5);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->chest());
    EXPECT_TRUE(v->chest()->claimable);
    EXPECT_TRUE(at(*v, "node_reward.node_box.img_light")->isVisible());
    // The second claim is answered after the screen closed.
    tapChest(*v);
    // Past the event at 0.5 s, so the request is out while its reply is held back; closing now
    // lets the answer arrive with the screen gone.
    advance(0.6);
    EXPECT_THAT(sent("tower/getLineReward"), ElementsAre("1/5", "1/5"));
    v->onClose();
    ASSERT_TRUE(settle());
    advance(0.3);
    // Neither the refusal nor the late success may open the award display.
    EXPECT_THAT(stubs.opened(), IsEmpty());
}

TEST_F(TowerFloorsTest, AnOpeningWithoutItsEventClaimsAtItsEnd) {
    test::ContentOverlay content;
    // Replaces the chest's animation data before the screen is built. The opening, baoxiang_3,
    // lasts 0.8 s here and carries no events.
    content.add("res/spine/common/chest/chest2.json", R"({
        "bounds": [-60, -60, 120, 120],
        "animations": {"baoxiang_1": {"duration": 1.0, "loop": true},
                       "baoxiang_2": {"duration": 1.0, "loop": true},
                       "baoxiang_3": {"duration": 0.8}}})");
    begin();
    WDSYView* v = open(5);
    ASSERT_NE(v, nullptr);
    tapChest(*v);
    // At 0.6 s the usual event would have fired, yet the claim is still waiting. At 1.0 s the 0.8
    // s animation is over and its end has sent the request, so a missing event cannot leave the
    // screen blocked.
    advance(0.6);
    EXPECT_TRUE(at(*v, "panel_cant_touch")->isVisible());
    advance(0.4);
    EXPECT_FALSE(at(*v, "panel_cant_touch")->isVisible());
    EXPECT_THAT(sent("tower/getLineReward"), ElementsAre("1/5"));
}

TEST_F(TowerFloorsTest, TheSweepNeedsAPassedFloorAndASweepLeft) {
    begin();
    test::StubViews stubs({std::string(kSweep)});
    WDSYView* v = open(0);
    ASSERT_NE(v, nullptr);
    // With no floor passed the tap ends silently, with neither toast nor panel.
    v->tapSweep();
    advance(0.3);
    EXPECT_THAT(toasts(), IsEmpty());
    EXPECT_EQ(lastPanel(), nullptr);
    clearScreens();

    // The record counts sweeps used: 1 uses up the day's allowance, while 0 below still leaves one
    // and leads to the confirm box.
    setRecord(ModulesRecord::timesModule, makeMap({{"10081", makeMap({{"1", 1}})}}));
    v = open(4);
    ASSERT_NE(v, nullptr);
    v->tapSweep();
    advance(0.3);
    EXPECT_THAT(toasts(), ElementsAre("No sweeps left today."));
    clearScreens();

    setRecord(ModulesRecord::timesModule, makeMap({{"10081", makeMap({{"1", 0}})}}));
    v = open(4);
    ASSERT_NE(v, nullptr);
    v->tapSweep();
    advance(0.5);
    // The confirm box lives on the message layer, not on the view stack, so it is looked up by its
    // view name there.
    ViewBase* box = nullptr;
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* view = dynamic_cast<ViewBase*>(child.get());
            view && view->getViewName() == "common.message_box")
            box = view;
    ASSERT_NE(box, nullptr);
    engine::touch::tap(
        engine::touch::centreOf(*test::findNamed(*box->getResourceNode(), "btn_confirm")));
    advance(0.5);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0], Value(kTower1));
    EXPECT_EQ(stubs.opened()[0].args[1].get("id"), Value(1));
}

TEST_F(TowerFloorsTest, OnlyThisTowersBattleStartRunsItsContinuation) {
    begin();
    WDSYView* v = open(4);
    ASSERT_NE(v, nullptr);
    int runs[3] = {0, 0, 0};
    // Both towers' messages reach the screen of tower 1, which may call just its own continuation.
    // The counter is indexed by tower number, so entry 0 stays unused.
    for (int tower = 1; tower <= 2; ++tower)
        message::postMessage("onBattleStartPrev", Value(tower), Value::function([&, tower](Args) {
                                 ++runs[tower];
                                 return Value();
                             }));
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 0);
}

TEST_F(TowerFloorsTest, AWonFloorFallsAndTheNextGuardWalksIn) {
    begin();
    WDSYView* v = open(4);
    ASSERT_NE(v, nullptr);
    // Keeps the order of the picture nodes, to follow each one through the move.
    const std::array<engine::ImageView*, WDSYView::kSlots> before = v->slots();
    // The result's merge comes before the post.
    setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeMap({{"1", 5}})}}));
    message::postMessage("onDungeonEnd", Value(kTower1), Value(true), Value(5));
    // The death animation has just begun: the old floor is still shown, the guard is still opaque
    // but can no longer be tapped.
    EXPECT_EQ(text(*v, "node_floor.dijiceng"), "5");
    EXPECT_FALSE(touchable(*v));
    EXPECT_EQ(at(*v, "node_enemy")->getOpacity(), 255);
    // At 1.3 s the death, fade and pause are over and the walk has barely begun, so the label has
    // changed while the guard is still far from its place.
    advance(kDeath + 0.1);
    // The new guard has started from the top right.
    EXPECT_EQ(text(*v, "node_floor.dijiceng"), "6");
    EXPECT_GT(at(*v, "node_enemy")->getPositionX(), WDSYView::kEnemyPos.x + 100);
    advance(WDSYView::kMoveTime + 0.1);
    EXPECT_EQ(at(*v, "node_enemy")->getPosition(), WDSYView::kEnemyPos);
    EXPECT_TRUE(touchable(*v));
    // The nodes are reused: each moves down one index and takes that slot's position, and the
    // first goes round to the last place. With floor 6 in the middle the slots stand for floors 4
    // to 8, so the reused one needs a new picture.
    for (int k = 1; k < WDSYView::kSlots; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(v->slots()[static_cast<size_t>(k - 1)], before[static_cast<size_t>(k)]);
        EXPECT_EQ(before[static_cast<size_t>(k)]->getPosition(),
                  v->slotPositions()[static_cast<size_t>(k - 1)]);
    }
    EXPECT_EQ(v->slots()[WDSYView::kSlots - 1], before[0]);
    EXPECT_EQ(before[0]->getPosition(), v->slotPositions()[WDSYView::kSlots - 1]);
    EXPECT_EQ(before[0]->getPictureName(), liliansuo::floorPicture(1, 1));  // floor 8
}

TEST_F(TowerFloorsTest, ALossOrAnAbortMakesTheGuardTouchableAndForeignResultsAreIgnored) {
    begin();
    WDSYView* v = open(4);
    ASSERT_NE(v, nullptr);
    struct Case {
        const char* name;
        const char* message;
        Value scene;
        Value win;
        Value gate;
    };
    // None of these may count as a climb. The scene must be this tower's, and a win needs a
    // numeric gate: the string "5" is refused just as a missing one is.
    const Case cases[] = {
        {"a loss", "onDungeonEnd", Value(kTower1), Value(false), Value(5)},
        {"an abort", "onDungeonAbort", Value(kTower1), Value(), Value(5)},
        {"another tower's win", "onDungeonEnd", Value(120200), Value(true), Value(5)},
        {"a quick result without a gate", "onDungeonEnd", Value(kTower1), Value(true), Value()},
        {"a gate that is no number", "onDungeonEnd", Value(kTower1), Value(true), Value("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on one screen, each on the state the previous one left, so a floor gained
        // by mistake would show up in those that follow.
        message::postMessage(c.message, c.scene, c.win, c.gate);
        EXPECT_TRUE(touchable(*v));
        // Longer than a fall and a walk together, so an animation started by mistake would have
        // changed the floor by then.
        advance(kDeath + WDSYView::kMoveTime + 0.2);
        EXPECT_EQ(text(*v, "node_floor.dijiceng"), "5");
        EXPECT_EQ(at(*v, "node_enemy")->getOpacity(), 255);
    }
}

TEST_F(TowerFloorsTest, WinningTheLastFloorReachesTheDeepest) {
    begin();
    WDSYView* v = open(9);
    ASSERT_NE(v, nullptr);
    // Positions are copied here instead of nodes, because the column must stay where it is: no
    // floor follows the tenth.
    std::vector<engine::Vec2> before;
    for (engine::ImageView* slot : v->slots())
        before.push_back(slot->getPosition());
    setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeMap({{"1", 10}})}}));
    message::postMessage("onDungeonEnd", Value(kTower1), Value(true), Value(10));
    advance(kDeath + 0.2);
    EXPECT_THAT(toasts(), ElementsAre("You have reached the deepest floor of this tower."));
    EXPECT_FALSE(at(*v, "node_enemy")->isVisible());
    advance(WDSYView::kMoveTime);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(v->slots()[k]->getPosition(), before[k]);
}

TEST_F(TowerFloorsTest, ClosingRefreshesTheEntrance) {
    begin();
    WDSYView* v = open(4);
    ASSERT_NE(v, nullptr);
    engine::touch::tap(engine::touch::centreOf(*at(*v, "btn_end")));
    advance(0.3);
    // The reset is posted before the guide message, so the screen closes first and reports the
    // click afterwards.
    EXPECT_THAT(messages_.lines,
                ElementsAre("liliansuo_wdsy_entrance_reset", "MsgGuideClick btn_end"));
}

}  // namespace
