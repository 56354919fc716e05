/*
 * Checks how a stage turns a row of map_info into pictures, particles and skeletons on four
 * layers, and how these layers then move. A case sets its own rows with setMaps, draws one with
 * onAddGroundByCfg, and reads the nodes back as spans or picture paths. Drawing adds to what the
 * layers hold, so resetStage comes before each further map. onStageMove2NextArea shifts the view's
 * layers by their shares, and those positions outlast a reset of the stage.
 */
#include "views/battle/module/stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/actions.h"
#include "engine/content_files.h"
#include "engine/particle_system.h"
#include "engine/resource_manifest.h"
#include "log_capture.h"
#include "views/battle/battle_view_fixture.h"

namespace {

using battleview::Stage;
using battleview::StageEase;
using battleview::StageLayer;
using battleview::StageMove;

// A battle on the arena stage, its stage emptied, with test pictures beside the shipped ones:
// "wide500" and "wide300" (200 high), "t1/own" in the folder of map "t1", and the map rows laid
// over map_info.
class StageTest : public test::BattleViewFixture {
public:
    void SetUp() override {
        BattleViewFixture::SetUp();
        auto text = engine::content::readText("res/manifest.json");
        ASSERT_TRUE(text.ok());
        Value manifest = *jsonDecode(*text);
        // A table value is a shared handle: what is set through it also changes the manifest
        // loaded below.
        const Value pictures = manifest.get("pictures");
        pictures.set("res/map/wide500.astc", makeList({500, 200}));
        pictures.set("res/map/wide300.astc", makeList({300, 200}));
        pictures.set("res/map/t1/own.astc", makeList({100, 100}));
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(manifest).ok());
        // Opened after the manifest is loaded; the reset then removes what the arena's own map
        // drew.
        view_ = &open(onStage(10086));
        stage().resetStage();
    }
    Stage& stage() { return view_->stage(); }

    // Puts the given rows in place of the whole map_info table, so only the maps a case names have
    // a row. The text must be valid JSON, since the result is used directly.
    void setMaps(std::string_view rows) {
        tsv::store().get("data").set("map_info", *jsonDecode(rows));
    }
    // The x and width of every node the layer's stage node holds, in child order.
    std::vector<std::pair<double, double>> spans(StageLayer layer) {
        std::vector<std::pair<double, double>> out;
        for (const Ref<engine::Node>& c : stage().node(layer).getChildren()) {
            // The bounding box gives the left edge even for a mirrored node, whose x scale is
            // negative.
            const engine::Rect box = c->getBoundingBox();
            out.emplace_back(box.getMinX(), box.size.width);
        }
        return out;
    }
    std::vector<std::string> pictures(StageLayer layer) {
        std::vector<std::string> out;
        // A node that has no picture is listed by its type name, so that it still shows up in the
        // comparison.
        for (const Ref<engine::Node>& c : stage().node(layer).getChildren())
            out.push_back(c->inspectPicture().value_or(c->typeName()));
        return out;
    }

    battleview::BattleView* view_ = nullptr;
};

using Spans = std::vector<std::pair<double, double>>;

