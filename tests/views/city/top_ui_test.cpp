#include "views/city/top_ui.h"

#include <gtest/gtest.h>

#include "app/game_ui_fixture.h"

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

}  // namespace
