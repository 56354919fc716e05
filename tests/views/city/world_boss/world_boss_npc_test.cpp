/*
 * Takes single avatars through their states on a running scene and checks their look, paths,
 * timing and removal. A fake owner supplies the lobby code, counts depth registrations and removes
 * avatars on request. A state change begins its work at once, but fades, walks and waits advance
 * only with director frames, so the cases alternate changes with timed waits set just before and
 * just after an expected moment. Fixed draws make those moments and the path points exact. Crowd
 * avatars use the State codes and the player's own avatar the MyState codes.
 */
#include "views/city/world_boss/world_boss_npc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/ui/text.h"
#include "presentation_fixture.h"
#include "settings/display.h"
#include "store_fixture.h"
#include "views/city/world_boss/world_boss_config.h"

namespace wbc = world_boss_config;
using Code = WorldBossNPC::State;
using MyCode = WorldBossNPC::MyState;

namespace {

constexpr double kFrame = 1.0 / 60;

// An owner that records what its avatars ask and removes them as the lobby does.
struct FakeOwner : WorldBossNPCOwner {
    // The lobby is in battle unless a case changes it, so a waiting avatar decides to go and
    // fight.
    Value lobby = Value(world_boss_lobby::Battle);
    // Goes up on registering and down on unregistering: 1 means one walk in progress, and 0 that
    // every registration was undone.
    int zRegistered = 0;
    std::vector<WorldBossNPC*> removed;
    Value lobbyStateCode() const override { return lobby; }
    void addChangeZOrderNPC(WorldBossNPC*) override { ++zRegistered; }
    void removeChangeZOrderNPC(WorldBossNPC*) override { --zRegistered; }
    void removeNPC(WorldBossNPC* npc) override {
        // Recorded before the avatar leaves its parent. The cases hold their own references, so
        // the pointer can still be compared afterwards.
        removed.push_back(npc);
        npc->removeFromParent();
    }
};

// Avatars on the running scene at visible width 1920, every draw taking r = 0 unless a case
// says otherwise (so waits take their shortest time and points the low corner of their area).
class WorldBossNPCTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        gDisplay = computeDisplayGeometry({1920, 1080});
        wbc::reset();
        wbc::setDrawSource([this] { return r_; });
        layer_ = addNode("panel_spine");
    }
    void TearDown() override {
        wbc::setDrawSource({});
        wbc::reset();
        PresentationFixture::TearDown();
    }

    // The start state is entered inside create, before the avatar has a parent. Its timed parts
    // move on once it is on the layer and frames run.
    Ref<WorldBossNPC> make(const Value& record, const Value& code) {
        Ref<WorldBossNPC> npc = WorldBossNPC::create(&owner_, record, code);
        layer_->addChild(npc);
        return npc;
    }
    static Value player() {
        // The level and guild belong to a real player; a nil record makes a robot instead. The
        // packed avatar 200002 resolves to hero 2.
        return makeMap({{"playerId", 300001},
                        {"avatar", 200002},
                        {"name", "Aria"},
                        {"guildName", "Oak"},
                        {"level", 33}});
    }
    void wait(double seconds) { director().runFrames(std::llround(seconds / kFrame), kFrame); }
    // Frames until the avatar shows the code; the seconds it took, or -1 past the watchdog.
    double until(WorldBossNPC& npc, int64_t code, double maxSeconds = 30) {
        // Time is counted in simulated frames, not by the clock. Callers that expect arrival check
        // for a result of at least 0, because -1 reports that the limit passed.
        double t = 0;
        while (npc.stateCode() != Value(code)) {
            if (t > maxSeconds) return -1;
            director().stepFrame(kFrame);
            t += kFrame;
        }
        return t;
    }
    bool removed(WorldBossNPC* npc) const {
        return std::find(owner_.removed.begin(), owner_.removed.end(), npc) != owner_.removed.end();
    }
    static std::string anim(const WorldBossNPC& npc) {
        return npc.spine ? npc.spine->getCurrentAnimationName() : std::string();
    }

    // Hero 1 has a body height of 120 and hero 2 has no body area, which covers both ways of
    // placing the labels. Hero 2 is the one open handbook row, so every robot is hero 2.
    fixture::ScopedStore store_{{{"card", R"({"1": {"cardAni": "hero1", "bodyArea": [80, 120]},
                                             "2": {"cardAni": "hero2"}})"},
                                 {"card_handbook", R"({"2": {"isOpen": 1}})"}}};
    double r_ = 0;
    FakeOwner owner_;
    Ref<engine::Node> layer_;
};

