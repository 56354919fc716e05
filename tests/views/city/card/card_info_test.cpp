// The hero info hub, its info panel and the level-up tab on the real view stack with the shipped
// tables, a small player and the loopback server; the replay frames as a table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/top_bar_view.h"
#include "base/json.h"
#include "base/random.h"
#include "def/app_def.h"
#include "engine/audio_engine.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "models/card.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "stub_views.h"
#include "uieasy/top_bar_ids.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_detail_star_skin/card_detail.h"
#include "views/city/card/card_detail_star_skin/card_items_exchange.h"
#include "views/city/card/card_detail_star_skin/level_up_frames.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/city_fixture.h"

namespace {

using level_up_frames::Frame;
using level_up_frames::Start;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- The replay frames --------------------------------------------------------------------------

// 100 experience a level, none at level 9.
std::optional<double> need(int64_t level) {
    // A need of 0 is a valid row that ends the climb. It differs from the empty optional returned
    // by the lambda in the bad-row test below, which stands for a level without a row.
    if (level == 9) return 0.0;
    return 100.0;
}

// The bar moves by a tenth of the level's need, here 100 / 10 = 10. From 10 the frames are 20, 30
// and 40, and the last step stops at 45 instead of overshooting to 50. The starting value 10 is
// not a frame of its own.
TEST(LevelUpFrames, ExperienceOnlyFillsInTenthsAndStopsAtTheNewExperience) {
    const auto frames = level_up_frames::build({3, 10, 500}, {3, 45, 500}, need);
    std::vector<double> exps;
    for (const Frame& f : frames) {
        exps.push_back(f.exp);
        EXPECT_FALSE(f.isUp);
        EXPECT_EQ(f.level, 3);
    }
    EXPECT_THAT(exps, ElementsAre(20, 30, 40, 45));
    // The percentage is measured against the level's need: 45 of 100 gives 45.
    EXPECT_EQ(frames.back().percent, 45);
}

// The power gain of 1300 - 1000 = 300 is shared evenly by the three levels, so each level frame
// covers 100. The way from level 3 to 6 also has to fill the bar to the top three times before the
// rest of 20 is filled.
TEST(LevelUpFrames, ThreeLevelsSplitThePowerAndShowFullThenEmptyBars) {
    const auto frames = level_up_frames::build({3, 0, 1000}, {6, 20, 1300}, need);
    ASSERT_EQ(level_up_frames::countLevels(frames), 3);
    std::vector<std::pair<double, double>> cps;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].isUp) continue;
        cps.emplace_back(frames[i].fromCp, frames[i].toCp);
        // The next line reads the frame before this one, so a level frame at index 0 must end the
        // test here.
        ASSERT_GT(i, 0U);
        EXPECT_EQ(frames[i - 1].percent, 100) << "a full bar before the level";
        EXPECT_EQ(frames[i].exp, 0) << "an empty bar after it";
        EXPECT_EQ(frames[i].totalExp, 100);
    }
    // The ranges join up: the end of one level's power is the start of the next, and the last one
    // ends exactly on the new total.
    EXPECT_THAT(cps, ElementsAre(std::pair{1000.0, 1100.0}, std::pair{1100.0, 1200.0},
                                 std::pair{1200.0, 1300.0}));
    // After the third level frame the bar fills once more, to the 20 experience held at level 6.
    EXPECT_EQ(frames.back().level, 6);
    EXPECT_EQ(frames.back().exp, 20);
}

// Three replies give no frames at all: a lower level even though its experience is higher, less
// experience at the same level, and no change. The build has to recognise these up front, since
// stepping forward would never reach such a target.
TEST(LevelUpFrames, BadRepliesAndRowsBuildNoEndlessTable) {
    EXPECT_THAT(level_up_frames::build({5, 50, 0}, {4, 90, 0}, need), IsEmpty());
    EXPECT_THAT(level_up_frames::build({5, 50, 0}, {5, 10, 0}, need), IsEmpty());
    EXPECT_THAT(level_up_frames::build({5, 50, 0}, {5, 50, 0}, need), IsEmpty());
    // Level 9 needs nothing: the frames stop there instead of looping.
    const auto frames = level_up_frames::build({8, 0, 0}, {12, 0, 40}, need);
    // Calling back() on an empty vector is undefined, so this has to be an assertion that ends the
    // test. Level 8 still needs 100, so there are frames up to level 9 even though the target 12
    // is never reached.
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.back().level, 9);
    // A need function without any row yields an empty table, not a partial one.
    EXPECT_THAT(level_up_frames::build({3, 0, 0}, {4, 0, 0},
                                       [](int64_t) { return std::optional<double>(); }),
                IsEmpty());
}

