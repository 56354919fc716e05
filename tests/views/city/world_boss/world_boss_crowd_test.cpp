/*
 * Drives a crowd of avatars against a fake lobby: loading up to a target, picking real players,
 * room pushes, the log of arrivals and departures, and depth order. Checking the need only starts
 * a load; a pump node then advances the loader frame by frame, so frames have to run before the
 * lists are read. New avatars enter NPCList, real players are marked in NPCUsed, and arrivals
 * queue in ComeGo until refreshComeGo turns them into rows. Draws read a member that a case can
 * change at any time, 0 by default.
 */
#include "views/city/world_boss/world_boss_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "presentation_fixture.h"
#include "settings/display.h"
#include "store_fixture.h"
#include "views/city/world_boss/world_boss_config.h"

namespace wbc = world_boss_config;
using Code = WorldBossNPC::State;
using Kind = WorldBossCrowd::ComeGoKind;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kRowHeight = 50;

// init is the code new avatars start in, and nullopt leaves the start to the crowd. completes
// counts the loads whose done step ran, which tells a load that ended from one that was dropped.
struct FakeLobbyState : WorldBossCrowdState {
    std::optional<int64_t> init;
    int completes = 0;
    std::optional<int64_t> getNPCInitState() override { return init; }
    void NPCLoadComplete() override { ++completes; }
};

// A lobby for the crowd: the avatar layer, the log panel with its row template, the room data,
// a lobby state whose new avatars stand by, and a cooperative loader advanced every frame.
struct FakeLobby : WorldBossCrowdHost {
    Ref<engine::Node> layer;
    Ref<engine::Node> panel;
    Ref<engine::Widget> rowTemplate;
    // bossInfo has to be present here because the crowd ignores room pushes without it.
    Value room = makeMap({{"bossInfo", makeMap({{"hp", 1}})},
                          {"roomSomePlayerList", makeTable()},
                          {"list", makeTable()}});
    Value lobby;
    FakeLobbyState state;
    bool hasState = true;
    AsyncLoad loader;
    // This id appears in the room records too, so a case can check that the player's own record is
    // passed over.
    Value own = Value(900001);

    engine::Node* avatarLayer() override { return layer.get(); }
    Value roomData() override { return room; }
    Value lobbyStateCode() override { return lobby; }
    WorldBossCrowdState* crowdState() override { return hasState ? &state : nullptr; }
    // All tasks share one loader, so starting a task replaces the one still held there. The cases
    // about interrupted loads rely on this.
    void startTask(AsyncLoad::Body body, AsyncLoad::DoneFn done, int budget,
                   int stepsPerFrame) override {
        loader.init(std::move(body), std::move(done), budget, AsyncLoad::Kind::Screen,
                    stepsPerFrame);
    }
    engine::Node* comeGoPanel() override { return panel.get(); }
    engine::Node* comeGoTemplate() override { return rowTemplate.get(); }
    Value ownPlayerId() override { return own; }
};

// The avatar can be replaced by a value that is not a number, which makes the record unusable for
// the crowd.
Value record(int64_t playerId, Value avatar = Value(200002)) {
    return makeMap({{"playerId", playerId}, {"avatar", avatar}, {"name", "P"}, {"level", 31}});
}

class WorldBossCrowdTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        gDisplay = computeDisplayGeometry({1920, 1080});
        wbc::reset();
        // The source reads r_ at each draw, so changing r_ affects the next draw without
        // installing a new source. It captures the fixture, which is why TearDown clears it.
        wbc::setDrawSource([this] { return r_; });
        lobby_.layer = addNode("panel_spine");
        lobby_.panel = addNode("panel_msg");
        lobby_.rowTemplate = engine::Widget::create();
        lobby_.rowTemplate->setName("template_head");
        lobby_.rowTemplate->setContentSize({300, kRowHeight});
        // Rows keep the template's x of 20, while their y comes from their place in the log.
        lobby_.rowTemplate->setPosition(20, 0);
        // The node classes matter as well as the names: the log case casts img_tag to an ImageView
        // and reads the text of lab_name.
        for (const char* name : {"node_head", "lab_name", "img_tag"}) {
            Ref<engine::Node> child = std::string(name) == "lab_name"
                                          ? Ref<engine::Node>(engine::Text::create("x", "", 20))
                                      : std::string(name) == "img_tag"
                                          ? Ref<engine::Node>(engine::ImageView::create())
                                          : engine::Node::create();
            child->setName(name);
            lobby_.rowTemplate->addChild(child);
        }
        lobby_.state.init = Code::StandBy;
        pump_ = addNode("pump");
        // The loader has no clock of its own. This callback gives it one update per director
        // frame, and none once it has stopped.
        pump_->scheduleUpdate([this](double dt) {
            if (lobby_.loader.isRunning()) lobby_.loader.update(dt);
        });
        crowd_ = std::make_unique<WorldBossCrowd>(lobby_);
    }
    void TearDown() override {
        // The crowd goes first, while the lobby it was built on and the scene are still there.
        crowd_.reset();
        wbc::setDrawSource({});
        wbc::reset();
        PresentationFixture::TearDown();
    }
    void frame() { director().stepFrame(kFrame); }
    // Seconds become the nearest whole number of frames: 0.3 s is 18 frames.
    void wait(double seconds) { director().runFrames(std::llround(seconds / kFrame), kFrame); }
    // Loads until the crowd holds its target.
    void fill(int64_t target) {
        crowd_->NPCMax = target;
        crowd_->checkNPCNeed();
        // The limit of ten frames keeps a load that does not end from hanging the test. At two
        // avatars a frame it is ample for the small targets used here. The ASSERT below leaves
        // only this helper, so callers check the list size themselves.
        for (int i = 0; i < 10 && lobby_.loader.isRunning(); ++i)
            frame();
        ASSERT_FALSE(lobby_.loader.isRunning());
    }
    // The level on the row's player head.
    static std::string headLevel(const engine::Node& node) {
        // Searches the tree depth first and returns the first level text that is not empty. An
        // empty result means that no such label was found.
        if (node.getName() == "lab_level") return node.inspectText().value_or("");
        for (const Ref<engine::Node>& child : node.getChildren())
            if (std::string level = headLevel(*child); !level.empty()) return level;
        return "";
    }

    // Hero 1 is the one open handbook row, so robots have a single hero to draw.
    fixture::ScopedStore store_{
        {{"card", R"({"1": {"cardAni": "hero1"}, "2": {"cardAni": "hero2"}})"},
         {"card_handbook", R"({"1": {"isOpen": 1}})"}}};
    double r_ = 0;
    FakeLobby lobby_;
    Ref<engine::Node> pump_;
    // Held by pointer so that a case can destroy the crowd while its task is still in the loader.
    std::unique_ptr<WorldBossCrowd> crowd_;
};

TEST_F(WorldBossCrowdTest, TargetSevenWithFourLoadsThreeTwoAFrame) {
    fill(4);
    ASSERT_EQ(crowd_->NPCList.size(), 4u);
    EXPECT_EQ(lobby_.state.completes, 1);
    EXPECT_EQ(crowd_->NPCNeed, 0);

    // The need is the target less the avatars shown, 7 - 4 = 3. The first frame makes two, which
    // leaves a need of 1 and six avatars in the list.
    crowd_->NPCMax = 7;
    crowd_->checkNPCNeed();
    EXPECT_EQ(crowd_->NPCNeed, 3);
    EXPECT_TRUE(lobby_.loader.isRunning());
    frame();
    EXPECT_EQ(crowd_->NPCList.size(), 6u) << "two a frame";
    // Raising the target in mid-load changes nothing yet. A fresh count would give 10 - 6 = 4, but
    // the need stays at 1 and the load ends at seven.
    crowd_->NPCMax = 10;
    crowd_->checkNPCNeed();
    EXPECT_EQ(crowd_->NPCNeed, 1) << "no second load during the first";
    frame();
    frame();
    EXPECT_EQ(crowd_->NPCList.size(), 7u);
    EXPECT_FALSE(lobby_.loader.isRunning());
    EXPECT_EQ(crowd_->NPCNeed, 0);
    EXPECT_EQ(lobby_.state.completes, 2);
    for (const Ref<WorldBossNPC>& npc : crowd_->NPCList) {
        EXPECT_EQ(npc->getParent(), lobby_.layer.get());
        EXPECT_EQ(npc->stateCode(), Value(Code::StandBy)) << "the lobby state's start";
    }
    EXPECT_EQ(crowd_->ComeGo.size(), 7u) << "an arrival for each";

    // A target below the crowd size gives a need of 0, not 2 - 7 = -5, and no avatar is removed by
    // the check.
    crowd_->NPCMax = 2;
    crowd_->checkNPCNeed();
    EXPECT_EQ(crowd_->NPCNeed, 0);
    EXPECT_FALSE(lobby_.loader.isRunning());
    EXPECT_EQ(crowd_->NPCList.size(), 7u) << "avatars beyond the target leave by themselves";
}

