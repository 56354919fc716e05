// The recruitment screen on the real view stack with the shipped tables and the loopback server:
// its pages with and without a rate-up activity, the page chosen by its arguments, the guarantee
// counters, the next-free countdown, the page id it tells the buy screen, the wish anchor ring,
// the soul burst and the draws it sends.

#include "views/city/pub/pub_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_world.h"
#include "engine/progress_timer.h"
#include "pub_fixture.h"
#include "utils/foo/time.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Opens the recruitment screen over a prepared account and checks its pages, counters, countdown,
// anchor ring, soul icons, requests and messages. SetUp starts the server with empty successful
// replies. A test then sets records and activities before `openPub`, since the screen is checked
// right after that call. Messages go both ways: some tests post to the screen and look at its
// nodes or its answer, others look at what it posted.
class PubViewTest : public test::PubFixture {
protected:
    void SetUp() override {
        PubFixture::SetUp();
        // Both draw routes are answered, so a draw sent along the wrong one still gets a reply and
        // is caught by the check on the action name.
        start(makeMap({{"drawCardUp/getInfo", makeMap({{"code", 0}, {"data", makeTable()}})},
                       {"drawCardUp/draw", makeMap({{"code", 0}, {"data", makeTable()}})},
                       {"drawCard/draw", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    }
    PubView* openPub(std::vector<Value> args = {}) {
        PubView* v = open<PubView>(PubView::kViewName, std::move(args));
        advance(0.5);
        return v;
    }
    std::vector<int64_t> pageIds(const PubView& v) const {
        std::vector<int64_t> out;
        // Only the ids are kept, in the order the screen holds its pages; the tests compare that
        // order too.
        for (const auto& [id, draws] : v.pages())
            out.push_back(id);
        return out;
    }
    // Rate-up activity 168 opening the featured hero draws 7 and 8 with a wish maximum.
    void openFeatured(int64_t maximum, Value end = Value("")) {
        test::ActivityWorld world(*account_);
        world.activity(test::RawActivity(168).rows(
            makeList({makeMap({{"1", "7,8"}, {"2", std::to_string(maximum)}, {"endTime", end}})})));
    }
};

TEST_F(PubViewTest, WithoutARateUpActivityOnlyTheStandardPagesShow) {
    // 4 single draws and 3 ten-draws make 34, and 50 - 34 = 16 is what the first counter has to
    // show.
    setRecord(ModulesRecord::drawModule,
              makeMap({{"totalDrawTimes", makeMap({{"1", 4}, {"2", 3}})}}));
    PubView* v = openPub();
    ASSERT_NE(v, nullptr);
    EXPECT_THAT(pageIds(*v), ElementsAre(1, 2));
    EXPECT_EQ(v->currentPage(), 1);
    EXPECT_FALSE(shown("btn_anchor"));
    EXPECT_FALSE(shown("lab_time"));
    EXPECT_EQ(textAt("node_counters.lab_baodi_1"), "16");
    EXPECT_FALSE(shown("node_counters.lab_baodi_2"));
    // Opening the screen already reports its first page to the guide, without a tap.
    EXPECT_THAT(messages("MsgGuideClick"), Contains("MsgGuideClick btn_page_1 1"));
}

TEST_F(PubViewTest, TheArgumentsChooseThePage) {
    // Draw id 7 can lead to page 4 only while the activity opens that draw. The maximum of 0 sets
    // no wish.
    openFeatured(0);
    const struct {
        std::vector<Value> args;
        int64_t page;
    } cases[] = {
        {{}, 1},
        {{Value(3)}, 1},             // no activity opens page 3
        {{Value(), Value(7)}, 4},    // the page whose one-draw is 7
        {{Value(2), Value(7)}, 2},   // the page wins over the draw id
        {{Value("2"), Value()}, 1},  // a page of the wrong kind counts as absent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        PubView* v = openPub(c.args);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->currentPage(), c.page);
        // Each case closes its screen, so the next one opens on an empty stack with its own
        // arguments.
        v->onClose();
        advance(0.1);
    }
}

TEST_F(PubViewTest, AFeaturedPageCountsBothGuaranteesAndDrawsThroughItsActivity) {
    openFeatured(0);
    setRecord(ModulesRecord::drawModule,
              makeMap({{"7", makeMap({{"oTimes", 60}, {"sTimes", 39}})}}));
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"972", 3}})}})}}));
    PubView* v = openPub({Value(4)});
    ASSERT_NE(v, nullptr);
    // The activity adds page 4 but not page 3, so ids may have gaps and are not positions.
    EXPECT_THAT(pageIds(*v), ElementsAre(1, 2, 4));
    EXPECT_EQ(textAt("node_counters.lab_baodi_1"), "60");
    // For the recorded 39 the second counter reads 1: it shows what is left, not what is stored.
    EXPECT_EQ(textAt("node_counters.lab_baodi_2"), "1");
    EXPECT_FALSE(shown("btn_anchor"));  // a maximum of 0
    tapAt("btn_one");
    ASSERT_TRUE(settle());
    // A featured page draws through the activity's route; `drawCard/draw` would have been answered
    // as well.
    EXPECT_THAT(received(), Contains("drawCardUp/draw"));
    EXPECT_THAT(messages("MsgGuideClick"), Contains("MsgGuideClick btn_one"));
}