// Values of 1 and more lose their decimals by cutting, not rounding, so 12.7 shows as 12. Values
// below 1 keep them, because 0.45 would otherwise show as 0. "crit" follows the same rule and gets
// a percent sign.
TEST(CardDetailPanel, AttributeValueTexts) {
    const struct {
        const char* attr;
        double value;
        const char* shown;
    } cases[] = {
        {"strength", 0.45, "0.45"}, {"strength", 12.7, "12"}, {"hp", 3000, "3000"},
        {"crit", 12.7, "12%"},      {"crit", 0.45, "0.45%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardDetailPanel::attrValueText(c.attr, c.value), c.shown) << c.attr << c.value;
}

// --- The hub on the view stack ------------------------------------------------------------------

bool soundPlayed(std::string_view file) {
    // The search covers every call recorded since the last clearCalls(), so a test that wants to
    // tie a sound to one action has to clear the record first.
    for (const engine::AudioCall& c : engine::AudioEngine::instance().getCalls())
        if (c.op == engine::AudioOp::PlayEffect && c.file == file) return true;
    return false;
}

// Builds a stored hero record as a list whose fields are read by position, counted from 1: field 1
// is the id, 2 the star, 5 the level and 6 the experience. Tests change single fields through
// these numbers, for example set(6, 45) or a merge of {"2", 4}. Keep the order when adding a
// field.
Value hero(int64_t id, int64_t level) {
    return makeList({id, 3, 0, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// Gives each test the shipped tables, three owned heroes and fixed attributes. A test calls
// start() with its server replies, adjusts the player or the store if needed, and then calls
// openHub(). State that the hub reads while opening, such as owned heroes or the player's level,
// must be in place before that last call.
class CardInfoTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // The log writes one line per message, the name followed by its argument, in order of
        // arrival. Tests can therefore check the order across the three messages, not just their
        // number.
        guides_.listen({"MsgGuideClick", "card_info_cant_touch", "card_info_level_up"});
        // The player is at level 30: hero 1 at 30, hero 4 three below, hero 7 far below.
        merge(makeMap(
            {{"autoStore",
              makeMap({{"2",
                        makeMap({{"1", hero(1, 30)}, {"4", hero(4, 27)}, {"7", hero(7, 5)}})}})}}));
        // A filled pool lets level-up requests through. The tests of the empty pool set it back to
        // 0 themselves.
        setPlayer({{"heroExp", Value(int64_t{5000})}});
        // The source belongs to the Card class, not to one hero, so it outlives the test unless
        // TearDown clears it. Both values have decimals that the attribute texts must deal with.
        Card::setAttrSource({[] { return Value(); },
                             [](const Value&, const Value&) {
                                 return makeMap({{"strength", 12.7}, {"crit", 0.45}});
                             }});
    }
    // Undoes what SetUp changed outside the fixture: the attribute source first, and after the
    // base fixture has shut down, the lookups derived from the config tables.
    void TearDown() override {
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    // Opens the hub on a list of hero ids and a position counted from 1. The 0.6 s also takes it
    // past the delayed creation of the effect skeletons, 0.4 s after the panel. The result is null
    // when the hub has closed itself or another view is on top.
    CardInfoView* openHub(Value list, int64_t index) {
        ui_->stackUI(CardInfoView::kViewName, {std::move(list), Value(index)});
        advance(0.6);
        return dynamic_cast<CardInfoView*>(ui_->getStackTopView());
    }
    // Looks up the panel shown right now, so call it again after a switch instead of keeping the
    // pointer. It is null while another kind of panel is shown.
    CardDetailPanel* detail(CardInfoView& hub) {
        return dynamic_cast<CardDetailPanel*>(hub.infoPanel()->getCurView());
    }

    MessageLog guides_;
};

// Hero 99 is not in the store and drops out, which leaves three heroes. The requested position 9
// is then limited to 3, so the hub opens on hero 7.
TEST_F(CardInfoTest, OpensOnTheDetailTabDroppingHeroesNotOwned) {
    start();
    CardInfoView* hub = openHub(makeList({1, 99, 4, 7}), 9);
    ASSERT_NE(hub, nullptr);
    CardInfoPanel* info = hub->infoPanel();
    ASSERT_NE(info, nullptr);
    EXPECT_THAT(info->cardIdTB(), ElementsAre(1, 4, 7));
    EXPECT_EQ(info->currIndex(), 3);
    EXPECT_EQ(hub->curPageTag(), "btn_detail");
    // The button of the open tab is disabled, so it cannot be pressed again.
    EXPECT_FALSE(hub->tabButton("btn_detail")->isEnabled());
    EXPECT_FALSE(hub->tabButton("btn_juexing")->isVisible());
    ASSERT_NE(detail(*hub), nullptr);
    EXPECT_EQ(detail(*hub)->heroId(), 7);
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick btn_detail"));
}

// The only id in the list is not owned, so nothing is left to show. The hub was the sole view on
// the stack, hence the null top view after it closes itself.
TEST_F(CardInfoTest, AnEmptyListClosesTheHub) {
    start();
    // The capture has to exist before the hub opens, because the message is logged during opening.
    test::LogCapture logs;
    openHub(makeList({99}), 1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_TRUE(logs.contains("no owned hero"));
}

// Position 3 plus one wraps to 1, and 1 minus one wraps back to 3. The panel pointer is compared
// before and after to show that paging reuses the panel, which then reports the new hero.
TEST_F(CardInfoTest, PagingWrapsAndResetsTheSamePanel) {
    start();
    CardInfoView* hub = openHub(makeList({1, 4, 7}), 3);
    CardInfoPanel* info = hub->infoPanel();
    CardDetailPanel* panel = detail(*hub);
    EXPECT_TRUE(info->changeHeroPage(1));
    EXPECT_EQ(info->getCurrCardId(), 1);
    EXPECT_EQ(detail(*hub), panel) << "reset in place";
    EXPECT_EQ(panel->heroId(), 1);
    EXPECT_TRUE(info->changeHeroPage(-1));
    EXPECT_EQ(info->getCurrCardId(), 7);
    // A shown highlight locks paging: changeHeroPage() returns false and the hero stays.
    info->showHighlight(true);
    EXPECT_FALSE(info->changeHeroPage(1));
    EXPECT_EQ(info->getCurrCardId(), 7);
    // The same panel asked again is reset, not rebuilt.
    message::postMessage("card_info_switch_view", Value(CardDetailPanel::kViewName));
    EXPECT_EQ(detail(*hub), panel);
    // Asking for the panel again also takes the highlight away, which frees paging.
    EXPECT_FALSE(info->highlight()->isVisible());
}

TEST_F(CardInfoTest, ATabWithoutItsPanelKeepsTheCurrentOne) {
    start();
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    CardDetailPanel* panel = detail(*hub);
    // Opening the hub already logged a click on the detail tab. Without the clear, the emptiness
    // check at the end would fail.
    guides_.lines.clear();
    // Every tab's panel is built; a panel of a later change is asked through the hub message.
    message::postMessage("card_info_switch_view", Value("city.card.not_built_panel"));
    advance(0.1);
    EXPECT_EQ(hub->curPageTag(), "btn_detail");
    EXPECT_EQ(detail(*hub), panel);
    EXPECT_THAT(guides_.lines, IsEmpty());
    EXPECT_THAT(toasts(), ElementsAre("Coming soon."));
}

TEST_F(CardInfoTest, LevelUpChecksBeforeTheRequest) {
    // The server accepts the request but sends no new hero data, which leads to the message
    // checked at the end of the test.
    const Value reply = makeMap({{"code", 0}, {"data", makeTable()}});
    start(makeMap({{"heros/useHeroExp", reply}}));
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    // Opening the city and the hub may send requests of their own, so the record is emptied to
    // leave just those of the level-up.
    server_.received.clear();
    // Hero 1 stands at the player's level.
    detail(*hub)->levelUpHandler("btn_s1j");
    detail(*hub)->levelUpHandler("btn_s5j");
    EXPECT_THAT(toasts(), ElementsAre("A hero cannot pass your own level.",
                                      "A hero cannot pass your own level."));
    EXPECT_THAT(received(), IsEmpty());
    // Hero 4, three below: +5 asks for 3.
    hub->infoPanel()->changeHeroPage(1);
    // The request carries the smaller of the five levels wanted and the room left below the
    // player: min(5, 30 - 27) = 3.
    detail(*hub)->levelUpHandler("btn_s5j");
    ASSERT_TRUE(settle());
    ASSERT_THAT(received(), ElementsAre("heros/useHeroExp"));
    EXPECT_EQ(server_.received[0].getInt("heroId"), 4);
    EXPECT_EQ(server_.received[0].getInt("level"), 3);
    // The reply changed nothing.
    advance(0.5);
    // The toasts of the two refused attempts are still in the list, so the last entry is the one
    // to check.
    EXPECT_EQ(toasts().back(), "Neither the level nor the experience changed.");
}

// With nothing in the pool, a level-up sends no request. It opens the exchange popup when the
// store holds experience items, and the other test of an empty pool covers the case without them.
TEST_F(CardInfoTest, AnEmptyPoolOpensThePopupOrTheCurrencyRoute) {
    start();
    setPlayer({{"heroExp", Value(int64_t{0})}});
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"902", 2}, {"901", 3}})}})}}));
    test::StubViews stubs({std::string(CardDetailPanel::kExchangeView)});
    CardInfoView* hub = openHub(makeList({4}), 1);
    server_.received.clear();
    detail(*hub)->levelUpHandler("btn_s1j");
    advance(0.1);
    ASSERT_THAT(stubs.openedLines(), testing::SizeIs(1));
    EXPECT_THAT(received(), IsEmpty());
    const Value items = CardDetailPanel::findItemsData();
    // The list is ordered by item id and counted from 1, so 901 comes first although 902 was named
    // first in the store.
    ASSERT_EQ(items.asTable().size(), 2U);
    EXPECT_EQ(items.get(1).getInt("id"), 901);
    EXPECT_EQ(items.get(1).getInt("count"), 3);
}

