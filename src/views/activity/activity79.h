#pragma once
// Activity79 ("activity.activity79", layout "ui_activity_dl_79"): the turntable of activity 79
// (this server) and 122 (all servers), opened with (activity id, the event record of
// "trunTable/get", and for 122 true). A spin is paid with the price item of its kind and sent as
// "trunTable/trun"; while it is in flight and while the pointer turns to the last slot hit,
// further spins are ignored. Each spin reply brings the new ranking and points. The chests stand
// by their points along the bar, and the bar follows the points.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "views/activity/draw_event_screen.h"

namespace engine {
class Button;
class ImageView;
}  // namespace engine

class Activity79 final : public DrawEventScreen {
public:
    static constexpr ResourceFile<Activity79> RESOURCE_FILENAME{"ui_activity_dl_79"};
    static constexpr std::string_view kViewName = "activity.activity79";
    static constexpr double kTurnSeconds = 2.5;
    static constexpr double kSettleSeconds = 0.2;

    void bindNodes() override;
    void onCreate(Args args) override;

    // 1 spins once, 2 ten times.
    void pull(int64_t spinType);
    void refreshCost();

    int64_t slots() const { return static_cast<int64_t>(wheel_.size()); }
    int64_t pointerSlot() const { return curIdx_; }
    bool turning() const { return inOncePulling_; }
    bool sending() const { return sending_; }
    // The angle of the last turn, in degrees clockwise.
    double lastTurn() const { return lastTurn_; }
    engine::Node* pointer() const { return pointer_; }

protected:
    RankLook rankLook() const override;
    double chestX(size_t k, size_t n, const Value& row) const override;
    double barPercent(const std::vector<draw_event::ChestState>& states,
                      double points) const override;

private:
    void buildWheel();
    void showHeader();
    void onSpinReply(const Value& data);
    void turnPointer(const std::vector<int64_t>& hits, double angle, const Value& reward);
    void spinEnded(const Value& reward);
    std::optional<draw_event::Price> spinPrice(int64_t spinType) const;

    Value global_;
    Value priceRow_;
    std::vector<Value> wheel_;
    double maxScore_ = 1;
    int64_t curIdx_ = 1;
    double lastTurn_ = 0;
    bool inOncePulling_ = false;
    bool sending_ = false;

    engine::Node* wheelPanel_ = nullptr;
    engine::Node* pointer_ = nullptr;
    engine::ImageView* totalIcon_ = nullptr;
    engine::Text* totalCount_ = nullptr;
    engine::Button* pull1_ = nullptr;
    engine::Button* pull10_ = nullptr;
    engine::Text* onceScore_ = nullptr;
};
