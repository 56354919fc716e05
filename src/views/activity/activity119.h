#pragma once
// The ranking-board page of the ranking hub ("activity.activity119", layout "ui_activity_119")
// and the rank list it opens ("activity.activity_rank_list", layout "ui_common_rank_list").
//
// The page hides itself and asks "activity/getRankList" {type}; a failed first request closes
// it (the hub makes it anew on its tab). On the reply it builds the title, countdown, top three,
// own rank, reward rows and showcase. Every "currencyRefresh" sets a flag; the one-second check
// asks again, while the page is visible, when gold (10002) or recharged gold (10011) changed,
// and that reply redraws the board, the own rank and the rewards.

#include <cstdint>
#include <optional>

#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class Activity119 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity119> RESOURCE_FILENAME{"ui_activity_119"};
    static constexpr std::string_view kViewName = "activity.activity119";
    static constexpr std::string_view kRankListView = "activity.activity_rank_list";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override {}
    void onClose() override;

    int64_t id() const { return id_; }
    const Value& boardLines() const { return lines_; }
    bool refreshPending() const { return refreshPending_; }
    // The one-second check: a visible page with the flag set refreshes.
    void checkRefresh();

private:
    void onBoard(const Value& reply, bool first);
    void buildView();
    void showCountdown();
    void showRanks();
    void showRewards();
    void showShowcase(const Value& rows);
    void openRankList();
    std::string itemName() const;

    int64_t id_ = 0;
    Value reply_;
    Value lines_ = makeTable();
    double gold_ = 0;
    double rechargeGold_ = 0;
    bool refreshPending_ = false;
    bool built_ = false;
    std::optional<double> end_;

    engine::Node* nodeAnim_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Text* labDay_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Text* permanent_ = nullptr;
    engine::Text* labMyRank_ = nullptr;
    engine::Text* labCondition_ = nullptr;
    engine::Node* scRank_ = nullptr;
    engine::ScrollView* scContent_ = nullptr;
    engine::Widget* templateReward_ = nullptr;
    engine::Node* nodeMyReward_ = nullptr;
};

class ActivityRankListPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ActivityRankListPanel> RESOURCE_FILENAME{"ui_common_rank_list"};

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    // (activity id, board lines, score key, second score key, item name)
    void onCreate(Args args) override;

private:
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
};
