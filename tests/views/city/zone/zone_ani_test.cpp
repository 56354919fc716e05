// The chapter-open and chapter-pass cards on a virtual clock: the chapter they present, the title
// reveal, the stamp, the stories they ask for and where continuing leads.

#include "views/city/zone/zone_ani.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/lib.h"
#include "engine/ui/image_view.h"
#include "stub_views.h"
#include "uieasy/host.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

constexpr std::string_view kOpen = "city.zone.zone_open_ani";
constexpr std::string_view kPass = "city.zone.zone_pass_ani";

class ZoneAniTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
        // The host found here is kept whole for TearDown; the copy changes startTalk alone and
        // leaves the other hooks as they were.
        host_ = uieasy::host();
        uieasy::Host withTalks = host_;
        withTalks.startTalk = [this](const Value& id, std::function<void()> done) {
            talks_.push_back(id);
            // Running done at once lets the caller go on without a story being played; it may be
            // empty, hence the test.
            if (done) done();
        };
        uieasy::setHost(withTalks);
        // The story frontier in chapter 1: later chapters' stories are due.
        gvars = makeMap({{"openChapter", 1}, {"openChapterPassIdx", 0}});
    }
    void TearDown() override {
        // The installed startTalk holds this fixture's address, so the former host goes back
        // before the fixture is gone.
        uieasy::setHost(host_);
        CityFixture::TearDown();
    }
    template <class T>
    T* open(std::string_view name, int64_t chapter) {
        // The 0.02 s spent here counts in the timings of the tests below. The cast gives null when
        // another view is on top, so callers assert the result first.
        ui_->stackUI(name, {Value(chapter)});
        advance(0.02);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    static std::string picture(ViewBase& v, std::string_view path) {
        auto* img =
            dynamic_cast<engine::ImageView*>(v.getChildByPath("resNode." + std::string(path)));
        return img ? img->getPictureName() : "<none>";
    }
    // A missing node reads as -1, so it cannot pass for a title that is still 0 wide.
    static double width(ViewBase& v, std::string_view path) {
        engine::Node* n = v.getChildByPath("resNode." + std::string(path));
        return n ? n->getContentSize().width : -1;
    }
    uieasy::Host host_;
    std::vector<Value> talks_;
};

TEST_F(ZoneAniTest, TheGuidesCardWithTwoPresentsChapterThree) {
    alterConfigs->talk_trigger.set("8.3.0.0", 83);
    auto* card = open<ZoneOpenAni>(kOpen, 2);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->presented(), 3);
    EXPECT_EQ(picture(*card, "img_bg"), "res/img/instance/fb_3.astc");
    EXPECT_EQ(picture(*card, "img_node.panel_title.img_title"),
              "res/img/instance/fb_3_title_new.astc");
    // Read from the picture itself, whose width is the end value the panel around it grows to.
    const double full = dynamic_cast<engine::ImageView*>(
                            card->getChildByPath("resNode.img_node.panel_title.img_title"))
                            ->getContentSize()
                            .width;
    // The reveal widens from 1.5 s in 0.03 s steps over 0.6 s.
    advance(1.48);
    EXPECT_DOUBLE_EQ(width(*card, "img_node.panel_title"), 0);
    // 0.02 + 1.48 + 0.3 = 1.8 s is halfway through the 0.6 s reveal. One step is 0.03 / 0.6 = 5%
    // of the width, so the tolerance of 6% allows for one step either way.
    advance(0.3);
    EXPECT_NEAR(width(*card, "img_node.panel_title"), full / 2, full * 0.06);
    advance(0.4);
    EXPECT_DOUBLE_EQ(width(*card, "img_node.panel_title"), full);
    EXPECT_TRUE(talks_.empty());  // the story comes with the continue picture at 2.3 s
    advance(0.2);
    EXPECT_EQ(talks_, (std::vector<Value>{Value(83)}));
}

TEST_F(ZoneAniTest, AnEarlyContinueClosesTheCardAndLetsTheGuideGoOn) {
    struct Heard {
        std::vector<std::string> events;
    } heard;
    message::regMessage("MsgGuideEvent", &heard, [](Heard& h, std::string_view, Args a) {
        // An event without arguments is logged as empty text, so it would still show up in the
        // comparison.
        h.events.push_back(a.empty() ? "" : a[0].describe());
    });
    auto* card = open<ZoneOpenAni>(kOpen, 2);
    ASSERT_NE(card, nullptr);
    advance(0.3);
    card->tapContinue();
    advance(0.1);
    EXPECT_FALSE(ui_->isTheViewInTop(kOpen));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"16"}));
    message::unRegMessage("MsgGuideEvent", &heard);
}

TEST_F(ZoneAniTest, ThePassCardsStampFadesInAt1_2Seconds) {
    auto* card = open<ZonePassAni>(kPass, 1);
    ASSERT_NE(card, nullptr);
    engine::Node* stamp = card->getChildByPath("resNode.img_pass");
    ASSERT_NE(stamp, nullptr);
    // With the 0.02 s from open, the three checks fall at 1.17, 1.37 and 1.67 s: before the fade
    // starts, after its start, and once it has to be complete.
    advance(1.15);
    EXPECT_EQ(stamp->getOpacity(), 0);
    advance(0.2);
    EXPECT_GT(stamp->getOpacity(), 0);
    advance(0.3);
    EXPECT_EQ(stamp->getOpacity(), 255);
}

TEST_F(ZoneAniTest, ContinuingThePassCardOpensTheNextChapterCard) {
    // Both stories are configured, so the empty list expected after chapter 1 shows that story 72
    // was not asked for, rather than that it was absent. After chapter 4, story 75 is asked for
    // and the card on top presents 6.
    alterConfigs->talk_trigger.set("7.5.0.0", 75);
    alterConfigs->talk_trigger.set("7.2.0.0", 72);
    struct Case {
        int64_t passed;
        std::vector<Value> talks;
        std::optional<int64_t> presented;
    };
    for (const Case& c : {Case{1, {}, std::nullopt}, Case{4, {Value(75)}, 6}}) {
        SCOPED_TRACE(c.passed);
        talks_.clear();
        auto* card = open<ZonePassAni>(kPass, c.passed);
        ASSERT_NE(card, nullptr);
        card->tapContinue();
        advance(0.2);
        EXPECT_TRUE(talks_.empty());  // 0.3 s after the card is gone
        advance(0.2);
        EXPECT_EQ(talks_, c.talks);
        auto* next = dynamic_cast<ZoneOpenAni*>(ui_->getStackTopView());
        EXPECT_EQ(next ? std::optional<int64_t>(next->presented()) : std::nullopt, c.presented);
        // The next pass reads the top of the stack, so no card may be left over from this one.
        clearScreens();
    }
}

}  // namespace
