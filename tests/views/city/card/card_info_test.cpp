// The hero info hub, its info panel and the level-up tab on the real view stack with the shipped
// tables, a small player and the loopback server; the replay frames as a table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "models/card.h"
#include "stub_views.h"
#include "utils/easy/config.h"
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
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- The replay frames --------------------------------------------------------------------------

// 100 experience a level, none at level 9.
std::optional<double> need(int64_t level) {
    if (level == 9) return 0.0;
    return 100.0;
}

TEST(LevelUpFrames, ExperienceOnlyFillsInTenthsAndStopsAtTheNewExperience) {
    const auto frames = level_up_frames::build({3, 10, 500}, {3, 45, 500}, need);
    std::vector<double> exps;
    for (const Frame& f : frames) {
        exps.push_back(f.exp);
        EXPECT_FALSE(f.isUp);
        EXPECT_EQ(f.level, 3);
    }
    EXPECT_THAT(exps, ElementsAre(20, 30, 40, 45));
    EXPECT_EQ(frames.back().percent, 45);
}

TEST(LevelUpFrames, ThreeLevelsSplitThePowerAndShowFullThenEmptyBars) {
    const auto frames = level_up_frames::build({3, 0, 1000}, {6, 20, 1300}, need);
    ASSERT_EQ(level_up_frames::countLevels(frames), 3);
    std::vector<std::pair<double, double>> cps;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].isUp) continue;
        cps.emplace_back(frames[i].fromCp, frames[i].toCp);
        ASSERT_GT(i, 0U);
        EXPECT_EQ(frames[i - 1].percent, 100) << "a full bar before the level";
        EXPECT_EQ(frames[i].exp, 0) << "an empty bar after it";
        EXPECT_EQ(frames[i].totalExp, 100);
    }
    EXPECT_THAT(cps, ElementsAre(std::pair{1000.0, 1100.0}, std::pair{1100.0, 1200.0},
                                 std::pair{1200.0, 1300.0}));
    EXPECT_EQ(frames.back().level, 6);
    EXPECT_EQ(frames.back().exp, 20);
}

TEST(LevelUpFrames, BadRepliesAndRowsBuildNoEndlessTable) {
    EXPECT_THAT(level_up_frames::build({5, 50, 0}, {4, 90, 0}, need), IsEmpty());
    EXPECT_THAT(level_up_frames::build({5, 50, 0}, {5, 10, 0}, need), IsEmpty());
    EXPECT_THAT(level_up_frames::build({5, 50, 0}, {5, 50, 0}, need), IsEmpty());
    // Level 9 needs nothing: the frames stop there instead of looping.
    const auto frames = level_up_frames::build({8, 0, 0}, {12, 0, 40}, need);
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.back().level, 9);
    EXPECT_THAT(level_up_frames::build({3, 0, 0}, {4, 0, 0},
                                       [](int64_t) { return std::optional<double>(); }),
                IsEmpty());
}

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

