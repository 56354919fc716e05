// The feedback dialog: the 200-character limit counted in characters, blanks, the device-wide
// minute between sends (a failed send starts it too, a second account shares it, a stored time
// ahead of the server's counts as absent) and the boxes of the reply.

#include "views/city/myinfo/yi_jian_fan_kui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "utils/foo/time.h"
#include "views/city/myinfo/myinfo_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kFeedback = "city.myinfo.yijianfankui";

std::string repeat(std::string_view unit, int n) {
    std::string out;
    for (int k = 0; k < n; ++k)
        out += unit;
    return out;
}

class FeedbackTest : public test::MyInfoFixture {
protected:
    YiJianFanKui* open() {
        return openOver<YiJianFanKui>(
            kFeedback, {},
            makeMap({{"feedback/feedback",
                      makeList({makeMap({{"when", makeMap({{"content", "fail"}})},
                                         {"code", 5},
                                         {"message", "refused"}}),
                                makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    }
    void send(YiJianFanKui& d, std::string text) {
        d.setText(std::move(text));
        d.send();
        settle();
        advance(0.1);
    }
    size_t sends() const { return sent("feedback/feedback").size(); }
};

TEST_F(FeedbackTest, TwoHundredCharactersGoAndTwoHundredAndOneAreRefused) {
    YiJianFanKui* d = open();
    ASSERT_NE(d, nullptr);
    send(*d, repeat("\xE5\xA5\xBD", 201));  // three bytes each
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("yijianfankui_check_tip")));
    send(*d, "   ");
    EXPECT_EQ(toasts().back(), langtool::getStr("pvp_change_memo_tip_1"));
    EXPECT_TRUE(userdata::getLocalData("FEEDBACKTIME").isNil());  // no wait started
    advance(4);  // the toasts gone, which would take the box's tap
    send(*d, repeat("\xE5\xA5\xBD", 200));
    EXPECT_EQ(sends(), 1u);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->contentText(), langtool::getStr("yijianfankui_tip_ok"));
    answerBox(true);
    EXPECT_FALSE(isOpen(kFeedback));
}

TEST_F(FeedbackTest, OneMinuteBetweenSendsOnTheDevice) {
    YiJianFanKui* d = open();
    ASSERT_NE(d, nullptr);
    const double now = timetool::getTime();
    userdata::setLocalData("FEEDBACKTIME", Value(now - 59));
    send(*d, "hello");
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("yijianfankui_btn_tip")));
    EXPECT_EQ(sends(), 0u);
    userdata::setLocalData("FEEDBACKTIME", Value(now - 60));
    send(*d, "hello");
    EXPECT_EQ(sends(), 1u);
}

TEST_F(FeedbackTest, ARefusedSendStartsTheWaitAndEmptiesTheFieldOnOk) {
    YiJianFanKui* d = open();
    ASSERT_NE(d, nullptr);
    send(*d, "fail");
    EXPECT_EQ(sends(), 1u);
    EXPECT_TRUE(userdata::getLocalData("FEEDBACKTIME").isNumber());
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->contentText(), langtool::getStr("yijianfankui_tip_not_ok"));
    answerBox(true);
    EXPECT_TRUE(isOpen(kFeedback));
    EXPECT_EQ(textAt(*d, "lab_suggestion"), langtool::getStr("yijianfankui_placeHolder"));
    // Another account on the same device within the minute is refused as well.
    send(*d, "hello");
    EXPECT_EQ(toasts().back(), langtool::getStr("yijianfankui_btn_tip"));
    EXPECT_EQ(sends(), 1u);
}

TEST_F(FeedbackTest, AStoredTimeThatIsNoNumberOrLiesAheadCountsAsAbsent) {
    YiJianFanKui* d = open();
    ASSERT_NE(d, nullptr);
    userdata::setLocalData("FEEDBACKTIME", Value("soon"));
    send(*d, "one");
    userdata::setLocalData("FEEDBACKTIME", Value(timetool::getTime() + 3600));
    send(*d, "two");
    EXPECT_EQ(sends(), 2u);
}

}  // namespace
