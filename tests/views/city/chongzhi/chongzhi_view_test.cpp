// The recharge store and its confirmation panel on the real view stack, with the server link
// against the loopback test server and a scripted native side.

#include "views/city/chongzhi/chongzhi_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activity_world.h"
#include "app/game_sdk.h"
#include "base/json.h"
#include "def/app_def.h"
#include "engine/native_bridge.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "uieasy/recharge_easy.h"
#include "utils/langtool.h"
#include "views/city/chongzhi/chongzhi_buy_panel.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kStore = "city.chongzhi.chongzhi";
constexpr std::string_view kBuyPanel = "city.chongzhi.chongzhi_buy";

// The VIP gift rows of levels 1 to 12 as the server sends them; level 6 needs 500.
Value vipGiftRows() {
    // Indexed by level - 1. A progress text reads the entry of the next level: VIP 5 is measured
    // against 500 (level 6) and VIP 9 against 8000 (level 10).
    const int need[] = {10, 50, 100, 200, 300, 500, 1000, 2000, 4000, 8000, 15000, 30000};
    Value rows = makeTable();
    for (int level = 1; level <= 12; ++level) {
        Value row = makeMap({{"vipLevel", level},
                             {"needVipExp", need[level - 1]},
                             {"itemID1", 10002},
                             {"itemNum1", level * 100},
                             {"itemID2", 10001},
                             {"itemNum2", level * 5000},
                             {"oldPrice", level * 200},
                             {"price", level * 100}});
        if (level == 12) row.set("needVipSee", 9);
        rows.asTable().append(row);
    }
    // Appended from level 1 upwards, so a row's place in the table is its level; a test that
    // changes one row relies on this.
    return rows;
}

