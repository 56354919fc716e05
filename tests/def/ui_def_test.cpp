#include "def/ui_def.h"

#include <gtest/gtest.h>

namespace {

using ui::Color;
using ui::QualityStep;

TEST(UiDef, QualityMapGivesTierAndPlusCount) {
    const struct {
        int64_t quality;
        std::optional<QualityStep> step;
    } cases[] = {
        {1, QualityStep{1, 0}},  {2, QualityStep{2, 0}},  {3, QualityStep{2, 1}},
        {6, QualityStep{3, 2}},  {7, QualityStep{4, 0}},  {10, QualityStep{4, 3}},
        {11, QualityStep{5, 0}}, {16, QualityStep{6, 0}}, {21, QualityStep{6, 5}},
        {0, std::nullopt},       {22, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(ui::QUALITY_MAP.find(c.quality), c.step);
    }
}

TEST(UiDef, ColourMapsPickTextColourEntries) {
    EXPECT_EQ(ui::TEXT_COLOR[2], (Color{226, 220, 190}));
    EXPECT_EQ(ui::ITEM_QUALITY_COLOR.find(0), ui::ITEM_QUALITY_COLOR.find(1));
    EXPECT_EQ(ui::ITEM_QUALITY_COLOR.find(0), ui::TEXT_COLOR[2]);
    EXPECT_EQ(ui::ITEM_QUALITY_COLOR.find(6), (Color{255, 93, 88}));
    EXPECT_EQ(ui::ITEM_QUALITY_COLOR_DARK.find(3), ui::TEXT_COLOR[15]);
    EXPECT_EQ(ui::QUALITY_COLOR_1.find(6), ui::TEXT_COLOR[7]);
    EXPECT_EQ(ui::QUALITY_COLOR_1_NUM.find(6), 7);
    EXPECT_EQ(ui::QUALIFICATION_COLOR.find(13), ui::TEXT_COLOR[3]);
    EXPECT_EQ(ui::TREASURE_QUALITY_COLOR.find(17), (Color{209, 18, 18}));
    EXPECT_EQ(ui::TRICK_QUALITY_COLOR.find(5), (Color{127, 56, 32}));
    EXPECT_FALSE(ui::QUALIFICATION_COLOR.find(12).has_value());
}

TEST(UiDef, NumberedColoursChosenByData) {
    EXPECT_EQ(ui::TEXT_COLOR.find(62), (Color{238, 41, 42}));
    EXPECT_EQ(ui::TEXT_COLOR.find("ALERT_ORANGE"), (Color{247, 107, 69}));
    EXPECT_EQ(ui::OUTLINE_COLOR.find(20), (Color{155, 22, 115}));
    for (int64_t n : {0, 63, -1}) {
        EXPECT_FALSE(ui::TEXT_COLOR.find(n).has_value()) << n;
    }
    EXPECT_THROW((void)ui::TEXT_COLOR[63], std::out_of_range);
    EXPECT_EQ(ui::LAYER_COLOR.find("BULE"), (Color{1, 15, 33, 153}));
}

TEST(UiDef, LookupsWithDefaults) {
    EXPECT_EQ(ui::weatherAniName(1), "qingtian");
    EXPECT_EQ(ui::weatherAniName(7), "heiye");
    EXPECT_EQ(ui::weatherAniName(9), "qingtian");
    EXPECT_EQ(ui::weatherAniName(0), "qingtian");
    EXPECT_EQ(ui::SERVER_SHOP_ITEM_CURRENCY.find(955), ui::ITEM_ID["Gold"]);
    EXPECT_EQ(ui::SERVER_SHOP_ITEM_CURRENCY.find(969), ui::ITEM_ID["Coin"]);
    EXPECT_FALSE(ui::SERVER_SHOP_ITEM_CURRENCY.contains(961));
    EXPECT_EQ(ui::DRAW_CARD_CURRENCY.find(972), ui::ITEM_ID["Jade"]);
    EXPECT_EQ(ui::HeadName.find("ImgBg"), "img_bg");
    EXPECT_EQ(ui::PlayerHeadName.find("ImgFrame"), "img_frame");
    EXPECT_TRUE(ui::isNoCityAniView("city.chat.chat"));
    EXPECT_FALSE(ui::isNoCityAniView("city.chat"));
    EXPECT_TRUE(ui::PRELOAD_PLIST_FILES.find("login")->empty());
    EXPECT_EQ(ui::PRELOAD_PLIST_FILES.find("battle")->size(), 11u);
}

TEST(UiDef, ResetRestoresTheDefaultSettings) {
    ui::DISPLAY_SETTINGS.musicOn = false;
    ui::DISPLAY_SETTINGS.privacyOn = true;
    ui::NOTIFY_SETTINGS.shoptz = true;
    ui::reset();
    EXPECT_TRUE(ui::DISPLAY_SETTINGS.musicOn);
    EXPECT_TRUE(ui::DISPLAY_SETTINGS.highFps);
    EXPECT_FALSE(ui::DISPLAY_SETTINGS.huajiOn);
    EXPECT_FALSE(ui::DISPLAY_SETTINGS.privacyOn);
    EXPECT_FALSE(ui::NOTIFY_SETTINGS.shoptz);
}

}  // namespace