TEST_F(WorldBossCrowdTest, WithoutAStateHookNewAvatarsWait) {
    // Here crowdState() returns null, so the crowd has nobody to ask for a start code and uses
    // Wait.
    lobby_.hasState = false;
    fill(1);
    ASSERT_EQ(crowd_->NPCList.size(), 1u);
    EXPECT_EQ(crowd_->NPCList[0]->stateCode(), Value(Code::Wait));
}

TEST_F(WorldBossCrowdTest, ALoadCutShortOrDroppedLeavesNoNeed) {
    crowd_->NPCMax = 6;
    crowd_->checkNPCNeed();
    frame();
    ASSERT_EQ(crowd_->NPCList.size(), 2u);
    // Another task of the view ends the load at once, its done step running.
    lobby_.loader.init([]() -> engine::Task { co_return; });
    EXPECT_EQ(crowd_->NPCNeed, 0);
    EXPECT_EQ(lobby_.state.completes, 1);
    frame();
    crowd_->checkNPCNeed();
    // Two avatars were made before the cut, so 6 - 2 = 4 are still wanted.
    EXPECT_EQ(crowd_->NPCNeed, 4) << "the next tick loads afresh";
    frame();
    // The view torn down: the task goes without its done step.
    lobby_.loader.overNoCallBack();
    EXPECT_EQ(crowd_->NPCNeed, 0);
    EXPECT_EQ(lobby_.state.completes, 1);
    crowd_->checkNPCNeed();
    // The frame before the drop added two more, so 6 - 4 = 2 remain. The need had to return to 0
    // first, because a need left standing would block this load.
    EXPECT_EQ(crowd_->NPCNeed, 2);
}

TEST_F(WorldBossCrowdTest, ALoadDroppedByTheLobbyDoesNotEndTheNextOne) {
    crowd_->NPCMax = 6;
    crowd_->checkNPCNeed();
    frame();
    // Dropping clears the need but leaves the old task in the loader. Its late end must not be
    // taken for the end of the new load, or the need of 4 checked below would be wiped.
    crowd_->dropLoad();
    EXPECT_EQ(crowd_->NPCNeed, 0);
    // The next load replaces the old task, which hears its end only now.
    crowd_->checkNPCNeed();
    EXPECT_EQ(crowd_->NPCNeed, 4);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(crowd_->NPCList.size(), 6u);
    EXPECT_EQ(crowd_->NPCNeed, 0);
}

TEST_F(WorldBossCrowdTest, ALoadOutlivedByItsTaskMakesNothingMore) {
    crowd_->NPCMax = 6;
    crowd_->checkNPCNeed();
    frame();
    // Counted on the layer because the crowd and its list are about to go. The avatars already
    // made stay there, and the task may add none after its crowd is destroyed.
    const size_t shown = lobby_.layer->getChildrenCount();
    crowd_.reset();
    frame();
    frame();
    EXPECT_EQ(lobby_.layer->getChildrenCount(), shown);
    EXPECT_FALSE(lobby_.loader.isRunning());
    EXPECT_EQ(lobby_.state.completes, 0) << "nothing runs for a crowd that is gone";
}

