// The city hub's buildings and side buttons: every control opens its screen with its arguments,
// shows the reason of a closed feature, or the toast of a screen that is not built; the grouped
// touch and highlight of a building, the mystery shop building, the notice and community-link
// requests, the function-open reward panel and the side menu's collapse.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "city_fixture.h"
#include "engine/sprite.h"
#include "log_capture.h"
#include "mvc/view_registry.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A control of the hub and the screen it stacks: with the request sent before it, the arguments
// it passes and the guide click it posts.
struct Control {
    const char* widget;
    const char* view;
    bool gated = false;        // the feature's unlock is tested first
    const char* request = "";  // sent before the screen opens
    const char* guide = "";    // posted with "MsgGuideClick"
    int args = 0;              // the number of arguments the screen gets
    bool sceneArg = false;     // its first argument is the scene widget
    double percent = -1;       // a building: the scene's scroll position
    const char* tip = "";      // a toast the route shows on the way
};

std::vector<Control> controls() {
    std::vector<Control> out;
    for (const CityView::Building& b : CityView::buildings()) {
        Control c{b.button.data(), b.view.data(), true, "", b.button.data(), 0, false, b.percent};
        // The entry routines: the guild search for a player outside a guild, the mystery shop
        // once unlocked, the rank ladder after its data.
        if (b.funcId == 101) {
            c.view = "city.guild.guild_join";
            c.tip = "You are in no guild. Join one first.";
        }
        if (b.funcId == 92) c.view = "city.shop.shop_mystery";
        if (b.funcId == 131) {
            c.view = "city.guanpin.guanpin_bg";
            c.request = "official/clientGetData";
            c.args = 1;
        }
        out.push_back(c);
    }
    const Control fixed[] = {
        {"btn_yx", "city.mail.mail", false, "", "", 1, true},
        {"btn_friend", "city.friend.friend", true, "", "", 1, true},
        {"btn_rank", "city.rank.rank"},
        {"btn_gonggao", "city.gonggao", false, "bulletin/getBulletinList", "", 2},
        {"panel_left.panel_function_reward", "common.function_open_reward"},
        {"btn_trick", "city.trick.trick", true},
        {"btn_jitan", "city.shenmojitan.shenmojitan"},
        {"btn_bag", "city.bag.bag"},
        {"btn_wujiang", "city.card.card", false, "", "btn_wujiang"},
        {"btn_fubeng", "city.zone.chapter", false, "", "btn_fubeng"},
        {"btn_task", "city.task.task"},
        {"btn_head", "city.myinfo.my_info"},
        {"node_head.btn_vip", "city.chongzhi.chongzhi"},
    };
    out.insert(out.end(), std::begin(fixed), std::end(fixed));
    return out;
}

class CityButtons : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        guides_.listen({"MsgGuideClick"});
    }
    // Every feature open: the player past every level and story stage they ask for.
    void openEverything() {
        setPlayer({{"level", 99}});
        setRecord(ModulesRecord::dungeonModule, test::passedChapters(12));
        setRecord(ModulesRecord::flagModule, makeMap({{"shopMystery", 1}}));
    }
    void press(const Control& c) {
        if (c.percent >= 0) scene().jumpToPercentHorizontal(c.percent);
        tap(c.widget);
        settle();
    }
    static std::vector<std::string> viewNames() {
        std::vector<std::string> names;
        for (const Control& c : controls())
            names.emplace_back(c.view);
        return names;
    }
    static Value actions() {
        return makeMap(
            {{"official/clientGetData", makeMap({{"data", makeMap({{"level", 6}})}})},
             {"bulletin/getBulletinList",
              makeMap({{"data",
                        makeMap({{"bulletinList", makeMap({{"1", makeMap({{"id", 1}})}})}})}})}});
    }

    MessageLog guides_;
};