// The reply moves hero 4 from level 27 to 30. The panel replays the difference level by level
// while the blocker holds back touches, and hides the blocker once the replay is over.
TEST_F(CardInfoTest, AReplyOfThreeLevelsReplaysThemAndFreesTouches) {
    const Value store = makeMap({{"2", makeMap({{"4", hero(4, 30)}})}});
    start(makeMap(
        {{"heros/useHeroExp", makeMap({{"code", 0}, {"data", makeMap({{"autoStore", store}})}})}}));
    CardInfoView* hub = openHub(makeList({4}), 1);
    guides_.lines.clear();
    detail(*hub)->levelUpHandler("btn_s5j");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_TRUE(hub->infoPanel()->blocker()->isVisible());
    advance(3);
    EXPECT_FALSE(hub->infoPanel()->blocker()->isVisible());
    int ups = 0;
    // Searching backwards from position 0 can match at the start of the line alone, so this counts
    // lines that begin with the message name, whatever argument follows.
    for (const std::string& line : guides_.lines)
        ups += line.rfind("card_info_level_up", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ups, 3);
    // The order matters: the click is reported first, then touches are locked, the three levels
    // follow, and the unlock comes last. A guide waiting for the unlock would hang if it were left
    // out.
    EXPECT_EQ(guides_.lines.front(), "MsgGuideClick btn_s5j");
    EXPECT_EQ(guides_.lines[1], "card_info_cant_touch true");
    EXPECT_EQ(guides_.lines.back(), "card_info_cant_touch false");
}

TEST_F(CardInfoTest, AReplyOfExperienceOnlyFillsTheBarWithoutALevel) {
    // Field 6 of the record is the experience. The level stays at 20, so the replay runs from 0 to
    // 45 without a level frame.
    Value gained = hero(3, 20);
    gained.set(6, 45);
    start(makeMap(
        {{"heros/useHeroExp",
          makeMap(
              {{"code", 0},
               {"data", makeMap({{"autoStore", makeMap({{"2", makeMap({{"3", gained}})}})}})}})}}));
    // Hero 3 is not among the heroes of SetUp. It has to be owned before the hub opens, or the
    // list would be left empty and the hub would close.
    merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"3", hero(3, 20)}})}})}}));
    CardInfoView* hub = openHub(makeList({3}), 1);
    // Drops the sounds of opening, so the voice line found at the end comes from the level-up.
    engine::AudioEngine::instance().clearCalls();
    guides_.lines.clear();
    detail(*hub)->levelUpHandler("btn_s1j");
    ASSERT_TRUE(settle());
    advance(0.1);
    // The label has one format during the replay and another after the final redraw. This tells
    // the two stages apart although the level number is the same in both.
    auto* level = dynamic_cast<engine::Text*>(detail(*hub)->getResourceNode("node_exp.lab_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "20" + langtool::getStr(Value("ji"))) << "a replay frame";
    advance(1);
    EXPECT_EQ(level->getString(), "Lv.20") << "redrawn at the end";
    auto* exp = dynamic_cast<engine::Text*>(detail(*hub)->getResourceNode("node_exp.lab_exp"));
    ASSERT_NE(exp, nullptr);
    EXPECT_THAT(exp->getString(), testing::StartsWith("45/"));
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick btn_s1j", "card_info_cant_touch true",
                                           "card_info_cant_touch false"));
    // Hero 3 has a star-up line; the level-up plays it.
    EXPECT_TRUE(soundPlayed("res/sound/voice/hero3_update.mp3"));
}