TEST_F(WorldBossNPCTest, LookOfPlayersAndRobots) {
    Ref<WorldBossNPC> robot = make(Value(), Value(Code::StandBy));
    EXPECT_TRUE(robot->isRobot());
    EXPECT_TRUE(robot->getPlayerId().isNil());
    EXPECT_EQ(robot->data.get("id"), Value(2)) << "the one open handbook hero";
    EXPECT_EQ(robot->getChildByName(WorldBossNPC::kGuildLabel), nullptr);

    Ref<WorldBossNPC> aria = make(player(), Value(Code::StandBy));
    EXPECT_FALSE(aria->isRobot());
    EXPECT_EQ(aria->getPlayerId(), Value(300001));
    EXPECT_EQ(aria->data.get("id"), Value(2)) << "the hero part of the packed avatar";
    auto* guild = dynamic_cast<engine::Text*>(aria->getChildByName(WorldBossNPC::kGuildLabel));
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(guild->getString(), "<Oak>");
    auto* name = dynamic_cast<engine::Text*>(aria->getChildByName(WorldBossNPC::kNameLabel));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Aria");
    EXPECT_DOUBLE_EQ(aria->getScale(), 0.7);
    EXPECT_DOUBLE_EQ(name->getPositionY(), 213 + 13) << "hero 2 has no body area";
    engine::Node* plate = aria->getChildByName(WorldBossNPC::kNamePlate);
    ASSERT_NE(plate, nullptr);
    EXPECT_NE(plate->inspectPicture().value_or("").find("shenyuan_mzdb"), std::string::npos);
    // A player's plate grows with the height of the name label, while the robot, which has no
    // guild label, has a plate of 60.
    EXPECT_EQ(plate->getContentSize().height, 65 + name->getContentSize().height);
    EXPECT_EQ(robot->getChildByName(WorldBossNPC::kNamePlate)->getContentSize().height, 60);

    // A hero without a card row shows hero 1, its plate at hero 1's body height.
    Value stranger = player();
    // There is no card row 99, so both the skeleton and the body height must come from hero 1
    // rather than from an empty row.
    stranger.asTable().set("avatar", 99);
    Ref<WorldBossNPC> odd = make(stranger, Value(Code::StandBy));
    ASSERT_NE(odd->spine, nullptr);
    EXPECT_NE(odd->spine->getFile().find("hero1"), std::string::npos);
    EXPECT_DOUBLE_EQ(odd->bodyHeight(), 120);

    // Without an owner there is no lobby to ask, so create returns an avatar that was not built:
    // no children and no state.
    Ref<WorldBossNPC> empty = WorldBossNPC::create(nullptr, player(), Value(Code::Wait));
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_TRUE(empty->stateCode().isNil());
}

TEST_F(WorldBossNPCTest, StartingCodes) {
    struct Case {
        Value code;
        Value state;
    };
    // A known code from either set is taken as it is. An unknown number, text and nil all start in
    // Wait.
    const Case cases[] = {{Value(Code::StandBy), Value(Code::StandBy)},
                          {Value(MyCode::Wait), Value(MyCode::Wait)},
                          {Value(42), Value(Code::Wait)},
                          {Value("x"), Value(Code::Wait)},
                          {Value(), Value(Code::Wait)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toInt(-1));
        EXPECT_EQ(make(Value(), c.code)->stateCode(), c.state);
    }
}

