#pragma once
// LLSFastPassPanel ("city.liliansuo.liliansuo_fast_pass"): passes a difficulty trial's stage once
// or the day's remaining times at once (at most 10), opened by name with the instance id. The
// server's passes are revealed into "li_items" as the sweep dialog reveals its runs; a tap beside
// the panel closes it except during a reveal. Closing tells the screens below to refresh.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/common/sweep_panel.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

class LLSFastPassPanel final : public ViewBase {
public:
    static constexpr ResourceFile<LLSFastPassPanel> RESOURCE_FILENAME{"ui_fight_sd"};
    static constexpr int64_t kMaxPasses = 10;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The reveal of the server's passes (a reply's `rewardShow`) and its stop.
    void showItems(const Value& rewardShow);
    void clearAllItem();

    void pass(int64_t times);
    int64_t reamainTimes() const { return reamainTimes_; }
    bool playingAnim() const { return reveal_ && reveal_->revealing(); }

private:
    void refreshTimes();

    engine::Node* nodeDesc_ = nullptr;
    engine::ListView* liItems_ = nullptr;
    engine::Button* btnFight1_ = nullptr;
    engine::Button* btnFight10_ = nullptr;
    engine::Text* smFight10_ = nullptr;
    engine::Widget* itemTitle_ = nullptr;
    engine::Widget* itemOver_ = nullptr;

    Value instanceId_;
    int64_t dungeonType_ = 0;
    int64_t reamainTimes_ = 0;
    std::optional<sweep::RunReveal> reveal_;
};
