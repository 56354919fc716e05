#pragma once
// ExChangeView ("city.chongzhi.chongzhi"): the recharge store. init(ignored, page): page 2 opens
// on the VIP view, anything else on the products. The products are the `recharge` rows the build
// can buy, four to a row; a cell opens the confirmation panel ("city.chongzhi.chongzhi_buy"),
// whose buy goes to the kit's purchase flow. The VIP view browses the levels of the server's
// `vipGift` rows: each level's gift bag ("vip/buyVipGift") and privileges (design table `vip`).
//
// Order of events: opening builds the cells and the VIP display, then hears push 13. A delivery
// plays the thank-you overlay for its product (once per order: a push for an order whose local
// reply already played it only refreshes) and refreshes the VIP display 0.5 s later. The
// overlay takes taps only once its first animation ended; a tap hides it. Every tenth opening
// of a run asks the SDK for unconfirmed store orders and replays them.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "config/recharge.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Layout;
class ListView;
class LoadingBar;
class ScrollView;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class ExChangeView final : public ViewBase {
public:
    static constexpr ResourceFile<ExChangeView> RESOURCE_FILENAME{"ui_chongzhi"};
    static constexpr std::string_view kViewName = "city.chongzhi.chongzhi";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    bool showsVip() const { return showVip_; }
    int64_t browsedLevel() const { return browsedLevel_; }
    int64_t highestLevel() const { return highest_; }
    // The listed product ids, in cell order.
    std::vector<int64_t> productIds() const;
    // The cell of a product; null when it is not listed.
    engine::Widget* cellOf(int64_t productId) const;
    // The thank-you overlay; null before its first use.
    engine::Layout* thanksOverlay() const { return overlay_.get(); }
    bool overlayTappable() const { return overlayTappable_; }
    // The privilege list's lines as shown (texts), top to bottom.
    std::vector<std::string> privilegeLines() const;

    void switchView();
    void browse(int64_t delta);
    // Plays the thank-you overlay and the coin burst for the product.
    void playThanks(int64_t productId);

    // Openings of the store in this run (every tenth replays pending orders).
    static int64_t openingCount();
    static void resetOpeningCount();

private:
    struct Cell {
        int64_t productId = 0;
        Value row;
        Ref<engine::Widget> node;
    };

    void buildProducts();
    void refreshCell(Cell& cell);
    void openBuyPanel(int64_t productId);
    void buy(int64_t productId);
    void onDelivered(const Value& push);
    void refreshVip();
    void showLevel();
    void showGift();
    void buyGift();
    void showPrivileges();
    static void replayOrders();
    const Value& productRow(int64_t productId) const;
    void bobArrow();

    engine::Button* btnClose_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::Button* btnSwitch_ = nullptr;
    engine::Text* labSwitch_ = nullptr;
    engine::Button* btnCheckOrder_ = nullptr;
    engine::Text* labCheckOrder_ = nullptr;
    engine::Text* labVipNow_ = nullptr;
    engine::Text* labVipNext_ = nullptr;
    engine::LoadingBar* barVip_ = nullptr;
    engine::Text* labProgress_ = nullptr;
    engine::Widget* panelNeed_ = nullptr;
    engine::Text* labNeedGold_ = nullptr;
    engine::Widget* panelProducts_ = nullptr;
    engine::ScrollView* scProducts_ = nullptr;
    engine::Widget* cellTemplate_ = nullptr;
    engine::Widget* panelVip_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Text* labGiftTitle_ = nullptr;
    engine::Widget* panelGiftItems_ = nullptr;
    engine::Text* labOldPrice_ = nullptr;
    engine::Text* labGiftPrice_ = nullptr;
    engine::Widget* panelGiftLine_ = nullptr;
    engine::ImageView* imgBought_ = nullptr;
    engine::Button* btnBuyGift_ = nullptr;
    engine::Text* labBuyGift_ = nullptr;
    engine::ListView* listPrivilege_ = nullptr;
    engine::Widget* lineTemplate_ = nullptr;
    engine::ImageView* imgArrow_ = nullptr;

    bool showVip_ = false;
    int64_t browsedLevel_ = 1;
    int64_t highest_ = 0;
    std::map<int64_t, Value> gifts_;
    std::vector<Cell> cells_;
    std::optional<std::map<int64_t, std::vector<config::VipPrivilege>>> privileges_;
    Ref<engine::Layout> overlay_;
    Ref<engine::SkeletonAnimation> thanks_;
    bool overlayTappable_ = false;
    // Orders whose thank-you already played.
    std::set<std::string> thankedOrders_;
    uint64_t listBuild_ = 0;
    engine::Vec2 arrowBase_;
    double arrowStart_ = 0;
};