TEST_F(CityButtons, EveryControlOpensItsScreenWithItsArguments) {
    startServer(actions());
    test::StubViews stubs(viewNames());
    openEverything();
    openCity();
    for (const Control& c : controls()) {
        SCOPED_TRACE(c.widget);
        stubs.clear();
        guides_.lines.clear();
        server_.received.clear();
        press(c);
        ASSERT_EQ(stubs.opened().size(), 1u);
        EXPECT_EQ(stubs.opened()[0].name, c.view);
        ASSERT_EQ(stubs.opened()[0].args.size(), static_cast<size_t>(c.args));
        if (c.sceneArg) {
            EXPECT_EQ(uieasy::margs::node(stubs.opened()[0].args[0]), &scene());
        }
        if (std::string_view(c.widget) == "btn_gonggao") {
            EXPECT_TRUE(stubs.opened()[0].args[0].isTable());
            EXPECT_EQ(stubs.opened()[0].args[1], Value(true));
        }
        if (*c.request) {
            EXPECT_THAT(received(), ElementsAre(c.request));
        } else {
            EXPECT_THAT(received(), IsEmpty());
        }
        if (*c.guide) {
            EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick " + std::string(c.guide)));
        } else {
            EXPECT_THAT(guides_.lines, IsEmpty());
        }
        if (*c.tip) {
            EXPECT_THAT(toasts(), ElementsAre(c.tip));
        } else {
            EXPECT_THAT(toasts(), IsEmpty());
        }
        clearScreens();
    }
}

TEST_F(CityButtons, AClosedFeatureShowsItsReasonAndABuildingStillPostsItsGuideClick) {
    startServer(actions());
    test::StubViews stubs(viewNames());
    setPlayer({{"level", 1}});
    setRecord(ModulesRecord::dungeonModule, makeMap({{"1", makeTable()}}));
    openCity();
    for (const Control& c : controls()) {
        if (!c.gated) continue;
        SCOPED_TRACE(c.widget);
        guides_.lines.clear();
        if (c.percent >= 0) scene().jumpToPercentHorizontal(c.percent);
        // The mystery shop building hides while its feature is closed.
        if (std::string_view(c.widget) == "btn_smsd") {
            EXPECT_FALSE(node("btn_smsd")->isVisible());
            continue;
        }
        press(c);
        EXPECT_THAT(stubs.opened(), IsEmpty());
        ASSERT_EQ(toasts().size(), 1u);
        EXPECT_NE(toasts()[0], "Coming soon.");
        EXPECT_THAT(received(), IsEmpty());
        if (*c.guide) {
            EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick " + std::string(c.guide)));
        }
        clearScreens();
    }
}

TEST_F(CityButtons, AControlWhoseScreenIsNotBuiltSaysSoLogsItAndSendsNothing) {
    startServer(actions());
    openEverything();
    openCity();
    // Every control's screen is built now; the loop holds a control added before its screen.
    for (const Control& c : controls()) {
        // A screen that is built answers its control (the stub cases above).
        if (mvc::findView(c.view)) continue;
        SCOPED_TRACE(c.widget);
        test::LogCapture log;
        server_.received.clear();
        press(c);
        EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
        EXPECT_THAT(toasts(), ElementsAre("Coming soon."));
        const std::string name = std::string(c.widget).substr(std::string(c.widget).rfind('.') + 1);
        EXPECT_EQ(log.count(LogLevel::Warn,
                            "no screen " + std::string(c.view) + " for " + name + ": not opened"),
                  1u)
            << ::testing::PrintToString(log.lines());
        EXPECT_THAT(received(), IsEmpty());
        clearScreens();
    }
}

TEST_F(CityButtons, TwoTapsWithinTheGuardOpenOnce) {
    test::StubViews stubs({"city.rank.rank"});
    openCity();
    tap("btn_rank");
    advance(0.02);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The screen closes at once; its touch layer is gone 0.35 s later.
    ui_->closeAllStackUI();
    advance(0.38);
    tap("btn_rank");
    advance(0.02);
    EXPECT_EQ(stubs.opened().size(), 1u);
    ui_->closeAllStackUI();
    advance(0.2);
    tap("btn_rank");
    EXPECT_EQ(stubs.opened().size(), 2u);
}

