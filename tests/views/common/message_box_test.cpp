#include "views/common/message_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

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
        return dynamic_cast<MessageBox&>(*box);
    }
    static void tap(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
};

TEST_F(MessageBoxTest, TextsComeFromTheKeysOrTheirDefaults) {
    struct Case {
        const char* name;
        Value params;
        std::vector<std::string> texts;  // title, content, yes, no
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
        EXPECT_EQ(
            (std::vector<std::string>{box.labTitle()->getString(), box.labContent()->getString(),
                                      box.btnYes()->getTitleText(), box.btnNo()->getTitleText()}),
            c.texts);
        EXPECT_EQ(box.btnNo()->isVisible(), c.cancelShown);
        box.removeFromParent();
    }
}

TEST_F(MessageBoxTest, AButtonClosesTheBoxBeforeItsCallbackUnlessTold) {
    std::vector<std::string> calls;
    MessageBox* seen = nullptr;
    MessageBox& box = open(makeMap({
        {"yesCb", Value::function([&](Args) {
             calls.push_back(seen && seen->getParent() ? "yes, box open" : "yes, box closed");
         })},
    }));
    seen = &box;
    Ref<ViewBase> keep(&box);
    tap(*box.btnYes());
    EXPECT_THAT(calls, ElementsAre("yes, box closed"));

    calls.clear();
    MessageBox& stays = open(makeMap({
        {"autoClose", false},
        {"noCb", Value::function([&](Args) { calls.push_back("no"); })},
    }));
    tap(*stays.btnNo());
    EXPECT_THAT(calls, ElementsAre("no"));
    EXPECT_NE(stays.getParent(), nullptr);

    // A cancel button given without a function only closes.
    MessageBox& plain = open(makeMap({{"noCb", true}}));
    Ref<ViewBase> keepPlain(&plain);
    tap(*plain.btnNo());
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
    tap(*button);
    EXPECT_EQ(belowTaps, 0);
    EXPECT_NE(box.getParent(), nullptr);

    // Closing itself gives the dark background back to the view below.
    tap(*box.btnYes());
    EXPECT_EQ(box.getParent(), nullptr);
    EXPECT_TRUE(below->getChildByName("darkBGLayer_")->isVisible());
    tap(*button);
    EXPECT_EQ(belowTaps, 1);
}

}  // namespace
