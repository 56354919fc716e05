#pragma once
// The money cat ("activity.activity103", layout "ui_activity_dl_103"): a tiered gold stake spun
// on a six-digit reel.
//
// Opening reads the tiers (`money_cat`), the pulls made (`times` of the progress) and the
// allowance (function times 10080 at the VIP level). A pull checks the gold, sends
// "activity/getReward" {103, 0} and blocks another until its reply or error; the reply spins
// the reel to the amount won, rightmost column first to stop; when the last column stops the
// coins fly to the gold total, the counts are set again and the pulling flag clears 0.3 s later.
// The win log (serverExInfo record 9) is redrawn every second when it changed, never mid-spin.

#include <array>
#include <cstdint>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/money_cat_rules.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

class Activity103 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity103> RESOURCE_FILENAME{"ui_activity_dl_103"};
    static constexpr std::string_view kViewName = "activity.activity103";
    static constexpr double kFlagClearDelay = 0.3;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    int64_t pullsMade() const { return made_; }
    bool canPull() const { return canPull_; }
    bool pulling() const { return pulling_; }
    bool requestInFlight() const { return inFlight_; }
    // The digit each column shows now (stack position 1), leftmost first.
    std::array<int, money_cat::kColumns> reelDigits() const;
    // The order in which the columns stopped in the last spin (1 = leftmost).
    const std::vector<int>& stopOrder() const { return stopOrder_; }
    // The start button's road: the pull after the gold check, else the VIP box.
    void tapStart();
    // The one-second update.
    void tick();

private:
    struct Column {
        Ref<engine::Widget> node;
        std::array<engine::Text*, 3> labels{};
        std::array<int, 3> position{};  // stack positions 1 to 3
        std::array<int, 3> digit{};
        int64_t left = 0;
    };
    void showTime();
    void setCounts();
    void buildReel();
    void pull();
    void spin(int64_t amount);
    void step(int column);
    void stepEnded(int column);
    void spinDone();
    void flyCoins();
    void showWinLog();

    int64_t id_ = 103;
    Value record_;
    int64_t made_ = 0;
    int64_t stake_ = 0;
    bool canPull_ = false;
    bool pulling_ = false;
    bool inFlight_ = false;
    std::string shownLog_;
    std::array<Column, money_cat::kColumns> columns_{};
    int stopped_ = 0;
    std::vector<int> stopOrder_;
    double stepHeight_ = 0;
    double bottomY_ = 0;

    engine::Button* btnClose_ = nullptr;
    engine::Widget* cat1_ = nullptr;
    engine::Widget* cat2_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* smLeftTime_ = nullptr;
    engine::Text* labTotal_ = nullptr;
    engine::Widget* imgTotal_ = nullptr;
    engine::Widget* panelNums_ = nullptr;
    engine::Widget* tempNum_ = nullptr;
    engine::Text* labCost_ = nullptr;
    engine::Text* labMax_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnStart_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* logTemplate_ = nullptr;
};
