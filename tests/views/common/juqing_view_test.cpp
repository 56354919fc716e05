// The story dialogue: the single view on the story layer, its rows and their timing, skipping,
// closing, a newer talk cutting an older one off, and rows that name bad files.

#include "views/common/juqing_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_screens_fixture.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "uieasy/common_easy_guide.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the story dialogue through uieasy::startJuqing over a small hand-made talk table and
// checks what the player sees as time passes. Each talk is started by id, the clock is moved with
// advance, and the view is read from the UI root, so the times add up from the start of the talk.
// A row gives way about 0.1 s after its delay, and an ended talk runs its callback and hides about
// 0.1 s later still. Checks sit on either side of those moments, so changing one advance shifts
// the checks after it.
class JuqingViewTest : public test::CommonScreensFixture {
public:
    void SetUp() override {
        CommonScreensFixture::SetUp();
        // Talk ids run on by one: 10 leads to 11, where endFlag -1 stops short of 12. Rows 12 and
        // 20 carry no endFlag and end because no row 13 or 21 follows. Row 20 turns taps down with
        // skip -1, and row 40 has a delay and a pos of the wrong kind.
        data().set("talk", fixture::table(R"({
            "10": {"showType": 1, "faction": 0, "bg": "bg_left", "path": "hero_3",
                   "talkStr": "t_10", "delay": 2},
            "11": {"showType": 1, "faction": 1, "path": "a_b_c", "pos": [5, -6],
                   "talkStr": "t_11", "endFlag": -1},
            "12": {"showType": 1, "faction": 0, "talkStr": "t_12"},
            "20": {"showType": 1, "faction": 0, "path": "hero_3", "talkStr": "t_20",
                   "skip": -1, "delay": 5},
            "30": {"showType": 2, "path": "comic_1", "showType2": 7, "delay": 0.5},
            "31": {"showType": 2, "path": "comic_2", "showType2": 6, "delay": 2, "endFlag": -1},
            "40": {"showType": 1, "faction": 0, "path": "../../etc/x", "talkStr": "t_12",
                   "delay": "soon", "pos": "left", "endFlag": -1},
            "50": {"showType": 2, "path": "story/comic_gate/comic_gate.skel", "showType2": 5,
                   "delay": 0.5, "endFlag": -1}})"));
        for (const char* key : {"t_10", "t_11", "t_12", "t_20"})
            data().get("string_map").set(key, makeMap({{"en", std::string("say ") + key}}));
        data().get("string_map").set("card_name_hero", makeMap({{"en", "Hero"}}));
        data().get("string_map").set("card_name_a_b", makeMap({{"en", "A B"}}));
    }
    static Value data() { return tsv::store().get("data"); }

    // Starts the talk through the kit, as every caller does; its callback counts into ends.
    void start(int64_t id, int* ends = nullptr) {
        // The lambda copies the pointer, not the count, so the caller's int must live until the
        // talk's callback has run; a null pointer means nobody counts.
        uieasy::startJuqing(Value(id), [ends] {
            if (ends) ++*ends;
        });
    }
    JuqingView* view() const { return dynamic_cast<JuqingView*>(ui_->juqingSington()); }
    // The id of the row shown (the next id less one), 0 while no talk runs.
    int64_t row() const {
        // curTalkId holds the id that comes next: with row 10 on screen it is 11, so 10 is
        // returned.
        JuqingView* v = view();
        return v && v->curTalkId() ? *v->curTalkId() - 1 : 0;
    }
    bool shown() const { return view() && view()->isVisible(); }
    engine::Node* node(std::string_view path) const {
        return view() ? view()->getResourceNode(path) : nullptr;
    }
    std::string text(std::string_view path) const {
        // A missing node, or one that is no Text, gives "?", so a wrong path fails the comparison
        // instead of crashing the test.
        auto* t = dynamic_cast<engine::Text*>(node(path));
        return t ? t->getString() : "?";
    }
    static void tapShade() { engine::touch::tap({30, 30}); }
};

