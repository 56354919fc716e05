// The chapter reward panel against the test server: the next milestone, its claim, and the close
// after the last one, which hides the chapter screen's milestone panel.

#include "views/city/zone/chapter_reward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/zone/chapter_view.h"

namespace {

constexpr std::string_view kReward = "city.zone.chapter_reward";

// A claim reply that records the claimed chapters of the normal type.
Value claimed(std::vector<int> chapters, bool withReward) {
    // The keys are the strings "1", "2" and so on in the order given, so {3, 6} becomes {"1": 3,
    // "2": 6}.
    Value list = makeTable();
    for (size_t i = 0; i < chapters.size(); ++i)
        list.set(std::to_string(i + 1), chapters[i]);
    // The nesting ends in rewardLineChapterReward under type "1", the same field and type that the
    // last test sets directly on hostModule(11).
    Value data = makeMap(
        {{"autoStore", makeMap({{"3", makeMap({{"11", makeMap({{"rewardLineChapterReward",
                                                                makeMap({{"1", list}})}})}})}})}});
    // Only a reply with a reward leads to the awards screen, which the first test counts through
    // its stub.
    if (withReward) data.set("reward", makeMap({{"6", 1}}));
    return makeMap({{"code", 0}, {"data", data}});
}

// SetUp loads the config but starts no server, because each test needs its own claim replies. A
// test therefore calls startServer, then openCity, then open.
class ChapterRewardTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    // Stacks the panel for type 1 and lets half a second pass. The cast gives null when some other
    // view ends up on top, so callers assert the result before using it.
    ChapterRewardPanel* open() {
        ui_->stackUI(kReward, {Value(1)});
        advance(0.5);
        return dynamic_cast<ChapterRewardPanel*>(ui_->getStackTopView());
    }
    std::string text(ViewBase& v, std::string_view name) {
        auto* t =
            dynamic_cast<engine::Text*>(v.getChildByPath("resNode.panel_box." + std::string(name)));
        return t ? t->getString() : "<none>";
    }
    double bar(ViewBase& v) {
        auto* b =
            dynamic_cast<engine::LoadingBar*>(v.getChildByPath("resNode.panel_box.bar_progress"));
        // -1 lies outside the percent range, so a missing bar can't be mistaken for an empty one.
        return b ? b->getPercent() : -1;
    }
};

TEST_F(ChapterRewardTest, TheNextMilestoneIsClaimedInChapterOrder) {
    test::StubViews stubs({"common.awards_display"});
    startServer(makeMap({{"instance/getChapterReward",
                          makeList({claimed({3}, true), claimed({3, 6}, false),
                                    makeMap({{"code", 5}, {"message", "refused"}})})}}));
    openCity();
    ChapterRewardPanel* p = open();  // 4 chapters passed; milestones 3, 6, 10, 16, 20
    ASSERT_NE(p, nullptr);
    // Milestone 3 is claimable with 4 chapters passed. The ratio 4/3 is above a whole, yet the bar
    // stops at 100.
    EXPECT_EQ(p->remembered(), 3);
    EXPECT_EQ(text(*p, "txt_progress"), "4/3");
    EXPECT_DOUBLE_EQ(bar(*p), 100);
    EXPECT_EQ(text(*p, "txt_tip"), "The reward can be claimed.");
    p->tapReceive();
    ASSERT_TRUE(settle());
    // The reply lists only 3 as claimed, so 6 is next. With 4 chapters passed nothing is
    // claimable, hence nullopt, and the tip counts 6 - 4 = 2 more.
    EXPECT_EQ(p->remembered(), std::nullopt);
    EXPECT_EQ(text(*p, "txt_tip"), "Pass 2 more chapters to claim it.");
    EXPECT_EQ(text(*p, "txt_progress"), "4/6");
    ASSERT_EQ(stubs.opened().size(), 1u);  // the reward shown
    // A disabled button claims nothing.
    p->tapReceive();
    ASSERT_TRUE(settle());
    const std::vector<std::string> sent = received();
    // The count is taken after settle, so a request from the second tap would have been included.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "instance/getChapterReward"), 1);
}

TEST_F(ChapterRewardTest, TheLastClaimClosesThePanelAndHidesTheChapterScreensMilestone) {
    startServer(makeMap({{"instance/getChapterReward", claimed({3, 6, 10, 16, 20}, false)}}));
    openCity();
    // The progress is never written back, so the set calls below must act on the module's own
    // table. They come before the screens open, which draw from it.
    Value progress = uieasy::hostModule(11);
    Value passed = makeTable();
    for (int c = 1; c <= 20; ++c)
        passed.set(c, makeMap({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    progress.set(1, passed);
    // 20 is left out, so exactly one milestone is open and its claim is the last.
    progress.set("rewardLineChapterReward", makeMap({{1, makeList({3, 6, 10, 16})}}));
    ui_->stackUI("city.zone.chapter", {});
    advance(0.6);
    auto* chapters = dynamic_cast<ChapterView*>(ui_->getStackTopView());
    ASSERT_NE(chapters, nullptr);
    // The node belongs to the chapter screen, which stays on the stack under the panel, so the
    // pointer can be read again after the panel closes.
    engine::Node* milestone = chapters->getChildByPath("resNode.panel_reward");
    ASSERT_TRUE(milestone->isVisible());
    ChapterRewardPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->remembered(), 20);
    p->tapReceive();
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_TRUE(ui_->isTheViewInTop("city.zone.chapter"));
    EXPECT_FALSE(milestone->isVisible());
}

}  // namespace
