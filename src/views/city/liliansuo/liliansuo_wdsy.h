#pragma once
// WDSYView ("city.liliansuo.liliansuo_wdsy"): one tower as a column of five floor slots, the
// current floor in the middle, the player's hero on it facing the floor's guard. A tap on the
// guard opens the floor preview; the chest of the next line reward previews or claims it; the
// sweep button sweeps the tower. Closing posts "liliansuo_wdsy_entrance_reset".
//
// The battle of a floor runs outside the screen:
// - The launcher posts "onBattleStartPrev"(tower, continue) after "tower/start" succeeded; the
//   screen of that tower runs continue at once (a post for another tower is left alone).
// - The city and its stacked views are rebuilt after the battle (this screen without a refresh
//   of its own), then "onDungeonEnd"(scene, win, floor) or "onDungeonAbort"(scene, nil, floor)
//   arrives. A post whose floor is no number or whose scene is not this tower's instance is
//   ignored. Otherwise the fought floor stands with its guard untouchable; a loss or an abort
//   makes it touchable, a win plays its death, fades it and advances the column one floor
//   (nextFloor) while the new guard walks in.
// - Developer builds only: "liliansuo_wdsy_fast_fight"(floor, continue) and "btn_pass_all" send
//   forged wins.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class WDSYView final : public ViewBase {
public:
    static constexpr ResourceFile<WDSYView> RESOURCE_FILENAME{"ui_liliansuo_shenyuan"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_wdsy";
    static constexpr int kSlots = 5;
    static constexpr int kMiddleSlot = 3;
    static constexpr double kMoveTime = 1.5;
    static constexpr engine::Vec2 kEnemyPos{1240, 590};
    static constexpr engine::Vec2 kEnemyStartPos{2780, 1280};
    static constexpr std::array<engine::Vec2, 5> kTeamPos{
        {{180, 30}, {20, 130}, {0, 0}, {-180, -10}, {-30, -130}}};

    enum class ResetMode { None, Init, BattleEnd };

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;
    // True while the guard's entrance bubble plays.
    bool isOpening() const override;

    void resetView(ResetMode mode, std::optional<int64_t> passedOverride = {});
    void nextFloor();
    void tapGuard();
    void tapChest();
    void tapSweep();

    int64_t tower() const { return tower_; }
    int64_t instanceId() const;
    int64_t maxFloorNum() const { return maxFloorNum_; }
    int64_t passFloorNum() const { return passFloorNum_; }
    int64_t currFloorIndex() const { return currFloorIndex_; }
    bool isMax() const { return isMax_; }
    // The slot images in slot order (slot 3 the current floor).
    const std::array<engine::ImageView*, kSlots>& slots() const { return slots_; }
    const std::array<engine::Vec2, kSlots>& slotPositions() const { return slotPos_; }
    struct Chest {
        Value row;
        int64_t floor = 0;
        bool claimable = false;
    };
    const std::optional<Chest>& chest() const { return chest_; }

private:
    void resetData(std::optional<int64_t> passedOverride);
    void refreshColumn();
    void refreshReward();
    void showLight(bool shown);
    void refreshCurrentFloor(ResetMode mode);
    void buildGuard(const Value& floorRow, ResetMode mode);
    void playGuardEntrance();
    void layoutTeam();
    void setTeamWalking(bool walking);
    void claimChest();
    void onBattleEnd(const Value& scene, bool win, const Value& gate);
    void winFloor(const Value& gate);
    void fastFight(const Value& floor, const Value& next);
    void passAll(int64_t floor);

    engine::Button* btnEnd_ = nullptr;
    engine::Widget* panelCantTouch_ = nullptr;
    engine::Button* btnSd_ = nullptr;
    engine::Button* btnPassAll_ = nullptr;
    engine::Text* labFloor_ = nullptr;
    engine::ImageView* imgFog_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Widget* nodeEnemy_ = nullptr;
    engine::Text* enemyName_ = nullptr;
    engine::ImageView* enemyPlate_ = nullptr;
    engine::ImageView* bubble_ = nullptr;
    engine::Text* bubbleText_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Widget* nodeBox_ = nullptr;
    engine::Text* rewardFloor_ = nullptr;
    engine::ImageView* rewardLight_ = nullptr;
    engine::Node* nodeTeam_ = nullptr;

    std::array<engine::ImageView*, kSlots> slots_{};
    std::array<engine::Vec2, kSlots> slotPos_{};
    bool slotPosKept_ = false;
    Ref<engine::SkeletonAnimation> chestSpine_;
    Ref<engine::SkeletonAnimation> guardSpine_;
    Ref<engine::SkeletonAnimation> buffSpine_;
    std::vector<Ref<engine::SkeletonAnimation>> teamFigures_;

    int64_t tower_ = 1;
    Value rows_;
    int64_t maxFloorNum_ = 0;
    int64_t passFloorNum_ = 0;
    Value rewardData_;
    int64_t currFloorIndex_ = 1;
    bool isMax_ = false;
    bool isFirst_ = true;
    std::optional<Chest> chest_;
    bool closed_ = false;
};
