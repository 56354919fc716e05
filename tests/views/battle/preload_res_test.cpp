#include "views/battle/preload_res.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "config/tsv.h"
#include "engine/content_files.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "log_capture.h"
#include "utils/easy/config.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/ui_fixture.h"
#include "views/battle/battle_view_fixture.h"

namespace {

using Counts = std::map<std::string, size_t, std::less<>>;
using Paths = std::set<std::string, std::less<>>;

// A scene without an instance row: the record's units alone.
constexpr int64_t kNoInstance = 9;

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/preload/";
constexpr std::string_view kManifest = "res/manifest.json";
constexpr const char* kDescriptor =
    R"({"bounds": [-10, 0, 20, 20], "animations": {"stand": {"duration": 1, "loop": true}}})";

// The tables read as the store reads them: keys that read as numbers become numbers.
Value readJson(const std::string& file, JsonNumbers numbers) {
    auto text = readWholeFile(kFixtures + file);
    EXPECT_TRUE(text.ok()) << file;
    auto value = jsonDecode(text.ok() ? *text : "{}", numbers);
    EXPECT_TRUE(value.ok()) << file;
    return value.ok() ? *value : Value();
}

std::string hero(const std::string& folder, const std::string& name) {
    return "res/spine/hero/" + folder + "/" + name + ".skel";
}

// The tiny tables and the fake asset index (tests/fixtures/preload/): a path exists when the
// index names it; a skeleton's descriptor is its index entry (an empty entry: a plain one).
class PreloadResTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        tables_ = readJson("tables.json", JsonNumbers::FromText);
        tsv::setStore(tables_);
        alterConfigs.emplace();
        alterConfigs->skinData = makeMap({{131, makeMap({{"aniName", "t_hero3_skin"}})},
                                          {112, makeMap({{"aniName", "t_hero1_s2"}})}});
        index_ = readJson("assets.json", JsonNumbers::AsWritten);
        engine::content::setSource(
            {[this](std::string_view name) {
                 return !index_.get(Value(name)).isNil() || name == kManifest;
             },
             [this](std::string_view name) -> Result<std::string> {
                 const Value entry = index_.get(Value(name));
                 if (entry.isNil())
                     return readWholeFile(engine::content::root() + std::string(name));
                 if (!entry.get("animations").isNil()) {
                     Value d = entry.deepCopy();
                     d.set("bounds", makeList({-10, 0, 20, 20}));
                     return jsonEncode(d);
                 }
                 return std::string(kDescriptor);
             }});
        engine::SkeletonCache::instance().clear();
    }
    void TearDown() override {
        engine::content::setSource({});
        engine::SkeletonCache::instance().clear();
        gCache.clean();
        alterConfigs.reset();
        tsv::clear();
        UiFixture::TearDown();
    }

    // Runs the whole preload; the last step's result.
    engine::TaskStep run(const Value& battle) {
        engine::Task task =
            battleview::visitBattleResources(battle, Value(), [this](const std::string& path) {
                ++created_[path];
                return spritetool::create(path);
            });
        engine::TaskStep step;
        while ((step = task.resume()) == engine::TaskStep::Yielded)
            ++resumes_;
        return step;
    }
    static Counts sprites() { return gCache.heldSpriteCounts(GameCache::kBattleGroup); }
    static Paths sounds() { return gCache.heldSounds(GameCache::kBattleGroup); }

    static Value unit(const Value& cardId, int64_t skinId = 0) {
        return makeMap({{"cardId", cardId}, {"skinId", skinId}});
    }
    static Value battle(int64_t sceneId, const Value& cards, const Value& cards2 = Value()) {
        Value data = makeMap({{"sceneID", sceneId}});
        data.set("roleData", makeMap({{"cards", cards}}));
        data.set("roleData2", makeMap({{"cards", cards2}}));
        return data;
    }

    Value tables_;
    Value index_;
    Counts created_;
    int resumes_ = 0;
};