TEST_F(WorldBossNPCTest, AWaitingAvatarWalksToTheBossFightsAndLeaves) {
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::Wait));
    EXPECT_EQ(npc->getPosition(), engine::Vec2(0, 50)) << "the waiting area's low corner";
    EXPECT_EQ(npc->getOpacity(), 0);
    wait(0.5);
    EXPECT_EQ(npc->getOpacity(), 255);
    EXPECT_EQ(npc->stateCode(), Value(Code::Wait));
    // Counted from the start this is 1.55 s, just past the fade of 0.5 s and the shortest wait of
    // 1 s.
    wait(1.05);
    EXPECT_EQ(npc->stateCode(), Value(Code::Find)) << "1 s after the fade";
    EXPECT_EQ(owner_.zRegistered, 1);
    EXPECT_EQ(anim(*npc), "walk");
    // The road point (160, 50) is 160 units away: 1.6 s, then a rest of 1 s below the road.
    wait(2.1);
    EXPECT_EQ(npc->getPosition(), engine::Vec2(160, 50));
    EXPECT_EQ(anim(*npc), "stand");
    // Then (560, 230) and the right attack spot (1028, 300) without a rest.
    const double walk = std::hypot(400, 180) / 100 + std::hypot(468, 70) / 100;
    const double took = until(*npc, Code::Battle);
    EXPECT_NEAR(took, walk + 0.5, 0.05);
    EXPECT_EQ(npc->getPosition(), engine::Vec2(1028, 300));
    EXPECT_LT(npc->spine->getScaleX(), 0) << "right of the middle it faces left";
    // The scale follows the height reached: at y 300 it is 780 / 1080, about 0.722, instead of the
    // 0.7 used in the waiting area.
    EXPECT_NEAR(npc->getScale(), wbc::getNPCScale(300.0), 1e-6);
    EXPECT_EQ(owner_.zRegistered, 0);
    // The fight lasts about 1.5 s, so the avatar is still there after 1.4 s and gone after 1.6 s.
    wait(1.4);
    EXPECT_FALSE(removed(npc.get()));
    wait(0.2);
    EXPECT_TRUE(removed(npc.get()));
}

TEST_F(WorldBossNPCTest, TheWayToTheBossEndsAtTheSpotAcrossTheMiddle) {
    const wbc::Ranges& r = wbc::Range();
    struct Case {
        double x;
        const wbc::Area* spot;
    };
    // The middle is x 960 and counts as the right half: 959 goes to the right spot, 960 to the
    // left one.
    const Case cases[] = {{959, &r.AtkR}, {960, &r.AtkL}, {1500, &r.AtkL}, {0, &r.AtkR}};
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    // Both ends of the draw are tried, so a point outside its area at either edge would show up.
    for (double rr : {0.0, 0.99}) {
        r_ = rr;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "x " << c.x << " r " << rr);
            npc->setPosition(c.x, 150);
            const std::vector<engine::Vec2> way = npc->genWayToBattle();
            ASSERT_EQ(way.size(), 3u);
            EXPECT_TRUE(r.WaitCheck.contains(way[0]));
            EXPECT_TRUE(r.BossCheck.contains(way[1]));
            EXPECT_TRUE(c.spot->contains(way[2]));
        }
    }
}

