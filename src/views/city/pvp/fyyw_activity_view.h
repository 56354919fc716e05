#pragma once
// FYYWActivityView ("city.pvp.pvp_fyyw_activity", layout "ui_pvp_fyyw_xuanchuan"): the weather
// arena's promotion, stacked with the data of "pvpWeather/getConfig" and whether the start-up
// popup chain opened it. It lists the event's rewards by bracket, shows the first-place reward
// on its pedestal, leads to the ranking board and goes into the weather arena.
//
// Opened by the chain it ends with exactly one chain message: "msgOnNextPopUp" when closed,
// "msgOnClosePopUp" with the entry as continuation when the go button passed its locks. A go
// stopped by a lock shows the lock's tip and leaves the promotion open.

#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Node;
class Widget;
}  // namespace engine

class FYYWActivityView final : public ViewBase {
public:
    static constexpr ResourceFile<FYYWActivityView> RESOURCE_FILENAME{"ui_pvp_fyyw_xuanchuan"};
    static constexpr std::string_view kViewName = "city.pvp.pvp_fyyw_activity";
    static constexpr double kItemScale = 0.6;
    static constexpr double kItemGap = 8;

    enum class Go { No, Yes };

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void tapGo();
    void closeWith(Go go);

    bool isPopUP() const { return isPopUP_; }
    const std::vector<Value>& rewardData() const { return rewardData_; }

private:
    void resetView();

    engine::ListView* liReward_ = nullptr;
    engine::Widget* templateItem_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::Button* btnGo_ = nullptr;

    Value config_;
    bool isPopUP_ = false;
    bool closed_ = false;
    std::vector<Value> rewardData_;
};