TEST_F(PreloadResTest, UnitsOfBothSidesGatherTheirSkeletonsSkillsNodesBuffsAndCombosOnce) {
    test::LogCapture logs;
    // Card 11 in two waves and with two skins: gathered once, with the first skin met (none);
    // card 13's skin has its own file and layers; monsters 1001 and 1002 share a skeleton.
    const Value cards =
        makeList({makeMap({{2, unit(11)}, {1, unit(13, 131)}}), makeMap({{1, unit(11, 112)}})});
    const Value cards2 = makeList({makeMap({{1, unit(1001)}, {2, unit(1002)}})});
    ASSERT_EQ(run(battle(2, cards, cards2)), engine::TaskStep::Returned);

    const Counts expected{
        {hero("t_hero1", "t_hero1"), 1},
        {hero("t_hero1", "t_hero1_up"), 1},
        {hero("t_hero1", "t_hero1_eff"), 1},
        // The skin's own layers, not the base skeleton's.
        {hero("t_hero3", "t_hero3_skin"), 1},
        {hero("t_hero3", "t_hero3_skin_up"), 1},
        {hero("t_hero3", "t_hero3_skin_below"), 1},
        {hero("t_golem", "t_golem"), 2},
        // Skill 101 and its nodes + 0 to + 3 (+ 5 lies past the gap).
        {"res/spine/t_hit.skel", 1},
        {"res/spine/t_node_fx.skel", 1},
        {"res/particle/t_spark.plist", 1},
        // The fly-object cycle 1 -> 2 -> 1, each once.
        {"res/spine/hero/t_arrow.skel", 1},
        {"text_yq/zd_texiao/t_txt.astc", 1},
        {"res/spine/t_buff_fx.skel", 1},
        {"res/spine/t_buff_once.skel", 1},
        // The node's cast skill 301.
        {"res/spine/t_cast_hit.skel", 1},
        // Monster 1001's own combo rows are those of the lowest hero with its skeleton (30).
        {"res/spine/t_golem_combo.skel", 1},
    };
    EXPECT_EQ(sprites(), expected);
    EXPECT_EQ(created_, expected);
    // A missing sound is left out with the warning; the run goes on.
    EXPECT_EQ(sounds(), (Paths{"res/sound/t_hit_sound.mp3", "res/sound/t_node_sound.mp3"}));
    EXPECT_TRUE(logs.contains(" [warning] can't find sound path: res/sound/t_no_sound.mp3"));
    // The first noted card of side 1 with a start voice: 13 (unit 1 of the first wave).
    EXPECT_EQ(played("voice/t_start13"), 1);
    EXPECT_EQ(played("voice/t_start12"), 0);
}

TEST_F(PreloadResTest, TheOpeningBattleGathersTheMapTheRoundMonstersAndTheStoryRoles) {
    test::LogCapture logs;
    ASSERT_EQ(run(battle(1, makeList({}), makeList({}))), engine::TaskStep::Returned);
    const Counts expected{
        // The map's layers (its own folder first) and every decoration kind.
        {"res/map/map_1/ground.astc", 1},
        {"res/map/hills.astc", 1},
        {"res/map/sky.astc", 1},
        {"res/spine/t_torch/t_torch.skel", 1},
        {"res/particle/t_leaves.plist", 1},
        {"res/particle/t_clouds.plist", 1},
        {"res/particle/t_sparkle.plist", 1},
        // Round 1 as a list of entries, round 2 as one entry.
        {hero("t_golem", "t_golem"), 2},
        {"res/spine/t_golem_combo.skel", 1},
        // The story's role 14; the row that is no record ends the walk before role 16.
        {hero("t_hero4", "t_hero4"), 1},
    };
    EXPECT_EQ(sprites(), expected);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(logs.contains("\"../up\""));
    EXPECT_EQ(played("voice/t_start12") + played("voice/t_start13"), 0);
}

TEST_F(PreloadResTest, ASideWithUnitsSuppressesTheRoundMonstersAndNoMapIsGatheredWithoutMapRes) {
    ASSERT_EQ(
        run(battle(2, makeList({makeMap({{1, unit(14)}})}), makeList({makeMap({{1, unit(12)}})}))),
        engine::TaskStep::Returned);
    const Counts expected{
        {hero("t_hero4", "t_hero4"), 1},
        {hero("t_hero2", "t_hero2"), 1},
        // Card 12's combo 5 (buff 8) and its own rows 12000 ...
        {"res/spine/t_combo_fx.skel", 1},
        {"res/spine/t_combo_buff.skel", 1},
        {"res/spine/t_hero_combo_a.skel", 1},
        {"res/spine/t_hero_combo_b.skel", 1},
    };
    EXPECT_EQ(sprites(), expected);
    // The start voice is side 1's only.
    EXPECT_EQ(played("voice/t_start12"), 0);
}

TEST_F(PreloadResTest, ALongChainOfFlyObjectsIsWalkedWithoutDeepening) {
    // Fly object 2 starts a chain far longer than a stack frame per link would bear.
    constexpr int kChain = 200000;
    Value fly = tables_.get("data").get("skill_flyobj");
    for (int id = 2; id < kChain; ++id)
        fly.set(id, makeMap({{"aniRes", "useParent"},
                             {"onCollision", makeMap({{"flyObjId", id + 1}})}}));
    fly.set(kChain, makeMap({{"aniRes", "t_arrow2"}}));
    index_.set("res/spine/hero/t_arrow2.json", makeTable());
    tsv::setStore(tables_);
    const Value cards = makeList({makeMap({{1, unit(11)}})});
    ASSERT_EQ(run(battle(2, cards)), engine::TaskStep::Returned);
    EXPECT_EQ(sprites().count("res/spine/hero/t_arrow2.skel"), 1u);
}

TEST_F(PreloadResTest, AStoryIsReadUpToRow999) {
    Value story = makeTable();
    for (int row = 1; row <= 1200; ++row)
        story.asTable().append(makeMap({{"storyTypeId", row == 999 || row == 1000 ? 8 : 1},
                                        {"arg3", makeList({row == 999 ? 15 : 16})}}));
    tables_.get("data").set("story_guide_4", story);
    tsv::setStore(tables_);
    ASSERT_EQ(run(battle(4, Value(), Value())), engine::TaskStep::Returned);
    EXPECT_EQ(sprites(), (Counts{{hero("t_hero5", "t_hero5"), 1}}));
}

