// The common screens and the peak arena's series result drawn in a real window on a virtual
// display of the test's own (Xvfb), as `gameclient --window` draws them, over the shipped content.
// Each picture is kept under build/test/views_pictures/ to be looked at; the checks read the pixels
// where the layouts place an icon and a row, against the empty backdrop beside them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "colour_checks.h"
#include "common_screens_fixture.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "engine/sdl/window.h"
#include "scoped_env.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "views/battle/end_panels/dfyw_end_before.h"
#include "views/common/awards_display.h"
#include "views/common/awards_display2.h"
#include "views/common/help_view.h"
#include "views/common/obtain_way/obtain_way_main.h"
#include "views/common/obtain_way/obtain_way_panel.h"
#include "views/common/tips/tips_entrance.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

class ScreenPictures : public test::CommonScreensFixture {
public:
    void SetUp() override {
        CommonScreensFixture::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CommonScreensFixture::TearDown();
    }

    engine::ImageData shoot(const std::string& name) { return pictures_.shoot(name); }
    static engine::Color3B pixel(const engine::ImageData& shot, Vec2 world) {
        return test::WindowPictures::pixel(shot, world);
    }
    // The world centre of a node.
    static Vec2 centre(const engine::Node& node) { return engine::touch::centreOf(node); }

    test::WindowPictures pictures_;
};

TEST_F(ScreenPictures, TheRewardDialogShowsItsIconsInTheirColumns) {
    auto args = jsonDecode(R"({"10001": 500, "101": 2})");
    ASSERT_TRUE(args);
    Ref<ViewBase> view = ui_->stackUI("common.awards_display", {*args});
    advance(3);
    auto& awards = dynamic_cast<AwardsView&>(*view);
    const engine::ImageData shot = shoot("common.awards_display");
    ASSERT_EQ(shot.width, 1280);
    engine::Widget* row = awards.list()->getItem(1);
    ASSERT_EQ(row->getChildrenCount(), 2u);
    const Vec2 first = centre(*row->getChildren()[0]);
    const Vec2 second = centre(*row->getChildren()[1]);
    // Two icons 250 apart about the middle of the screen, over the dark backdrop.
    EXPECT_EQ(second.x - first.x, 250);
    EXPECT_EQ((first.x + second.x) / 2, 960);
    const engine::Color3B backdrop = pixel(shot, {first.x - 125, first.y});
    EXPECT_NE(pixel(shot, first), backdrop);
    EXPECT_NE(pixel(shot, second), backdrop);
}

TEST_F(ScreenPictures, ThePlainDialogAndTheGroupedDialogLayTheirRowsOut) {
    const Value six = makeList({makeList({10001, 500}), makeList({10002, 20}), makeList({101, 2}),
                                makeList({902, 3}), makeList({1, 1}), makeList({8011, 1})});
    Ref<ViewBase> plain = ui_->stackUI("common.awards_display", {six, Value(), ""});
    advance(3);
    engine::ImageData shot = shoot("common.awards_display.plain");
    auto& awards = dynamic_cast<AwardsView&>(*plain);
    ASSERT_EQ(awards.list()->getItemCount(), 3u);
    // The second row's single icon sits under the first column.
    const Vec2 first = centre(*awards.list()->getItem(1)->getChildren().at(0));
    const Vec2 alone = centre(*awards.list()->getItem(2)->getChildren().at(0));
    EXPECT_EQ(alone.x, first.x);
    EXPECT_NE(pixel(shot, alone), pixel(shot, {alone.x + 250, alone.y}));
    plain->onClose();
    advance(0.5);

    Value groups = makeTable();
    for (int i = 0; i < 3; ++i)
        groups.asTable().append(makeMap({{10001, 100 * (i + 1)}, {10002, i + 1}}));
    const Value params = makeMap({{"big", true},
                                  {"title", makeMap({{"style", 2}})},
                                  {"center", makeMap({{"lineNum", 6}, {"separatorLine", true}})}});
    Ref<ViewBase> grouped = ui_->stackUI("common.awards_display2", {groups, params});
    advance(3);
    shot = shoot("common.awards_display2");
    auto& view = dynamic_cast<AwardsView2&>(*grouped);
    ASSERT_EQ(view.list()->getItemCount(), 6u);
    const Vec2 icon = centre(*view.list()->getItem(1)->getChildren().at(0));
    EXPECT_NE(pixel(shot, icon), pixel(shot, {icon.x - 100, icon.y}));
}