// Opens the store as a VIP 5 player on a Windows build with a fake native bridge. The tests drive
// it through taps and server pushes, then read the node tree, the requests the loopback server
// received and the calls the bridge recorded.
class RechargeStore : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        app::PLATFORM = app::Platform::Windows;
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        // The raw pointer has to be taken before the move below, which hands the bridge to the
        // engine and leaves the unique_ptr null.
        bridge_ = bridge.get();
        bridge_->script("checkOrder", R"({"count":0})");
        bridge_->script("eventTracking", "{}");
        engine::setNativeBridge(std::move(bridge));
        merge(makeMap({{"config", makeMap({{"vipGift", vipGiftRows()}})}}));
        setPlayer({{"vip", 5}, {"vipExp", 350}, {"gold", 5000}});
        // The opening count belongs to the class, not to one view. Without the reset, the tenth
        // opening would depend on the tests that ran earlier in the same process.
        ExChangeView::resetOpeningCount();
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        // These settings are process-wide, so a test that switches to Android or to a third-party
        // channel would otherwise change the build the next test sees.
        app::PLATFORM = app::Platform::Windows;
        app::PLATFORM_STR = "android";
        app::IS_3_CHANNEL = false;
        CityFixture::TearDown();
    }
    // Page 1 is the product list and page 2 the VIP view. The half second lets the view finish
    // opening before its nodes are read.
    ExChangeView& open(Value page = Value(1)) {
        ui_->stackUI(kStore, {Value(), page});
        advance(0.5);
        auto* store = dynamic_cast<ExChangeView*>(ui_->getStackViewByName(kStore));
        EXPECT_TRUE(store);
        return *store;
    }
    // Closes the whole stack, so a reference returned by an earlier open() must not be used
    // afterwards; the tests take a new one from the next open().
    void close() {
        ui_->closeAllStackUI();
        advance(0.3);
    }
    static engine::Node* at(ExChangeView& store, std::string_view path) {
        return store.getResourceNode()->getChildByPath(path);
    }
    // A missing label gives a marker holding its path, so a failed comparison names the node
    // instead of crashing on a null pointer.
    static std::string textAt(ExChangeView& store, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(store, path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // A missing node counts as hidden, so a false result alone does not prove that the path
    // exists.
    static bool shownAt(ExChangeView& store, std::string_view path) {
        engine::Node* n = at(store, path);
        return n && n->isVisible();
    }
    // Reads the multiplier badge first and the extra badge only when the former is hidden. The
    // "extra " prefix keeps the two apart, and a product without a cell is told from a cell
    // without a badge ("none").
    static std::string badge(ExChangeView& store, int64_t productId) {
        engine::Widget* cell = store.cellOf(productId);
        if (!cell) return "no cell";
        if (cell->getChildByPath("img_badge_mul")->isVisible())
            return dynamic_cast<engine::Text*>(cell->getChildByPath("img_badge_mul.lab_badge_mul"))
                ->getString();
        if (cell->getChildByPath("img_badge_extra")->isVisible())
            return "extra " + dynamic_cast<engine::Text*>(
                                  cell->getChildByPath("img_badge_extra.lab_badge_extra"))
                                  ->getString();
        return "none";
    }
    // Sends a touch to the node's centre rather than calling its handler, so whatever takes
    // touches at that point reacts.
    static void tapNode(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
    // Counts from the start of the test, since SetUp makes a new bridge. Tests therefore compare
    // the count before and after a step.
    size_t nativeCalls(std::string_view name) const {
        size_t n = 0;
        for (const engine::NativeCall& c : bridge_->calls())
            n += c.funcName == name;
        return n;
    }

    // Not owned: the engine holds the bridge once SetUp has installed it.
    engine::FakeNativeBridge* bridge_ = nullptr;
};

// Only the number 2 opens the VIP view; a missing page and the string "2" both fall back to the
// products.
TEST_F(RechargeStore, OpensOnTheGivenPageAndTheSwitchNamesTheOtherView) {
    struct Case {
        Value page;
        bool vip;
        const char* label;
    };
    for (const Case& c :
         {Case{Value(2), true, "Recharge"}, Case{Value(1), false, "Privileges"},
          Case{Value(), false, "Privileges"}, Case{Value("2"), false, "Privileges"}}) {
        SCOPED_TRACE(c.page.describe());
        ExChangeView& store = open(c.page);
        EXPECT_EQ(store.showsVip(), c.vip);
        EXPECT_EQ(shownAt(store, "panel_vip"), c.vip);
        EXPECT_EQ(shownAt(store, "panel_products"), !c.vip);
        EXPECT_EQ(textAt(store, "panel_top.btn_switch.lab_switch"), c.label);
        EXPECT_EQ(textAt(store, "panel_top.lab_actvite_type"), "Recharge");
        EXPECT_FALSE(shownAt(store, "panel_top.btn_check_order"));
        // Moves from level 5 to level 3 first, because otherwise the check for level 5 after the
        // switch would pass without any reset.
        store.browse(-2);
        store.switchView();
        EXPECT_EQ(store.showsVip(), !c.vip);
        EXPECT_EQ(store.browsedLevel(), 5) << "the switch goes back to the player's level";
        close();
    }
}

TEST_F(RechargeStore, TheListFollowsTheBuildsPlatform) {
    // Clears only the Android field of entry 3, before the store is opened, so that product 3
    // stays in the Windows list and drops out of the Android one.
    tsv::store().get("common").get("recharge").get(3).set("rechargeItemAndroid", Value());
    ExChangeView& windows = open();
    EXPECT_EQ(windows.productIds(), (std::vector<int64_t>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(windows.cellOf(7)->getChildByPath("node_gem.ani_gem"));
    EXPECT_FALSE(windows.cellOf(4)->getChildByPath("node_gem.ani_gem"));
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(windows.cellOf(7)->getChildByPath("lab_price"))->getString(),
        "0.99");
    close();
    // The platform is changed between two openings, so the second list is built by a new view.
    app::PLATFORM = app::Platform::Android;
    ExChangeView& android = open();
    EXPECT_EQ(android.productIds(), (std::vector<int64_t>{7, 6, 5, 4, 2, 1}));
}

TEST_F(RechargeStore, TheBadgeAndThePanelShowTheFirstPurchaseOrTheOffer) {
    ExChangeView& store = open();
    EXPECT_EQ(badge(store, 7), "4x");
    EXPECT_EQ(badge(store, 1), "3x");
    close();

    // Marks the first purchase of product 7 as made, which takes away its 4x badge.
    setRecord(ModulesRecord::flagModule, makeMap({{"recharge7", 1}}));
    ExChangeView& bought = open();
    EXPECT_EQ(badge(bought, 7), "none");
    close();

    // The recharge-multiplier activity (43) runs at 2x; the player has bought only product 1
    // with its bonus.
    const Value rawOffer = test::RawActivity(43).rows(makeList({makeList({"2"})})).array();
    // The activity's rows go under 4/8/43 and the player's record under 3/12/43. Product 7 is not
    // in recordRecharge, so it shows the 2x offer although its first-purchase flag is already set.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"4", makeMap({{"8", makeMap({{"43", rawOffer}})}})},
                   {"3", makeMap({{"12", makeMap({{"43", makeMap({{"recordRecharge",
                                                                   makeList({1})}})}})}})}})}}));
    ExChangeView& offer = open();
    EXPECT_EQ(badge(offer, 7), "2x");
    tapNode(*offer.cellOf(7));
    advance(0.5);
    auto* panel = dynamic_cast<ChongzhiBuyPanel*>(ui_->getStackViewByName(kBuyPanel));
    ASSERT_TRUE(panel);
    EXPECT_EQ(dynamic_cast<engine::Text*>(panel->getResourceNode("panel_box.lab_tip"))->getString(),
              "Buy 60 recharged gold?");
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(panel->getResourceNode("panel_box.lab_price"))->getString(),
        "$0.99");
    engine::Node* items = panel->getResourceNode("panel_box.panel_items");
    std::vector<std::string> names;
    for (const Ref<engine::Node>& item : items->getChildren())
        names.push_back(item->getName());
    // Checks the order as well as the names: the product's own two items come first and the bonus
    // last.
    EXPECT_THAT(names, ElementsAre("item_10011", "item_10017", "item_bonus"));
    EXPECT_TRUE(items->getChildByName("item_bonus")->getChildByName("img_bonus_mark"));
}