TEST_F(CityButtons, APressLightsBothWidgetsOfABuildingAndTheReleaseRestoresThem) {
    test::StubViews stubs({"city.pvp.pvp"});
    // Before the entry sequence's badge tiers.
    city_ = Ref<CityView>(dynamic_cast<CityView*>(ui_->switchUI("city.view").get()));
    ASSERT_TRUE(city_);
    advance(0.4);
    auto picture = [&](const char* name) {
        return dynamic_cast<engine::Sprite*>(node<engine::Button>(name)->getVirtualRenderer());
    };
    const engine::BlendFunc unseen{engine::BlendFactor::Zero, engine::BlendFactor::One};
    const engine::BlendFunc lit{engine::BlendFactor::One, engine::BlendFactor::One};
    EXPECT_EQ(picture("btn_pvp_1")->getBlendFunc(), unseen);
    engine::Node* badge = node("btn_pvp_1")->getChildByName("sp_red_dot");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(badge->getPosition(), engine::Vec2(58, 156));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(badge)->getBlendFunc(),
              engine::BlendFunc::alphaPremultiplied());
    EXPECT_EQ(node("btn_pvp")->getUserField("_func_id").toNumber(), 41);
    EXPECT_EQ(node("btn_pvp")->getUserField("_viewName").toString(), "city.pvp.pvp");
    EXPECT_TRUE(node("btn_juntuan")->getUserField("_viewName").isNil());
    EXPECT_EQ(node("btn_chongzhu")->getUserField("_percent").toNumber(-1), 0);
    EXPECT_EQ(node("btn_zhuzaosuo")->getUserField("_percent").toNumber(), 90);

    const engine::Vec2 at = engine::touch::centreOf(*node("btn_pvp"));
    engine::touch::began(at);
    for (const char* name : {"btn_pvp", "btn_pvp_1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(picture(name)->getBlendFunc(), lit);
        EXPECT_EQ(picture(name)->getColor(), engine::Color3B(65, 66, 67));
    }
    engine::touch::ended(at);
    EXPECT_EQ(picture("btn_pvp")->getBlendFunc(), engine::BlendFunc::alphaPremultiplied());
    EXPECT_EQ(picture("btn_pvp_1")->getBlendFunc(), unseen);
    for (const char* name : {"btn_pvp", "btn_pvp_1"})
        EXPECT_EQ(picture(name)->getColor(), engine::Color3B::white()) << name;
    // The release on the overlay opened its building.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.pvp.pvp"));
}

TEST_F(CityButtons, TheMysteryShopBuildingFollowsTheShopAndItsRoutineRetestsAtOnce) {
    auto shown = [&] {
        const bool visible = node("btn_smsd")->isVisible() && node("btn_smsd_1")->isVisible();
        EXPECT_EQ(node("img_smsd")->isVisible(), visible);
        EXPECT_EQ(node("img_smsd_1")->isVisible(), visible);
        return visible ? static_cast<int>(node("img_smsd")->getOpacity()) : 0;
    };
    setPlayer({{"level", 10}});
    CityView& city = openCity();
    EXPECT_EQ(shown(), 0);
    setPlayer({{"level", 30}});
    city.checkBuildingsFuncOpen();
    EXPECT_EQ(shown(), 100);
    EXPECT_EQ(node("img_smsd_1")->getOpacity(), 100);

    // Bought through the routine's offer: the callback makes it opaque, not the next second.
    startServer(makeMap(
        {{"buySomeThing/openMysteryShop",
          makeMap(
              {{"data",
                makeMap({{"autoStore",
                          makeMap({{"3", makeMap({{"3", makeMap({{"shopMystery", 1}})}})}})}})}})},
         {"shopMystery/flush", makeMap({{"data", makeTable()}})}}));
    test::StubViews stubs({"city.shop.shop_mystery"});
    city.viewUnSchedule();
    tap("btn_smsd");
    ViewBase* box = nullptr;
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren()) {
        auto* view = dynamic_cast<ViewBase*>(child.get());
        if (view && view->getViewName() == "common.message_box") box = view;
    }
    ASSERT_NE(box, nullptr);
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*box->getResourceNode("panel_box.btn_confirm")));
    ASSERT_TRUE(test::pumpUntil([&] { return received().size() == 2 && settle(); },
                                test::kCityWatchdogFrames));
    EXPECT_THAT(received(), ElementsAre("buySomeThing/openMysteryShop", "shopMystery/flush"));
    EXPECT_EQ(shown(), 255);
    EXPECT_THAT(stubs.opened(), IsEmpty());
}