TEST_F(ScreenPictures, TheHelpScreenShowsItsTabsAndRows) {
    Ref<ViewBase> view = ui_->stackUI("common.help_view", {makeMap({{"startId", 800}})});
    advance(3);
    auto& help = dynamic_cast<HelpView&>(*view);
    const engine::ImageData shot = shoot("common.help_view");
    ASSERT_EQ(help.tabs().size(), 3u);
    ASSERT_EQ(help.list()->getItemCount(), 5u);
    // The tab buttons and the picture of the fourth row are drawn where the layout puts them.
    const engine::Color3B panel = pixel(shot, {1500, 200});
    for (engine::Button* tab : help.tabs())
        EXPECT_NE(pixel(shot, centre(*tab)), panel) << tab->getName();
    engine::Node* picture = help.list()->getItem(3)->getChildren().at(0).get();
    EXPECT_NE(pixel(shot, centre(*picture)), panel);
}

TEST_F(ScreenPictures, TheItemTipsShowTheirPanelsOverTheScreen) {
    ui_->addCommonUIResourceNode();
    easy::loadConfig();
    const struct {
        const char* name;
        int64_t id;
    } cases[] = {{"item", 901}, {"equipment", 201}, {"optional_chest", 920}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                             makeMap({{"itemId", c.id}, {"count", 1}}), nullptr);
        auto* host = dynamic_cast<UITipsPanel*>(ui_->getStackTopView());
        ASSERT_TRUE(host && host->tip());
        advance(1);
        const engine::ImageData shot = shoot(std::string("common.tips.tips_entrance.") + c.name);
        // The tip sits at the centre, over the empty backdrop beside it.
        const engine::Node& tip = *host->tip();
        const engine::Rect box = tip.getBoundingBox();
        const engine::Color3B backdrop = pixel(shot, {box.getMinX() - 40, 540});
        EXPECT_NE(pixel(shot, {960, box.getMaxY() - 20}), backdrop);
        // The item's icon at the top left of the panel.
        const engine::Node* icon =
            tip.getChildByPath(std::string(tip.getChildren()[0]->getName()) + ".node_icon");
        ASSERT_TRUE(icon && icon->getChildrenCount() == 1);
        EXPECT_NE(pixel(shot, centre(*icon->getChildren()[0])),
                  pixel(shot, {box.getMinX() + 300, box.getMaxY() - 20}));
        host->onClose();
        advance(0.5);
    }
    easy::resetDerivedLookups();
}

