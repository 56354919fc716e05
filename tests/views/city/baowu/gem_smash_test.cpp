// The gem ore screens on the real view stack: the stone's taps and passes, the single gem's
// showing, the award's rows and its close.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio_engine.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/ui/list_view.h"
#include "views/city/baowu/gem_smash_award.h"
#include "views/city/baowu/gem_smash_stone.h"
#include "views/city/suit_gem/gem_fixture.h"

namespace {

using ::testing::ElementsAre;
using Rows = std::vector<std::vector<double>>;

// Drives the stone and award screens as a player would: a gem list goes in as the view's argument,
// taps arrive through the engine's touch input, and time moves only by the amounts a test passes
// to advance. The stone view counts its passes and then gives way to the award panel, so the tests
// tell the two screens apart by what is on top of the view stack.
class GemSmash : public test::GemFixture {
public:
    void SetUp() override {
        GemFixture::SetUp();
        startServer();
        openCity();
    }
    // n new gems 31, 32 ... of item 70013.
    static Value newGems(int n) {
        Value list = makeTable();
        for (int i = 0; i < n; ++i)
            list.asTable().append(makeList({70013, 31 + i}));
        return list;
    }
    // The view belongs to the stack, so a test that reads it after it has closed takes its own Ref
    // first.
    GemSmashStoneView& stone(const Value& list) {
        ui_->stackUI(GemSmashStoneView::kViewName, {list});
        advance(0.6);
        auto* v = dynamic_cast<GemSmashStoneView*>(ui_->getStackTopView());
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Null while any other view is on top, so the same call shows both that the award has not
    // opened yet and that it has.
    GemSmashAwardPanel* award() const {
        return dynamic_cast<GemSmashAwardPanel*>(ui_->getStackTopView());
    }
    static void tapAnywhere() { engine::touch::tap({30, 30}); }
    // Counts matching entries in the whole recorded log, so the result is a running total and not
    // the number since the last call.
    static int gemSounds() {
        auto calls = engine::AudioEngine::instance().describeCalls();
        return static_cast<int>(
            std::count(calls.begin(), calls.end(), "playEffect res/sound/ui/gem.mp3"));
    }
    // Gives one inner vector per list item with the x of its children in child order. A row
    // without children gives an empty vector.
    static Rows columns(const engine::ListView& list) {
        Rows rows;
        for (engine::Widget* row : list.getItems()) {
            std::vector<double> xs;
            for (const Ref<engine::Node>& child : row->getChildren())
                xs.push_back(child->getPositionX());
            rows.push_back(xs);
        }
        return rows;
    }
};

TEST_F(GemSmash, OneGemTakesOneTapOnePassAndASecondOfItsIcon) {
    GemSmashStoneView& view = stone(newGems(1));
    // The view leaves its parent once the award opens. This reference keeps it alive for the reads
    // of played() and getParent() after that.
    Ref<ViewBase> keep(&view);
    ASSERT_NE(view.stone(), nullptr);
    EXPECT_EQ(view.stone()->getTimeScale(), 1);
    EXPECT_FALSE(view.getResourceNode("btn_return")->isVisible());
    EXPECT_EQ(view.stage(), GemSmashStoneView::Stage::Idle);
    tapAnywhere();
    EXPECT_EQ(view.stage(), GemSmashStoneView::Stage::Playing);
    tapAnywhere();  // ignored
    advance(1.3);
    // Two taps were made, yet one pass and one sound are counted, so the tap during Playing
    // started nothing.
    EXPECT_EQ(view.played(), 1u);
    EXPECT_EQ(gemSounds(), 1);
    EXPECT_EQ(view.stage(), GemSmashStoneView::Stage::Reveal);
    EXPECT_NE(view.getResourceNode("node_icon")->getChildByName("icon"), nullptr);
    EXPECT_EQ(award(), nullptr);
    // The revealed icon holds the award back: it is absent at 1.3 seconds after the tap and
    // present at 2.3.
    advance(1.0);
    ASSERT_NE(award(), nullptr);
    EXPECT_EQ(view.getParent(), nullptr);
    EXPECT_EQ(award()->entries().size(), 1u);
}

TEST_F(GemSmash, SevenGemsPlaySevenPassesAtTwoPointTwoAndGoStraightToTheAward) {
    GemSmashStoneView& view = stone(newGems(7));
    Ref<ViewBase> keep(&view);
    EXPECT_EQ(view.stone()->getTimeScale(), 2.2);
    tapAnywhere();
    advance(3.0);
    // Seven passes are unfinished at 3 seconds and done at 4, which puts one pass at about 0.43 to
    // 0.57 seconds at this speed.
    EXPECT_LT(view.played(), 7u);
    advance(1.0);
    EXPECT_EQ(view.played(), 7u);
    EXPECT_EQ(gemSounds(), 7);
    ASSERT_NE(award(), nullptr);
    // With several gems no icon is placed, since the single gem's reveal step is skipped.
    EXPECT_EQ(view.getResourceNode("node_icon")->getChildByName("icon"), nullptr);
}

TEST_F(GemSmash, AStoneThatCannotBreakCountsTheGemsAtOnce) {
    // Skeleton data already cached would be used in place of the overlay file, so the cache is
    // emptied before the file is added, and again at the end to keep the cut-down skeleton out of
    // later tests.
    engine::SkeletonCache::instance().clear();
    overlay_->add("res/spine/gem/gem_za/gem_za.json",
                  R"({"animations": {"stand": {"duration": 1, "loop": true}}})");
    GemSmashStoneView& view = stone(newGems(3));
    Ref<ViewBase> keep(&view);
    tapAnywhere();
    advance(0.1);
    // The replacement skeleton has only "stand", so there is no pass to wait for and all three
    // gems count within 0.1 seconds.
    EXPECT_EQ(view.played(), 3u);
    EXPECT_NE(award(), nullptr);
    engine::SkeletonCache::instance().clear();
}

TEST_F(GemSmash, TheAwardLaysRowsOfFiveAndATapClosesItForTheGuide) {
    // Columns are 250 apart. A lone row of three is centred on 650, while the short second row of
    // seven starts at the left edge, 150. The leading empty row is an item without children.
    // Bouncing is on only in the case with two gem rows.
    const struct {
        int n;
        Rows rows;
        bool bounce;
    } cases[] = {
        {3, {{}, {400, 650, 900}}, false},
        {7, {{}, {150, 400, 650, 900, 1150}, {150, 400}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        ui_->stackUI(GemSmashAwardPanel::kViewName, {newGems(c.n)});
        GemSmashAwardPanel* panel = award();
        ASSERT_NE(panel, nullptr);
        Ref<ViewBase> keep(panel);
        EXPECT_FALSE(panel->getResourceNode("img_bg")->isVisible());
        EXPECT_TRUE(panel->getResourceNode("img_shine")->isVisible());
        advance(2.0);
        EXPECT_EQ(columns(*panel->list()), c.rows);
        EXPECT_EQ(panel->list()->isBounceEnabled(), c.bounce);
        EXPECT_TRUE(panel->getResourceNode("sm_empty_close_tip")->isVisible());
        // Emptied so that the check below sees only what the closing tap posts.
        posted_.clear();
        tapAnywhere();
        advance(0.2);
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_THAT(postedOf("MsgGuideEvent"),
                    ElementsAre("MsgGuideEvent 12 \"GemSmashAwardPanel\""));
    }
    // The map form: item id -> count.
    ui_->stackUI(GemSmashAwardPanel::kViewName, {makeMap({{"70012", 2}, {"70013", "x"}})});
    ASSERT_NE(award(), nullptr);
    // The count "x" is not a number, so 70013 is dropped. The two of 70012 make one entry, not
    // two.
    EXPECT_EQ(award()->entries().size(), 1u);
}

}  // namespace
