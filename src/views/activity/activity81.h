#pragma once
// Activity81 ("activity.activity81", layout "ui_activity_dl_81"): the featured-hero draw, opened
// with (81, the reply data of "activity/getPlayerActivityData"), of which only `drawCardPrice`
// (cost item -> price of one draw) is read. It shows the featured hero of record 30 with its
// skills and the time until it changes, the three heroes of the day, the prices of one and ten
// draws, the refreshes and draws left, and a preview of the pool. Draws and refreshes go to the
// server; one in flight blocks the next until its reply or error.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class Text;
}  // namespace engine

namespace featured_draw {

inline constexpr int64_t kActivityId = 81;
inline constexpr int64_t kRefreshPriceId = 9;
inline constexpr int64_t kDefaultCostItem = 10002;
inline constexpr int64_t kDefaultOnceCost = 9999999;

struct Price {
    Value item;
    double once = 0;
};
// The single entry of `drawCardPrice`; {10002, 9999999} when there is none.
Price drawPrice(const Value& data);
// The card ids of `dayHeros` in ascending order of their numeric keys (other keys left out),
// padded with card 1 up to three.
std::vector<Value> dayHeroIds(const Value& dayHeros);
// The featured hero: `firstHeros`, card 1 when it is no number.
Value featuredHero(const Value& record);
// The device key of the draws counted for the player (the day is kept inside the stored value).
std::string counterKey(const Value& playerId);
// The draws counted today for the player; adding one stores it.
int64_t countedDraws(const Value& playerId);
void countDraw(const Value& playerId);

}  // namespace featured_draw

class Activity81 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity81> RESOURCE_FILENAME{"ui_activity_dl_81"};
    static constexpr std::string_view kViewName = "activity.activity81";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void resetShow() {}

    void showActivityTime();
    void setPanelLeft();
    void setPanelRight();
    void pull(int64_t times);
    void refresh();
    void openPreview();
    bool busy() const { return busy_; }
    const Value& costItem() const { return costItem_; }
    double onceCost() const { return onceCost_; }

private:
    void readRecord();
    void showCounts();
    void showTotal();
    void drawTapped(int64_t times);
    void sendRefresh();

    Value costItem_;
    double onceCost_ = 0;
    Value record_;
    Value endTime_;
    Value poolHeroes_;
    Value upHeroes_;
    int64_t totalCount_ = 0;
    int64_t totalRefreshCount_ = 0;
    bool busy_ = false;

    engine::Button* btnClose_ = nullptr;
    engine::Button* btnOne_ = nullptr;
    engine::Button* btnTen_ = nullptr;
    engine::Button* btnRefresh_ = nullptr;
    engine::Button* btnInfo_ = nullptr;
    engine::Node* imgTitle_ = nullptr;
    engine::Node* imgTitle2_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* forever_ = nullptr;
    engine::Text* labTotal_ = nullptr;
    engine::Text* labToday_ = nullptr;
    engine::Text* labRefresh_ = nullptr;
    engine::Text* labHeroTime_ = nullptr;
    engine::Node* heroPanel_ = nullptr;
    engine::Node* dailyPanel_ = nullptr;
};
