// The chapter screen on the real view stack: the cards of a tab up to the first unfinished
// chapter, their status, locks and chest hints, the tabs' functions and scroll positions, the
// milestone panel and the road into the level screen.

#include "views/city/zone/chapter_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;

constexpr std::string_view kChapter = "city.zone.chapter";
constexpr std::string_view kLevel = "city.zone.level";

// SetUp already starts the server and opens the city, so a test only has to set progress and
// player level before open, which builds the cards from them.
class ChapterViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
    }
    // The normal progress replaced: chapter c holds the stars of its passed levels.
    void setProgress(std::vector<std::vector<int>> chapters, Value claimed = Value()) {
        // The module's table is changed in place. Chapters and levels are keyed from 1: {{3, 3}}
        // becomes chapter 1 with levels 1 and 2 at three stars each.
        Value progress = uieasy::hostModule(11);
        Value normal = makeTable();
        for (size_t c = 0; c < chapters.size(); ++c) {
            Value stars = makeTable();
            for (size_t i = 0; i < chapters[c].size(); ++i)
                stars.set(Value(static_cast<int64_t>(i + 1)), chapters[c][i]);
            normal.set(Value(static_cast<int64_t>(c + 1)), stars);
        }
        progress.set(1, normal);
        // The whole rewardLine is replaced, so claims from the sample progress or an earlier case
        // vanish. Without an argument "full" is nil, which means no full-star chest is claimed.
        progress.set("rewardLine", makeMap({{1, makeMap({{"full", claimed}})}}));
    }
    ChapterView* open(Value type = Value()) {
        // A nil type stacks the screen without arguments, which leaves the choice of tab to the
        // view; the first test expects type 1.
        ui_->stackUI(kChapter, type.isNil() ? std::vector<Value>{} : std::vector<Value>{type});
        advance(0.6);
        return dynamic_cast<ChapterView*>(ui_->getStackTopView());
    }
    // Hidden children are skipped, so the result is what the player sees, in child order.
    static std::vector<std::string> cardNames(ChapterView& v) {
        std::vector<std::string> names;
        for (const Ref<engine::Node>& n : v.strip()->getChildren())
            if (n->isVisible()) names.push_back(n->getName());
        return names;
    }
    static std::string text(engine::Node* card, std::string_view path) {
        auto* t = card ? dynamic_cast<engine::Text*>(card->getChildByPath(path)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // False covers both a hidden and an absent node, so only a true result proves that the path
    // exists.
    static bool shown(engine::Node* card, std::string_view path) {
        engine::Node* n = card ? card->getChildByPath(path) : nullptr;
        return n && n->isVisible();
    }
};

TEST_F(ChapterViewTest, ANewPlayerSeesChapterOneAndIsRefusedTheEliteTab) {
    // With no chapter passed, chapter 1 is itself the first unfinished one and the only card.
    setProgress({});
    setPlayer({{"level", 1}});
    ChapterView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentType(), 1);
    EXPECT_THAT(cardNames(*v), ElementsAre("panel_chapter_1_1"));
    engine::Widget* first = v->card(1);
    EXPECT_EQ(text(first, "txt_status"), "0 / 5");
    EXPECT_FALSE(shown(first, "panel_hint"));
    EXPECT_FALSE(shown(first, "panel_lock"));
    // A refused tab returns false, leaves the current type alone and tells the player through a
    // single toast.
    EXPECT_FALSE(v->selectTab(2));
    EXPECT_EQ(v->currentType(), 1);
    ASSERT_EQ(toasts().size(), 1u);
}

TEST_F(ChapterViewTest, TheNextChapterIsListedLockedUntilThePlayersLevel) {
    // All five levels of chapter 1 are passed, which lists chapter 2, but level 5 is below the 9
    // it needs.
    setProgress({{3, 3, 3, 3, 3}});
    setPlayer({{"level", 5}});
    test::StubViews stubs({std::string(kLevel)});
    ChapterView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_THAT(cardNames(*v), ElementsAre("panel_chapter_1_1", "panel_chapter_1_2"));
    engine::Widget* second = v->card(2);
    EXPECT_TRUE(shown(second, "panel_lock"));
    EXPECT_FALSE(shown(second, "txt_status"));
    EXPECT_EQ(text(second, "panel_lock.txt_lock"), "Opens at level 9");
    EXPECT_EQ(text(v->card(1), "txt_status"), "All stages cleared");
    engine::touch::tap(engine::touch::centreOf(*v->card(1)));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    ui_->getStackTopView()->onClose();
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*second));
    advance(0.1);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Opens at level 9"}));
    // Still one opening: the locked card answers with the toast alone.
    EXPECT_EQ(stubs.opened().size(), 1u);
    // The arguments are the dungeon type, then the chapter.
    EXPECT_EQ(stubs.opened()[0].args, (std::vector<Value>{Value(1), Value(1)}));
}

TEST_F(ChapterViewTest, TheChestHintPrefersTheFullStarReward) {
    struct Case {
        const char* what;
        std::vector<int> stars;
        Value fullClaimed;
        bool hint;
        const char* item;  // the hint's node
    };
    // The first two cases have 15 stars. In the second, {1: {1}} marks chapter 1's full chest as
    // claimed while the ordinary star chests stay unclaimed, so the hint remains but switches to
    // the animated item.
    const Case cases[] = {
        {"every star, full chest open", {3, 3, 3, 3, 3}, Value(), true, "Widget"},
        {"every star, full chest claimed",
         {3, 3, 3, 3, 3},
         makeMap({{1, makeList({1})}}),
         true,
         "SkeletonAnimation"},
        {"no level passed", {}, Value(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setProgress({c.stars}, c.fullClaimed);
        ChapterView* v = open();
        ASSERT_NE(v, nullptr);
        engine::Widget* first = v->card(1);
        EXPECT_EQ(shown(first, "panel_hint"), c.hint);
        if (c.hint) {
            engine::Node* item = first->getChildByPath("panel_hint.node_item.hint_item");
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(item->typeName(), c.item);
        }
        // The next case needs a newly built screen, since the cards are drawn from the progress
        // set before opening.
        clearScreens();
    }
}

TEST_F(ChapterViewTest, ATabKeepsItsScrollAndTheLevelScreensCloseBringsItsTabBack) {
    // Level 40 is high enough for every tab this test selects.
    setPlayer({{"level", 40}});
    ChapterView* v = open();
    ASSERT_NE(v, nullptr);
    // A narrow strip, so that the chapters scroll; a first visit sits at the right end.
    v->strip()->setContentSize({500, 600});
    ASSERT_TRUE(v->selectTab(3));
    EXPECT_DOUBLE_EQ(v->strip()->getScrolledPercentHorizontal(), 100);
    ASSERT_TRUE(v->selectTab(1));
    // 30 differs from the first-visit value of 100, so finding it again after the trip to tab 2
    // shows that the position was kept and not reset.
    v->strip()->jumpToPercentHorizontal(30);
    ASSERT_TRUE(v->selectTab(2));
    EXPECT_EQ(v->currentType(), 2);
    ASSERT_TRUE(v->selectTab(1));
    EXPECT_NEAR(v->strip()->getScrolledPercentHorizontal(), 30, 0.01);
    // The message carries the dungeon type to select and takes effect at once, with no advance
    // needed. The string sent next is no type, so tab 3 stays.
    v->postMsg("level_view_close", Value(3));
    EXPECT_EQ(v->currentType(), 3);
    v->postMsg("level_view_close", Value("x"));
    EXPECT_EQ(v->currentType(), 3);
}

}  // namespace
