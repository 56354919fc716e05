#pragma once
// WorldBossHUPanel ("city.world_boss.world_boss_hang_up"): hang-up of the world boss, the server
// striking the boss for the player every damageGap seconds. Off: the price and the start button;
// on: the highest and total damage, the seconds to the next strike and the stop button. Argument:
// the lobby's clock offset subTime. Every state comes from the merge of a reply into record 21;
// the panel closes when the record has no `hook`. Every close posts
// "world_boss_refresh_my_state".

#include <optional>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class WorldBossHUPanel final : public ViewBase {
public:
    static constexpr ResourceFile<WorldBossHUPanel> RESOURCE_FILENAME{"ui_world_boss_hang_up"};
    static constexpr std::string_view kViewName = "city.world_boss.world_boss_hang_up";

    // Seconds to the next strike: gap - ((now - start) mod gap), from 1 to gap.
    static double secondsToStrike(double now, double start, double gap);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    void hangUp();
    std::optional<double> time() const { return time_; }
    double subTime() const { return subTime_; }

private:
    void resetView();
    void refreshDamage();
    void hangUpCountDown();
    void onReply(const Value& reply);

    engine::Node* btnHangUp_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Node* panelCost_ = nullptr;
    engine::Node* panelSettlement_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* labDamage_ = nullptr;
    engine::Node* labTotalDamage_ = nullptr;
    double subTime_ = 0;
    double damageGap_ = 60;
    double hangUpCost_ = 20;
    std::optional<double> time_;
    bool counting_ = false;
    bool closed_ = false;
};
