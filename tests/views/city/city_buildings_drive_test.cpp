// A drive over the city's buildings: each is tapped through the touch path by its name, the far
// ones first scrolled to, as the scene shows its middle at the start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drive.h"
#include "stub_views.h"
#include "views/city/city_fixture.h"

namespace {

using drive::Driver;

class CityBuildingsDrive : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The official rank's building fetches the ladder's data before it opens it.
        startServer(makeMap({{"official/clientGetData", makeMap({{"data", makeTable()}})}}));
        openCity();
    }
    // Runs the drive's steps one frame at a time until it ends.
    Driver::State run(const std::string& text) {
        auto steps = drive::parseDrive(
            text, "city.json", [](const std::string&) { return std::optional<std::string>(); });
        EXPECT_TRUE(steps) << steps.error().message;
        if (!steps) return Driver::State::Failed;
        Driver driver(std::move(*steps));
        for (int i = 0; i < 2000 && driver.state() == Driver::State::Running; ++i) {
            advance(0.02);
            driver.tick();
        }
        last_ = driver.failureLine();
        return driver.state();
    }
    std::string last_;
};

TEST_F(CityBuildingsDrive, EachBuildingIsTappedTheFarOnesAfterAScroll) {
    std::vector<std::string> views;
    for (const CityView::Building& b : CityView::buildings())
        if (!b.view.empty()) views.emplace_back(b.view);
    views.emplace_back("city.guanpin.guanpin_bg");
    // The guild building of a player without a guild opens the join screen; the mystery shop
    // opens, or offers its unlock in a message box.
    views.emplace_back("city.guild.guild_join");
    views.emplace_back("city.shop.shop_mystery");
    test::StubViews stubs(views);
    for (const CityView::Building& b : CityView::buildings()) {
        SCOPED_TRACE(std::string(b.button));
        // A building takes its taps on its overlay, "<button>_1".
        const std::string path = "city.view/" + std::string(b.button) + "_1";
        const bool far =
            b.button == "btn_chongzhu" || b.button == "btn_jiuguan" || b.button == "btn_zhuzaosuo";
        // Where the scene first stands (its middle), a far building is off the screen: a tap
        // cannot reach it.
        scene().jumpToPercentHorizontal(50);
        advance(0.1);
        if (far) {
            EXPECT_EQ(run(R"([{"tap": ")" + path + R"(", "timeout": 0.2}])"),
                      Driver::State::Failed);
            EXPECT_NE(last_.find("lies off the screen"), std::string::npos) << last_;
        }
        stubs.clear();
        ASSERT_EQ(run(R"([{"scrollTo": ")" + path + R"("}, {"tap": ")" + path + R"("}])"),
                  Driver::State::Done)
            << last_;
        advance(0.3);
        // The tap reached the building: its screen opened, or the city said why not.
        bool asked = false;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get()))
                asked = asked || view->getViewName() == "common.message_box";
        EXPECT_TRUE(!stubs.opened().empty() || !toasts().empty() || asked);
        clearScreens();
    }
}

}  // namespace