TEST_F(CityButtons, TheNoticeBoardOpensWithTheReplysListOrEmptyAndNotAfterAnError) {
    const Value notices = makeMap({{"7", makeMap({{"id", 7}, {"title", "Hello"}})}});
    startServer(makeMap({{"bulletin/getBulletinList",
                          makeList({makeMap({{"data", makeMap({{"bulletinList", notices}})}}),
                                    makeMap({{"data", makeTable()}}),
                                    makeMap({{"data", makeMap({{"bulletinList", "seven"}})}}),
                                    makeMap({{"code", 5}, {"message", "no notices"}})})}}));
    test::StubViews stubs({"city.gonggao"});
    openCity();
    // What each board was opened with: the title of notice 7, "empty" for an empty list.
    std::vector<std::string> boards;
    for (int i = 0; i < 4; ++i) {
        stubs.clear();
        tap("btn_gonggao");
        settle();
        advance(0.1);
        if (stubs.opened().empty()) {
            boards.push_back("none");
        } else {
            const std::vector<Value>& args = stubs.opened()[0].args;
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(args[1], Value(true));
            const Table* list = args[0].tablePtr();
            ASSERT_NE(list, nullptr);
            boards.push_back(list->empty() ? "empty" : args[0].get(7).getString("title"));
        }
        clearScreens();
    }
    EXPECT_THAT(boards, ElementsAre("Hello", "empty", "empty", "none"));
    EXPECT_EQ(panelCount(), 1u);
    EXPECT_THAT(received(), ElementsAre("bulletin/getBulletinList", "bulletin/getBulletinList",
                                        "bulletin/getBulletinList", "bulletin/getBulletinList"));
}

TEST_F(CityButtons, CommunityLinksSendTheirEventAndTheRewardRequestOnlyWhileUnclaimed) {
    app::CHANNEL = "ulv";
    app::PLATFORM = app::Platform::Android;
    app::IS_3_CHANNEL = true;
    auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
    engine::FakeNativeBridge* calls = bridge.get();
    engine::setNativeBridge(std::move(bridge));
    auto reward = [](const char* type, const char* flag) {
        return makeMap(
            {{"when", makeMap({{"linkType", type}})},
             {"data",
              makeMap({{"autoStore", makeMap({{"3", makeMap({{"3", makeMap({{flag, 1}})}})}})}})}});
    };
    startServer(makeMap(
        {{"player/getOpenLinkReward", makeList({reward("fanpage", "linkRewardfanpage"),
                                                reward("facebook", "linkRewardfacebook")})}}));
    openCity();
    ASSERT_TRUE(node("btn_fb_fans")->isVisible());
    ASSERT_TRUE(node("btn_fb_group")->isVisible());
    for (const char* link : {"btn_fb_fans", "btn_fb_fans", "btn_fb_group", "btn_fb_group"}) {
        tap(link);
        settle();
        advance(0.4);
    }
    std::vector<std::string> urls;
    for (const engine::NativeCall& c : calls->calls()) {
        if (c.funcName != "eventTracking") continue;
        auto sent = jsonDecode(c.json);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->getString("eventName"), "openUrl");
        urls.push_back(sent->getString("url"));
    }
    EXPECT_THAT(urls, ElementsAre("https://community.example.com/fanpage",
                                  "https://community.example.com/fanpage",
                                  "https://community.example.com/group",
                                  "https://community.example.com/group"));
    EXPECT_THAT(received(), ElementsAre("player/getOpenLinkReward", "player/getOpenLinkReward"));
    EXPECT_EQ(server_.received[0].getString("linkType"), "fanpage");
    EXPECT_EQ(server_.received[1].getString("linkType"), "facebook");
}

