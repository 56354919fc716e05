#pragma once
// Settings: the sub-module "settings" of the battle view: the auto button and the speed button.
// The engine's setOperatorBtns says per mode whether each shows, whether the player may use it
// and its default; the unlocks (function ids 6 auto, 7, 8 and 11 speed steps 2 to 4) say how far
// the speed goes; the player's last choices are kept on the device under "BATTLE_SETTINGS1"
// (auto, PVE only) and "BATTLE_SETTINGS2" (speed step).
//
// A stored choice is read defensively: the auto choice only as a boolean, the speed step only as
// a number, floored and clamped to 1 .. the highest unlocked step. The step sets the engine's
// global time scale to "BATTLE_SPEED_PARAMS_<step>" (1 when the setting is missing).

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "views/battle/module/battle_module.h"

namespace engine {
class Node;
}

namespace battleview {

class BattleView;

class Settings final : public BattleModule {
public:
    static constexpr int64_t kAutoFunction = 6;
    static constexpr int64_t kSpeedFunctions[] = {7, 8, 11};  // steps 2, 3, 4
    static constexpr int64_t kMaxStep = 4;
    static constexpr std::string_view kAutoEffect = "battle_auto";

    explicit Settings(BattleView& view);
    ~Settings() override;

    std::optional<Value> notify(std::string_view method, Args args) override;

    void setOperatorBtns(const Value& args);
    void onAutoTap();
    void onSpeedTap();

    // The time scale of a speed step.
    static double speedScale(int64_t step);
    int64_t highestStep() const { return highestStep_; }

private:
    bool levelKnown() const;
    bool functionOpen(int64_t id) const;
    void applyAuto();
    void applySpeed();

    BattleView& view_;
    bool isBattleRecord_ = false;
    bool autoSwitchable_ = false;
    bool autoUnlocked_ = false;
    bool speedChangeable_ = false;
    int64_t highestStep_ = 1;
    Ref<engine::Node> autoEffect_;
};

}  // namespace battleview
