// The chat strip and the chat screen drawn on the city in a real window on a virtual display of
// the test's own (Xvfb), as `gameclient --window` draws it: the strip folded with its newest lines
// behind their channel badges, then unfolded over the city; the chat screen's world tab with
// other players' and own bubbles. The pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "views/city/chat/chat_float_panel.h"
#include "views/city/chat/chat_view.h"
#include "views/city/city_fixture.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class ChatPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

Value line(double time, const char* name, int64_t id, const char* text) {
    return makeMap({{"time", time},
                    {"player", makeMap({{"playerId", id}, {"name", name}, {"avatar", 100001}})},
                    {"contentType", 1},
                    {"content", std::string(text) + "a"}});
}

TEST_F(ChatPictures, TheStripFoldedAndUnfolded) {
    constexpr double kT = test::kCityServerTime - 600;
    merge(makeMap(
        {{"globalChat", makeMap({{"1", line(kT, "Ann", 200001, "Anyone for the world boss?")},
                                 {"2", line(kT + 1, "Bo", 300002, "Type #C1x# to paint it")}})},
         {"autoStore",
          makeMap({{"4", makeMap({{"1", makeMap({{"s", line(kT + 2, "Cai", 500007,
                                                            "Server war at 8")}})}})}})}}));
    startServer();
    openCity();
    advance(1.5);
    ChatFloatPanel* strip = nullptr;
    for (const Ref<engine::Node>& child : city_->getChildren())
        if (auto* panel = dynamic_cast<ChatFloatPanel*>(child.get())) strip = panel;
    ASSERT_NE(strip, nullptr);
    engine::Node& panel = *strip->getResourceNode("panel_chat");
    const Vec2 above = panel.convertToWorldSpace({380, 250});
    const engine::ImageData folded = pictures_.shoot("city.chat.chat_float.folded");
    ASSERT_EQ(folded.width, 1280);
    strip->toggleFold();
    advance(0.2);
    const engine::ImageData unfolded = pictures_.shoot("city.chat.chat_float.unfolded");
    // The unfolded panel covers the city above the folded one.
    EXPECT_NE(test::WindowPictures::pixel(folded, above),
              test::WindowPictures::pixel(unfolded, above));
}

TEST_F(ChatPictures, TheWorldTabWithOtherAndOwnLines) {
    constexpr double kT = test::kCityServerTime - 600;
    merge(makeMap(
        {{"globalChat", makeMap({{"1", line(kT, "Ann", 200001, "Anyone for the world boss?")},
                                 {"2", line(kT + 1, "Bo", 300002, "Type #C1x# to paint it")},
                                 {"3", line(kT + 2, "Ann", 500012, "On my way")}})}}));
    startServer();
    openCity();
    const engine::ImageData city = pictures_.shoot("city.chat.chat.before");
    ui_->stackUI(ChatView::kViewName);
    advance(1.5);
    auto* view = dynamic_cast<ChatView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->list().getItems().size(), 3u);
    const engine::ImageData chat = pictures_.shoot("city.chat.chat");
    const Vec2 tabs =
        view->getResourceNode("panel_chat.panel_tabs.btn_tab_world")->convertToWorldSpaceAR({0, 0});
    EXPECT_NE(test::WindowPictures::pixel(city, tabs), test::WindowPictures::pixel(chat, tabs));
}

}  // namespace
