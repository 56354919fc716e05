// The city's living scene: walkers on their paths, scripted characters' step cycles, frame
// animations, depth, speech bubbles, the pause under a stacked screen and the developer panel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "config/tsv.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "settings/build_settings.h"
#include "utils/langtool.h"

namespace {

using ::testing::ElementsAre;

// Opens a real city over the loopback server, steps the frame clock by hand and compares a
// character's step, position and sprite frame between samples. Tests that need one known row add
// their own character and hold it by Ref; others read the manager's lists. openScene() has to come
// first, since manager() and add() reach through the open city; only the depth test works on a
// bare node.
class CityEffects : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        gvars.set("popupViewShowed", true);
    }
    void TearDown() override {
        // The panel test raises both of these process-wide settings. Lowering them here, not at
        // the end of that test, also covers a run that a failed ASSERT cuts short.
        setDEBUG(0);
        gBuildSettings.EDITOR_ENABLE = false;
        CityFixture::TearDown();
    }
    CityEffectManager& manager() { return *city_->effectManager(); }
    // The city with its characters created.
    void openScene() {
        startServer();
        openCity();
        // openCity() has already run 0.7 s, so the tests start 1.7 s into the city's life, with
        // the manager's lists filled.
        advance(1);
    }
    // A character of a scripted row or walker path made beside the manager's own.
    Ref<NPC> add(NPC::Type type, const std::string& figure, int index) {
        // The index is a row's key, and the type picks the table: a walker's row comes from the
        // paths, a scripted character's from the npc rows. The same number means different rows in
        // the two.
        const Value conf = type == NPC::Type::Move ? manager().paths().get(int64_t{index})
                                                   : manager().npcConfs().get(int64_t{index});
        Ref<NPC> npc = NPC::create(manager(), type, figure, index, conf);
        // create() gives null for a row it cannot use, so callers assert the result before reading
        // it.
        if (!npc) return npc;
        manager().animLayer()->addChild(npc);
        npc->beginAction();
        return npc;
    }
    // The name of the frame drawn at this moment, or an empty string while the sprite has none.
    // The character must have a sprite.
    static std::string frameOf(const NPC& npc) {
        const engine::SpriteFrame* frame = npc.sprite()->getSpriteFrame();
        return frame ? frame->getName() : "";
    }
};

TEST_F(CityEffects, TheFirstWalkersTakeEveryPathWithAtMostThreeOfAFigure) {
    openScene();
    ASSERT_EQ(manager().moveNPC().size(), 10u);
    std::map<std::string, int> figures;
    std::set<int> paths;
    for (const Ref<NPC>& walker : manager().moveNPC()) {
        ++figures[walker->npcName()];
        paths.insert(walker->confIndex());
    }
    // Ten walkers with ten different row indices: no two share a path. With at most three of a
    // figure, ten walkers also need at least four figures.
    EXPECT_EQ(paths.size(), 10u);
    for (const auto& [figure, count] : figures)
        EXPECT_LE(count, 3) << figure;
    EXPECT_EQ(manager().scriptNPC().size(), 38u);
    // Without the developer aids there is no panel.
    EXPECT_FALSE(node("node_test")->isVisible());
}

TEST_F(CityEffects, AWalkerFadesInAtItsFirstPointWalksItsLegsAndLeavesAtItsLast) {
    openScene();
    Ref<NPC> walker = add(NPC::Type::Move, "NPC_1", 9);
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->getPosition(), engine::Vec2(1178, 388));
    EXPECT_EQ(walker->getOpacity(), 0);
    std::vector<engine::Vec2> stops;
    // Up to 400 samples of 0.1 s, 40 s in all, ending early once the walker has left its parent.
    // The Ref held here keeps it readable after that.
    for (int i = 0; i < 400 && walker->getParent(); ++i) {
        const int step = walker->step();
        advance(0.1);
        // The position is read up to five frames after the step moved on, so an exact match with a
        // path point means the walker still stands on it. The first stop is the end of the
        // fade-in, on the spot where it appeared.
        if (walker->step() != step) stops.push_back(walker->getPosition());
    }
    EXPECT_EQ(walker->getParent(), nullptr);
    EXPECT_THAT(stops, ElementsAre(engine::Vec2(1178, 388), engine::Vec2(1204, 388),
                                   engine::Vec2(1327, 636)));
}

