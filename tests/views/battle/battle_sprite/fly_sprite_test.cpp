/*
 * Checks how the sprite of a flying object in a battle follows that object: its turn, place,
 * depth, skeleton and developer overlays. A test fills a configuration row, makes a fly object
 * under that id, changes its fields, and only then binds a sprite, because init takes the
 * configuration and the starting pose from the object. Later changes to the object reach the
 * screen through update. Skeletons are lent by the view's pools, so the tests also follow one from
 * a sprite back to the pool and on to the next sprite.
 */
#include "views/battle/battle_sprite/fly_sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "battle/skill/fly_obj.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "log_capture.h"
#include "settings/build_settings.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/node_pools.h"

namespace {

using battleview::FlySprite;

// Sprites of a battle view bound to fly objects of a scene of the test's own, whose
// configurations the test adds to skill_flyobj.
class FlySpriteTest : public test::BattleViewFixture {
public:
    void SetUp() override {
        BattleViewFixture::SetUp();
        // The base SetUp has to come first, as the view is opened on what the fixture prepares;
        // the standing scene is separate from that view and only supplies an owner and a caster
        // for the fly objects.
        view_ = &open(onStage(10086));
        standing_.emplace();
    }
    void TearDown() override {
        // Users go before what they use: the sprites read their fly objects, the fly objects hold
        // a pointer to the standing scene, and the view belongs to the fixture. Another order
        // would leave pointers to destroyed objects.
        sprites_.clear();
        flies_.clear();
        standing_.reset();
        BattleViewFixture::TearDown();
    }

    // A configuration row under the id.
    static void addRow(int64_t id, std::string_view json) {
        auto row = jsonDecode(json);
        // A failed assertion leaves addRow only, not the calling test, which then goes on without
        // the row.
        ASSERT_TRUE(row) << json;
        tsv::data("skill_flyobj").set(Value(id), *row);
    }
    // A fly object of configuration cfgId, facing as given, cast by the scene's first unit.
    battle::FlyObj& fly(const Value& cfgId, int64_t faceTo = 1) {
        auto f = std::make_unique<battle::FlyObj>(&standing_->scene, 1, standing_->units[0]->id, 0,
                                                  Value());
        // Ids count from 1 by the number of objects made so far, so the first is 1 with the key
        // "fly1" and no two in a test share a key.
        f->id = static_cast<int64_t>(flies_.size()) + 1;
        f->viewKey = "fly" + std::to_string(f->id);
        f->curCfgId = cfgId;
        f->faceTo = faceTo;
        flies_.push_back(std::move(f));
        return *flies_.back();
    }
    // Attaches the sprite to the game layer before init, then keeps a reference so that the
    // returned sprite stays alive until TearDown. Fields of the object that shape the first pose
    // must be set before this call.
    FlySprite& bind(const battle::FlyObj& f) {
        Ref<FlySprite> sprite = makeRef<FlySprite>(*view_);
        view_->gameLayer().addChild(sprite);
        sprite->init(f);
        sprites_.push_back(sprite);
        return *sprite;
    }