TEST_F(WorldBossNPCTest, TheWayBackPassesThePointsAboveTheAvatar) {
    const wbc::Ranges& r = wbc::Range();
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    struct Case {
        double y;
        std::vector<const wbc::Area*> areas;
    };
    // Both limits are exclusive: y 200 still leads straight to the waiting area and 201 adds the
    // road area, while 300 skips the boss area and 301 starts with it. The waiting area comes last
    // on every path.
    const Case cases[] = {{150, {&r.Wait}},
                          {200, {&r.Wait}},
                          {201, {&r.WaitCheck, &r.Wait}},
                          {300, {&r.WaitCheck, &r.Wait}},
                          {301, {&r.BossCheck, &r.WaitCheck, &r.Wait}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        npc->setPosition(700, c.y);
        const std::vector<engine::Vec2> way = npc->genWayToWait();
        ASSERT_EQ(way.size(), c.areas.size());
        for (size_t i = 0; i < way.size(); ++i)
            EXPECT_TRUE(c.areas[i]->contains(way[i])) << i;
    }
}

TEST_F(WorldBossNPCTest, BattleWhileTheLobbyWaitsWalksBack) {
    owner_.lobby = Value(world_boss_lobby::Wait);
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    npc->setPosition(1100, 320);
    // The lobby is waiting, so the request to fight is turned into a walk back. From y 320 that
    // path passes the boss area and the road before it reaches the waiting area.
    npc->changeState(Code::Battle);
    EXPECT_EQ(npc->stateCode(), Value(Code::Find));
    EXPECT_EQ(anim(*npc), "walk");
    EXPECT_GE(until(*npc, Code::Wait), 0);
    EXPECT_TRUE(wbc::Range().Wait.contains(npc->getPosition()));
    EXPECT_EQ(npc->getOpacity(), 255) << "no fade-in after another state";
}

TEST_F(WorldBossNPCTest, FindAgainDropsTheOldPathAtOnce) {
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    npc->setPosition(1000, 150);
    npc->changeState(Code::Find, Value(Code::Battle));
    wait(1);
    // Kept to tell the two paths apart: the old one leads left from x 1000, the new one to the
    // right.
    const engine::Vec2 there = npc->getPosition();
    EXPECT_LT(there.x, 1000) << "on its way to the road point (160, 50)";
    // A draw from 0 to 1920 then gives floor(0.9999999 * 1921) = 1920, and one from 50 to 200
    // gives 200. Since y is not above 200, the way back is this single point.
    r_ = 0.9999999;  // the new path ends at the waiting area's high corner
    npc->changeState(Code::Find, Value(Code::Wait));
    // The second Find starts while the first is still registered. Registering again would leave
    // the count at 1 after arrival instead of 0.
    EXPECT_EQ(owner_.zRegistered, 1) << "registered once";
    wait(0.5);
    EXPECT_GT(npc->getPosition().x, there.x) << "it turned at once";
    EXPECT_GE(until(*npc, Code::Wait), 0);
    EXPECT_EQ(npc->getPosition(), engine::Vec2(1920, 200));
    EXPECT_EQ(owner_.zRegistered, 0);
}

TEST_F(WorldBossNPCTest, DieStopsWherePlaysDieAndIsRemoved) {
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    npc->setPosition(1000, 150);
    npc->changeState(Code::Find, Value(Code::Battle));
    wait(0.5);
    npc->changeState(Code::Die);
    // Read before another frame runs, so any step taken after the change to Die would show as a
    // difference below.
    const engine::Vec2 stop = npc->getPosition();
    EXPECT_EQ(anim(*npc), "die");
    // The 'die' animation lasts about 1 s: after 0.9 s the avatar is still opaque, after 1.1 s it
    // is fading, and by 1.6 s it has been removed.
    wait(0.9);
    EXPECT_EQ(npc->getPosition(), stop);
    EXPECT_EQ(npc->getOpacity(), 255);
    wait(0.2);
    EXPECT_LT(npc->getOpacity(), 255) << "fading once 'die' completed";
    wait(0.5);
    EXPECT_TRUE(removed(npc.get()));
}

TEST_F(WorldBossNPCTest, WaitAfterAnotherStateDecidesAtOnce) {
    owner_.lobby = Value(world_boss_lobby::Wait);
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    npc->setPosition(700, 120);
    // Coming from another state, Wait skips both the fade-in and the move to a drawn waiting
    // point, so opacity and position stay as they were.
    npc->changeState(Code::Wait);
    EXPECT_EQ(npc->getOpacity(), 255);
    EXPECT_EQ(npc->getPosition(), engine::Vec2(700, 120));
    wait(2.9);
    EXPECT_EQ(npc->getOpacity(), 255) << "3 s of waiting before it leaves";
    EXPECT_FALSE(removed(npc.get()));
    // This brings the total to 3.6 s, which covers the 3 s of waiting and the time the avatar
    // takes to leave.
    wait(0.7);
    EXPECT_TRUE(removed(npc.get()));
}

TEST_F(WorldBossNPCTest, AGhostRevivesWithTheLightButTheOwnGhostStays) {
    owner_.lobby = Value();
    Ref<WorldBossNPC> ghost = make(Value(), Value(Code::Ghost));
    EXPECT_TRUE(wbc::Range().Re1.contains(ghost->getPosition()));
    auto* hit =
        dynamic_cast<engine::SkeletonAnimation*>(ghost->getChildByName(WorldBossNPC::kGhostEffect));
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->isFallback());
    EXPECT_EQ(hit->getCurrentAnimationName(), "eff_resurrection");
    // The ghost look comes from another shader, and reviving must put "normal" back along with
    // taking the ghost effect away.
    EXPECT_NE(ghost->spine->getShaderName(), "normal");
    Ref<WorldBossNPC> mine = make(player(), Value(MyCode::Ghost));
    EXPECT_EQ(mine->getPosition(), wbc::MyWaitPos);
    EXPECT_DOUBLE_EQ(mine->getScale(), 0.8);

    // The two waits stand on either side of the revival at 1 s: 0.9 s is too early and 1.1 s is
    // past it.
    wait(0.9);
    EXPECT_EQ(ghost->stateCode(), Value(Code::Ghost));
    wait(0.2);
    EXPECT_EQ(ghost->stateCode(), Value(Code::Wait)) << "after 1 s";
    EXPECT_EQ(ghost->getChildByName(WorldBossNPC::kGhostEffect), nullptr);
    auto* light =
        dynamic_cast<engine::SkeletonAnimation*>(ghost->getChildByName(WorldBossNPC::kBackEffect));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getCurrentAnimationName(), "eff_shenjijinguang");
    EXPECT_EQ(ghost->spine->getShaderName(), "normal");

    // Twenty times the revival delay of the other ghost, to show that no timer brings the own
    // ghost back.
    wait(20);
    EXPECT_EQ(mine->stateCode(), Value(MyCode::Ghost));
}

