#pragma once
// MarshChoosePanel ("city.liliansuo.liliansuo_preview"): the popup of the three difficulty
// trials (the race, poison and unmatched trials), opened with the trial's function id. Four
// difficulties, each the chapter of its dungeon type and unlocked by player level; the selected
// one shows its last wave, its rewards, cost, the day's times left and the best stars won, and
// fights through the hero selection or, once won, sweeps through the sweep dialog. The race
// shows one of its five stages, drawn anew each time a difficulty becomes selected.

#include <cstdint>
#include <optional>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Text;
}  // namespace engine

namespace liliansuo {

struct PreviewTrial {
    int64_t battleType = 0;
    int64_t timesId = 0;
};
// The trial of a function id (22, 25 or 26); nothing for any other.
std::optional<PreviewTrial> previewTrial(const Value& functionId);

// The best stars of a difficulty: the largest number among the stage entries of record 11 under
// the dungeon type and the difficulty; 0 without one.
int64_t bestStars(const Value& dungeonProgress, int64_t battleType, int64_t difficulty);

}  // namespace liliansuo

class MarshChoosePanel final : public ViewBase {
public:
    static constexpr ResourceFile<MarshChoosePanel> RESOURCE_FILENAME{"ui_liliansuo_preview"};
    static constexpr int64_t kDifficulties = 4;
    static constexpr int64_t kRaceStages = 5;
    static constexpr int64_t kRaceType = 6;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // Selects difficulty n as a tap of its button does.
    void tapDifficulty(int64_t n);
    void tapFight();
    void tapSweep();

    int64_t selected() const { return mEventId_; }
    int64_t stageIndex() const { return index_; }
    Value instanceId() const;

private:
    int64_t drawStage() const;
    // The selected stage's level is met, or its tip shown.
    bool levelMet() const;
    int64_t levelOf(int64_t difficulty, int64_t stage) const;
    void select(int64_t n);
    void redraw();
    void drawEnemies(const Value& row);
    void drawRewards(const Value& row);
    void refreshTimes();
    double remainTimes() const;

    engine::Button* btnHard_[kDifficulties] = {};
    engine::Text* labHard_ = nullptr;
    engine::Node* nodeHeroList_ = nullptr;
    engine::Node* nodeRewardList_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* smTitle_ = nullptr;
    engine::Text* labCost_ = nullptr;
    engine::Text* labLastNum_ = nullptr;
    engine::ImageView* imgStar_[3] = {};
    engine::Button* btnFight_ = nullptr;
    engine::Button* btnFightQuick_ = nullptr;

    Value mId_;
    int64_t battleType_ = 0;
    int64_t timesId_ = 0;
    int64_t index_ = 1;
    int64_t mEventId_ = 0;
    int64_t stars_ = 0;
};