TEST_F(WorldBossCrowdTest, RealPlayersAreShownOnceAndNeverTheOwn) {
    Table& room = lobby_.room.get("roomSomePlayerList").asTable();
    room.append(record(11));
    room.append(record(900001));
    // Neither this record, whose id is text, nor the next one, which has no avatar, can be shown.
    // The same holds for player 12 below, whose avatar is text.
    room.append(makeMap({{"playerId", "x"}, {"avatar", 2}}));
    room.append(makeMap({{"playerId", 13}}));
    Table& list = lobby_.room.get("list").asTable();
    list.append(record(11));
    list.append(record(12, Value("face")));
    // Pushed players are a third source beside the two room lists. Player 11 stands in both lists
    // and must still come up once.
    crowd_->pushPlayer.asTable().append(record(14));

    // Each call marks the player it returns as used, so repeated calls move on: 11, then 14, then
    // nil once nobody is left.
    EXPECT_EQ(crowd_->getRealPlayerData().get("playerId"), Value(11));
    EXPECT_EQ(crowd_->getRealPlayerData().get("playerId"), Value(14));
    EXPECT_TRUE(crowd_->getRealPlayerData().isNil());

    fill(3);
    ASSERT_EQ(crowd_->NPCList.size(), 3u);
    EXPECT_TRUE(crowd_->NPCList[0]->isRobot()) << "11 and 14 are shown already";
    // Clearing the marks along with the list makes 11 and 14 available again. They now come before
    // the robot that fills the third place.
    crowd_->NPCUsed.clear();
    crowd_->NPCList.clear();
    fill(3);
    EXPECT_EQ(crowd_->NPCList[0]->getPlayerId(), Value(11));
    EXPECT_EQ(crowd_->NPCList[1]->getPlayerId(), Value(14));
    EXPECT_TRUE(crowd_->NPCList[2]->isRobot());

    WorldBossNPC* eleven = crowd_->NPCList[0].get();
    // The arrivals are cleared so that the one entry left to check is the departure.
    crowd_->ComeGo.clear();
    crowd_->removeNPC(eleven);
    EXPECT_EQ(crowd_->NPCList.size(), 2u);
    ASSERT_EQ(crowd_->ComeGo.size(), 1u);
    EXPECT_EQ(crowd_->ComeGo.back().kind, Kind::Go);
    EXPECT_EQ(crowd_->getRealPlayerData().get("playerId"), Value(11)) << "back after removal";

    // An avatar that is not in the crowd (the own one) is left alone.
    Ref<WorldBossNPC> mine = WorldBossNPC::create(crowd_.get(), record(900001), Value(10));
    lobby_.layer->addChild(mine);
    crowd_->removeNPC(mine.get());
    EXPECT_EQ(mine->getParent(), lobby_.layer.get());
    EXPECT_EQ(crowd_->ComeGo.size(), 1u);
}

TEST_F(WorldBossCrowdTest, RoomPushes) {
    Table& room = lobby_.room.get("roomSomePlayerList").asTable();
    room.append(record(11));
    // Type 1 adds a player to pushPlayer, and type 2 takes the player out of the room list and out
    // of pushPlayer.
    auto push = [](int64_t type, Value player) {
        return makeMap({{"functionInType", type}, {"player", player}});
    };
    crowd_->onRoomPush(push(1, record(11)));
    EXPECT_EQ(crowd_->pushPlayer.asTable().length(), 0u) << "listed already";
    // Of these four pushes only player 12 is added. Player 11 is in the room list, and a text
    // player or none at all is ignored.
    crowd_->onRoomPush(push(1, record(12)));
    crowd_->onRoomPush(push(1, record(11)));
    crowd_->onRoomPush(push(1, Value("12")));
    crowd_->onRoomPush(makeMap({{"functionInType", 1}}));
    EXPECT_EQ(crowd_->pushPlayer.asTable().length(), 1u);

    fill(1);
    ASSERT_EQ(crowd_->NPCList.size(), 1u);
    // Added by hand, since a push would refuse the duplicate. The table goes from 12, 11, 11 to
    // 12, 11 when the leave push removes one entry.
    crowd_->pushPlayer.asTable().append(record(11));
    crowd_->pushPlayer.asTable().append(record(11));
    crowd_->onRoomPush(push(2, record(11)));
    EXPECT_EQ(room.length(), 0u);
    ASSERT_EQ(crowd_->pushPlayer.asTable().length(), 2u);
    EXPECT_EQ(crowd_->pushPlayer.get(1).get("playerId"), Value(12));
    EXPECT_EQ(crowd_->pushPlayer.get(2).get("playerId"), Value(11)) << "only the first goes";
    EXPECT_EQ(crowd_->NPCList[0]->getPlayerId(), Value(11)) << "the avatar stays";

    lobby_.room.asTable().set("bossInfo", Value());
    crowd_->onRoomPush(push(1, record(15)));
    EXPECT_EQ(crowd_->pushPlayer.asTable().length(), 2u) << "ignored without the boss";
}