TEST_F(CityButtons, TheRewardPanelShowsTheFirstUnclaimedRowOfTheTable) {
    // The shipped rows begin 191, 181, 6, 201, 91, 22 (22 needs a stage the player has not
    // passed); they are 34.
    const Value rows = tsv::common("function_on_reward");
    Value every = makeTable();
    rows.asTable().forEachIndex(
        [&](int64_t, const Value& row) { every.asTable().append(row.get("functionId")); });
    Value more = every.deepCopy();
    more.asTable().append(Value(999));
    struct Case {
        const char* name;
        Value enabled;
        Value claimed;
        bool shown = false;
        const char* title = "";
        const char* state = "";
        int colour = 0;
        const char* icon = "";
    };
    const Case cases[] = {
        {"switched off", Value(0), makeTable(), false},
        {"none claimed", Value(1), makeTable(), true, "Daily tasks", "Ready to claim", 3,
         "res/img/function_icon/function_icon_191.astc"},
        {"five claimed", Value(1), makeList({191, 181, 6, 201, 91}), true, "Treasure trial",
         "Coming soon", 2, "res/img/function_icon/function_icon_22.astc"},
        // A claim of a feature that is not open yet leaves its row locked.
        {"a locked feature claimed", Value(1), makeList({191, 181, 6, 201, 91, 22}), true,
         "Treasure trial", "Coming soon", 2, "res/img/function_icon/function_icon_22.astc"},
        {"all claimed", Value(1), every, false},
        // More claims than rows: shown with what it showed before.
        {"more claims than rows", Value(1), more, true, "Treasure trial", "Coming soon", 2,
         "res/img/function_icon/function_icon_22.astc"},
        {"not a list", Value(1), Value("191"), true, "Daily tasks", "Ready to claim", 3,
         "res/img/function_icon/function_icon_191.astc"},
    };
    openCity();
    Value setting = tsv::commonRow("config", "FUNCTION_OPEN_REWARD");
    auto* panel = node<engine::Layout>("panel_left.panel_function_reward");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting.set("val", c.enabled);
        setRecord(ModulesRecord::unlockRewardModule, makeMap({{"rewardLine", c.claimed}}));
        message::postMessage("refesh_main_view_function_reward");
        EXPECT_EQ(panel->isVisible(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(text("lab_fr_name"), c.title);
        EXPECT_EQ(text("lab_fr_state"), c.state);
        EXPECT_EQ(node<engine::Text>("lab_fr_state")->getTextColor(),
                  uieasy::parts::color4(ui::TEXT_COLOR[c.colour]));
        ASSERT_EQ(panel->getChildByName("img_icon") != nullptr, true);
        EXPECT_EQ(panel->getChildByName("img_icon")->inspectPicture().value_or(""), c.icon);
        EXPECT_DOUBLE_EQ(panel->getChildByName("img_icon")->getScale(), 0.4);
    }

    // Rows without a function id, or whose function has no row, are passed over.
    const Value shipped = tsv::common("function_on_reward").deepCopy();
    Value odd = makeList({makeMap({{"reward", makeList({4204, 1})}}),
                          makeMap({{"functionId", 77777}}), makeMap({{"functionId", 201}})});
    tsv::store().get("common").set("function_on_reward", odd);
    setting.set("val", 1);
    setRecord(ModulesRecord::unlockRewardModule, makeMap({{"rewardLine", makeTable()}}));
    message::postMessage("refesh_main_view_function_reward");
    EXPECT_EQ(text("lab_fr_name"), "Mall");
    tsv::store().get("common").set("function_on_reward", shipped);
}

// Collapsing moves the strips out in 0.1 s; expanding waits 0.1 s, overshoots for 0.15 s and
// settles in 0.05 s.
TEST_F(CityButtons, TheSideMenuCollapsesAndExpandsItsTwoStrips) {
    CityView& city = openCity();
    engine::Node* vertical = node("panel_btns.panel_clipV.node");
    engine::Node* horizontal = node("panel_btns.panel_clipH.node");
    const double h = node("panel_btns.panel_clipV")->getContentSize().height;
    const double w = node("panel_btns.panel_clipH")->getContentSize().width;
    auto at = [](engine::Node* n) { return n->getPosition(); };

    // One frame per stage, so that every move ends exactly at a stage's end.
    auto step = [](double seconds) { test::pumpFrames(1, seconds); };
    tap("panel_btns");
    EXPECT_TRUE(city.isMenuCollapsed());
    step(0.1);
    EXPECT_EQ(at(vertical), engine::Vec2(0, -h));
    EXPECT_EQ(at(horizontal), engine::Vec2(w, 0));

    advance(0.3);
    tap("panel_btns");
    EXPECT_FALSE(city.isMenuCollapsed());
    step(0.1);
    EXPECT_EQ(at(vertical), engine::Vec2(0, -h));
    EXPECT_EQ(at(horizontal), engine::Vec2(w, 0));
    step(0.15);
    EXPECT_EQ(at(vertical), engine::Vec2(0, 20));
    EXPECT_EQ(at(horizontal), engine::Vec2(-20, 0));
    step(0.05);
    EXPECT_EQ(at(vertical), engine::Vec2(0, 0));
    EXPECT_EQ(at(horizontal), engine::Vec2(0, 0));

    // Collapsed when the city is put aside, the menu is expanded again by the rebuild.
    advance(0.3);
    tap("panel_btns");
    advance(0.2);
    ui_->closeUIRoot();
    ui_->switchUI("battle.view");
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    EXPECT_FALSE(city.isMenuCollapsed());
    EXPECT_EQ(at(vertical), engine::Vec2(0, 0));
    EXPECT_EQ(at(horizontal), engine::Vec2(0, 0));
}

}  // namespace