// The popup is opened directly, without the hub below it. Its total is 3 x 100 + 2 x 500 = 1300,
// and the button sends all counted items in a single request.
TEST_F(CardInfoTest, ThePopupTotalsItsItemsAndUsesThemAll) {
    start(makeMap({{"items/useManyItems", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    // 901 adds 100 and 902 500 a piece; the entry without a number is left out.
    ui_->stackUI(
        CardExchangePanel::kViewName,
        {makeList({makeMap({{"id", 901}, {"count", 3}}), makeMap({{"id", 902}, {"count", 2}}),
                   makeMap({{"id", 903}, {"count", "x"}})})});
    advance(0.6);
    auto* popup = dynamic_cast<CardExchangePanel*>(ui_->getStackTopView());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->entries().asTable().size(), 2U);
    EXPECT_EQ(CardExchangePanel::totalExp(popup->entries()), 1300);
    auto* label = dynamic_cast<engine::Text*>(popup->getResourceNode("sm_can_use_exp"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hero experience to gain: 1300");
    server_.received.clear();
    guides_.lines.clear();
    engine::touch::tap(engine::touch::centreOf(*popup->getResourceNode("btn_use_all")));
    ASSERT_TRUE(settle());
    advance(0.2);
    ASSERT_THAT(received(), ElementsAre("items/useManyItems"));
    // Items travel as a map from the id as text to the count.
    EXPECT_EQ(server_.received[0].get("items").getInt("901"), 3);
    EXPECT_EQ(server_.received[0].get("items").getInt("902"), 2);
    // The popup closes itself after the reply, and as nothing lies under it the stack is empty.
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick btn_use_all"));
}

// --- The info panel -----------------------------------------------------------------------------

// A seed of the general generator whose first pick among n falls on `index` (0-based).
uint64_t seedPicking(int64_t index, int64_t n) {
    // Tries seeds from 1 to 999, each with a fresh generator, and fails the test when none fits.
    // The result holds for the first draw after seeding and for the same n, so the general
    // generator must be seeded right before the call that picks.
    for (uint64_t seed = 1; seed < 1000; ++seed)
        if (Random(seed).nextInt(0, n - 1) == index) return seed;
    ADD_FAILURE() << "no seed picks " << index << " of " << n;
    return 0;
}

// The placeholder text keeps a missing model readable in a failed comparison instead of crashing
// on a null pointer.
std::string currentAnim(const CardInfoPanel& info) {
    return info.currSpine() ? info.currSpine()->getCurrentAnimationName() : "<no model>";
}

// Null means the effect has not been made yet. A finished effect stays in the tree and is merely
// hidden, so check isVisible() to see whether it is playing.
engine::SkeletonAnimation* effect(const CardInfoPanel& info, std::string_view name) {
    return dynamic_cast<engine::SkeletonAnimation*>(info.spineNode()->getChildByName(name));
}

// The first tap after a rest opens a counting window without being counted, so the eleventh tap is
// the tenth that counts. At 0.32 s apart, it comes 3.2 s after the first.
TEST_F(CardInfoTest, ElevenQuickTapsFromRestMakeTheHeroDizzyForFiveSeconds) {
    start();
    CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
    ASSERT_NE(info->currSpine(), nullptr);
    advance(6);  // at rest: the counting window is over
    const engine::Vec2 at = engine::touch::centreOf(*info->tapArea());
    // Taps as quick as the double-tap rule lets through.
    for (int i = 0; i < 10; ++i) {
        engine::touch::tap(at);
        advance(0.32);
    }
    EXPECT_NE(currentAnim(*info), "dizziness") << "the first tap only opened a window";
    engine::touch::tap(at);
    advance(0.32);
    EXPECT_EQ(currentAnim(*info), "dizziness");
    EXPECT_FALSE(info->tapArea()->isTouchEnabled());
    const int64_t taps = info->tapCount();
    engine::touch::tap(at);
    advance(0.32);
    EXPECT_EQ(info->tapCount(), taps) << "taps while dizzy are not counted";
    // The dizziness began 0.64 s ago, so 4.2 s more makes 4.84 s and the hero is still dizzy. The
    // next 0.3 s brings it to 5.14 s, past the five seconds, and both the standing animation and
    // the taps return.
    advance(4.2);
    EXPECT_EQ(currentAnim(*info), "dizziness");
    advance(0.3);
    EXPECT_EQ(currentAnim(*info), "stand");
    EXPECT_TRUE(info->tapArea()->isTouchEnabled());
}

TEST_F(CardInfoTest, ATapAnimationTheModelLacksFallsBackKeepingItsSound) {
    start();
    // Hero 7's large model has no "skill2".
    CardInfoPanel* info = openHub(makeList({7, 1}), 1)->infoPanel();
    // The whole test rests on this gap in the model, so it stops here if the shipped model ever
    // gains the animation.
    ASSERT_FALSE(info->currSpine()->hasAnimation("skill2"));
    // The replacement is drawn at random, so several seeds are tried and either animation is
    // accepted. The name returned must match what the model plays.
    for (uint64_t seed : {uint64_t{3}, uint64_t{11}, uint64_t{97}}) {
        generalRandom().seed64(seed);
        const std::string played = info->playHeroAnimThenStand2("skill2");
        EXPECT_TRUE(played == "attack" || played == "skill1") << played;
        EXPECT_EQ(currentAnim(*info), played);
    }
    // A tap that picks "skill2" sounds like it.
    engine::AudioEngine::instance().clearCalls();
    generalRandom().seed64(seedPicking(2, 4));
    advance(6);
    info->chanegHeroAnim();  // opens the window
    // A draw moves the generator on, so it is seeded again before each call. Both calls being set
    // to "skill2" also keeps "skill1" from being picked, whose voice line is ruled out below.
    generalRandom().seed64(seedPicking(2, 4));
    info->chanegHeroAnim();
    EXPECT_TRUE(soundPlayed("res/sound/hero7_skill2.mp3"));
    EXPECT_FALSE(soundPlayed("res/sound/hero7_voice.mp3"));
    // "attack" sounds as "skill0", "skill1" adds the voice line.
    generalRandom().seed64(seedPicking(0, 4));
    info->chanegHeroAnim();
    EXPECT_TRUE(soundPlayed("res/sound/hero7_skill0.mp3"));
    generalRandom().seed64(seedPicking(1, 4));
    info->chanegHeroAnim();
    EXPECT_TRUE(soundPlayed("res/sound/hero7_skill1.mp3"));
    EXPECT_TRUE(soundPlayed("res/sound/hero7_voice.mp3"));
}

TEST_F(CardInfoTest, AttributeGainsOfHeroesAndEquipment) {
    start();
    CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
    // Turns the gains into text with two decimals, so that order, names and values are compared at
    // once and small floating-point errors do not matter.
    const auto gains = [&](const Value& record) {
        std::vector<std::string> out;
        for (const uieasy::AttrChange& c : info->getAttrConf(record))
            out.push_back(fmt::format("{} {:.2f}", c.name, c.value));
        return out;
    };
    // Hero 1 stands at star 3: star 4 grows 0.24, 0.12 and 0.08 more.
    EXPECT_THAT(gains(makeMap({{"id", 1}, {"up", true}})),
                ElementsAre("strength 0.24", "agility 0.12", "intelligence 0.08"));
    // The flag "up" changes the answer for the same hero: strength is 0.24 with it and 2.88
    // without.
    EXPECT_THAT(gains(makeMap({{"id", 1}})),
                ElementsAre("strength 2.88", "agility 1.44", "intelligence 0.96"));
    // Equipment: only the attributes above 0, in the fixed order.
    EXPECT_THAT(gains(makeMap({{"id", 201}})), ElementsAre("attack 24.00"));
    EXPECT_THAT(gains(makeMap({{"id", 202}})),
                ElementsAre("strength 1.00", "agility 1.00", "intelligence 1.00"));
    // Hero 4 at its highest star, an item without a row, no id: nothing.
    merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"4", makeMap({{"2", 6}})}})}})}}));
    // The merge touched field 2, the star, and left the rest of the record alone. At star 6 there
    // is no next star to grow to.
    EXPECT_THAT(gains(makeMap({{"id", 4}, {"up", true}})), IsEmpty());
    EXPECT_THAT(gains(makeMap({{"id", 99999}})), IsEmpty());
    EXPECT_THAT(gains(makeTable()), IsEmpty());
}

