#pragma once
// DrawEventScreen: what the time-limited draw ("activity.activity152") and the turntable
// ("activity.activity79") share: a standalone stacked screen over the event record of its
// opening reply, with the countdown, the ranking switch, the score chests along the bar, the
// rank reward list and the points ranking. The configuration and the claimed rows are read once
// when the screen opens; the ranking and the points change with each `rankList` handed to
// applyRankList. The subclasses place the chests, fill the bar and choose the ranking's look.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/draw_event_rules.h"
#include "views/activity/event_pieces.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class DrawEventScreen : public ViewBase {
public:
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onClose() override;

    void setScore();
    void setBaoxiangShow();
    void showBaoxiangAwards(int64_t rowIndex);
    void setPanelRight();
    void setRank();
    void resetShow() {}

    struct Chest {
        int64_t rowIndex = 0;
        Ref<engine::Widget> node;
        activity::ScoreChest figure;
        bool sending = false;
        bool opened = false;
    };
    const std::vector<Chest>& chests() const { return chests_; }
    const Value& activityId() const { return activityId_; }
    bool noPanelRight() const { return noPanelRight_; }
    const draw_event::EventConfig& config() const { return config_; }
    const Value& rankList() const { return rankList_; }
    // Taps a chest as the player would (the 0.5 s tap interval aside).
    void tapChest(size_t k);

protected:
    struct RankLook {
        draw_event::ServerTag tag = draw_event::ServerTag::No;
        int64_t ownColour = 3;
        int64_t otherColour = 19;
        double firstIconX = 200;
        bool cooperative = false;
    };
    virtual RankLook rankLook() const = 0;
    // The x of chest k (from 1) of n inside `node_baoxiang_pos`.
    virtual double chestX(size_t k, size_t n, const Value& row) const = 0;
    virtual double barPercent(const std::vector<draw_event::ChestState>& states,
                              double points) const = 0;

    // Binds the nodes both layouts share.
    void bindShared();
    // The opening steps both screens share: the touch layer, the records, the rate button, the
    // ranking switch and the countdown.
    void openShared(const Value& activityId, const Value& info);
    void buildChests();
    // A new ranking from a reply; empty when absent.
    void applyRankList(const Value& rankList);
    void stackOn(std::string_view control, std::string_view view, std::vector<Value> args);

    Value activityId_;
    Value info_;
    Value rankList_;
    draw_event::EventConfig config_;
    std::set<double> claimed_;
    bool noPanelRight_ = false;
    activity::TimeText time_;
    std::vector<Chest> chests_;

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRatio_ = nullptr;
    engine::Button* btnGet_ = nullptr;
    engine::Widget* panelLeft_ = nullptr;
    engine::Widget* panelRight_ = nullptr;
    engine::Node* chestHolder_ = nullptr;
    engine::Widget* chestTemplate_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* nowScore_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::ListView* listAwards_ = nullptr;
    engine::ListView* listRank_ = nullptr;
    engine::Text* myRank_ = nullptr;
    engine::Widget* rankAwardTemplate_ = nullptr;
    engine::Widget* rankTemplate_ = nullptr;

private:
    void onChestTapped(size_t k);
    void claimChest(size_t k);
    Ref<engine::Widget> rankAwardRow(int64_t rowIndex);
};