TEST_F(WorldBossCrowdTest, TargetDraws) {
    struct Case {
        double r;
        std::optional<int64_t> high;
        int64_t target;
    };
    // Without a high bound the draw runs from 5 to 10. A bound below 5 is not corrected: 5 to -5
    // at r 0.5 gives 5 + floor(-4.5) = 0, and the target may even be negative.
    const Case cases[] = {
        {0, std::nullopt, 5}, {0.999, std::nullopt, 10}, {0.01, 0, 4}, {0.999, 0, 1}, {0, 0, 5},
        {0.01, -5, 4},        {0.999, -5, -4},           {0.5, -5, 0}};
    for (const Case& c : cases) {
        // 99 only marks an absent bound in the trace and is not passed on.
        SCOPED_TRACE(testing::Message() << "r " << c.r << " high " << c.high.value_or(99));
        r_ = c.r;
        crowd_->randomNPCRange(c.high);
        EXPECT_EQ(crowd_->NPCMax, c.target);
    }
    r_ = 0.3;
    // The second argument is the low bound, so the draw runs from 1 to 3 and gives 1 + floor(0.3 *
    // 3) = 1.
    crowd_->randomNPCRange(3, 1);
    EXPECT_EQ(crowd_->NPCMax, 1);
    // A negative target must count as no need, without starting a load.
    crowd_->NPCMax = -4;
    crowd_->checkNPCNeed();
    EXPECT_EQ(crowd_->NPCNeed, 0);
    EXPECT_FALSE(lobby_.loader.isRunning());
}

