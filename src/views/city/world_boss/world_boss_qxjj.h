#pragma once
// WorldBossQXJJPanel ("city.world_boss.world_boss_qxjj"): the six team-size chests of the world
// boss. Chest n (1 to MaxBox) has the id n + BaseNo, the size of the hero team it stands for, and
// opens once the day's kills reach n. Arguments: the lobby's reward tables (`worldBossReward`)
// and the day's kills. The chests are drawn once; a claimed chest keeps its open animation until
// the panel opens again. "worldBoss/getOpenHeroSiteReward" {idx} goes at the chest's "open" event
// (at the animation's end when the event never fires).

#include <cstdint>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class LoadingBar;
class Node;
}  // namespace engine

class WorldBossQXJJPanel final : public ViewBase {
public:
    static constexpr ResourceFile<WorldBossQXJJPanel> RESOURCE_FILENAME{"ui_world_boss_qxjj"};
    static constexpr std::string_view kViewName = "city.world_boss.world_boss_qxjj";

    // The chest constants; the red-dot manager's world boss badge reads them too.
    struct Config {
        static constexpr int64_t BaseNo = 3;
        static constexpr int64_t MaxBox = 6;
    };
    enum class ChestState { Opened, Ready, Locked };
    // The state of chest n (1 to MaxBox) for the day's kills and the opened ids.
    static ChestState chestState(int64_t n, int64_t killTimes, const Value& rewardLine);
    // Whether some chest is ready: the world boss badge.
    static bool anyReady(int64_t killTimes, const Value& rewardLine);
    // The bar's percent: (kills - 1) / (MaxBox - 1) x 100, below 0 without kills.
    static double barPercent(int64_t killTimes);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // Chest n's skeleton, for the tests.
    engine::Node* chestSkeleton(int64_t n) const;
    int64_t killTimes() const { return killTimes_; }

private:
    void initView();
    void clickBox(int64_t n);
    void claim(int64_t id);
    void refreshBar();

    engine::Node* panelAward_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    Value dAward_;
    int64_t killTimes_ = 0;
};