TEST_F(PubViewTest, TheGoldPageCountsDownToItsNextFreeDraw) {
    const double now = timetool::getTime();
    // Field 3 is the time of the next free draw. 3725 seconds ahead is 1 hour, 2 minutes and 5
    // seconds.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10067", makeMap({{"1", 99}, {"3", now + 3725}})}}));
    PubView* v = openPub({Value(2)});
    ASSERT_NE(v, nullptr);
    // While the free draw is still ahead, the button shows its price in place of the free label.
    EXPECT_FALSE(shown("btn_one.panel_free"));
    EXPECT_TRUE(shown("btn_one.node_price_1"));
    EXPECT_TRUE(shown("img_next_free.lab_next_free"));
    const std::string first = textAt("img_next_free.lab_next_free");
    // The last digit is left open, because opening the screen takes time off the 01:02:05. The
    // match holds as long as no more than five seconds have gone by.
    EXPECT_THAT(first, ::testing::HasSubstr("01:02:0"));
    advance(2);
    EXPECT_NE(textAt("img_next_free.lab_next_free"), first);
}

TEST_F(PubViewTest, TheBuyScreenIsToldThePagesOneDraw) {
    std::vector<Value> answers;
    message::regMessage("send_draw_card_page_id", &answers,
                        [](std::vector<Value>& out, std::string_view, Args a) {
                            // A message without arguments is recorded as nil, so it would still
                            // count as an answer.
                            out.push_back(a.empty() ? Value() : a[0]);
                        });
    PubView* v = openPub({Value(2)});
    ASSERT_NE(v, nullptr);
    message::postMessage("get_draw_card_page_id");
    // The answer is expected within the post itself; no time is advanced in between.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].toInt(), 3);
    // `answers` is a local, so its handler has to go before the vector does.
    message::unRegTargetMessages(&answers);
}

TEST_F(PubViewTest, TheWishRingFillsItsShareOfTheArc) {
    openFeatured(120);
    test::ActivityWorld(*account_).progress(168, R"({"anchorItemId": 30, "anchorRoundTimes": 30})");
    PubView* v = openPub({Value(4)});
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(shown("btn_anchor"));
    auto* ring = dynamic_cast<engine::ProgressTimer*>(at("btn_anchor.node_anchor_ring.ring"));
    ASSERT_NE(ring, nullptr);
    // 30 of 120 is a quarter, and 18.25 is a quarter of 73: a full wish fills 73 percent of the
    // circle, not all of it.
    EXPECT_NEAR(ring->getPercentage(), 18.25, 1e-9);
    EXPECT_EQ(textAt("btn_anchor.lab_anchor"), "30/120");
}

TEST_F(PubViewTest, ASoulsMapBurstsAtMostAHundredIconsOneAfterAnother) {
    PubView* v = openPub({Value(2)});
    ASSERT_NE(v, nullptr);
    message::postMessage("draw_card_refresh_view", makeMap({{10016, 1000}, {969, "many"}}));
    engine::Node* souls = at("node_soul");
    ASSERT_NE(souls, nullptr);
    // The icons are all created at once: 1000 of item 10016 is cut to 100, and "many" adds none.
    EXPECT_EQ(souls->getChildrenCount(), 100u);
    int visible = 0;
    for (const Ref<engine::Node>& c : souls->getChildren())
        visible += c->isVisible();
    // No frame has run yet, so every icon is still hidden. After a tenth of a second some but not
    // all may show, which proves that they start one after another.
    EXPECT_EQ(visible, 0);
    advance(0.1);
    visible = 0;
    for (const Ref<engine::Node>& c : souls->getChildren())
        visible += c->isVisible();
    EXPECT_GT(visible, 10);
    EXPECT_LT(visible, 100);
}

TEST_F(PubViewTest, TheGuideFindsAPageButtonAndNothingForAMissingPage) {
    PubView* v = openPub();
    ASSERT_NE(v, nullptr);
    const auto focus = v->setDrawInView(Value(2));
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->name, "btn_page_2");
    EXPECT_GT(focus->rect.size.width, 0);
    // Page 5 is not among the open pages, so the result is empty and not a rectangle without size.
    EXPECT_FALSE(v->setDrawInView(Value(5)));
}

}  // namespace
