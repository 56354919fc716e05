#pragma once
// The chaos trial's three small dialogs over the map, each closed by a tap outside:
// - ChaosPreView ("city.liliansuo.liliansuo_ggzj_preview", place, avatar hero): the opponent of a
//   place with its heroes' remaining health; fire opens the hero selection, whose launch closes
//   the preview. Developer builds add a forged win.
// - GGZJResetPanel ("city.liliansuo.liliansuo_ggzj_reset", callback): the difficulty of a
//   reset; the callback gets true for nightmare, and is not called on a tap outside.
// - GGZJSaoDangPanel ("city.liliansuo.liliansuo_ggzj_sd"): how many items of each box a sweep
//   takes, with each option's price; begin stacks the sweep dialog.

#include <array>
#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/liliansuo/liliansuo_ggzj_rules.h"

namespace engine {
class Button;
class CheckBox;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class ChaosPreView final : public ViewBase {
public:
    static constexpr ResourceFile<ChaosPreView> RESOURCE_FILENAME{"ui_liliansuo_ggzj_preview"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_ggzj_preview";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    const Value& instanceId() const { return instanceId_; }
    double power() const { return power_; }

private:
    void initEnemyList(const Value& heroes, const Value& status);
    void fire();
    void quickBattle();

    engine::Text* title_ = nullptr;
    engine::Node* nodeHead_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labCp_ = nullptr;
    engine::ListView* liHeros_ = nullptr;
    engine::Button* btnFight_ = nullptr;
    engine::Button* btnQuick_ = nullptr;

    int64_t place_ = 1;
    Value instanceId_;
    double power_ = 0;
};

class GGZJResetPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GGZJResetPanel> RESOURCE_FILENAME{"ui_liliansuo_ggzj_reset"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_ggzj_reset";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

private:
    void choose(bool nightmare);

    engine::Button* btnHard_ = nullptr;
    engine::Button* btnNormal_ = nullptr;
    Value callback_;
};

class GGZJSaoDangPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GGZJSaoDangPanel> RESOURCE_FILENAME{"ui_liliansuo_ggzj_sd"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_ggzj_sd";
    static constexpr int64_t kReachTimesId = 10124;
    static constexpr int64_t kSweepInstance = 80101;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void onSelectChkBox(int option);
    void begin();

    const liliansuo::SweepPlan& plan() const { return plan_; }
    const liliansuo::SweepCosts& costs() const { return costs_; }
    int selected() const { return selected_; }

private:
    void changeCost();

    std::array<engine::CheckBox*, 4> options_{};
    engine::Text* lab2_ = nullptr;
    engine::Text* lab3_ = nullptr;
    engine::Widget* tip1_ = nullptr;
    engine::Text* tip2_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Button* btnBegin_ = nullptr;

    liliansuo::SweepPlan plan_;
    liliansuo::SweepCosts costs_;
    int selected_ = 1;
};