TEST_F(CityEffects, DepthFollowsYUnlessAZOrderIsGiven) {
    // An empty y falls back to the node's own position, and an empty z lets y decide the order.
    struct Case {
        std::optional<double> y;
        std::optional<int> z;
        int zOrder;
        double scale;
    };
    // The order is 1080 - y and the scale 0.38 + 0.35 * (552 - y) / 552, so y 0 gives 1080 and
    // 0.73, y 552 gives 528 and 0.38. A given z wins over y and sets the scale too: 804 stands for
    // y 276, half of 552, hence 0.555. The last case takes the node's y of 300.
    for (const Case c :
         {Case{0, {}, 1080, 0.73}, Case{552, {}, 528, 0.38}, Case{0, 804, 804, 0.555},
          Case{{}, {}, 1080 - 300, 0.38 + 0.35 * 252 / 552}}) {
        Ref<engine::Node> node = makeRef<engine::Node>();
        node->setPositionY(300);
        CityEffectManager::setScaleAndZorder(*node, c.y, c.z);
        EXPECT_EQ(node->getLocalZOrder(), c.zOrder);
        EXPECT_NEAR(node->getScale(), c.scale, 1e-9);
    }
}

TEST_F(CityEffects, AScriptedRowPlaysEachStepOnceAndStartsAgainAtItsFirstSpot) {
    openScene();
    // Row 14: eight steps, each animation played once (play_times 0), 58 s of walking.
    Ref<NPC> npc = add(NPC::Type::Script, "NPC_17", 14);
    ASSERT_TRUE(npc);
    const engine::Vec2 first(1308, 612);
    EXPECT_EQ(npc->getPosition(), first);
    std::vector<int> steps{npc->step()};
    bool backAtOnce = false;
    // 700 samples of 0.1 s make 70 s, enough for the 58 s of walking and the return to step 0.
    for (int i = 0; i < 700; ++i) {
        advance(0.1);
        if (npc->step() == steps.back()) continue;
        steps.push_back(npc->step());
        if (npc->step() == 0) {
            // Compared in the very sample that first sees step 0 again, so a character that walked
            // back to its first spot over some time would fail.
            backAtOnce = npc->getPosition() == first;
            break;
        }
    }
    EXPECT_THAT(steps, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 0));
    EXPECT_TRUE(backAtOnce);
}