TEST_F(JuqingViewTest, TheViewIsMadeOnceOnTheStoryLayerAndReused) {
    EXPECT_EQ(ui_->juqingSington(), nullptr);
    start(10);
    ASSERT_NE(view(), nullptr);
    JuqingView* first = view();
    EXPECT_EQ(first->getParent(), &ui_->juqingLayer());
    EXPECT_TRUE(shown());
    first->talkOver(KeepShown::No, RunCallback::Yes);
    advance(0.2);
    EXPECT_FALSE(shown());
    start(12);
    EXPECT_EQ(view(), first);
    EXPECT_TRUE(shown());
}

TEST_F(JuqingViewTest, RowsFollowTheirTimeAndTheEndRunsTheCallbackOnce) {
    int ends = 0;
    start(10, &ends);
    EXPECT_EQ(row(), 10);
    EXPECT_TRUE(node("panel_left")->isVisible());
    EXPECT_FALSE(node("panel_right")->isVisible());
    EXPECT_EQ(text("panel_left.lab_name"), "Hero");
    // A row of 2 s is replaced about 2.1 s after it appeared.
    advance(2.05);
    EXPECT_EQ(row(), 10);
    advance(0.1);
    EXPECT_EQ(row(), 11);
    EXPECT_FALSE(node("panel_left")->isVisible());
    EXPECT_TRUE(node("panel_right")->isVisible());
    EXPECT_EQ(text("panel_right.lab_name"), "A B");
    // Row 11 ends the talk after its second although row 12 exists.
    advance(1);
    EXPECT_EQ(row(), 11);
    advance(0.1);
    // Row 11 came at about 2.1 s and has no delay of its own, so the default of one second takes
    // it to about 3.2 s. The clock is at 3.25 s: the talk is over, but its callback and the hiding
    // are still to come.
    EXPECT_EQ(row(), 0);
    EXPECT_FALSE(view()->isTalking());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(shown());
    advance(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(shown());
    advance(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(JuqingViewTest, SpeakerNamesAreThePortraitUpToItsLastUnderscore) {
    struct Case {
        const char* portrait;
        const char* key;
    } cases[] = {{"hero_3", "card_name_hero"},
                 {"a_b_c", "card_name_a_b"},
                 {"mentor", "card_name_mentor"},
                 {"_1", "card_name_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portrait);
        EXPECT_EQ(JuqingView::speakerNameKey(c.portrait), c.key);
    }
}

TEST_F(JuqingViewTest, PortraitsStandAtTheirSideWithTheRowsOffset) {
    start(10);
    engine::Node* actor = node("node_actor");
    ASSERT_NE(actor, nullptr);
    engine::Node* left = actor->getChildByName("img_actor_left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getPosition(), engine::Vec2(-377, 8));
    auto* backdrop = dynamic_cast<engine::Sprite*>(actor->getChildByName("img_bg_left"));
    ASSERT_NE(backdrop, nullptr);
    advance(2.15);
    engine::Node* right = actor->getChildByName("img_actor_right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getPosition(), engine::Vec2(382, 28));
}

TEST_F(JuqingViewTest, TapsSkipUnlessTheRowSaysNoAndCloseEndsAnyRow) {
    int ends = 0;
    start(10, &ends);
    tapShade();
    advance(0.3);
    EXPECT_EQ(row(), 11);
    // A tap on an end row ends the talk.
    tapShade();
    EXPECT_EQ(row(), 0);
    advance(0.15);
    EXPECT_EQ(ends, 1);

    advance(0.3);
    start(20, &ends);
    tapShade();
    advance(0.5);
    EXPECT_EQ(row(), 20);
    auto* close = dynamic_cast<engine::Button*>(node("btn_close"));
    ASSERT_NE(close, nullptr);
    engine::touch::tap(engine::touch::centreOf(*close));
    EXPECT_FALSE(view()->isTalking());
    advance(0.15);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(shown());
}

TEST_F(JuqingViewTest, TheRunningIdIsIgnoredAndAnotherCutsTheOldTalkOff) {
    int first = 0;
    int second = 0;
    start(10, &first);
    advance(1);
    start(10, &second);
    EXPECT_EQ(row(), 10);
    // curDelay counts down what is left of the row: 2 s less the 1 s gone. A restart by the second
    // call would show 2 here.
    EXPECT_NEAR(view()->curDelay(), 1, 0.02);
    start(20, &second);
    EXPECT_EQ(row(), 20);
    advance(6);
    // The talk cut off never runs its callback. The second count is 1, not 2, because the ignored
    // start of 10 dropped its callback and only row 20's talk counted.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(JuqingViewTest, ATalkStartedWhileTheLastOneEndsStaysShown) {
    int first = 0;
    int second = 0;
    start(12, &first);
    view()->talkOver(KeepShown::No, RunCallback::Yes);
    // 0.05 s falls before the timer that talkOver set has fired, so the new talk starts inside the
    // gap; the next 0.1 s carries the clock past it.
    advance(0.05);
    start(20, &second);
    advance(0.1);
    // The old timer ran the old callback but left the new talk shown.
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(view()->isTalking());
    EXPECT_TRUE(node("panel_left")->isVisible());
    EXPECT_EQ(second, 0);
}

TEST_F(JuqingViewTest, PicturesPileUpAndTypeSevenShowsNothing) {
    start(30);
    EXPECT_THAT(view()->spriteTb(), IsEmpty());
    EXPECT_FALSE(node("panel_left")->isVisible());
    advance(0.65);
    EXPECT_EQ(row(), 31);
    ASSERT_EQ(view()->spriteTb().size(), 1u);
    // Holds the picture past the end of the talk, when the list is emptied, so that its missing
    // parent can still be checked.
    Ref<engine::Node> comic = view()->spriteTb()[0];
    EXPECT_NE(comic->getChildByName("ani_zhuanguang"), nullptr);
    // The glow's comic slides in to the design centre in a second.
    EXPECT_GT(comic->getPositionX(), 960);
    advance(1.05);
    EXPECT_EQ(comic->getPosition(), engine::Vec2(960, 540));
    advance(1.1);
    EXPECT_FALSE(view()->isTalking());
    EXPECT_THAT(view()->spriteTb(), IsEmpty());
    EXPECT_EQ(comic->getParent(), nullptr);
}

TEST_F(JuqingViewTest, ASkeletonPicturePlaysOnceWithSpeedLinesAndHidesAfterItsTime) {
    start(50);
    ASSERT_EQ(view()->spriteTb().size(), 1u);
    auto* skel = dynamic_cast<engine::SkeletonAnimation*>(view()->spriteTb()[0].get());
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->getCurrentAnimationName(), "play");
    auto* lines = dynamic_cast<engine::SkeletonAnimation*>(skel->getChildByName("ani_suduxian"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getCurrentAnimationName(), "black");
    // 0.52 s lies between the row's 0.5 s, when the picture hides, and about 0.6 s, when the talk
    // ends and clears the list that holds it; after a longer wait skel could point at a picture no
    // longer kept.
    advance(0.52);
    EXPECT_FALSE(skel->isVisible());
}

TEST_F(JuqingViewTest, BadRowsFallBackAndAnIdWithoutRowsEndsAtOnce) {
    test::LogCapture log;
    int ends = 0;
    start(40, &ends);
    // The portrait path leaving the package makes no node; the text still shows.
    EXPECT_EQ(node("node_actor")->getChildByName("img_actor_left"), nullptr);
    EXPECT_GT(log.count(LogLevel::Warn, "talk portrait refused"), 0u);
    EXPECT_NEAR(view()->curDelay(), JuqingView::kDefaultDelay, 1e-9);
    advance(1.15);
    EXPECT_FALSE(view()->isTalking());

    // The clock is at 1.15 s, and the first talk's callback is due at about 1.2 s. Id 99 ends at
    // once with its own callback due 0.1 s from now, so the count reaches 1 and 2 in separate
    // steps.
    start(99, &ends);
    EXPECT_FALSE(view()->isTalking());
    advance(0.05);
    EXPECT_EQ(ends, 1);
    advance(0.1);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(shown());
}

}  // namespace
