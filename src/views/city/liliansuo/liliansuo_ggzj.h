#pragma once
// ChaosPage ("city.liliansuo.liliansuo_ggzj"): the chaos trial's run as a horizontally scrolling
// map of twelve opponents in order, a chest behind each, and three bandits beside the path for a
// stretch of the run. Everything shown comes from the run record (record 36), which every chaos
// reply and fight result merges; the map only reads it.
//
// Order of events:
// - Opening (and every rebuild of the city after a battle): the top bar, the buttons, then
//   resetView: the map of the run's difficulty, the figures and chests, resetUI, the counter.
// - A ready chest claims its reward ("chaos/getEnemyReward"); the award display posts
//   "onRefreshBox"(1, place) when it closes, which opens the chest and makes the next opponent
//   current.
// - A won fight ("onDungeonEnd" with a box id, or the developer's "onRefreshChaosPage") sinks
//   and shakes the beaten portrait, then opens the box picker with resetUI as its close
//   callback. A lost fight does nothing: the rebuilt map already shows the merged record.
// - A reset ("chaos/reset") or a finished sweep ("ggzj_swipe_success_end") rebuilds in place.

#include <array>
#include <cstdint>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/city/liliansuo/liliansuo_ggzj_rules.h"

namespace engine {
class Button;
class ScrollView;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class ChaosPage final : public ViewBase {
public:
    static constexpr ResourceFile<ChaosPage> RESOURCE_FILENAME{"ui_liliansuo_ggzj"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_ggzj";
    static constexpr int64_t kNormal = 1;
    static constexpr int64_t kNightmare = 2;
    static constexpr int64_t kTimesId = 10123;
    static constexpr double kMapPieceWidth = 2070;
    static constexpr int kMapPieces = 3;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void resetView();
    void resetUI();
    void setCloud(int64_t enemyIdx);
    void onReset();
    void onHead(int64_t place);
    void onClickBandit(int64_t place);
    void onBox(int64_t place);
    void refreshCallBack(const Value& sceneId, const Value& boxId);
    void refreshBox(int64_t place);

    int64_t difficulty() const { return difficulty_; }
    const liliansuo::RunLook& look() const { return look_; }
    int area() const { return area_; }
    int64_t lastScrollPoint() const { return lastScrollPoint_; }
    engine::ScrollView* scrollView() const { return scMap_; }
    // The chest of a place, null before initSc.
    engine::SkeletonAnimation* chest(int64_t place) const;
    // The local flag's key: the bandits that spoke in this run.
    static std::string banditKey();

private:
    struct Place {
        engine::Widget* figure = nullptr;  // the portrait (1 to 12) or the bandit's touch area
        engine::Node* shadow = nullptr;
        engine::Widget* chestArea = nullptr;
        Ref<engine::SkeletonAnimation> chest;
        engine::Vec2 position;
        bool chestTappable = false;
        bool chestReady = false;
    };

    void initView();
    void resetMap();
    void initSc();
    void refreshTimes();
    void placeFigure(int64_t place, const Value& entry);
    void showChest(int64_t place, liliansuo::ChestLook chest);
    void showDialog(int64_t place);
    void doReset(int64_t type);
    void openPicker(const Value& boxId);
    void playParticle(int64_t place);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnReset_ = nullptr;
    engine::Button* btnHelp_ = nullptr;
    engine::Button* btnShop_ = nullptr;
    engine::Button* btnSd_ = nullptr;
    engine::Text* labResetNum_ = nullptr;
    engine::ScrollView* scMap_ = nullptr;

    engine::Node* map_ = nullptr;
    std::array<Place, liliansuo::kChaosPlaces> places_{};
    std::array<double, 3> areaEndX_{};
    liliansuo::RunLook look_;
    Value rows_;
    int64_t difficulty_ = kNormal;
    int area_ = 1;
    int64_t lastScrollPoint_ = 4;
    bool firstDisplay_ = true;
    bool appliedOnce_ = false;
};