TEST_F(WorldBossCrowdTest, TheLogShowsOneEventATickAndFiveRows) {
    for (int i = 0; i < 5; ++i) {
        crowd_->playerComeAndGo(Kind::Come, makeMap({{"id", 1}, {"level", 10 + i}}));
        crowd_->refreshComeGo();
        // This gives the rows time to settle at their places before the next event pushes them up.
        wait(0.3);
    }
    ASSERT_EQ(crowd_->ComeGoUI.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(crowd_->ComeGoUI[i]->getPositionY(), static_cast<double>(i) * kRowHeight);
        EXPECT_DOUBLE_EQ(crowd_->ComeGoUI[i]->getPositionX(), 20);
    }
    EXPECT_EQ(headLevel(*crowd_->ComeGoUI[0]), "14") << "newest first";
    // This reference keeps the row alive after it leaves the panel, so its parent and last
    // position can still be read.
    Ref<engine::Node> oldest = crowd_->ComeGoUI[4];

    crowd_->playerComeAndGo(Kind::Go, makeMap({{"id", 1}, {"isRobot", true}}));
    crowd_->refreshComeGo();
    EXPECT_DOUBLE_EQ(crowd_->ComeGoUI[0]->getPositionY(), -kRowHeight) << "starts below";
    EXPECT_EQ(crowd_->ComeGoUI.size(), 5u);
    // With r 0 the draw gives the low end, 20. Further down, r 0.9999 gives 20 + floor(0.9999 *
    // 21) = 40, for an entry whose level is text and so is drawn as well.
    EXPECT_EQ(headLevel(*crowd_->ComeGoUI[0]), "20") << "a robot's level drawn from 20 to 40";
    auto* tag = dynamic_cast<engine::ImageView*>(crowd_->ComeGoUI[0]->getChildByName("img_tag"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->getPictureName(), wbc::LevelTagRes);
    EXPECT_EQ(crowd_->ComeGoUI[0]->getChildByName("lab_name")->inspectText(), "");
    // The sixth row has already pushed the oldest out of ComeGoUI, but that row stays on the panel
    // until it has slid to place 5, at 5 * 50 = 250.
    wait(0.2);
    EXPECT_EQ(oldest->getParent(), lobby_.panel.get());
    wait(0.15);
    EXPECT_DOUBLE_EQ(crowd_->ComeGoUI[0]->getPositionY(), 0);
    EXPECT_EQ(oldest->getParent(), nullptr) << "at place 5, then gone";
    EXPECT_DOUBLE_EQ(oldest->getPositionY(), 5 * kRowHeight);
    EXPECT_EQ(lobby_.panel->getChildrenCount(), 5u);

    r_ = 0.9999;
    crowd_->playerComeAndGo(Kind::Come, makeMap({{"id", 1}, {"level", "high"}}));
    crowd_->refreshComeGo();
    EXPECT_EQ(headLevel(*crowd_->ComeGoUI[0]), "40");
}

TEST_F(WorldBossCrowdTest, AFullQueueIsCutToTheNewestFive) {
    crowd_->playerComeAndGo(Kind::Come, Value());
    EXPECT_TRUE(crowd_->ComeGo.empty()) << "an entry without data";
    // Of the levels 1 to 25 the cut keeps 21 to 25. The tick that cuts shows no row, and the next
    // one shows the oldest entry kept, 21.
    for (int i = 1; i <= 25; ++i)
        crowd_->playerComeAndGo(Kind::Come, makeMap({{"id", 1}, {"level", i}}));
    crowd_->refreshComeGo();
    EXPECT_EQ(crowd_->ComeGo.size(), 5u);
    EXPECT_TRUE(crowd_->ComeGoUI.empty()) << "no row in that tick";
    crowd_->refreshComeGo();
    ASSERT_EQ(crowd_->ComeGoUI.size(), 1u);
    EXPECT_EQ(headLevel(*crowd_->ComeGoUI[0]), "21");
}

TEST_F(WorldBossCrowdTest, AvatarsThatFoughtLeaveTheCrowdByThemselves) {
    lobby_.lobby = Value(world_boss_lobby::Battle);
    // With no start code the avatars begin in Wait, and the lobby in Battle then sends them to the
    // boss. After the fight they ask to be removed.
    lobby_.state.init.reset();
    Table& room = lobby_.room.get("roomSomePlayerList").asTable();
    room.append(record(11));
    room.append(record(12));
    fill(2);
    ASSERT_EQ(crowd_->NPCList.size(), 2u);
    EXPECT_EQ(crowd_->NPCUsed, (std::set<int64_t>{11, 12}));
    // A target of 0 keeps the need check in the loop from replacing those who leave.
    crowd_->NPCMax = 0;
    crowd_->ComeGo.clear();
    bool walked = false;
    // The loop ends when the crowd is empty. The limit of 20 seconds turns an avatar that gets
    // stuck into a failed check instead of an endless run.
    for (int second = 0; second < 20 && !crowd_->NPCList.empty(); ++second) {
        crowd_->checkNPCNeed();
        crowd_->refreshNPCZOrder();
        // Avatars are registered for depth updates while they walk, so seeing the set filled in
        // some round proves that they did not just vanish.
        walked = walked || !crowd_->NPCZOrderChange.empty();
        wait(1);
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(crowd_->NPCList.empty());
    EXPECT_TRUE(crowd_->NPCUsed.empty());
    EXPECT_EQ(lobby_.layer->getChildrenCount(), 0u);
    ASSERT_EQ(crowd_->ComeGo.size(), 2u);
    EXPECT_EQ(crowd_->ComeGo[0].kind, Kind::Go);
    EXPECT_EQ(crowd_->ComeGo[1].kind, Kind::Go);
}

TEST_F(WorldBossCrowdTest, WalkingAvatarsTakeTheirDepthEachTick) {
    fill(2);
    WorldBossNPC* walker = crowd_->NPCList[0].get();
    crowd_->addChangeZOrderNPC(walker);
    crowd_->addChangeZOrderNPC(nullptr);
    walker->setPosition(500, 123);
    crowd_->NPCList[1]->setPosition(500, 10);
    crowd_->NPCList[1]->setLocalZOrder(7);
    crowd_->tick();
    // The depth is 1920 - y, here 1797, so an avatar lower on the screen is drawn in front of one
    // higher up.
    EXPECT_EQ(walker->getLocalZOrder(), 1920 - 123);
    EXPECT_EQ(crowd_->NPCList[1]->getLocalZOrder(), 7) << "not walking";
    crowd_->removeChangeZOrderNPC(walker);
    walker->setPosition(500, 100);
    crowd_->refreshNPCZOrder();
    // Once unregistered, the walker keeps 1797 although its new y of 100 would give 1820.
    EXPECT_EQ(walker->getLocalZOrder(), 1920 - 123);

    // A registered avatar that is gone is skipped.
    crowd_->addChangeZOrderNPC(walker);
    // From here on walker may point to a destroyed avatar, so the case compares and reads nothing
    // through it. The refresh must drop the stale entry without touching the avatar.
    crowd_->removeNPC(walker);
    crowd_->NPCList.clear();
    crowd_->refreshNPCZOrder();
    EXPECT_TRUE(crowd_->NPCZOrderChange.empty());
}

}  // namespace
