#pragma once
// FightPanel ("city.zone.fight_preview"): the last stop before a story battle, stacked by the
// level screen with (instance id, dungeon type, stars won). It shows the level's last wave, its
// drops, the stars won and the fights left today; fight stacks the hero selection, sweep the
// sweep dialog, and the buy button (or fight without fights left) offers a reset of the day's
// fights. The level-chosen story plays 0.4 s after opening, once per level and run.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class ImageView;
class ScrollView;
}  // namespace engine

class FightPanel final : public ViewBase {
public:
    static constexpr ResourceFile<FightPanel> RESOURCE_FILENAME{"ui_fight_preview"};
    static constexpr double kStoryDelay = 0.4;
    // The reward row takes touches (scrolls) from this many entries.
    static constexpr size_t kScrollingRewards = 5;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The fight, sweep and quick-test roads (the buttons' taps).
    void tapFight();
    void tapSweep();
    void tapBuyFights();

private:
    enum class Road { Fight, Sweep, Test };
    bool passChecks(Road road);
    void fill();
    void fillEnemies();
    void fillRewards();
    void refreshCounter();
    void buyReset();
    void quickTest();
    void playChosenStory();

    engine::Node* panelBox_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnFight_ = nullptr;
    engine::Button* btnFightQuick_ = nullptr;
    engine::Button* btnAddFightNum_ = nullptr;
    engine::Button* btnBattleTest_ = nullptr;
    engine::Text* smLastNum_ = nullptr;
    engine::Text* txtTitle_ = nullptr;
    engine::Text* txtCost_ = nullptr;
    engine::Text* txtCoin_ = nullptr;
    engine::ImageView* imgMap_ = nullptr;
    engine::Node* panelStars_ = nullptr;
    engine::Node* panelEnemy_ = nullptr;
    engine::ScrollView* panelReward_ = nullptr;

    Value battleId_;
    Value battleType_;
    int64_t starNum_ = 0;
    Value row_;
};