Value hero(int64_t id, int64_t level) {
    return makeList({id, 3, 0, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

class CardInfoTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        guides_.listen({"MsgGuideClick", "card_info_cant_touch", "card_info_level_up"});
        // The player is at level 30: hero 1 at 30, hero 4 three below, hero 7 far below.
        merge(makeMap(
            {{"autoStore",
              makeMap({{"2",
                        makeMap({{"1", hero(1, 30)}, {"4", hero(4, 27)}, {"7", hero(7, 5)}})}})}}));
        setPlayer({{"heroExp", Value(int64_t{5000})}});
        Card::setAttrSource({[] { return Value(); },
                             [](const Value&, const Value&) {
                                 return makeMap({{"strength", 12.7}, {"crit", 0.45}});
                             }});
    }
    void TearDown() override {
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    CardInfoView* openHub(Value list, int64_t index) {
        ui_->stackUI(CardInfoView::kViewName, {std::move(list), Value(index)});
        advance(0.6);
        return dynamic_cast<CardInfoView*>(ui_->getStackTopView());
    }
    CardDetailPanel* detail(CardInfoView& hub) {
        return dynamic_cast<CardDetailPanel*>(hub.infoPanel()->getCurView());
    }

    MessageLog guides_;
};

TEST_F(CardInfoTest, OpensOnTheDetailTabDroppingHeroesNotOwned) {
    start();
    CardInfoView* hub = openHub(makeList({1, 99, 4, 7}), 9);
    ASSERT_NE(hub, nullptr);
    CardInfoPanel* info = hub->infoPanel();
    ASSERT_NE(info, nullptr);
    EXPECT_THAT(info->cardIdTB(), ElementsAre(1, 4, 7));
    EXPECT_EQ(info->currIndex(), 3);
    EXPECT_EQ(hub->curPageTag(), "btn_detail");
    EXPECT_FALSE(hub->tabButton("btn_detail")->isEnabled());
    EXPECT_FALSE(hub->tabButton("btn_juexing")->isVisible());
    ASSERT_NE(detail(*hub), nullptr);
    EXPECT_EQ(detail(*hub)->heroId(), 7);
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick btn_detail"));
}

TEST_F(CardInfoTest, AnEmptyListClosesTheHub) {
    start();
    test::LogCapture logs;
    openHub(makeList({99}), 1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_TRUE(logs.contains("no owned hero"));
}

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
    info->showHighlight(true);
    EXPECT_FALSE(info->changeHeroPage(1));
    EXPECT_EQ(info->getCurrCardId(), 7);
    // The same panel asked again is reset, not rebuilt.
    message::postMessage("card_info_switch_view", Value(CardDetailPanel::kViewName));
    EXPECT_EQ(detail(*hub), panel);
    EXPECT_FALSE(info->highlight()->isVisible());
}

TEST_F(CardInfoTest, ATabWithoutItsPanelKeepsTheCurrentOne) {
    start();
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    CardDetailPanel* panel = detail(*hub);
    guides_.lines.clear();
    hub->onChangePage("btn_equip");
    advance(0.1);
    EXPECT_EQ(hub->curPageTag(), "btn_detail");
    EXPECT_EQ(detail(*hub), panel);
    EXPECT_THAT(guides_.lines, IsEmpty());
    EXPECT_THAT(toasts(), ElementsAre("Coming soon."));
}

TEST_F(CardInfoTest, LevelUpChecksBeforeTheRequest) {
    const Value reply = makeMap({{"code", 0}, {"data", makeTable()}});
    start(makeMap({{"heros/useHeroExp", reply}}));
    CardInfoView* hub = openHub(makeList({1, 4}), 1);
    server_.received.clear();
    // Hero 1 stands at the player's level.
    detail(*hub)->levelUpHandler("btn_s1j");
    detail(*hub)->levelUpHandler("btn_s5j");
    EXPECT_THAT(toasts(), ElementsAre("A hero cannot pass your own level.",
                                      "A hero cannot pass your own level."));
    EXPECT_THAT(received(), IsEmpty());
    // Hero 4, three below: +5 asks for 3.
    hub->infoPanel()->changeHeroPage(1);
    detail(*hub)->levelUpHandler("btn_s5j");
    ASSERT_TRUE(settle());
    ASSERT_THAT(received(), ElementsAre("heros/useHeroExp"));
    EXPECT_EQ(server_.received[0].getInt("heroId"), 4);
    EXPECT_EQ(server_.received[0].getInt("level"), 3);
    // The reply changed nothing.
    advance(0.5);
    EXPECT_EQ(toasts().back(), "Neither the level nor the experience changed.");
}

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
    ASSERT_EQ(items.asTable().size(), 2U);
    EXPECT_EQ(items.get(1).getInt("id"), 901);
    EXPECT_EQ(items.get(1).getInt("count"), 3);
}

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
    for (const std::string& line : guides_.lines)
        ups += line.rfind("card_info_level_up", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(guides_.lines.front(), "MsgGuideClick btn_s5j");
    EXPECT_EQ(guides_.lines[1], "card_info_cant_touch true");
    EXPECT_EQ(guides_.lines.back(), "card_info_cant_touch false");
}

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
    EXPECT_EQ(server_.received[0].get("items").getInt("901"), 3);
    EXPECT_EQ(server_.received[0].get("items").getInt("902"), 2);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick btn_use_all"));
}

}  // namespace
