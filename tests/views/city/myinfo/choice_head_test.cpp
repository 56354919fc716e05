// The pickers of the look and the attribute tip: a timed frame that counts down, runs out, moves
// to the not-owned block and is announced once; the worn frame and title that send nothing and
// the worn head that does; a not-owned entry's unlock text; the frames' sums in the tip.

#include "views/city/myinfo/choice_head.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "utils/foo/time.h"
#include "views/city/myinfo/myinfo_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int64_t kTimedFrame = 2004;

class PickerTest : public test::MyInfoFixture {
protected:
    Value accepting() {
        return makeMap({{"player/changeAvatar", makeMap({{"code", 0}, {"data", makeTable()}})},
                        {"player/changeTitle", makeMap({{"code", 0}, {"data", makeTable()}})}});
    }
    ChoiceHead* open(std::string_view view) { return openOver<ChoiceHead>(view, {}, accepting()); }
};

TEST_F(PickerTest, ATimedFrameCountsDownRunsOutAndIsAnnouncedOnce) {
    setRecord(ModulesRecord::frameModule,
              makeMap({{std::to_string(kTimedFrame), timetool::getTime() + 3}}));
    ChoiceHead* p = open("city.myinfo.choose_frame");
    ASSERT_NE(p, nullptr);
    // VIP 4: frame 1 for everybody and 2002 (VIP 3), then the timed one.
    EXPECT_THAT(p->ownedIds(), ElementsAre(1, 2002, kTimedFrame));
    ASSERT_EQ(p->countdownTexts().size(), 1u);
    EXPECT_EQ(p->countdownTexts()[0].substr(0, 7), "00:00:0");
    advance(3.2);
    EXPECT_THAT(p->countdownTexts(), ElementsAre("00:00:00"));
    EXPECT_THAT(posted, IsEmpty());
    advance(1.5);
    EXPECT_THAT(p->ownedIds(), Not(Contains(kTimedFrame)));
    EXPECT_THAT(p->notOwnedIds(), Contains(kTimedFrame));
    EXPECT_THAT(posted, ElementsAre("my_head_icon_change"));
    advance(3);
    EXPECT_THAT(posted, ElementsAre("my_head_icon_change"));  // the countdown has stopped
}

TEST_F(PickerTest, TheWornFrameAndTitleSendNothingTheWornHeadSends) {
    ChoiceHead* frames = open("city.myinfo.choose_frame");
    ASSERT_NE(frames, nullptr);
    frames->tapEntry(1, true);  // avatar 100001: head 1 in frame 1
    settle();
    EXPECT_THAT(sent("player/changeAvatar"), IsEmpty());
    frames->tapEntry(2003, false);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("avatar_box_condition_2003")));
    frames->tapEntry(2002, true);
    ASSERT_TRUE(settle());
    advance(0.2);
    ASSERT_EQ(sent("player/changeAvatar").size(), 1u);
    EXPECT_EQ(sent("player/changeAvatar")[0].get("avatar"), Value(1 + 2002 * 100000));
    EXPECT_THAT(posted, ElementsAre("my_head_icon_change"));
    EXPECT_FALSE(isOpen("city.myinfo.choose_frame"));

    setRecord(ModulesRecord::titleOwnModule, makeMap({{"8", 1}}));
    ChoiceHead* titles = open("city.myinfo.choose_title");
    ASSERT_NE(titles, nullptr);
    EXPECT_THAT(titles->ownedIds(), ElementsAre(8));
    titles->tapEntry(3, true);  // the worn title
    settle();
    EXPECT_THAT(sent("player/changeTitle"), IsEmpty());

    ChoiceHead* heads = open("city.myinfo.choose_head");
    ASSERT_NE(heads, nullptr);
    heads->tapEntry(1, true);
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("player/changeAvatar").size(), 2u);
    EXPECT_EQ(sent("player/changeAvatar")[1].get("avatar"), Value(100001));
}

TEST_F(PickerTest, TheTipSumsTheFramesThePlayerHas) {
    setRecord(ModulesRecord::frameModule, makeMap({{"2004", 1}}));
    auto* tip = openOver<ViewBase>("city.myinfo.choose_head_tip", {Value(2)});
    ASSERT_NE(tip, nullptr);
    std::vector<std::string> values;
    for (int k = 1; k <= 5; ++k)
        values.push_back(dynamic_cast<engine::Text*>(
                             at(*tip, "panel_box.node_frames.node_attr_" + std::to_string(k))
                                 ->getChildByName("lab_attr_value"))
                             ->getString());
    // Frame 2004 adds 20 attack (5) and 20 defence (7).
    EXPECT_THAT(values, ElementsAre("+0", "+20", "+0", "+20", "+0"));
    EXPECT_FALSE(at(*tip, "panel_box.node_titles")->isVisible());
}

}  // namespace