// The effect starts as soon as the message is posted. Its end calls the completion, opens the
// success panel and gives touches back, while the highlight stays until that panel posts its own
// message.
TEST_F(CardInfoTest, AStarUpEndsOnItsBackEffectAndTheHighlightOnItsPanel) {
    start();
    // The stub records the opening but posts nothing, so the test has to release the highlight
    // itself further down.
    test::StubViews stubs({std::string(CardInfoPanel::kStarUpSuccessView)});
    CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
    int done = 0;
    message::postMessage("card_info_star_up", makeMap({{"up", true}, {"fromCp", 500}, {"id", 1}}),
                         Value::function([&](Args) {
                             ++done;
                             return Value();
                         }));
    EXPECT_TRUE(info->blocker()->isVisible());
    EXPECT_TRUE(info->highlight()->isVisible());
    EXPECT_FALSE(info->tapArea()->isVisible());
    EXPECT_EQ(currentAnim(*info), "upgrade");
    ASSERT_NE(effect(*info, "spine_back"), nullptr);
    EXPECT_TRUE(effect(*info, "spine_back")->isVisible());
    EXPECT_EQ(effect(*info, "spine_back")->getCurrentAnimationName(), "eff_up_hou");
    EXPECT_EQ(effect(*info, "spine_front")->getCurrentAnimationName(), "eff_up_qian");
    EXPECT_FALSE(info->changeHeroPage(1));
    // The star grows while the effect plays; the stars are redrawn at its end.
    merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"1", makeMap({{"2", 4}})}})}})}}));
    // At 1.7 s the effect is still running, and at 1.9 s it is over. The two checks pin the
    // completion to the effect's own length.
    advance(1.7);
    EXPECT_EQ(done, 0);
    EXPECT_THAT(stubs.openedLines(), IsEmpty());
    advance(0.2);  // "eff_up_hou" lasts 1.8 s
    EXPECT_EQ(done, 1);
    EXPECT_THAT(stubs.openedLines(),
                ElementsAre(std::string(CardInfoPanel::kStarUpSuccessView) + " 1"));
    EXPECT_FALSE(info->blocker()->isVisible());
    EXPECT_TRUE(info->tapArea()->isVisible());
    EXPECT_FALSE(effect(*info, "spine_back")->isVisible());
    EXPECT_FALSE(effect(*info, "spine_front")->isVisible());
    EXPECT_TRUE(info->highlight()->isVisible()) << "until the success panel lets it go";
    // The blocker is gone by now, so it is the highlight alone that still refuses paging.
    EXPECT_FALSE(info->changeHeroPage(1));
    message::postMessage("card_info_highlight_hero", false);
    EXPECT_FALSE(info->highlight()->isVisible());
    EXPECT_TRUE(info->changeHeroPage(1));
}

