#pragma once
// PVPZQDJView ("city.pvp.pvp_zqdj", layout "ui_pvp_zqdj"): the ranked arena, stacked by the
// kit's feature entry with the data of "pvp/clientGetEnemyList". The left panel shows the
// player's rank, its reward and the day's challenges; four slots show the best ranked
// opponents, each with its figure, power, declaration bubble and one button: fight (an opponent
// ranked above the player, through the hero selection) or sweep (anyone else, one request).
// The player buys challenges, sets the defence team and reaches the replays, rankings, shop,
// declaration and rules.
//
// Requests are owned by the screen, so a late reply does nothing. While a sweep, a purchase or a
// refresh is under way its button sends nothing more. After a battle the stack is rebuilt
// (onCreate again with the old data) and onRebuild fetches the list anew; a reply without data
// closes the screen a frame later.

#include <array>
#include <cstdint>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

class PVPZQDJView final : public ViewBase {
public:
    static constexpr ResourceFile<PVPZQDJView> RESOURCE_FILENAME{"ui_pvp_zqdj"};
    static constexpr std::string_view kViewName = "city.pvp.pvp_zqdj";
    static constexpr int64_t FightFTId = 10058;
    static constexpr int64_t BuyFTId = 10059;
    static constexpr int64_t instanceId = 10086;
    static constexpr int64_t PriceId = 7;
    static constexpr size_t kSlots = 4;
    static constexpr double kRewardScale = 0.5;
    static constexpr double kRewardGap = 10;
    static constexpr double kHeadGap = 10;
    static constexpr double kHeadScale = 0.8;
    static constexpr double kFigureScale = 0.6;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onRebuild() override;

    // The buttons' taps; slot counts from 1.
    void tapFight(size_t slot);
    void tapSweep(size_t slot);
    void tapNewOpponents();
    void btnAddNumhandler();
    void tapChangeTeam();
    void tapRecord();
    void tapRule();
    void showTeam(size_t slot);

    const Value& pvpData() const { return pvpData_; }
    // The opponents of the slots, best ranked first.
    const std::vector<Value>& opponents() const { return opponents_; }

private:
    struct Slot {
        engine::Widget* node = nullptr;
        engine::Text* name = nullptr;
        engine::Text* rank = nullptr;
        engine::Text* power = nullptr;
        engine::Node* figure = nullptr;
        engine::Widget* showTeam = nullptr;
        engine::Node* memo = nullptr;
        engine::Text* memoText = nullptr;
        engine::Button* fight = nullptr;
        engine::Button* sweep = nullptr;
    };
    void build();
    void refreshRank();
    void refreshCounter();
    void refreshEnemy();
    void refreshMy();
    void updateRedDot();
    void showLayout();
    // The opponent of the slot, nil when the slot has none.
    Value opponentAt(size_t slot) const;
    // The opponent's numeric player id; nil, logged, without one.
    Value enemyPlayerId(const Value& opponent) const;
    bool challengeLeft() const;

    engine::Button* btnEnd_ = nullptr;
    engine::Text* labRank_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Text* labNum_ = nullptr;
    engine::Button* btnAddNum_ = nullptr;
    engine::Button* btnHyp_ = nullptr;
    engine::Button* btnChange_ = nullptr;
    engine::Button* btnRecord_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::Button* btnStore_ = nullptr;
    engine::Button* btnMemo_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Node* nodeMyTeam_ = nullptr;
    engine::Text* labMyPower_ = nullptr;
    engine::Widget* panelShowTeam_ = nullptr;
    std::array<Slot, kSlots> slots_{};

    Value pvpData_;
    std::vector<Value> opponents_;
    bool sweepPending_ = false;
    bool buyPending_ = false;
    bool refreshPending_ = false;
};
