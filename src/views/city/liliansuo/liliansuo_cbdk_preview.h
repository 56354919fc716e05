#pragma once
// MoneyEnemyPanel ("city.liliansuo.liliansuo_cbdk_preview"): the coin trial's popup. The day's
// stage is the chapter of the server calendar's weekday (Monday 1 to Sunday 7); the popup shows
// its recommended heroes, cost and the day's battles left, the best damage with the next damage
// goal and its reward, and fights through the hero selection or, once a battle was fought
// today, sweeps the stage for silver. Its arguments are ignored; a rebuilt city creates it anew.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace engine

namespace liliansuo {

// The coin trial's chapter of a server time: its weekday on the server's calendar, Monday 1 to
// Sunday 7.
int64_t coinChapter(double serverTime);

}  // namespace liliansuo

class MoneyEnemyPanel final : public ViewBase {
public:
    static constexpr ResourceFile<MoneyEnemyPanel> RESOURCE_FILENAME{"ui_liliansuo_cbdk_preview"};
    static constexpr int64_t kCoinType = 4;
    static constexpr int64_t kTimesId = 10074;
    // The recommended heroes' list bounces from this many heads.
    static constexpr size_t kBouncingHeads = 7;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void initUI();
    void tapFight();
    void tapSweep();

    const Value& instanceId() const { return instanceId_; }
    int64_t battleTimes() const { return battleTimes_; }

private:
    bool staminaAndTimesMet() const;
    void confirmSweep();

    engine::Text* smTitle_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::ImageView* imgIcon_ = nullptr;
    engine::ListView* liHeros_ = nullptr;
    engine::Text* labTili_ = nullptr;
    engine::Text* labLastNum_ = nullptr;
    engine::Text* labMaxHurt_ = nullptr;
    engine::Text* labHurtTupo_ = nullptr;
    engine::Text* labRewardGold_ = nullptr;
    engine::Button* btnFight_ = nullptr;
    engine::Button* btnSaodang_ = nullptr;

    Value instanceId_;
    Value instanceCfg_;
    int64_t battleTimes_ = 0;
};