    battleview::BattleView* view_ = nullptr;
    std::optional<test::StandingScene> standing_;
    // Held by pointer so that the references given out by fly() stay valid when the vector grows.
    std::vector<std::unique_ptr<battle::FlyObj>> flies_;
    std::vector<Ref<FlySprite>> sprites_;
};

// Calls flyTurn directly, with no sprite or configuration row. The base is the steady turn from
// aim or flight, and maxArc is the turn an arc starts with; negative degrees raise the nose of a
// sprite facing right.
TEST_F(FlySpriteTest, TheTurnFollowsTheAimTheFlightAndTheArc) {
    struct Case {
        const char* what;
        std::function<void(battle::FlyObj&)> set;
        double base;
        double maxArc;
    };
    // Copies the points and heights into the returned setter, since the setter runs later, in the
    // loop below. The heights default to 0, so a climb then comes from the points alone.
    auto line = [](battle::Point from, battle::Point to, double h0 = 0, double h1 = 0) {
        return [=](battle::FlyObj& f) {
            f.hasFlight = true;
            f.flyStartEndPosTb = {from, to, 500};
            f.flyHeightChangeTb = {h0, h1, 500};
        };
    };
    const Case cases[] = {
        {"a level shot facing right", line({0, 0}, {500, 0}), 0, 0},
        {"a level shot facing left",
         [&](battle::FlyObj& f) {
             line({500, 0}, {0, 0})(f);
             f.faceTo = -1;
         },
         0, 0},
        {"a 45-degree climb facing right", line({0, 0}, {100, 100}), -45, 0},
        {"a 45-degree climb facing left",
         [&](battle::FlyObj& f) {
             // The way from (100, 0) to (0, 100) climbs at 45 degrees to the left. The expected
             // 315 is the same turn as -45, but the comparison is exact, so a result of -45 would
             // fail.
             line({100, 0}, {0, 100})(f);
             f.faceTo = -1;
         },
         315, 0},
        {"a climb by the flight's heights", line({0, 0}, {100, 0}, 0, 100), -45, 0},
        {"a climb of less than a pixel is level", line({0, 0}, {100, 0.5}), 0, 0},
        {"an aim below, floored",
         [](battle::FlyObj& f) {
             // The angle down to (100, -99) is about -44.71 degrees; floored it is -45, and with
             // the sign turned the base is 45.
             f.orgRotatePos = battle::Point{100, -99};
         },
         45, 0},
        {"an aim facing left",
         [](battle::FlyObj& f) {
             f.orgRotatePos = battle::Point{-100, 100};
             f.faceTo = -1;
         },
         315, 0},
        {"an arc whose half distance equals its height",
         [](battle::FlyObj& f) {
             f.isParaCurve = true;
             // Half of 400 is 200, the same as the arc's height.
             f.flyMaxDis = 400;
             f.maxParaCurveHeight = 200;
         },
         0, -59},
        {"a steep arc tilts upright at most",
         [](battle::FlyObj& f) {
             f.isParaCurve = true;
             // Half the distance is 10 against a height of 400, so the arc is nearly vertical and
             // the turn stops at -90.
             f.flyMaxDis = 20;
             f.maxParaCurveHeight = 400;
         },
         0, -90},
        {"noRotateAni keeps the aim only",
         [&](battle::FlyObj& f) {
             line({0, 0}, {100, 100})(f);
             f.isParaCurve = true;
             f.flyMaxDis = 400;
             f.maxParaCurveHeight = 200;
             // Straight up, unlike the 45-degree flight above, so the expected -90 can only come
             // from the aim. The arc is set as well to show that it adds nothing.
             f.orgRotatePos = battle::Point{0, 100};
             f.noRotateAni = true;
         },
         -90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::FlyObj& f = fly(Value(1));
        c.set(f);
        const battleview::FlyTurn turn = battleview::flyTurn(f);
        EXPECT_NEAR(turn.base, c.base, 1e-9);
        EXPECT_NEAR(turn.maxArc, c.maxArc, 1e-9);
    }
}

TEST_F(FlySpriteTest, AnArcLeavesNoseUpFliesLevelAtTheTopAndLandsNoseDown) {
    addRow(901, R"({"aniRes": "fx_arrow"})");
    battle::FlyObj& f = fly(Value(901));
    f.isParaCurve = true;
    f.flyMaxDis = 400;
    f.maxParaCurveHeight = 200;
    f.flyHalfTime = 500;
    FlySprite& sprite = bind(f);
    ASSERT_NE(sprite.skeleton(), nullptr);
    // The starting turn is already there after init, before any update.
    EXPECT_NEAR(sprite.skeleton()->getRotation(), -59, 1e-9);
    struct Point {
        double height, time, rotation;
    };
    // The turn passes evenly from -59 to 59: at height 100, half the peak of 200, it is half of
    // 59, negative before flyHalfTime and positive after it. The same height therefore gives
    // opposite turns on the way up and down.
    const Point flight[] = {
        {0, 0, -59}, {100, 250, -29.5}, {200, 500, 0}, {100, 750, 29.5}, {0, 1000, 59}};
    for (const Point& p : flight) {
        SCOPED_TRACE(p.time);
        f.paraCurveHeight = p.height;
        f.paraCurveTime = p.time;
        sprite.update(16);
        EXPECT_NEAR(sprite.skeleton()->getRotation(), p.rotation, 1e-9);
        EXPECT_EQ(sprite.getPositionY(), f.getSelfCurPos().y + p.height);
    }
}

TEST_F(FlySpriteTest, TheConfigurationGivesTheSkeletonItsAnimationScalesAndDepth) {
    addRow(911, R"({"aniRes": "fx_fireball", "aniLoop": 0, "aniAction": "play"})");
    addRow(912, R"({"aniRes": "fx_fireball", "aniLoop": 1})");
    // A string "0" is not the number 0, so this row still loops; only 911 plays once.
    addRow(913, R"({"aniRes": "fx_fireball", "aniLoop": "0"})");
    addRow(914,
           R"({"aniRes": "fx_fireball", "otherInfo": {"scale": 2, "scaleX": 3, "zOrder": 5}})");
    // Values of the wrong type are passed over: the scale stays 1 and the depth fix 0.
    addRow(915, R"({"aniRes": "fx_fireball", "otherInfo": {"scale": "2", "zOrder": [1]}})");
    addRow(916, R"({"otherInfo": {"scale": 3}})");
    addRow(917, R"({"aniRes": "useParent"})");
    addRow(918, R"("fx_fireball")");
    struct Case {
        Value cfgId;
        const char* skeleton;  // the path lent, or "" for none
        bool loops;
        double scaleX, scaleY;
        double zOrderFix;
    };
    const Case cases[] = {
        {Value(911), "res/spine/hero/fx_fireball.skel", false, 1.5, 1, 0},
        {Value(912), "res/spine/hero/fx_fireball.skel", true, 1.5, 1, 0},
        {Value(913), "res/spine/hero/fx_fireball.skel", true, 1.5, 1, 0},
        {Value(914), "res/spine/hero/fx_fireball.skel", true, 4.5, 2, 5},
        {Value(915), "res/spine/hero/fx_fireball.skel", true, 1.5, 1, 0},
        {Value(916), "", false, 0, 0, 0},
        {Value(917), "", false, 0, 0, 0},
        {Value(918), "", false, 0, 0, 0},
        {Value(99999), "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfgId.describe());
        battle::FlyObj& f = fly(c.cfgId, -1);
        // The stretch by distance multiplies the horizontal scale alone. Row 914 has its own
        // scaleX of 3, which takes the place of scale there: 1.5 * 3 = 4.5 across, and 2 upward.
        f.scaleXByDis = 1.5;
        f.curPos = {120, 300};
        f.curPosZ = 300;
        f.curPosFixHeight = 40;
        f.paraCurveHeight = 10;
        FlySprite& sprite = bind(f);
        EXPECT_EQ(sprite.skeletonPath(), c.skeleton);
        // Mirrored by the facing, at the point raised by the arc, at depth -(ground y) + fix.
        EXPECT_EQ(sprite.getScaleX(), -1);
        // The height is 300 + 40 + 10 = 350, while the depth below stays at the ground's -300, so
        // raising a projectile does not change what it is drawn in front of. With a zOrder of 5
        // the depth is -295.
        EXPECT_EQ(sprite.getPosition(), engine::Vec2(120, 350));
        EXPECT_EQ(sprite.zOrderFix(), c.zOrderFix);
        EXPECT_EQ(sprite.depth(), -300 + c.zOrderFix);
        EXPECT_EQ(sprite.getLocalZOrder(), static_cast<int>(-300 + c.zOrderFix));
        // An empty path stands for no skeleton, and the remaining fields of such a case are not
        // looked at.
        if (!*c.skeleton) {
            EXPECT_EQ(sprite.skeleton(), nullptr);
            continue;
        }
        ASSERT_NE(sprite.skeleton(), nullptr);
        EXPECT_EQ(sprite.skeleton()->getParent(), &sprite);
        // Only row 911 names an action; the others show that "play" is the default.
        EXPECT_EQ(sprite.skeleton()->getCurrentAnimationName(), "play");
        EXPECT_EQ(sprite.skeleton()->getCurrent()->getLoop(), c.loops);
        EXPECT_EQ(sprite.skeleton()->getScaleX(), c.scaleX);
        EXPECT_EQ(sprite.skeleton()->getScaleY(), c.scaleY);
    }
}

TEST_F(FlySpriteTest, AnAniResOutsideThePackageMakesNoSkeletonAndIsLogged) {
    addRow(921, R"({"aniRes": "../hero1/hero1"})");
    addRow(922, R"({"aniRes": "/res/spine/hero/fx_arrow"})");
    addRow(923, R"({"aniRes": 7})");
    for (int64_t id : {921, 922, 923}) {
        SCOPED_TRACE(id);
        // A new capture for each row, so the count of one belongs to this sprite alone.
        test::LogCapture log;
        FlySprite& sprite = bind(fly(Value(id)));
        EXPECT_EQ(sprite.skeleton(), nullptr);
        EXPECT_EQ(log.count(LogLevel::Warn, "aniRes"), 1u);
    }
}

TEST_F(FlySpriteTest, CleanGivesTheSkeletonBackWhiteAndUnrotatedAndTheSeamReachesNothing) {
    addRow(931, R"({"aniRes": "fx_arrow"})");
    battle::FlyObj& f = fly(Value(931));
    f.hasFlight = true;
    f.flyStartEndPosTb = {{0, 0}, {100, 100}, 500};
    FlySprite& sprite = bind(f);
    // The test's own reference keeps the skeleton inspectable after clean has taken it from the
    // sprite.
    Ref<engine::SkeletonAnimation> skeleton(sprite.skeleton());
    ASSERT_TRUE(skeleton);
    Ref<battle::BattleSprite> seam = sprite.seam();
    const Value dim[] = {Value(true)};
    seam->call("setAniLightDown", dim);
    seam->call("pauseAnimation", {});
    EXPECT_EQ(skeleton->getColor(), engine::Color3B(70, 70, 70));
    EXPECT_TRUE(skeleton->isPaused());
    // Unlike clean, reset keeps the skeleton on the sprite and leaves it at the flight's turn, -45
    // for the climb from (0, 0) to (100, 100).
    seam->call("reset", {});
    EXPECT_EQ(sprite.skeleton(), skeleton.get());
    EXPECT_EQ(skeleton->getRotation(), -45);
    const Value lit[] = {Value(false)};
    seam->call("setAniLightDown", lit);
    EXPECT_EQ(skeleton->getColor(), engine::Color3B(255, 255, 255));
    // Dimmed again so that the white found after clean is the work of clean and not of the call
    // before.
    seam->call("setAniLightDown", dim);

    // Copied before clean, because the pool is asked for this path afterwards.
    const std::string path = sprite.skeletonPath();
    sprite.clean();
    EXPECT_EQ(sprite.skeleton(), nullptr);
    EXPECT_EQ(skeleton->getParent(), nullptr);
    EXPECT_EQ(skeleton->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(skeleton->getRotation(), 0);
    EXPECT_FALSE(skeleton->isPaused());
    EXPECT_EQ(view_->pools().idleSpines(path), 1u);
    // The former projectile's calls reach nothing.
    seam->call("setAniLightDown", dim);
    EXPECT_EQ(skeleton->getColor(), engine::Color3B(255, 255, 255));

    // The next projectile of the same look takes the pooled skeleton.
    FlySprite& next = bind(fly(Value(931)));
    // The same object and not merely an equal one, which is why the pool has no idle skeleton
    // left.
    EXPECT_EQ(next.skeleton(), skeleton.get());
    EXPECT_EQ(view_->pools().idleSpines(path), 0u);
}

TEST_F(FlySpriteTest, DeveloperOverlaysExistOnlyWithTheEditorAids) {
    addRow(941, R"({"aniRes": "fx_fire_ground"})");
    // The settings are global, so they are put back at the end for the tests that follow.
    const BuildSettings saved = gBuildSettings;
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // Set before bind, since the overlays are made when the sprite is.
        gBuildSettings.EDITOR_ENABLE = editor;
        battle::FlyObj& f = fly(Value(941), -1);
        f.hasCollider = true;
        f.colliderArea = {300, 200};
        f.curColliderPos = {-40, 10};
        FlySprite& sprite = bind(f);
        EXPECT_EQ(sprite.aniCenter() != nullptr, editor);
        EXPECT_EQ(sprite.collisionLayer() != nullptr, editor);
        if (editor) {
            EXPECT_FALSE(sprite.aniCenter()->isVisible());
            EXPECT_EQ(sprite.aniCenter()->getLocalZOrder(), 999);
            EXPECT_EQ(sprite.collisionLayer()->getContentSize(), engine::Size(300, 200));
            // The collider's x of -40 is multiplied by the facing of -1 to give 40; half the size
            // is then taken off to get the corner from the centre, which gives (-110, -90).
            EXPECT_EQ(sprite.collisionLayer()->getPosition(), engine::Vec2(40 - 150, 10 - 100));
            sprite.clean();
            EXPECT_EQ(sprite.aniCenter(), nullptr);
            EXPECT_EQ(sprite.getChildrenCount(), 0u);
        }
    }
    gBuildSettings = saved;
}

}  // namespace