TEST_F(CardInfoTest, EffectsBeforeTheirSkeletonsOrWithoutTheirPanelsNeverLockTheHub) {
    start();
    // Both follow-up popups are taken away for the test: neither is built.
    const std::string success(CardInfoPanel::kStarUpSuccessView);
    // Taking a view away needs two steps: replaceView() hands back the present registration, and
    // restoring "nothing" then removes the entry. The saved value is put back at the end of the
    // test.
    auto previous = mvc::replaceView({success, "", false, [] { return Ref<ViewBase>(); }});
    mvc::restoreView(success, std::nullopt);
    const std::string advanceView(CardInfoPanel::kAdvanceView);
    auto previousAdvance =
        mvc::replaceView({advanceView, "", false, [] { return Ref<ViewBase>(); }});
    mvc::restoreView(advanceView, std::nullopt);
    // Opened by hand, because openHub() would wait 0.6 s and the effect skeletons would already
    // exist.
    ui_->stackUI(CardInfoView::kViewName, {makeList({1, 4}), Value(1)});
    advance(0.1);
    auto* hub = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
    ASSERT_NE(hub, nullptr);
    CardInfoPanel* info = hub->infoPanel();
    EXPECT_EQ(effect(*info, "spine_jj_front"), nullptr) << "made 0.4 s after the panel";
    int done = 0;
    const Value count = Value::function([&](Args) {
        ++done;
        return Value();
    });
    // Neither follow-up panel is built: the highlight goes with the effect.
    message::postMessage("card_info_quality_up",
                         makeMap({{"fromCp", 500}, {"id", 1}, {"oldData", makeTable()}}), count);
    // The message came before the delayed creation, so the effect has to make its skeletons itself
    // instead of waiting for them.
    ASSERT_NE(effect(*info, "spine_jj_front"), nullptr) << "made at once";
    EXPECT_EQ(effect(*info, "spine_jj_front")->getCurrentAnimationName(), "hero_up_qian");
    EXPECT_EQ(effect(*info, "spine_jj_back")->getCurrentAnimationName(), "hero_up_hou");
    EXPECT_TRUE(info->highlight()->isVisible());
    advance(1.9);  // "hero_up_qian" lasts 1.8 s
    EXPECT_EQ(done, 1);
    // With no follow-up panel to post the release, the highlight has to go with the effect.
    // Otherwise paging would stay locked for good.
    EXPECT_FALSE(info->highlight()->isVisible());
    EXPECT_FALSE(info->blocker()->isVisible());
    EXPECT_TRUE(info->tapArea()->isVisible());
    message::postMessage("card_info_star_up", makeMap({{"up", true}, {"id", 1}}), count);
    advance(1.9);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(info->highlight()->isVisible());
    EXPECT_TRUE(info->changeHeroPage(1));
    // Without a record nothing starts; a completion that is no function is left alone.
    message::postMessage("card_info_star_up", Value(3));
    EXPECT_FALSE(info->blocker()->isVisible());
    message::postMessage("card_info_star_up", makeMap({{"id", 4}}), Value("x"));
    advance(1.9);
    EXPECT_FALSE(info->blocker()->isVisible());
    // The registry is shared by all tests, so both views are registered again for those that
    // follow.
    mvc::restoreView(success, std::move(previous));
    mvc::restoreView(advanceView, std::move(previousAdvance));
}

// Skin 8011 loads its own model file and celebrates. Skin 0 stands for no skin: the hero's basic
// model returns and goes straight to standing.
TEST_F(CardInfoTest, ASkinChangeCelebratesOnlyARealSkin) {
    start();
    CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
    message::postMessage("card_skin_change_skin", Value(8011), true);
    EXPECT_EQ(currentAnim(*info), "celebrate");
    EXPECT_EQ(info->currSpine()->getRequestedFile(),
              "res/spine/hero_big/hero1_big/hero1_skin1_big.skel");
    message::postMessage("card_skin_change_skin", Value(0), true);
    EXPECT_EQ(currentAnim(*info), "stand");
    EXPECT_EQ(info->currSpine()->getRequestedFile(), "res/spine/hero_big/hero1_big/hero1_big.skel");
}

TEST_F(CardInfoTest, TheModelWearsTheWeaponItsHeroCarries) {
    start();
    // The last field names the hero who carries the weapon. The leading 1 is no hero id, as the
    // false result for hero 1 shows. The record is set before the hub opens, because the model
    // picks its skin when it is loaded.
    setRecord(ModulesRecord::weaponModule, makeMap({{"11011", makeList({1, 0, 0, 4})}}));
    CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
    EXPECT_FALSE(CardInfoPanel::heroWearsWeapon(1));
    EXPECT_TRUE(CardInfoPanel::heroWearsWeapon(4));
    EXPECT_EQ(info->currSpine()->getSkin(), "01");
    info->changeHeroPage(1);
    EXPECT_EQ(info->currSpine()->getSkin(), "02");
}

TEST_F(CardInfoTest, ATalentTapShowsItsTipBesideIt) {
    start();
    test::StubViews stubs({"common.tips.tips_entrance"});
    CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
    // Children are counted from 0 and the tip's "idx" from 1, so tapping icons[1] must report 2.
    const auto& icons = info->talents()->getChildren();
    ASSERT_GE(icons.size(), 2U);
    engine::touch::tap(engine::touch::centreOf(*icons[1]));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1U);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_GE(args.size(), 4U);
    EXPECT_EQ(args[1].getInt("cardId"), 1);
    EXPECT_EQ(args[1].getInt("idx"), 2);
    EXPECT_TRUE(args[3].isFunction()) << "placed left or right of the icon";
}