// Follows one desktop purchase from cell to buy panel, message box, server request and overlay,
// then sends pushes to see which ones play the overlay again.
TEST_F(RechargeStore, BuyingOnTheDesktopPlaysTheThanksOnceAndShowersTheCoins) {
    // The order id 77 in this reply is the one the first push below repeats.
    startServer(makeMap({{"recharge/recharge", makeMap({{"data", makeMap({{"orderId", 77}})}})}}));
    ExChangeView& store = open();
    tapNode(*store.cellOf(7));
    advance(0.5);
    auto* panel = ui_->getStackViewByName(kBuyPanel);
    ASSERT_TRUE(panel);
    tapNode(*panel->getResourceNode("panel_box.btn_buy"));
    advance(0.3);
    // The buy panel is already closed while the message box still waits for an answer; the request
    // goes out only after the confirm.
    EXPECT_FALSE(ui_->getStackViewByName(kBuyPanel));
    MessageBox* box = nullptr;
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
    ASSERT_TRUE(box);
    tapNode(*box->btnConfirm());
    ASSERT_TRUE(settle());
    // Kept short on purpose: the coins must still be children of the store, and the overlay must
    // still be in its first animation for the early tap below.
    advance(0.05);
    EXPECT_THAT(received(), ElementsAre("recharge/recharge"));
    ASSERT_TRUE(store.thanksOverlay());
    EXPECT_TRUE(store.thanksOverlay()->isVisible());
    size_t coins = 0;
    // A coin is recognised by being an image at z-order 101 directly under the store; each match
    // adds 1 to the sum.
    for (const Ref<engine::Node>& child : store.getChildren())
        coins += child->getLocalZOrder() == 101 && dynamic_cast<engine::ImageView*>(child.get());
    EXPECT_EQ(coins, 6u);

    // The overlay takes no tap before its first animation ended.
    tapNode(*store.thanksOverlay());
    EXPECT_TRUE(store.thanksOverlay()->isVisible());
    EXPECT_FALSE(store.overlayTappable());
    advance(1.2);
    EXPECT_TRUE(store.overlayTappable());
    tapNode(*store.thanksOverlay());
    EXPECT_FALSE(store.thanksOverlay()->isVisible());

    // The push of the same order only refreshes; another order plays again.
    const Value push =
        makeMap({{"orderId", 77}, {"productId", 7}, {"reward", makeMap({{"10011", 60}})}});
    // The purchase reply has already played the thanks for order 77, so the push must leave the
    // dismissed overlay hidden.
    message::postMessage("push_functionType_13", push);
    EXPECT_FALSE(store.thanksOverlay()->isVisible());
    // Copied so that only the order id differs: an unseen id is enough to play the overlay, even
    // for the same product and reward.
    Value other = push.deepCopy();
    other.set("orderId", 78);
    message::postMessage("push_functionType_13", other);
    EXPECT_TRUE(store.thanksOverlay()->isVisible());
    // A product that is not listed, or a push without its members, changes nothing.
    advance(1.5);
    // Dismisses the overlay of order 78 once its animation is over. Left open, it would fail the
    // hidden checks in the loop.
    tapNode(*store.thanksOverlay());
    // An unlisted product, a product id sent as a string, and a push without an order id. The ids
    // 79 and 80 are new, so a repeated order cannot be the reason the overlay stays hidden.
    for (const Value& p : {makeMap({{"orderId", 79}, {"productId", 99}, {"reward", 1}}),
                           makeMap({{"orderId", 80}, {"productId", "7"}, {"reward", 1}}),
                           makeMap({{"productId", 7}, {"reward", 1}})}) {
        message::postMessage("push_functionType_13", p);
        EXPECT_FALSE(store.thanksOverlay()->isVisible()) << jsonEncode(p);
    }
}