TEST_F(CityEffects, AOneStepRowLoopsInPlaceAndTheCallbackFollowsEveryLoop) {
    openScene();
    // Row 1's stand: frames 1, 2, an empty mark, 3, 4.
    Ref<NPC> npc = add(NPC::Type::Script, "NPC_6", 1);
    ASSERT_TRUE(npc);
    std::vector<int> loops;
    // The callback gets the animation's name and a running loop count that starts at 1.
    npc->play("stand", [&](const std::string& anim, int n) {
        if (anim == "stand") loops.push_back(n);
    });
    const engine::Vec2 at = npc->getPosition();
    // Sampled every 0.02 s over 0.4 s: the frames in order, the empty mark doubling frame 2.
    std::vector<std::string> order;
    std::map<std::string, int> samples;
    for (int i = 0; i < 20; ++i) {
        const std::string frame = frameOf(*npc);
        // Repeated samples collapse into one entry, so the list shows the order of the frames and
        // the map how long each was held.
        if (order.empty() || order.back() != frame) order.push_back(frame);
        ++samples[frame];
        advance(0.02);
    }
    const std::string base = "main_build/NPC_6/NPC_6_stand_";
    EXPECT_THAT(order, ElementsAre(base + "1.astc", base + "2.astc", base + "3.astc",
                                   base + "4.astc", base + "1.astc"));
    // Six loops but no seventh in 2.1 s put a loop between 0.3 and 0.35 s. Each of its five marks
    // then lasts 0.06 to 0.07 s, three or four samples; frame 2 holds for two marks and so gets at
    // least six.
    EXPECT_GE(samples[base + "2.astc"], 6);
    EXPECT_LE(samples[base + "3.astc"], 4);
    advance(1.7);
    EXPECT_THAT(loops, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(npc->getPosition(), at);
    EXPECT_EQ(npc->step(), 0);
}

TEST_F(CityEffects, QuickTapsWalkThroughTheLinesAndAFadedBubbleStartsAgain) {
    openScene();
    // Row 1: two lines, 1.5 s before the fade.
    Ref<NPC> npc = add(NPC::Type::Script, "NPC_6", 1);
    ASSERT_TRUE(npc);
    auto line = [&] {
        auto* text = dynamic_cast<engine::Text*>(npc->dialogNode()->getChildByName("lab_bubble"));
        return text ? text->getString() : "";
    };
    const std::string one = langtool::getStr(Value("main_scene_fixednpc_talk_1"));
    const std::string two = langtool::getStr(Value("main_scene_fixednpc_talk_2"));
    std::vector<std::string> seen;
    // The taps come 0.2 s apart, well inside the 1.5 s, so the bubble stays up and each tap moves
    // on a line; the third wraps round to the first.
    for (int i = 0; i < 3; ++i) {
        npc->showDialog();
        seen.push_back(line());
        advance(0.2);
    }
    EXPECT_THAT(seen, ElementsAre(one, two, one));
    EXPECT_TRUE(npc->dialogNode()->isVisible());
    advance(1.5 + 0.3);
    EXPECT_FALSE(npc->dialogNode()->isVisible());
    npc->showDialog();
    // The last line before the fade was also the first one. Going on from there would show the
    // second, so this tells a fresh start from a continued walk.
    EXPECT_EQ(line(), one);
}

TEST_F(CityEffects, AStackedScreenHaltsTheScriptedCharactersButNotTheirFrames) {
    test::StubViews stubs({"city.card.card"});
    openScene();
    // Row 13 paces 30 s to the left.
    CityEffectManager& m = manager();
    NPC* pacer = nullptr;
    for (const Ref<NPC>& npc : m.scriptNPC())
        if (npc->confIndex() == 13) pacer = npc.get();
    ASSERT_NE(pacer, nullptr);
    advance(2);
    ui_->stackUI("city.card.card");
    // The halt need not come at once: the characters get 1.1 s to stop before the position is
    // taken, and the same time below to set off again.
    advance(1.1);
    const engine::Vec2 stopped = pacer->getPosition();
    std::set<std::string> frames;
    for (int i = 0; i < 20; ++i) {
        advance(0.1);
        frames.insert(frameOf(*pacer));
    }
    EXPECT_EQ(pacer->getPosition(), stopped);
    // More than one frame name over 2 s at a fixed position shows that only the movement halts.
    EXPECT_GT(frames.size(), 1u);
    ui_->closeAllStackUI();
    advance(1.1);
    EXPECT_NE(pacer->getPosition(), stopped);
}

TEST_F(CityEffects, RowsWithoutAFigureOrStepsAreDropped) {
    // The edits go into the loaded table itself and must come before openScene(), where the city
    // builds its characters from it. Two spoiled rows leave 36 of the usual 38.
    Value rows = tsv::data("npc_config_type2");
    rows.get(int64_t{2}).set("npc", "nobody");
    rows.get(int64_t{3}).set("conf", makeTable());
    openScene();
    EXPECT_EQ(manager().scriptNPC().size(), 36u);
    EXPECT_FALSE(NPC::create(manager(), NPC::Type::Script, "nobody", 2, rows.get(int64_t{2})));
}

TEST_F(CityEffects, TheDeveloperPanelShowsOnlyWithTheAidsAndPlaysATestAnimation) {
    // Both settings are needed before the city opens, as its panel is checked right afterwards.
    setDEBUG(2);
    gBuildSettings.EDITOR_ENABLE = true;
    ASSERT_TRUE(developerAids());
    openScene();
    ASSERT_TRUE(node("node_test")->isVisible());
    tap("btn_city_effect");
    advance(0.6);
    ASSERT_TRUE(node("node_test.li_city_effect")->isVisible());
    // Text with a letter in it, an empty field and a negative number must all be turned down
    // without adding the animation's layer.
    for (const char* text : {"13a", "", "-5"}) {
        node<engine::TextField>("input_func_id")->setString(text);
        tap("btn_play");
        advance(0.6);
        EXPECT_EQ(city_->getChildByName(CityFunctionOn::kLayerName), nullptr) << text;
    }
    node<engine::TextField>("input_func_id")->setString("131");
    tap("btn_play");
    advance(0.1);
    EXPECT_NE(city_->getChildByName(CityFunctionOn::kLayerName), nullptr);
    advance(4);
    // After 4 s of the test animation no sign has gone to the server, so a trial play does not
    // record anything for the player.
    EXPECT_TRUE(sent("clientGuideSign/insertSign").empty());
    tap("btn_npc_z_order");
    advance(0.1);
    EXPECT_TRUE(city_->cityTest().on("NPCZOrder"));
    EXPECT_NE(manager().scriptNPC().front()->getChildByName("node_show_z_order"), nullptr);
}

}  // namespace