TEST_F(WorldBossNPCTest, AGhostSentToDieStaysDead) {
    Ref<WorldBossNPC> ghost = make(Value(), Value(Code::Ghost));
    ghost->changeState(Code::Die);
    // This runs past the 1 s at which a ghost revives. If that pending step survived the change to
    // Die, the avatar would come back in Wait.
    wait(1.7);
    EXPECT_TRUE(removed(ghost.get()));
    EXPECT_NE(ghost->stateCode(), Value(Code::Wait));
}

TEST_F(WorldBossNPCTest, TheOwnAvatarWalksStraightToTheFight) {
    Ref<WorldBossNPC> mine = make(player(), Value(MyCode::Wait));
    EXPECT_EQ(mine->getPosition(), wbc::MyWaitPos);
    mine->changeState(Code::Find, Value(MyCode::Battle));
    EXPECT_EQ(owner_.zRegistered, 0) << "no depth updates for the own avatar";
    // The walk takes 180 / 200 = 0.9 s, so the checks at 0.85 s and 0.95 s stand on either side of
    // the arrival.
    wait(0.85);
    EXPECT_EQ(mine->stateCode(), Value(Code::Find));
    wait(0.1);
    EXPECT_EQ(mine->stateCode(), Value(MyCode::Battle)) << "180 units at 200 a second";
    EXPECT_EQ(mine->getPosition(), wbc::MyBattlePos);
    EXPECT_EQ(anim(*mine), "attack");
    // The attack has to loop, since the own avatar goes on fighting instead of playing it once.
    EXPECT_TRUE(mine->spine->getCurrent()->getLoop());
}

TEST_F(WorldBossNPCTest, ChecksAgainstTheLobby) {
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    struct Case {
        Value lobby;
        int64_t code;
        bool right;
        std::optional<int64_t> want;
    };
    // code holds the state to change to and is empty when the avatar's state already fits. Battle
    // against a waiting lobby asks for Wait, the reverse asks for Battle, and Die is accepted even
    // with no lobby code.
    const Case cases[] = {{Value(world_boss_lobby::Battle), Code::Battle, true, std::nullopt},
                          {Value(world_boss_lobby::Battle), Code::Wait, false, Code::Battle},
                          {Value(world_boss_lobby::Wait), Code::Battle, false, Code::Wait},
                          {Value(world_boss_lobby::Wait), Code::Wait, true, std::nullopt},
                          {Value(), Code::Die, true, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        owner_.lobby = c.lobby;
        const WorldBossNPC::Check check = npc->thinkSelfStateIsRight(c.code);
        EXPECT_EQ(check.right, c.right);
        EXPECT_EQ(check.code, c.want);
    }
}

TEST_F(WorldBossNPCTest, FacingAndDepth) {
    Ref<WorldBossNPC> npc = make(Value(), Value(Code::StandBy));
    // Only x beyond 960 turns the avatar left, shown by a negative x scale. refreshFace sets the
    // depth too, as 1920 - y: 1820, 1770 and 1600 for these rows.
    for (auto [x, y, sign] : {std::tuple{961.0, 100.0, -1}, {960.0, 150.0, 1}, {10.0, 320.0, 1}}) {
        SCOPED_TRACE(x);
        npc->setPosition(x, y);
        npc->refreshFace();
        EXPECT_EQ(npc->spine->getScaleX() < 0 ? -1 : 1, sign);
        EXPECT_EQ(npc->getLocalZOrder(), static_cast<int>(1920 - y));
    }
    npc->playAdditionEff();
    auto* halo = dynamic_cast<engine::SkeletonAnimation*>(
        npc->getChildByName(WorldBossNPC::kAdditionEffect));
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->getCurrentAnimationName(), "eff_jiagonghongguang");
    EXPECT_FALSE(halo->isFallback());
}

}  // namespace