TEST_F(RechargeStore, EveryTenthOpeningReplaysPendingOrders) {
    app::PLATFORM = app::Platform::Android;
    app::IS_3_CHANNEL = true;
    app::CHANNEL = "pelun";
    std::vector<int> replayedAt;
    for (int opening = 1; opening <= 20; ++opening) {
        // Taken anew for each opening, so a replay is credited to the opening that caused it.
        const size_t before = nativeCalls("checkOrder");
        open();
        if (nativeCalls("checkOrder") > before) replayedAt.push_back(opening);
        close();
    }
    EXPECT_THAT(replayedAt, ElementsAre(10, 20));

    // On channel kev the check-order button replays at once, a second press within 2 s not.
    app::CHANNEL = "kev";
    // This is opening 21, not a tenth one, and the count is read after it, so only the button
    // presses are measured.
    ExChangeView& store = open();
    ASSERT_TRUE(shownAt(store, "panel_top.btn_check_order"));
    const size_t before = nativeCalls("checkOrder");
    tapNode(*at(store, "panel_top.btn_check_order"));
    advance(0.5);
    tapNode(*at(store, "panel_top.btn_check_order"));
    EXPECT_EQ(nativeCalls("checkOrder"), before + 1);
    // Brings the third press to 2.5 s after the first, beyond the 2 s in which a repeat is
    // ignored.
    advance(2);
    tapNode(*at(store, "panel_top.btn_check_order"));
    EXPECT_EQ(nativeCalls("checkOrder"), before + 2);
}