TEST_F(StageTest, TilesFrontTilesAndMirrorsCoverTheirSpans) {
    // "tile" is a distance and a number of further copies, one if left out: [800] draws at 0 and
    // 800, [1000, 2] at 0, 1000 and 2000. "frontTile" sets copies side by side: width 500 from x
    // 20 with 2 gives 20, 520 and 1020. Both combine, so "both" draws 300 wide pairs at 0, 1000
    // and 2000, while "noTile" keeps its picture single.
    setMaps(R"({
        "tiled": {"tile": [800], "close": {"res": "wide300.astc"}},
        "front": {"close": {"res": "wide500.astc", "x": 20, "frontTile": 2}},
        "mirrored": {"close": {"res": "wide300.astc", "x": 100, "f": true}},
        "both": {"tile": [1000, 2], "close": [{"res": "wide300.astc", "frontTile": 1},
                                             {"res": "wide500.astc", "noTile": true, "y": 40}]}
    })");
    struct Case {
        const char* map;
        Spans spans;
    };
    const Case cases[] = {
        {"tiled", {{0, 300}, {800, 300}}},
        {"front", {{20, 500}, {520, 500}, {1020, 500}}},
        {"mirrored", {{100, 300}}},
        {"both",
         {{0, 300}, {300, 300}, {1000, 300}, {1300, 300}, {2000, 300}, {2300, 300}, {0, 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        stage().resetStage();
        stage().onAddGroundByCfg(c.map);
        EXPECT_EQ(spans(StageLayer::Close), c.spans);
        EXPECT_EQ(stage().curMapName(), c.map);
        // The width used when a row has no mapWidth.
        EXPECT_EQ(stage().mapWidth(), 1920);
    }
    // The mirrored copy is turned round its span, not moved off it.
    stage().resetStage();
    stage().onAddGroundByCfg("mirrored");
    // With the span {100, 300} checked above, a scale of -1 shows that the picture is flipped in
    // place.
    EXPECT_EQ(stage().node(StageLayer::Close).getChildren()[0]->getScaleX(), -1);
}

TEST_F(StageTest, GroundsAndDecorationsTakeTheirPathsByKind) {
    // Each name is resolved twice. A ground without an ending gets .astc and is looked for in the
    // map's folder before res/map; a decoration without one gets .plist. Skeleton files (.skel,
    // .json) go to res/spine when used as decorations, the others to res/particle.
    struct Case {
        const char* res;
        std::string ground;
        std::string decoration;
    };
    const Case cases[] = {
        // The map's own folder first, when the picture is there.
        {"own", "res/map/t1/own.astc", "res/particle/own.plist"},
        {"own.astc", "res/map/t1/own.astc", "res/particle/own.astc"},
        {"wide500", "res/map/wide500.astc", "res/particle/wide500.plist"},
        {"sparks.plist", "res/map/sparks.plist", "res/particle/sparks.plist"},
        {"torch/torch.skel", "res/map/torch/torch.skel", "res/spine/torch/torch.skel"},
        {"fx/a.json", "res/map/fx/a.json", "res/spine/fx/a.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res);
        EXPECT_EQ(Stage::groundPath("t1", Value(c.res)).value_or("-"), c.ground);
        EXPECT_EQ(Stage::decorationPath(Value(c.res)).value_or("-"), c.decoration);
    }
    // Steps to a parent folder, absolute paths and values that are no text give no path. Each of
    // the two calls logs once, hence two warnings.
    for (const Value& bad : {Value("../etc/passwd"), Value("/abs/path"), Value(7), Value(true)}) {
        SCOPED_TRACE(bad.describe());
        test::LogCapture log;
        EXPECT_FALSE(Stage::groundPath("t1", bad));
        EXPECT_FALSE(Stage::decorationPath(bad));
        EXPECT_EQ(log.count(LogLevel::Warn), 2u);
    }
}

TEST_F(StageTest, ARowFillsItsFourLayersAndBadElementsAreSkipped) {
    // A layer may hold a name, a record or a list of both. The close list has four elements: a
    // name, a record without res, a refused path and a number, of which the first two are drawn.
    setMaps(R"({"t1": {"mapWidth": 2400,
        "close": ["own", {"x": 5}, {"res": "../x"}, 12],
        "mid": "wide300", "long": {"res": "wide500", "s": 2, "z": 3},
        "closePendant": "map_torch/map_torch.skel", "midPendant": "map_leaves",
        "longPendant": {"res": "map_clouds.plist"},
        "frontPendant": [{"res": "map_torch/map_torch.skel", "action": "play", "loop": false}]}})");
    test::LogCapture log;
    stage().onAddGroundByCfg("t1");
    EXPECT_EQ(stage().mapWidth(), 2400);
    // The bad res and the element that is no record are logged and skipped; an element without
    // res draws the default ground.
    EXPECT_EQ(log.count(LogLevel::Warn, "refused as a path"), 1u);
    EXPECT_EQ(log.count(LogLevel::Warn, "no record"), 1u);
    // The decoration of the close layer comes after its grounds.
    EXPECT_EQ(pictures(StageLayer::Close),
              (std::vector<std::string>{"res/map/t1/own.astc", "res/map/caodi2.astc",
                                        "res/spine/map_torch/map_torch.skel"}));
    EXPECT_EQ(pictures(StageLayer::Mid),
              (std::vector<std::string>{"res/map/wide300.astc", "res/particle/map_leaves.plist"}));
    // Here the ground comes last, because its z of 3 puts it above the decoration.
    EXPECT_EQ(pictures(StageLayer::Far),
              (std::vector<std::string>{"res/particle/map_clouds.plist", "res/map/wide500.astc"}));
    EXPECT_EQ(pictures(StageLayer::Front),
              (std::vector<std::string>{"res/spine/map_torch/map_torch.skel"}));
    // The far ground is drawn over the far decoration, at its z-order.
    const engine::Node& far = *stage().node(StageLayer::Far).getChildren()[1];
    EXPECT_EQ(far.getLocalZOrder(), 3);
    // The scale "s" of 2 doubles the 500 px picture.
    EXPECT_EQ(far.getBoundingBox().size.width, 1000);
    auto* particles =
        dynamic_cast<engine::ParticleSystem*>(stage().node(StageLayer::Mid).getChildren()[1].get());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getPositionType(), engine::ParticleSystem::PositionType::Grouped);

    // The reset must empty all four layers, decorations included.
    stage().resetStage();
    for (StageLayer layer :
         {StageLayer::Far, StageLayer::Mid, StageLayer::Close, StageLayer::Front})
        EXPECT_EQ(stage().node(layer).getChildrenCount(), 0u);
}

TEST_F(StageTest, AMapWithoutARowGetsTheFallbackGround) {
    test::LogCapture log;
    stage().onAddGroundByCfg("no_such_map");
    // Exactly one warning for the missing row; the close layer still gets a ground and the width
    // its default.
    EXPECT_EQ(log.count(LogLevel::Warn, "[warning] map_info has not mapName:no_such_map"), 1u);
    EXPECT_EQ(pictures(StageLayer::Close), (std::vector<std::string>{"res/map/caodi2.astc"}));
    EXPECT_EQ(stage().mapWidth(), 1920);
}

