#pragma once
// The peak arena's rewards and exchange:
// - DFYWAwardsView ("city.pvp.dfyw.dfyw_awards", layout "ui_pvp_dfpvp_jiangli"): the player's
//   tier with its daily and defence-win rewards, today's defences, the day's pool (claimed in
//   one go, "pvpPeak/getPoolReward") and the next one-time tier reward ("pvpPeak/
//   getBreakStarReward"). A popup; a tap beside it closes it.
// - DFYWExchangeView ("city.pvp.dfyw.dfyw_exchange", layout "ui_pvp_dfpvp_xuanchuan_1"): the
//   season's exchange rows of `exchangeTsvData` with the cost item owned, each row with its
//   exchanges left ("pvpPeak/exchange"). Only its close button leaves.
//
// Both read the player record when they open and after their own claims and exchanges; the
// requests are owned by the screen and one at a time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/pvp/dfyw/dfyw_report_rules.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class DFYWAwardsView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWAwardsView> RESOURCE_FILENAME{"ui_pvp_dfpvp_jiangli"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_awards";
    static constexpr double kCoinScale = 0.8;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void tapPool();
    void tapTier();
    // The tier reward offered now.
    const dfyw_report_rules::TierOffer& offer() const { return offer_; }

private:
    void drawTier();
    void drawPool();
    void drawTierReward();

    engine::Text* labLevel_ = nullptr;
    engine::Node* nodeDaily_ = nullptr;
    engine::Node* nodeWin_ = nullptr;
    engine::Text* labWinCount_ = nullptr;
    engine::Node* nodePool_ = nullptr;
    engine::Button* btnPool_ = nullptr;
    engine::Text* labTitle_ = nullptr;
    engine::Text* labTierName_ = nullptr;
    engine::Node* nodeTier_ = nullptr;
    engine::Button* btnTier_ = nullptr;

    dfyw_report_rules::TierOffer offer_;
    bool sending_ = false;
};

class DFYWExchangeView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWExchangeView> RESOURCE_FILENAME{"ui_pvp_dfpvp_xuanchuan_1"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_exchange";
    static constexpr int64_t kShownUpTo = 5;
    static constexpr double kCostIconScale = 0.35;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // A row's exchange button, by its place in the list (0-based).
    void tapExchange(size_t row);
    const std::vector<dfyw_report_rules::ExchangeRow>& rows() const { return rows_; }

private:
    void drawOwned();
    void drawRowCount(size_t row);

    engine::Button* btnClose_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Text* labCostNum_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;

    std::vector<dfyw_report_rules::ExchangeRow> rows_;
    std::vector<engine::Widget*> rowNodes_;
    int64_t costItem_ = 0;
    bool sending_ = false;
};
