#pragma once
// ShopMallView ("city.shop.shop_mall"): the mall, init(data of "mall/get", page id). The goods
// rows are prepared once; one card per listed goods entry is built over several frames and kept
// until the screen closes. Tabs are made once the cards are ready, for the pages that then have
// a visible card; visibility is applied to the list only when a tab is selected, while purchases,
// pushes and the once-a-second window check redraw cards in place. The spend-gift box sits
// below the list when the rows hold its row.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/city/shop/mall_rules.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class ScrollView;
class Task;
class Text;
class Widget;
}  // namespace engine

class ShopMallView final : public ViewBase {
public:
    static constexpr ResourceFile<ShopMallView> RESOURCE_FILENAME{"ui_shop_mall"};
    static constexpr std::string_view kViewName = "city.shop.shop_mall";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The page of the selected tab; nothing before the tabs are made.
    std::optional<int64_t> currentPage() const;
    // The tab page ids in order.
    std::vector<int64_t> tabPages() const;
    // The card of a goods id; null without one.
    engine::Widget* card(int64_t goodsId) const;
    bool cardsReady() const { return cardsReady_; }
    void selectPage(int64_t pageId);
    void onTimer();

private:
    engine::Task buildCards(std::vector<int64_t> ids);
    void buildCard(int64_t goodsId);
    void refreshCard(int64_t goodsId);
    void resetPages();
    void refreshRedDot();
    void refreshCostGift();
    void onGetGift();
    void onBuyCard(int64_t goodsId);
    void openPanel(int64_t goodsId);
    void onDelivered(const Value& push);
    void fitList();
    const Value* row(int64_t goodsId) const;
    bool countsForBadge(int64_t goodsId) const;

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::ListView* listTags_ = nullptr;
    engine::Button* tabTemplate_ = nullptr;
    engine::ScrollView* scrollItems_ = nullptr;
    engine::Widget* cardTemplate_ = nullptr;
    engine::Widget* panelGift_ = nullptr;
    engine::Text* labTip_ = nullptr;
    engine::LoadingBar* barCost_ = nullptr;
    engine::Text* labBar_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
    engine::Text* labCount_ = nullptr;

    mall::PreparedMall mall_;
    std::optional<int64_t> requestedPage_;
    std::map<int64_t, Ref<engine::Widget>> cards_;
    std::map<int64_t, bool> soldOutShown_;
    std::vector<std::pair<int64_t, engine::Button*>> tabs_;
    std::optional<int64_t> currentPage_;
    bool cardsReady_ = false;
    bool giftDrawn_ = false;
    Ref<engine::Node> giftIcon_;
    Ref<engine::Node> giftLight_;
    double openingDay_ = 0;
    double todayStart_ = 0;
    double todayStartDevice_ = 0;
};