// --- The hub's tabs, badges, area and guide hook ------------------------------------------------

TEST_F(CardInfoTest, AClosedFeatureGreysItsTabAndKeepsThePanel) {
    start();
    // The level is lowered before the hub opens, so the tab is already drawn as locked.
    setPlayer({{"level", 7}});  // skills (61) open at 8
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    engine::Button* skills = hub->tabButton("btn_skill");
    ASSERT_NE(skills, nullptr);
    engine::Node* lock = skills->getChildByName("img_lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());
    // An open tab may lack the lock image or have it hidden, and both are accepted.
    EXPECT_FALSE(hub->tabButton("btn_detail")->getChildByName("img_lock") &&
                 hub->tabButton("btn_detail")->getChildByName("img_lock")->isVisible());
    CardDetailPanel* panel = detail(*hub);
    guides_.lines.clear();
    engine::touch::tap(engine::touch::centreOf(*skills));
    advance(0.1);
    EXPECT_EQ(hub->curPageTag(), "btn_detail");
    EXPECT_EQ(detail(*hub), panel);
    ASSERT_THAT(toasts(), testing::SizeIs(1));
    // A refused tap must not count as a click, or a guide would move on without the panel it
    // expects.
    EXPECT_THAT(guides_.lines, IsEmpty());
}

TEST_F(CardInfoTest, TheTopBarAddsHeroExperienceToTheFourDefaults) {
    start();
    openHub(makeList({1}), 1);
    TopBarView* bar = ui_->topUI();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> shown;
    // Hidden panels still exist on the bar, so counting has to go by visibility: the four defaults
    // and the added one make five.
    for (int n = 1; n <= kCurrencyPanelCount; ++n) {
        engine::Node* panel = bar->getPanelByIdx(CurrencyPanel{n});
        auto* icon = dynamic_cast<engine::ImageView*>(panel->getChildByName("img"));
        if (panel->isVisible() && icon) shown.push_back(icon->getPictureName());
    }
    ASSERT_EQ(shown.size(), 5U);
    EXPECT_THAT(shown, Contains(testing::HasSubstr("10020")));
}

TEST_F(CardInfoTest, TabBadgesFollowTheHerosRedDotRecord) {
    // Several keys can light the same tab, and one record can light several tabs. A flag must be
    // the boolean true, since the number 1 lights nothing. For a skin, the value 2 lights the
    // first tab and 3 does not.
    const struct {
        const char* record;
        std::vector<int64_t> lit;
    } cases[] = {
        {R"({})", {}},
        {R"({"up1": true})", {1}},
        {R"({"up5": true, "equip": true})", {1, 2}},
        {R"({"upStar": true, "skillLvUp": true, "jibanUp": true})", {1, 3, 8}},
        {R"({"skin": {"8011": 2}})", {1}},
        {R"({"skin": {"8011": 3}, "equip": false, "skillLvUp": 1})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        auto record = jsonDecode(c.record);
        ASSERT_TRUE(record);
        std::vector<int64_t> lit;
        for (const CardInfoView::Tab& tab : CardInfoView::tabTable())
            if (CardInfoView::tabBadge(tab.id, *record)) lit.push_back(tab.id);
        EXPECT_EQ(lit, c.lit);
    }
}

// A stand-in for the star-up panel: one button at a known place.
class FakeStarUpPanel final : public ViewBase, public CardRightPanel {
public:
    const char* typeName() const override { return "FakeStarUpPanel"; }
    // The button is 100 by 40 and anchored in its middle, so its corner lies 50 left of and 20
    // below its position. The focus rectangle is checked against these numbers.
    void onCreate(Args) override {
        root_ = engine::Node::create();
        Ref<engine::Node> button = engine::Node::create();
        button->setName("btn_up");
        button->setContentSize({100, 40});
        button->setAnchorPoint({0.5, 0.5});
        button->setPosition(50, 60);
        root_->addChild(button);
        addChild(root_);
    }
    engine::Node* uiWidget() const override { return root_.get(); }

private:
    Ref<engine::Node> root_;
};

TEST_F(CardInfoTest, TheGuideHookFindsAWidgetOfTheStarUpPanelUnderTheDetailTab) {
    start();
    const std::string starUp(CardDetailPanel::kStarUpView);
    auto previous = mvc::replaceView(
        {starUp, "", false, [] { return Ref<ViewBase>(makeRef<FakeStarUpPanel>()); }});
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    // The detail panel is current at this point and has no such widget, so the hook returns an
    // empty result instead of a wrong place.
    EXPECT_FALSE(hub->setGuideCardInfoInView("btn_detail", "btn_up")) << "not on the detail panel";
    message::postMessage("card_info_switch_view", Value(starUp));
    CardInfoPanel* info = hub->infoPanel();
    ASSERT_NE(dynamic_cast<FakeStarUpPanel*>(info->getCurView()), nullptr);
    // The star-up panel has no tab of its own, so the detail tab stays selected. The hook is
    // therefore asked with "btn_detail".
    EXPECT_EQ(hub->curPageTag(), "btn_detail");
    const auto focus = hub->setGuideCardInfoInView("btn_detail", "btn_up");
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->name, "btn_up");
    engine::Node* button = info->getCurView()->getChildByName("btn_up");
    // The button hangs under the panel's root node. If the lookup by name does not reach that deep
    // from the panel, the root is asked directly.
    if (!button)
        button = dynamic_cast<FakeStarUpPanel*>(info->getCurView())
                     ->uiWidget()
                     ->getChildByName("btn_up");
    ASSERT_NE(button, nullptr);
    // The origin relative to the anchor is the middle of the button, because its anchor is (0.5,
    // 0.5).
    const engine::Vec2 centre = button->convertToWorldSpaceAR({0, 0});
    EXPECT_DOUBLE_EQ(focus->rect.origin.x, centre.x - 50);
    EXPECT_DOUBLE_EQ(focus->rect.origin.y, centre.y - 20);
    EXPECT_DOUBLE_EQ(focus->rect.size.width, 100);
    EXPECT_DOUBLE_EQ(focus->rect.size.height, 40);
    EXPECT_FALSE(hub->setGuideCardInfoInView("btn_equip", "btn_up")) << "another tab";
    EXPECT_FALSE(hub->setGuideCardInfoInView("btn_detail", "btn_missing"));
    // A panel that cannot reset is made anew for the next hero.
    info->changeHeroPage(1);
    ASSERT_NE(dynamic_cast<FakeStarUpPanel*>(info->getCurView()), nullptr);
    clearScreens();
    mvc::restoreView(starUp, std::move(previous));
}

TEST_F(CardInfoTest, SeveralNodesInTheRightAreaAreAllReplaced) {
    start();
    CardInfoView* hub = openHub(makeList({1, 4, 7}), 1);
    CardInfoPanel* info = hub->infoPanel();
    // The detail panel and two plain nodes make three children. Creating a new right panel must
    // remove them all, not just the panel it knows about.
    for (int i = 0; i < 2; ++i)
        info->rightArea()->addChild(engine::Node::create());
    ASSERT_EQ(info->rightArea()->getChildren().size(), 3U);
    info->createRightView(CardDetailPanel::kViewName);
    ASSERT_EQ(info->rightArea()->getChildren().size(), 1U);
    EXPECT_NE(detail(*hub), nullptr);
    // A list of one never moves.
    CardInfoView* single = openHub(makeList({4}), 1);
    // With one hero, wrapping would lead back to the same one. The call reports false in both
    // directions, so no caller takes it for a change.
    EXPECT_FALSE(single->infoPanel()->changeHeroPage(1));
    EXPECT_FALSE(single->infoPanel()->changeHeroPage(-1));
    EXPECT_EQ(single->infoPanel()->getCurrCardId(), 4);
}

TEST_F(CardInfoTest, OnTheChannelsUlvAndUlvhwTheAlternativeInfoBlockShows) {
    // The channel is a global that is not reset by the loop, so "cn" comes last and leaves the
    // standard layout behind.
    for (const char* channel : {"ulv", "ulvhw", "cn"}) {
        SCOPED_TRACE(channel);
        app::CHANNEL = channel;
        // The server and city are started once, in the first round. Later rounds just open a new
        // hub after clearScreens(), which then reads the new channel.
        if (std::string_view(channel) == "ulv") start();
        CardInfoPanel* info = openHub(makeList({1, 4}), 1)->infoPanel();
        const bool alternative = std::string_view(channel) != "cn";
        engine::Node* standard = info->getResourceNode("node_hero.node_info");
        engine::Node* other = info->getResourceNode("node_hero.node_info_2");
        ASSERT_TRUE(standard && other);
        EXPECT_EQ(standard->isVisible(), !alternative);
        EXPECT_EQ(other->isVisible(), alternative);
        // Stars lie in a row on the alternative block, in a column on the standard one.
        const auto& stars =
            (alternative ? other : standard)->getChildByName("node_star")->getChildren();
        ASSERT_GE(stars.size(), 2U);
        const engine::Vec2 a = stars[0]->getPosition();
        const engine::Vec2 b = stars[1]->getPosition();
        if (alternative) {
            EXPECT_EQ(a.y, b.y);
            EXPECT_GT(b.x, a.x);
        } else {
            EXPECT_EQ(a.x, b.x);
            EXPECT_LT(b.y, a.y);
        }
        clearScreens();
    }
}

// The limit is the smaller of the player's level and the cap of 90. Hero 1 at 90 is refused with
// the message for the highest level, not the one about the player's level. Hero 4 at 88 asks for
// min(5, 90 - 88) = 2, although the player at 95 would leave room for all five.
TEST_F(CardInfoTest, APlayerAboveTheCapAsksOnlyForTheLevelsLeft) {
    start(makeMap({{"heros/useHeroExp", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    setPlayer({{"level", 95}});
    merge(makeMap(
        {{"autoStore", makeMap({{"2", makeMap({{"1", hero(1, 90)}, {"4", hero(4, 88)}})}})}}));
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    server_.received.clear();
    detail(*hub)->levelUpHandler("btn_s1j");
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("tip_hero_level_is_max"))));
    EXPECT_THAT(received(), IsEmpty());
    hub->infoPanel()->changeHeroPage(1);
    detail(*hub)->levelUpHandler("btn_s5j");
    ASSERT_TRUE(settle());
    ASSERT_THAT(received(), ElementsAre("heros/useHeroExp"));
    EXPECT_EQ(server_.received[0].getInt("level"), 2);
}

TEST_F(CardInfoTest, AnEmptyPoolWithoutItemsShowsTheWayToHeroExperience) {
    start();
    setPlayer({{"heroExp", Value(int64_t{0})}});
    // Both possible targets are stubbed, so opening the exchange popup by mistake would show up in
    // the list instead of passing unseen.
    test::StubViews stubs({"city.chongzhi.jiaoyisuo", std::string(CardDetailPanel::kExchangeView)});
    CardInfoView* hub = openHub(makeList({4}), 1);
    detail(*hub)->levelUpHandler("btn_s1j");
    advance(0.1);
    ASSERT_THAT(stubs.opened(), testing::SizeIs(1));
    EXPECT_EQ(stubs.opened()[0].name, "city.chongzhi.jiaoyisuo");
    EXPECT_THAT(stubs.openedLines()[0], testing::HasSubstr("10020"));
}

}  // namespace