TEST_F(RechargeStore, TheVipDisplayStopsAtTheHighestVisibleLevel) {
    struct Case {
        int64_t vip;
        double exp;
        const char* progress;
        double percent;
        bool needShown;
        const char* need;
    };
    // The display runs towards the next level: 350 of 500 is 70% with 150 to go, and 5000 of 8000
    // is 62.5% with 3000 to go. VIP 12 has no next level, so the bar is full and the need panel
    // hidden.
    const Case cases[] = {
        {5, 350, "350/500", 70, true, "150"},
        {12, 31000, "Highest level", 100, false, ""},
        {9, 5000, "5000/8000", 62.5, true, "3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vip);
        setPlayer({{"vip", c.vip}, {"vipExp", c.exp}});
        ExChangeView& store = open(Value(2));
        // needVipSee 9 hides level 12 below VIP 9.
        EXPECT_EQ(store.highestLevel(), c.vip >= 9 ? 12 : 11);
        EXPECT_EQ(textAt(store, "panel_vip_info.lab_progress"), c.progress);
        EXPECT_DOUBLE_EQ(
            dynamic_cast<engine::LoadingBar*>(at(store, "panel_vip_info.bar_vip"))->getPercent(),
            c.percent);
        EXPECT_EQ(shownAt(store, "panel_vip_info.panel_need"), c.needShown);
        if (c.needShown) {
            EXPECT_EQ(textAt(store, "panel_vip_info.panel_need.lab_need_gold"), c.need);
        }
        close();
    }
    setPlayer({{"vip", 12}, {"vipExp", 31000}});
    ExChangeView& top = open(Value(2));
    EXPECT_EQ(top.browsedLevel(), 12);
    EXPECT_FALSE(shownAt(top, "panel_vip.btn_right"));
    EXPECT_TRUE(shownAt(top, "panel_vip.btn_left"));
    // A step past the last level is clamped; it does not wrap round to level 1.
    top.browse(1);
    EXPECT_EQ(top.browsedLevel(), 12);
}

TEST_F(RechargeStore, BrowsingShowsEachLevelsGiftAndPrivileges) {
    ExChangeView& store = open(Value(2));
    EXPECT_EQ(textAt(store, "panel_vip.lab_gift_title"), "VIP 5 gift bag");
    // This is the needVipExp of level 5, not the old price (1000) or the price (500) of its gift
    // bag.
    EXPECT_EQ(textAt(store, "panel_vip.panel_gift_line.lab_line_gold"), "300");
    EXPECT_EQ(textAt(store, "panel_vip.panel_gift_line.lab_line_vip"), "V5");
    EXPECT_EQ(at(store, "panel_vip.panel_gift_items")->getChildrenCount(), 2u);
    advance(0.5);
    const std::vector<std::string> five = store.privilegeLines();
    ASSERT_FALSE(five.empty());
    EXPECT_EQ(five.front(), "Includes every privilege of the levels below.");
    // The arrow appears from the fifth line on. The expectation is taken from the line count, so
    // it holds whatever number of privileges the content gives the level.
    EXPECT_EQ(shownAt(store, "panel_vip.img_arrow"), five.size() > 4);

    // Ten steps down from level 5 would pass the start, so the level stops at 1.
    store.browse(-10);
    EXPECT_EQ(store.browsedLevel(), 1);
    EXPECT_FALSE(shownAt(store, "panel_vip.btn_left"));
    EXPECT_TRUE(shownAt(store, "panel_vip.btn_right"));
    advance(0.5);
    const std::vector<std::string> one = store.privilegeLines();
    // Level 1 may have no lines, so emptiness is tested before front() is called. With no level
    // below it, the "levels below" line must not appear.
    EXPECT_TRUE(one.empty() || one.front() != "Includes every privilege of the levels below.");
    EXPECT_EQ(shownAt(store, "panel_vip.img_arrow"), one.size() > 4);
}

// Tries the same button in three situations: level 6 above the player's VIP 5, level 4 with its
// price removed, and level 5, which alone reaches the server.
TEST_F(RechargeStore, AGiftBagIsBoughtOnlyAtItsLevelAndWithAPrice) {
    // The first reply is given only to a request for VIP 5; others get code 5. Its autoStore entry
    // under key 5 goes with the change from buy button to bought mark checked at the end.
    startServer(makeMap(
        {{"vip/buyVipGift",
          makeList(
              {makeMap({{"when", makeMap({{"vip", 5}})},
                        {"data",
                         makeMap({{"reward", makeMap({{"10002", 500}})},
                                  {"autoStore",
                                   makeMap({{"3", makeMap({{"4", makeMap({{"5", 1}})}})}})}})}}),
               makeMap({{"code", 5}})})}}));
    app::PLATFORM = app::Platform::Android;
    app::IS_3_CHANNEL = true;
    app::CHANNEL = "pelun";
    ExChangeView& store = open(Value(2));
    EXPECT_TRUE(shownAt(store, "panel_vip.btn_buy_gift"));
    EXPECT_FALSE(shownAt(store, "panel_vip.img_bought"));

    // Above the player's level.
    store.browse(1);
    tapNode(*at(store, "panel_vip.btn_buy_gift"));
    advance(0.1);
    EXPECT_THAT(toasts(), ElementsAre("Reach this VIP level to buy its gift bag."));
    // Removes the level toast so that the later check for no toasts speaks only of the tap on the
    // bag without a price.
    ui_->messageLayer().removeAllChildren();
    advance(0.5);

    // Without a price.
    store.browse(-2);
    ASSERT_EQ(store.browsedLevel(), 4);
    Value rows = vipGiftRows();
    // Tables count from 1, so this is the row of level 4.
    rows.get(4).set("price", Value());
    merge(makeMap({{"config", makeMap({{"vipGift", rows}})}}));
    // Switching to the products and back shows the VIP view again after the config change. It also
    // returns to the player's level 5, hence the single step down to 4.
    store.switchView();
    store.switchView();
    store.browse(-1);
    ASSERT_EQ(store.browsedLevel(), 4);
    tapNode(*at(store, "panel_vip.btn_buy_gift"));
    ASSERT_TRUE(settle());
    // Nothing has been received since the start, which covers both refused taps, on level 6 and on
    // level 4.
    EXPECT_THAT(received(), IsEmpty());
    EXPECT_THAT(toasts(), IsEmpty());

    store.browse(1);
    advance(1);  // past the button's repeat guard
    const size_t events = nativeCalls("eventTracking");
    tapNode(*at(store, "panel_vip.btn_buy_gift"));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(received(), ElementsAre("vip/buyVipGift"));
    // The request names the browsed level, which is also the player's own here.
    EXPECT_EQ(server_.received.back().get("vip"), Value(5));
    EXPECT_TRUE(shownAt(store, "panel_vip.img_bought"));
    EXPECT_FALSE(shownAt(store, "panel_vip.btn_buy_gift"));
    // Accepts either way of showing the reward: the awards screen or something on the message
    // layer.
    EXPECT_TRUE(ui_->getStackViewByName("common.awards_display") ||
                !ui_->messageLayer().getChildren().empty());
    ASSERT_EQ(nativeCalls("eventTracking"), events + 1);
    // Reads the last recorded call, so the tracking event must also be the final native call of
    // the purchase.
    EXPECT_NE(bridge_->calls().back().json.find("\"eventName\":\"rewardVipGift\""),
              std::string::npos);
}

}  // namespace
