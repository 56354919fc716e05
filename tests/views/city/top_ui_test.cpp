#include "views/city/top_ui.h"

#include <gtest/gtest.h>

#include "app/game_ui_fixture.h"
#include "app/model_link.h"
#include "base/json.h"
#include "engine/ui/text.h"

namespace {

class TopUITest : public test::GameUIFixture {
public:
    void SetUp() override {
        GameUIFixture::SetUp();
        // A screen that opens without the bar's slide, as listed in the UI constants.
        if (!mvc::findView("activity.activity103"))
            mvc::registerView({"activity.activity103", "ui_test_plain", false,
                               [] { return Ref<ViewBase>(makeRef<test::PlainView>()); }});
        ui_->switchUI("city.view");
        bar_ = dynamic_cast<TopUI*>(ui_->topUI());
        ASSERT_NE(bar_, nullptr);
    }
    bool sliding() const { return bar_->panelTop()->getNumberOfRunningActions() > 0; }

    TopUI* bar_ = nullptr;
};

TEST_F(TopUITest, TheBarFollowsItsRecordsDownTheStackAndSlidesInOverTheBareCity) {
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_EQ(bar_->getName(), "topUI_");

    Ref<ViewBase> first = ui_->stackUI("test.plain");
    bar_->showOn(*first, false);
    Ref<ViewBase> second = ui_->stackUI("test.plain");
    bar_->showOn(*second);
    director().runFrames(2);
    EXPECT_EQ(bar_->getParent(), second.get());

    second->onClose();
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(bar_->getParent(), first.get());
    EXPECT_FALSE(bar_->isVisible());
    EXPECT_FALSE(sliding());

    first->onClose();
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_TRUE(bar_->isVisible());
    EXPECT_TRUE(sliding());
    director().runFrames(20);
    EXPECT_FALSE(sliding());
}

TEST_F(TopUITest, ListedScreensCloseWithoutTheSlide) {
    ui_->stackUI("activity.activity103")->onClose();
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_FALSE(sliding());
}

// The stand-in bar's one currency: the player's gold, as merged, and again after each change.
TEST_F(TopUITest, TheGoldLabelShowsThePlayersGoldAsItChanges) {
    auto gold = [&] {
        auto* label = dynamic_cast<engine::Text*>(bar_->panelTop()->getChildByName("lab_gold"));
        return label ? label->getString() : std::string("no label");
    };
    auto merge = [](const char* player) {
        Result<Value> data = jsonDecode(std::string(R"({"autoStore": {"0": )") + player + "}}",
                                        JsonNumbers::FromText);
        ASSERT_TRUE(data);
        syncModelFromServer(*data, false);
    };
    std::shared_ptr<GameModel> model = makeGameModel();
    merge(R"({"gold": 45678, "level": 86})");
    // A bar made after the merge shows it at once.
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    bar_ = dynamic_cast<TopUI*>(ui_->topUI());
    ASSERT_NE(bar_, nullptr);
    EXPECT_EQ(gold(), "45678");
    merge(R"({"gold": 120})");
    EXPECT_EQ(gold(), "120");
}

}  // namespace