TEST_F(StageTest, LayersMoveByTheirParallaxShares) {
    // The shares are measured against the standard width of 1920: longMove 0 keeps the far layer
    // still, and midMove 960 is one half, so -1710 moves the middle layer by -855.
    setMaps(R"({"t1": {"close": "own", "longMove": 0, "midMove": 960}, "t2": {"close": "own"}})");
    stage().onAddGroundByCfg("t1");
    stage().onStageMove2NextArea(1.5, -1710, 0, StageEase::SineOut);
    // Longer than the 1.5 seconds of the move, so the end positions are read.
    wait(2);
    EXPECT_EQ(view_->stageLongLayer().getPositionX(), 0);
    EXPECT_DOUBLE_EQ(view_->stageMidLayer().getPositionX(), -855);
    for (engine::Node* n : {&view_->stageLayer(), &view_->frontStageLayer(), &view_->gameNode()})
        EXPECT_DOUBLE_EQ(n->getPositionX(), -1710) << n->getName();

    // Without the shares every layer moves with the close one.
    stage().resetStage();
    stage().onAddGroundByCfg("t2");
    // The far layer goes from 0 to 100 and the middle one from -855 to -755: the reset did not
    // bring them back to 0.
    stage().onStageMove2NextArea(0.1, 100, 0, StageEase::Linear, StageMove::Instant);
    EXPECT_EQ(view_->stageLongLayer().getPositionX(), 100);
    EXPECT_DOUBLE_EQ(view_->stageMidLayer().getPositionX(), -755);
}

TEST_F(StageTest, AMoveDuringAMoveGoesOnFromWhereItIsAndAnInstantMoveIgnoresDy) {
    engine::Node& close = view_->stageLayer();
    stage().onStageMove2NextArea(1, -1000, 0);
    // 30 frames are half of the one second move, hence about -500.
    director().runFrames(30);
    const double halfway = close.getPositionX();
    EXPECT_NEAR(halfway, -500, 1);
    // The new move replaces the running one and counts from the current place: it ends near -1500,
    // not at -2000.
    stage().onStageMove2NextArea(1, -1000, 0);
    wait(1.5);
    EXPECT_NEAR(close.getPositionX(), halfway - 1000, 1e-9);
    // Another action of the layer is not stopped by a move.
    int ran = 0;
    // Waits on the same layer for longer than the move lasts. A move stops only an earlier move,
    // so this still runs once.
    engine::performWithDelay(
        close, [&] { ++ran; }, 0.5);
    stage().onStageMove2NextArea(0.2, -10, 0);
    wait(1);
    EXPECT_EQ(ran, 1);

    const double y = close.getPositionY();
    const double x = close.getPositionX();
    // The whole -300 is applied within the call, the dy of 50 is dropped, and no action is left
    // running.
    stage().onStageMove2NextArea(1, -300, 50, StageEase::Linear, StageMove::Instant);
    EXPECT_EQ(close.getPositionX(), x - 300);
    EXPECT_EQ(close.getPositionY(), y);
    EXPECT_EQ(close.getNumberOfRunningActions(), 0u);
}

// Every shipped map draws from files the package has: no placeholder, no warning.
TEST_F(StageTest, EveryShippedMapDrawsFromFilesThePackageHas) {
    // Drops the pictures added in SetUp, which could hide that a shipped map lacks a file.
    engine::ResourceManifest::instance().reset();
    ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config").ok());
    const Value maps = tsv::data("map_info");
    ASSERT_TRUE(maps.isTable());
    std::vector<std::string> names;
    // Collects the names before drawing, so that the loop does not run inside the walk over the
    // table.
    maps.asTable().forEach([&](const Value& k, const Value&) { names.emplace_back(k.asString()); });
    // Makes sure the table really holds the shipped maps; with an empty one the loop below would
    // pass without checking anything.
    EXPECT_NE(std::find(names.begin(), names.end(), "jingjichang"), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each map, so that warnings count only for the map named in the trace.
        test::LogCapture log;
        stage().resetStage();
        stage().onAddGroundByCfg(name);
        // The text after the comparison is built only if it fails, and then lists the log lines of
        // this map.
        EXPECT_EQ(log.count(LogLevel::Warn) + log.count(LogLevel::Error), 0u) << [&] {
            std::string all;
            for (const std::string& l : log.lines())
                all += l + "\n";
            return all;
        }();
        // Each shipped map must put something on these three layers; the front layer may stay
        // empty.
        EXPECT_GT(stage().node(StageLayer::Close).getChildrenCount(), 0u);
        EXPECT_GT(stage().node(StageLayer::Mid).getChildrenCount(), 0u);
        EXPECT_GT(stage().node(StageLayer::Far).getChildrenCount(), 0u);
    }
}

}  // namespace
