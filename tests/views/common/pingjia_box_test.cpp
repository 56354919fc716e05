/*
 * Drives the rating box that uieasy::showPingJiaBox puts up, from its params to the callbacks it
 * runs. A test opens the box through open(), taps button centres with injected touches, and then
 * reads the box's parent and the recorded calls. Declining takes two steps: the cancel button
 * raises a MessageBox on the message layer, which confirmBox() looks up, and that box's own
 * buttons decide what happens. Virtual time has to pass between two taps on the same button, or
 * the second does nothing.
 */
#include "views/common/pingjia_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_screens_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "uieasy/box_easy.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PingJiaBoxTest : public test::CommonScreensFixture {
protected:
    // box_ holds the newest box, so a test can still call getParent() on it after it has closed.
    // The next open() replaces that reference, and the returned one should not be used past that
    // point.
    PingJiaBox& open(const Value& params) {
        Ref<engine::Node> made = uieasy::showPingJiaBox(params);
        box_ = Ref<PingJiaBox>(dynamic_cast<PingJiaBox*>(made.get()));
        EXPECT_TRUE(box_);
        advance(0.5);
        return *box_;
    }
    // Returns the first MessageBox among the layer's children, or null when no question is up.
    MessageBox* confirmBox() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    static void tap(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
    Ref<PingJiaBox> box_;
};

TEST_F(PingJiaBoxTest, LinesSplitAtTheBarsAndCentreAndTheRewardLineFollowsTheAwards) {
    struct Case {
        const char* name;
        Value params;
        size_t lines;
        bool centred;
        bool reward;
    };
    // "a||b" gives the two lines a and b, centred; a single line keeps another alignment. A
    // content of 5 or a nil params value still opens a box, with no lines and no reward panel.
    const Case cases[] = {
        {"two texts", makeMap({{"content", "a||b"}, {"awards", makeList({10002, 100})}}), 2, true,
         true},
        {"one short line", makeMap({{"content", "a"}}), 1, false, false},
        {"content that is no text", makeMap({{"content", 5}}), 0, false, false},
        {"no record", Value(), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PingJiaBox& box = open(c.params);
        EXPECT_EQ(box.text()->getLines().size() > 0 ? box.text()->getLines().size() : 0, c.lines);
        EXPECT_EQ(box.text()->getHorizontalAlignment() == engine::TextHAlignment::Center,
                  c.centred);
        EXPECT_EQ(box.rewardPanel()->isVisible(), c.reward);
        box.removeFromParent();
    }
}

TEST_F(PingJiaBoxTest, CancelAsksAgainAndOnlyAConfirmedDeclineClosesAndRunsAFunction) {
    std::vector<std::string> calls;
    PingJiaBox& box =
        open(makeMap({{"content", "rate?"},
                      {"noCb", Value::function([&](Args) { calls.push_back("no"); })},
                      {"yesCb", Value::function([&](Args) { calls.push_back("yes"); })}}));
    tap(*box.btnCancel());
    MessageBox* ask = confirmBox();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->contentText(), "Skip rating the game?");
    tap(*ask->btnCancel());
    EXPECT_TRUE(box.getParent());
    EXPECT_THAT(calls, IsEmpty());

    // More than the button's one second, so that this second cancel tap counts.
    advance(1.1);
    tap(*box.btnCancel());
    ask = confirmBox();
    ASSERT_TRUE(ask);
    tap(*ask->btnConfirm());
    EXPECT_FALSE(box.getParent());
    EXPECT_THAT(calls, ElementsAre("no"));
}

TEST_F(PingJiaBoxTest, ConfirmRunsYesAndClosesUnlessAutoCloseIsFalse) {
    struct Case {
        const char* name;
        Value autoClose;
        Value noCb;
        bool staysAfterConfirm;
    };
    const Case cases[] = {
        {"default", Value(), Value(), false},
        {"autoClose false", Value(false), Value(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int yes = 0;
        PingJiaBox& box = open(makeMap(
            {{"autoClose", c.autoClose}, {"yesCb", Value::function([&](Args) { ++yes; })}}));
        // The default case takes the box off its parent at the first tap. This reference, along
        // with box_, keeps it alive for the second tap and the parent check.
        Ref<ViewBase> keep(&box);
        tap(*box.btnConfirm());
        tap(*box.btnConfirm());  // within the button's second
        EXPECT_EQ(yes, 1);
        EXPECT_EQ(box.getParent() != nullptr, c.staysAfterConfirm);
        box.removeFromParent();
        advance(1.1);
    }
    // A decline whose noCb is no function still closes.
    PingJiaBox& box = open(makeMap({{"noCb", "not callable"}}));
    tap(*box.btnCancel());
    ASSERT_TRUE(confirmBox());
    tap(*confirmBox()->btnConfirm());
    EXPECT_FALSE(box.getParent());
}

}  // namespace