// The rating prompt, a pay-method panel and a start-up picture: each panel's controls stand out
// of the backdrop beside them.
TEST_F(ScreenPictures, ThePopupsOverTheCityDrawTheirControls) {
    easy::loadConfig();  // the trials' stages
    struct Case {
        const char* view;
        Value args;
        const char* control;
    };
    const Case cases[] = {
        {"common.pingjia_box",
         makeList({makeMap({{"content", "a||b"}, {"awards", makeList({10002, 100})}})}),
         "panel_box.btn_confirm"},
        {"common.recharge_choose_panel_vosk", makeList({makeMap({{"productId", 6}})}),
         "panel_box.btn_1"},
        {"city.popup.popup_ad", makeList({"ad_1"}), "panel_ad.img_ad"},
        // The trial hall and its popups for a player without data: every card locked, no
        // difficulty met (difficulty 1 shown).
        {"city.liliansuo.liliansuo", makeList({}), "btn_close"},
        {"city.liliansuo.liliansuo_preview", makeList({25}), "panel_box.node_hero_list.head_1208"},
        {"city.liliansuo.liliansuo_cbdk_preview", makeList({24}), "panel_box.li_heros.head_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        std::vector<Value> args;
        c.args.asTable().forEachIndex([&](int64_t, const Value& a) { args.push_back(a); });
        Ref<ViewBase> view = ui_->stackUI(c.view, args);
        advance(1);
        const engine::ImageData shot = shoot(c.view);
        engine::Node* control = view->getResourceNode()->getChildByPath(c.control);
        ASSERT_TRUE(control);
        const Vec2 at = centre(*control);
        EXPECT_NE(pixel(shot, at), pixel(shot, {40, 40}));
        ui_->closeAllStackUI();
        advance(0.5);
    }
}

TEST_F(ScreenPictures, AtTheTopStarTheSeriesResultShowsTheTierTitleAndTheScorePart) {
    const Value pre =
        makeMap({{"matchScore", makeList({1, 1})}, {"star", 20}, {"rank", 7}, {"score", 1500}});
    ui_->stackUI(DFYWBeforeEndPanel::kViewName,
                 {makeMap({{"isWin", true}}), pre,
                  makeMap({{"data", makeMap({{"rank", 4}, {"score", 1488}})}})});
    advance(4.6);
    const engine::ImageData shot = shoot("battle.end_panels.dfyw_end_before");
    ASSERT_EQ(shot.width, 1280);
    auto shows = [&](Vec2 at, std::string_view picture) {
        return test::nearColour(pixel(shot, at), engine::sdl::placeholderColor(picture));
    };
    // The tier title 260 x 70 at (960, 540); the score part 800 x 210 at (960, 310), its
    // left edge at 560.
    EXPECT_TRUE(shows({840, 545}, "pvp_yq/dfpvp/text_df_0.astc"));
    EXPECT_TRUE(shows({580, 220}, "pvp_yq/dfpvp/df_result_di.astc"));
    EXPECT_FALSE(shows({540, 220}, "pvp_yq/dfpvp/df_result_di.astc"));
}

// The unlock rewards, the gold exchange and the not-enough-gold prompt: their buttons and the
// first entry of the unlock list stand out of the backdrop beside the panel.
TEST_F(ScreenPictures, TheUnlockRewardsAndTheGoldScreensDrawTheirControls) {
    struct Case {
        const char* view;
        std::vector<Value> args;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {"common.function_open_reward", {}, {"panel_box.btn_end", "panel_box.li_content"}},
        {"common.gold.get_gold",
         {},
         {"panel_box.btn_jian", "panel_box.btn_jia", "panel_box.btn_jia2", "panel_box.btn_zuida",
          "panel_box.btn_ok", "panel_box.img_lingshi"}},
        {"common.gold.no_gold_tip",
         {Value(300), Value()},
         {"panel_box.btn_confirm", "panel_box.btn_cancel", "panel_box.lab_need_num"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Ref<ViewBase> view = ui_->stackUI(c.view, c.args);
        advance(1);
        const engine::ImageData shot = shoot(c.view);
        for (const char* path : c.controls) {
            engine::Node* control = view->getResourceNode()->getChildByPath(path);
            ASSERT_TRUE(control) << path;
            EXPECT_NE(pixel(shot, centre(*control)), pixel(shot, {40, 40})) << path;
        }
        ui_->closeAllStackUI();
        advance(0.5);
    }
}

TEST_F(ScreenPictures, TheItemSourcesListTheirRowsInTheSourcesView) {
    easy::loadConfig();
    Ref<ViewBase> view = ui_->stackUI("common.obtain_way.obtain_way", {Value(101)});
    advance(2);
    const engine::ImageData shot = shoot("common.obtain_way.obtain_way");
    auto* main = dynamic_cast<ObtainWayPanel&>(*view).mainView();
    ASSERT_TRUE(main);
    auto* list =
        dynamic_cast<engine::ListView*>(main->getResourceNode("img_bg.panel_get.li_get_way"));
    ASSERT_TRUE(list);
    ASSERT_GE(list->getItemCount(), 3u);
    // The first rows stand in the list's box on the panel, each drawn over the panel behind it.
    const engine::Rect box = list->getBoundingBox();
    const Vec2 origin = list->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Widget* row = list->getItem(i);
        const Vec2 at = centre(*row);
        EXPECT_GT(at.x, origin.x);
        EXPECT_LT(at.x, origin.x + box.size.width);
        EXPECT_GT(at.y, origin.y);
        EXPECT_LT(at.y, origin.y + box.size.height);
        EXPECT_NE(pixel(shot, at), pixel(shot, {origin.x - 8, at.y}));
    }
    ui_->closeAllStackUI();
    advance(0.5);

    // From a hero's empty slot: the equipment card left of the recipe, the pair centred.
    view = ui_->stackUI("common.obtain_way.obtain_way",
                        {Value(212), makeMap({{"equipBehavior", true}, {"equipStatus", 2}})});
    advance(2);
    const engine::ImageData pair = shoot("common.obtain_way.obtain_way.pair");
    auto& panel = dynamic_cast<ObtainWayPanel&>(*view);
    ASSERT_TRUE(panel.card() && panel.mainView());
    const Vec2 card = centre(*panel.card()->getResourceNode("img_bg"));
    const Vec2 sources = centre(*panel.mainView()->getResourceNode("img_bg"));
    EXPECT_EQ(card.x, 660);
    EXPECT_EQ(sources.x, 1170);
    const engine::Color3B backdrop = pixel(pair, {200, 540});
    EXPECT_NE(pixel(pair, {card.x - 200, card.y}), backdrop);
    EXPECT_NE(pixel(pair, {sources.x + 300, sources.y}), backdrop);
}

}  // namespace
