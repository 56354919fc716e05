// The look screen: the first head chosen on page 1, an expired timed frame listed and refused,
// the worn entry, the avatar sent for a frame and for a head, the titles of the channel, and the
// closed heads function.

#include "views/city/myinfo/choose_head_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "def/app_def.h"
#include "engine/ui/list_view.h"
#include "utils/foo/time.h"
#include "views/city/myinfo/myinfo_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the look screen against a scripted server that accepts avatar and title changes. Page 1
// lists heads, page 2 frames and page 3 titles. The tests pick an entry by id, call use() and then
// look at the toast or at the request sent. An avatar travels as one number, head + frame *
// 100000, so changing either part has to carry the worn other part along. The player starts with
// head 1 in frame 1, which is avatar 100001.
constexpr std::string_view kLook = "city.myinfo.choose_head_settings";

class LookScreenTest : public test::MyInfoFixture {
protected:
    void SetUp() override {
        MyInfoFixture::SetUp();
        app::CHANNEL = "test_channel";
        // Gives the player heroes 1 and 4, so there is an owned head to open on and a second one
        // to change to.
        merge(makeMap(
            {{"autoStore",
              makeMap({{"2", makeMap({{"1", test::heroArray(1)}, {"4", test::heroArray(4)}})}})}}));
    }
    ChooseHeadSettings* open(int page) {
        return openOver<ChooseHeadSettings>(
            kLook, {Value(page)},
            makeMap({{"player/changeAvatar", makeMap({{"code", 0}, {"data", makeTable()}})},
                     {"player/changeTitle", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    }
    // Chooses the entry of the id on the current page.
    void chooseId(ChooseHeadSettings& s, int64_t id) {
        // choose() takes a position in the page's list, not an id, hence the search. With an id
        // that is not listed nothing is chosen, and the assertions below catch the older choice or
        // the missing one. They leave just this helper; the calling test runs on.
        const auto& list = s.entries(s.page());
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].id == id) s.choose(k);
        ASSERT_TRUE(s.chosen());
        ASSERT_EQ(list[*s.chosen()].id, id);
    }
};

TEST_F(LookScreenTest, PageOneOpensOnTheFirstHeadAnOwnedHero) {
    ChooseHeadSettings* s = open(1);
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->entries(1).empty());
    // Compares an optional with a value, so having no choice at all fails here too.
    EXPECT_EQ(s->chosen(), 0u);
    EXPECT_TRUE(s->entries(1)[0].unlocked);
    EXPECT_FALSE(at(*s, "btn_shuxingjiacheng")->isVisible());
    // Changing the head keeps the frame.
    chooseId(*s, 4);
    s->use();
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("player/changeAvatar").size(), 1u);
    // Head 4 in the worn frame 1 gives 100004.
    EXPECT_EQ(sent("player/changeAvatar")[0].get("avatar"), Value(4 + 1 * 100000));
    EXPECT_THAT(posted, ElementsAre("my_head_icon_change"));
    EXPECT_TRUE(at(*s, "img_used")->isVisible());
    EXPECT_FALSE(at(*s, "panel_box.panel_detail.btn_use")->isVisible());
}

TEST_F(LookScreenTest, OnlyTheRowsInTheListsWindowAreShownAsItMoves) {
    ChooseHeadSettings* s = open(1);
    ASSERT_NE(s, nullptr);
    // This and the row count below are preconditions: in a list short enough to fit its window,
    // the first and last rows would both be visible and the test would prove nothing.
    ASSERT_GT(s->entries(1).size(), 25u);
    auto* list = at<engine::ListView>(*s, "panel_box.list_head");
    ASSERT_NE(list, nullptr);
    const std::vector<engine::Widget*> rows = list->getItems();
    ASSERT_GT(rows.size(), 6u);
    EXPECT_TRUE(rows.front()->isVisible());
    EXPECT_FALSE(rows.back()->isVisible());
    list->jumpToBottom();
    // Lets frames pass, so that the list can update its rows after the jump.
    advance(0.1);
    EXPECT_FALSE(rows.front()->isVisible());
    EXPECT_TRUE(rows.back()->isVisible());
}

TEST_F(LookScreenTest, AnExpiredTimedFrameIsListedWithItsDateAndRefused) {
    // The value is the time of expiry, here 100 seconds in the past.
    setRecord(ModulesRecord::frameModule, makeMap({{"2004", timetool::getTime() - 100}}));
    ChooseHeadSettings* s = open(2);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(at(*s, "btn_shuxingjiacheng")->isVisible());
    chooseId(*s, 2004);
    // Unlocked does not mean usable: the expired frame still counts as unlocked, and use() is what
    // refuses it.
    EXPECT_TRUE(s->entries(2)[*s->chosen()].unlocked);
    // Position 0 means that the text starts with these words; the date after them depends on the
    // clock and is not compared.
    EXPECT_EQ(textAt(*s, "lab_lasting").find("Valid until"), 0u);
    s->use();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("yiguoqi")));
    // The worn frame.
    chooseId(*s, 1);
    s->use();
    EXPECT_EQ(toasts().back(), langtool::getStr("head_settings_desc_alreadyused"));
    // A locked frame.
    chooseId(*s, 2003);
    s->use();
    EXPECT_EQ(toasts().back(), langtool::getStr("head_settings_desc_nojiesuotip"));
    // Gives a request from any of the three refused uses time to arrive before the check that
    // there is none. The result is ignored because no traffic is expected.
    settle();
    EXPECT_THAT(sent("player/changeAvatar"), IsEmpty());
    // Changing the frame keeps the head.
    chooseId(*s, 2002);
    s->use();
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("player/changeAvatar").size(), 1u);
    // Frame 2002 with the worn head 1 gives 200200001.
    EXPECT_EQ(sent("player/changeAvatar")[0].get("avatar"), Value(1 + 2002 * 100000));
}

TEST_F(LookScreenTest, OnlyTheChannelsTitlesAreListed) {
    // Replaces the channel of SetUp before the screen opens, so that the titles are listed for
    // this one.
    app::CHANNEL = "pordell";
    ChooseHeadSettings* s = open(3);
    ASSERT_NE(s, nullptr);
    std::vector<int64_t> ids;
    for (const auto& e : s->entries(3))
        ids.push_back(e.id);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 9), 0);  // no "pordell" column
    EXPECT_EQ(ids.size(), 9u);
    // The worn title 3.
    chooseId(*s, 3);
    s->use();
    EXPECT_EQ(toasts().back(), langtool::getStr("head_settings_desc_alreadyused"));
}

TEST_F(LookScreenTest, AClosedHeadsFunctionShowsItsTipAndKeepsThePage) {
    // Closed before the screen opens. The head button must then leave page 3 in place with one
    // toast, while the frame button still leads to page 2.
    tsv::common("function_on").get(193).set("isOpen", 0);
    ChooseHeadSettings* s = open(3);
    ASSERT_NE(s, nullptr);
    tapAt(*s, "panel_box.btn_head_icon");
    EXPECT_EQ(s->page(), 3);
    EXPECT_EQ(toasts().size(), 1u);
    advance(4);  // the toast gone, which would take the tap
    tapAt(*s, "panel_box.btn_head_frame");
    EXPECT_EQ(s->page(), 2);
}

}  // namespace
