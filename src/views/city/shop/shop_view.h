#pragma once
// ShopView ("city.shop.shop"): the seven item shops on one screen, init(shopId) on that shop
// (the common shop without one). A shop's goods list is loaded when it is first shown, renewed
// by hand ("shop/flush") and reloaded once its renewal time passes while the screen is open;
// a tap on a goods opens the buy panel, whose purchase marks the goods. Opening offers to sell
// the player's sell-only items.
//
// Timed reloads wait in a queue, a shop at most once, one request at a time; a failed reload
// forgets that shop's list (its next selection loads it) and lets the others go on.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/shop_easy.h"
#include "views/common/newbie_guide_hooks.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class ShopView final : public ViewBase, public newbie_guide::FocusScreen {
public:
    static constexpr ResourceFile<ShopView> RESOURCE_FILENAME{"ui_shop"};
    static constexpr std::string_view kViewName = "city.shop.shop";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;
    std::optional<newbie_guide::Focus> guideFocus(std::string_view kind, const Value& x,
                                                  const Value& y) override;

    // The shop whose button is selected; nothing before one was selected.
    std::optional<int64_t> getCurrShopID() const { return currShop_; }
    // The cell of goods n (from 1): its world rectangle and its name; nothing without its row.
    std::optional<newbie_guide::Focus> setShopInView(int64_t n);

    void selectShop(int64_t shopId);
    // The cell showing goods n (from 1); null without its row.
    engine::Widget* goodsCell(int64_t n) const;
    // The shops queued for a timed reload, and whether one is under way.
    const std::vector<int64_t>& reloadQueue() const { return reloadQueue_; }
    bool reloadRunning() const { return reloadRunning_; }
    bool cached(int64_t shopId) const { return cache_.count(shopId) > 0; }

private:
    void offerJunkSale();
    void showPage(int64_t shopId);
    void drawGoods();
    void fillCell(engine::Widget* cell, const Value& row, int64_t index);
    void drawBottom();
    void refresh();
    void timedCheck();
    void serveReloads();
    void afterPurchase(const Value& goods);
    void openBuyPanel(engine::Widget& cell);
    void storeList(int64_t shopId, const Value& data);
    const Value& shopData(int64_t shopId) const;

    engine::Button* btnEnd_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::ListView* listShops_ = nullptr;
    engine::ListView* listItems_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Node* panelBottom_ = nullptr;
    engine::Text* labNextTime_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Widget* imgRequire_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Button* btnRefresh_ = nullptr;
    engine::Widget* panelCantTouch_ = nullptr;
    engine::Node* imgSlogan_ = nullptr;
    std::map<int64_t, engine::Button*> buttons_;

    std::optional<int64_t> currShop_;
    std::map<int64_t, Value> cache_;
    std::vector<int64_t> cacheOrder_;
    double openedAt_ = 0;
    Ref<uieasy::ObjectPool> pool_;
    Value limitMap_;
    std::vector<int64_t> reloadQueue_;
    bool reloadRunning_ = false;
    int64_t runningReload_ = 0;
    WeakRef<ViewBase> buyPanel_;
    bool topBarShown_ = false;
    std::optional<uieasy::RefreshCostInfo> refreshInfo_;
};