namespace {

// The hub's controls (its buttons and the two tappable panels, hidden ones too, which some
// channels show) lie inside the design screen without overlapping one another; a building is
// placed with the scene at its own scroll position, where it must not lie under a fixed control.
TEST_F(CityButtons, NoTwoControlsOverlapAndEachLiesOnTheScreen) {
    openCity();
    auto rectOf = [](const engine::Node& n) {
        const engine::Size s = n.getContentSize();
        const engine::Vec2 lo = n.convertToWorldSpace({0, 0});
        const engine::Vec2 hi = n.convertToWorldSpace({s.width, s.height});
        return engine::Rect(lo, engine::Size(hi.x - lo.x, hi.y - lo.y));
    };
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() &&
               a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
    };
    auto onScreen = [](const engine::Rect& r) {
        return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= 1920 && r.getMaxY() <= 1080;
    };
    // The fixed controls: every button outside the scene, and the panels that take taps. The
    // activity strip's icons that are not in it (and its templates) wait hidden off their rows.
    std::vector<std::pair<std::string, engine::Rect>> fixed;
    engine::Node* strip = node("panel_up");
    std::function<void(engine::Node&)> collect = [&](engine::Node& n) {
        for (const Ref<engine::Node>& child : n.getChildren()) {
            if (child.get() == &scene()) continue;
            if (!child->isVisible() && strip->isAncestorOf(child.get())) continue;
            // The developer panel lies over the scene and shows only with the developer aids.
            if (!child->isVisible() && child->getName() == "node_test") continue;
            if (dynamic_cast<engine::Button*>(child.get()))
                fixed.push_back({child->getName(), rectOf(*child)});
            collect(*child);
        }
    };
    collect(*city_->uiWidget());
    for (const char* panel : {"panel_left.panel_function_reward", "panel_btns"})
        fixed.push_back({panel, rectOf(*node(panel))});
    EXPECT_GE(fixed.size(), 19u);
    for (size_t i = 0; i < fixed.size(); ++i) {
        EXPECT_TRUE(onScreen(fixed[i].second)) << fixed[i].first;
        for (size_t j = i + 1; j < fixed.size(); ++j)
            EXPECT_FALSE(overlap(fixed[i].second, fixed[j].second))
                << fixed[i].first << " and " << fixed[j].first;
    }
    // The buildings in the scene, each pair (button and overlay) one control.
    std::vector<std::pair<std::string, engine::Rect>> placed;
    for (const CityView::Building& b : CityView::buildings()) {
        SCOPED_TRACE(b.button);
        scene().jumpToPercentHorizontal(b.percent);
        for (const std::string& name : {std::string(b.button), std::string(b.button) + "_1"}) {
            const engine::Rect r = rectOf(*node(name));
            EXPECT_TRUE(onScreen(r)) << name;
            for (const auto& [other, at] : fixed)
                EXPECT_FALSE(overlap(r, at)) << name << " under " << other;
        }
        placed.push_back({std::string(b.button), rectOf(*node(b.button))});
    }
    scene().jumpToPercentHorizontal(50);
    for (size_t i = 0; i < placed.size(); ++i) {
        const engine::Rect a = rectOf(*node(placed[i].first));
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(a, rectOf(*node(placed[j].first))))
                << placed[i].first << " and " << placed[j].first;
    }
}

}  // namespace