TEST_F(PreloadResTest, BadRecordsAndCardsAreSkippedAndLogged) {
    test::LogCapture logs;
    const Value cards = makeList(
        {"wave",
         makeMap({{1, "unit"}, {2, unit(11.5)}, {3, unit(99)}, {4, unit("x")}, {5, unit(15)}})});
    ASSERT_EQ(run(battle(kNoInstance, cards, Value("cards"))), engine::TaskStep::Returned);
    EXPECT_EQ(sprites(), (Counts{{hero("t_hero5", "t_hero5"), 1}}));
    EXPECT_TRUE(logs.contains("a wave is no record"));
    EXPECT_TRUE(logs.contains("unit 1 is no record"));
    EXPECT_TRUE(logs.contains("card id is no whole number: 11.5"));
    EXPECT_TRUE(logs.contains("[preload][error]: card表中找不到cardId:99的配置"));
    EXPECT_TRUE(logs.contains("cards are no record"));
}

TEST_F(PreloadResTest, ARefusedResourceNameIsNotGatheredAndAMissingHeroSkeletonBreaksTheRun) {
    test::LogCapture logs;
    // Card 16's skill names an absolute hit effect: refused, the rest goes on.
    ASSERT_EQ(run(battle(kNoInstance, makeList({makeMap({{1, unit(16)}})}))),
              engine::TaskStep::Returned);
    EXPECT_EQ(sprites(), (Counts{{hero("t_hero6", "t_hero6"), 1}}));
    EXPECT_TRUE(logs.contains("\"/abs/hit\""));

    gCache.clean();
    ASSERT_EQ(run(battle(kNoInstance, makeList({makeMap({{1, unit(16)}, {2, unit(1003)}})}))),
              engine::TaskStep::Broken);
    EXPECT_TRUE(logs.contains(" [error] can't find res path: " + hero("t_lost", "t_lost")));
}

TEST_F(PreloadResTest, EachHeroNodePlaysItsMainAnimationsOncePerResumeThenStandsLooping) {
    engine::Task task =
        battleview::visitBattleResources(battle(kNoInstance, makeList({makeMap({{1, unit(11)}})})));
    const std::string path = hero("t_hero1", "t_hero1");
    std::vector<std::string> seen;
    while (task.resume() == engine::TaskStep::Yielded) {
        const auto* held = gCache.heldSprites(GameCache::kBattleGroup, path);
        if (!held || held->empty()) continue;
        auto* spine = dynamic_cast<engine::SkeletonAnimation*>(held->front().get());
        ASSERT_NE(spine, nullptr);
        const std::string name = spine->getCurrentAnimationName();
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    }
    // The node is made (no animation yet), then "attack", "skill2" and "stand": the skeleton has
    // no "skill1" and no "skill3".
    EXPECT_EQ(seen, (std::vector<std::string>{"", "attack", "skill2", "stand"}));
    const auto* held = gCache.heldSprites(GameCache::kBattleGroup, path);
    ASSERT_TRUE(held && !held->empty());
    auto& spine = dynamic_cast<engine::SkeletonAnimation&>(*held->front());
    ASSERT_TRUE(spine.getCurrent());
    EXPECT_TRUE(spine.getCurrent()->getLoop());
}

}  // namespace

namespace {

class PreloadedBattleTest : public test::BattleViewFixture {};

// The battle view takes the preloaded nodes: while the first round runs it creates no unit
// skeleton the preload made (one node per card), and any other path only once the preload's
// node of it was taken (a tiled decoration, two projectiles of one look in flight).
TEST_F(PreloadedBattleTest, DuringTheFirstRoundTheViewCreatesNoSkeletonThePreloadMade) {
    const Value data = onStage(10104);
    engine::Task preload = battleview::visitBattleResources(data);
    engine::TaskStep step;
    while ((step = preload.resume()) == engine::TaskStep::Yielded) {
    }
    ASSERT_EQ(step, engine::TaskStep::Returned);
    const Counts made = gCache.heldSpriteCounts(GameCache::kBattleGroup);
    ASSERT_FALSE(made.empty());

    spritetool::beginCache();
    battleview::BattleView& view = open(data);
    for (int i = 0; i < 600; ++i)
        director().stepFrame(1.0 / 60);
    std::vector<std::string> units, untaken;
    for (const auto& [id, node] : spritetool::cachedNodes()) {
        const std::string path = node->getUserField("__path__").toString();
        if (!path.ends_with(".skel") || !made.contains(path)) continue;
        const auto* held = gCache.heldSprites(GameCache::kBattleGroup, path);
        if (path.starts_with("res/spine/hero/") && path.find('/', 15) != std::string::npos)
            units.push_back(path);
        if (held && !held->empty()) untaken.push_back(path);
    }
    spritetool::endCache();
    EXPECT_TRUE(units.empty()) << testing::PrintToString(units);
    EXPECT_TRUE(untaken.empty()) << testing::PrintToString(untaken);
    EXPECT_TRUE(view.getSceneModel());
    gCache.clean();
}

}  // namespace
