/*
 * Opens message and error boxes in a running UI and checks their texts, layout and closing by
 * reading nodes and injecting touches. A tap goes to the centre of a node instead of calling its
 * listener, so whatever lies on top can take it. Callbacks write into locals of the test, which
 * must outlive the last tap. A closed box leaves its parent, so a test that looks at one
 * afterwards holds its own Ref.
 */
#include "views/common/message_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "views/common/error_box.h"

namespace {

using ::testing::ElementsAre;

class MessageBoxTest : public test::GameUIFixture {
public:
    void SetUp() override {
        GameUIFixture::SetUp();
        ui_->switchUI("test.plain");
    }
    // A box on the message layer, registered there, as the UI kit opens one.
    MessageBox& open(Value params) {
        Ref<ViewBase> box = ui_->createView("common.message_box", &ui_->messageLayer());
        box->addToRootLayer("messageLayer").init({params});
        // The returned reference does not own the box: the local Ref ends here and the parent
        // layer keeps the box alive. A view of another type makes this cast throw std::bad_cast,
        // so no test goes on with a null box.
        return dynamic_cast<MessageBox&>(*box);
    }
    static void tap(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
};

TEST_F(MessageBoxTest, TextsComeFromTheKeysOrTheirDefaults) {
    // The second case swaps the button keys, so yes reads "Cancel" and no reads "OK"; a box that
    // ignored the keys would show its defaults and fail. A key that has no text, such as
    // sm_unknown, is shown as itself.
    struct Case {
        const char* name;
        Value params;
        std::vector<std::string> texts;  // title, content lines, yes, no
        bool cancelShown;
    };
    const Case cases[] = {
        {"defaults",
         makeMap({{"content", "one||two||three"}}),
         {"Notice", "one\ntwo\nthree", "OK", "Cancel"},
         false},
        {"keys given",
         makeMap({{"title", "sm_error"},
                  {"content", "x"},
                  {"yesText", "sm_cancel"},
                  {"noText", "sm_confirm"},
                  {"noCb", true}}),
         {"Error", "x", "Cancel", "OK"},
         true},
        {"a key without a text",
         makeMap({{"title", "sm_unknown"}}),
         {"sm_unknown", "", "OK", "Cancel"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox& box = open(c.params);
        // One rich-text block a line, centred in node_desc, one below the other 10 px apart.
        const auto& blocks = box.nodeDesc()->getChildren();
        ASSERT_EQ(blocks.size(), box.contentLines().size());
        for (size_t i = 0; i + 1 < blocks.size(); ++i) {
            const engine::Node& a = *blocks[i];
            const engine::Node& b = *blocks[i + 1];
            // A block's y is its top edge and y grows upward, so y minus height is its bottom
            // edge. With a at 100 and 20 high, the bottom is 80 and b must sit at 70 for a gap of
            // 10.
            EXPECT_NEAR(a.getPositionY() - a.getContentSize().height - b.getPositionY(),
                        MessageBox::kLineGap, 1e-9);
        }
        const double areaWidth = box.nodeDesc()->getContentSize().width;
        for (const Ref<engine::Node>& block : blocks)
            EXPECT_DOUBLE_EQ(block->getPositionX(), areaWidth / 2);
        const double top = blocks.front()->getPositionY();
        const double bottom =
            blocks.back()->getPositionY() - blocks.back()->getContentSize().height;
        // The space above the blocks is the height minus top, and the space below is bottom. In an
        // area 200 high, blocks from 130 down to 70 leave 70 on both sides, and 130 + 70 gives
        // 200.
        EXPECT_NEAR(top + bottom, box.nodeDesc()->getContentSize().height, 1e-9);
        EXPECT_EQ((std::vector<std::string>{box.labTitle()->getString(), box.contentText(),
                                            box.confirmLabel()->getString(),
                                            box.cancelLabel()->getString()}),
                  c.texts);
        EXPECT_EQ(box.btnCancel()->isVisible(), c.cancelShown);
        box.removeFromParent();
    }
}

TEST_F(MessageBoxTest, AButtonClosesTheBoxBeforeItsCallbackUnlessTold) {
    std::vector<std::string> calls;
    MessageBox* seen = nullptr;
    MessageBox& box = open(makeMap({
        {"yesCb", Value::function([&](Args) {
             // The callback is built before the box exists, so it reaches the box through seen.
             // That must be set before the tap, because a null seen would also be reported as
             // closed.
             calls.push_back(seen && seen->getParent() ? "yes, box open" : "yes, box closed");
         })},
    }));
    seen = &box;
    // Closing ends the layer's hold on the box, while the callback and the checks may still ask
    // for its parent.
    Ref<ViewBase> keep(&box);
    tap(*box.btnConfirm());
    EXPECT_THAT(calls, ElementsAre("yes, box closed"));

    calls.clear();
    MessageBox& stays = open(makeMap({
        {"autoClose", false},
        {"noCb", Value::function([&](Args) { calls.push_back("no"); })},
    }));
    tap(*stays.btnCancel());
    EXPECT_THAT(calls, ElementsAre("no"));
    EXPECT_NE(stays.getParent(), nullptr);

    // A cancel button given without a function only closes.
    MessageBox& plain = open(makeMap({{"noCb", true}}));
    Ref<ViewBase> keepPlain(&plain);
    tap(*plain.btnCancel());
    EXPECT_EQ(plain.getParent(), nullptr);
}

TEST_F(MessageBoxTest, ItSwallowsTouchesAroundItAndTakesTheDarkBackground) {
    Ref<ViewBase> below = ui_->stackUI("test.plain");
    director().runFrames(30);
    int belowTaps = 0;
    auto* button =
        dynamic_cast<engine::Button*>(widgettool::member(*below->getResourceNode(), "btn_plain"));
    button->setTouchEnabled(true);
    button->addClickEventListener([&](engine::Widget&) { ++belowTaps; });

    below->showDarkBackGroundLayer_(true, 1);
    MessageBox& box = open(makeMap({{"content", "hello"}}));
    Ref<ViewBase> keep(&box);
    engine::Node* dark = box.getChildByName("darkBGLayer_");
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->isVisible());
    EXPECT_FALSE(below->getChildByName("darkBGLayer_")->isVisible());
    // The touch lands on the button's centre, yet the button does not count it and the box stays
    // open. The same tap counts once the box has closed, which shows that the button was reachable
    // and only the box held the touch back.
    tap(*button);
    EXPECT_EQ(belowTaps, 0);
    EXPECT_NE(box.getParent(), nullptr);

    // Closing itself gives the dark background back to the view below.
    tap(*box.btnConfirm());
    EXPECT_EQ(box.getParent(), nullptr);
    EXPECT_TRUE(below->getChildByName("darkBGLayer_")->isVisible());
    tap(*button);
    EXPECT_EQ(belowTaps, 1);
}

}  // namespace

namespace {

TEST_F(MessageBoxTest, ALoneConfirmStandsWhereThePairIsCentredAndTapsCountOnceASecond) {
    int calls = 0;
    MessageBox& pair = open(makeMap({{"noCb", true}}));
    // The lone confirm button is measured against its place in a box with both buttons, read
    // before that box is removed.
    const double layoutX = pair.btnConfirm()->getPositionX();
    pair.removeFromParent();
    MessageBox& box =
        open(makeMap({{"autoClose", false}, {"yesCb", Value::function([&](Args) { ++calls; })}}));
    EXPECT_DOUBLE_EQ(box.btnConfirm()->getPositionX(), layoutX - MessageBox::kLoneConfirmShift);
    EXPECT_FALSE(box.btnCancel()->isVisible());
    director().runFrames(30);
    tap(*box.btnConfirm());
    director().runFrames(30);
    tap(*box.btnConfirm());
    EXPECT_EQ(calls, 1) << "a second tap within 1 s";
    EXPECT_NE(box.getParent(), nullptr) << "autoClose false leaves the box open";
    director().runFrames(40);
    tap(*box.btnConfirm());
    EXPECT_EQ(calls, 2);
}

TEST_F(MessageBoxTest, ServerTextShowsItsMarksAsTypedAndOpensNoPicture) {
    MessageBox& box = open(makeMap({{"content", "#Ires/ui/Resources/common_yq/btn_close.astc#x"}}));
    ASSERT_EQ(box.nodeDesc()->getChildren().size(), 1u);
    auto* rich = dynamic_cast<engine::RichText*>(box.nodeDesc()->getChildren()[0].get());
    ASSERT_NE(rich, nullptr);
    for (const engine::RichElement& e : rich->getElements())
        EXPECT_NE(e.kind, engine::RichElement::Kind::Image);
    // Layout may break the long path over several lines, so spaces and line breaks are dropped
    // before the comparison.
    std::string shown;
    for (char c : rich->getLaidOutText())
        if (c != ' ' && c != '\n') shown += c;
    EXPECT_EQ(shown, "#Ires/ui/Resources/common_yq/btn_close.astc#x");
}

class ErrorBoxTest : public test::GameUIFixture {
protected:
    static void tap(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
};

TEST_F(ErrorBoxTest, TheBoxIsGoneBeforeItsCallbackAndTheTextIsClippedRichText) {
    ui_->switchUI("test.plain");
    std::vector<std::string> seen;
    // The callback captures first by reference while first is still being initialised. This works
    // because it runs only on the later tap. Opening a second panel from inside it checks that the
    // first one stays closed.
    Ref<ViewBase> first = ui_->showErrorPanel("boom #C3#red", [&] {
        seen.push_back(first->getParent() ? "first open" : "first gone");
        ui_->showErrorPanel("second");
    });
    auto* box = dynamic_cast<ErrorBox*>(first.get());
    ASSERT_NE(box, nullptr);
    auto* clip = dynamic_cast<engine::Layout*>(box->clipNode());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isClippingEnabled());
    ASSERT_EQ(clip->getChildren().size(), 1u);
    auto* rich = dynamic_cast<engine::RichText*>(clip->getChildren()[0].get());
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->getLaidOutText(), "boom #C3#red");
    EXPECT_EQ(rich->getAnchorPoint(), engine::Vec2(0, 1));
    // Anchor (0, 1) is the top left corner, so a y equal to the clip's height starts the text at
    // the clip's top edge.
    EXPECT_DOUBLE_EQ(rich->getPositionY(), clip->getContentSize().height);
    director().runFrames(30);
    tap(*box->btnConfirm());
    EXPECT_EQ(seen, (std::vector<std::string>{"first gone"}));
    EXPECT_EQ(first->getParent(), nullptr);
}

}  // namespace
