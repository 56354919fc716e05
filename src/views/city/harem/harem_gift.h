#pragma once
// HaremGift ("city.harem.harem_gift_new", layout "ui_harem_gift"): one active companion at a
// time, its figure, favour level and progress, mood and mood chests, and the total favour level;
// gives owned gifts ("harem/giveGift"), buys gifts when none are owned, claims the mood chests
// ("harem/getMoodReward") and steps through the active companions. Argument: the hero id (absent:
// the first active companion).
//
// Order of one gift: the reply's merge (item count, the companion's entry, combat power) posts
// "itemRefresh", whose handler refreshes, rebuilds the gift list and opens the level-up popup
// when the total favour level changed; then the reply callback shows the effect panel, the gain
// tip and the voice line. Every refresh moves the current total and combat power into the
// previous ones, so one change of the total opens one popup. The handler runs for as long as the
// screen lives, also for a purchase made on a screen above it. Closing redraws the arrows of the
// screen beneath when it is an arrows host (the atlas).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class ImageView;
class Node;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class HaremGift final : public ViewBase {
public:
    static constexpr ResourceFile<HaremGift> RESOURCE_FILENAME{"ui_harem_gift"};
    static constexpr std::string_view kViewName = "city.harem.harem_gift_new";
    static constexpr int64_t kBuyTimesId = 10121;
    static constexpr double kItemScale = 0.9;
    static constexpr double kChestScale = 0.85;
    static constexpr double kVoiceDelay = 0.3;
    static constexpr double kEffectHold = 2;
    static constexpr double kEffectFade = 0.3;

    enum class KeepFigure { No, Yes };
    // The chest states, numbered as their "baoxiang_" animations.
    enum class Chest { Locked = 1, Claimable = 2, Claimed = 4 };

    struct ModuleData {
        int64_t giftExp = 0;
        int64_t gfLevel = 0;
        int64_t gfOldLevel = 0;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onClose() override;

    void initData();
    void resetData(std::optional<int64_t> cardId = {});
    void initView();
    void resetRoleInfo(KeepFigure keep);
    void refreshTotalLevel();
    void refreshGiftList();
    Ref<engine::Widget> createHaremItem(int64_t itemId, int64_t count);
    void onSelectItem(engine::Widget& cell);
    void onGift();
    void onBuyGift(int64_t itemId);
    void onLeft();
    void onRight();
    void showAddTip(int64_t amount);
    void onChangeRole(int64_t cardId);
    void resetXinqing();
    void setMoodRewards(int64_t mood);
    Chest checkMoodRewardState(int chest) const;
    void onTouchXinqingGift(int chest);

    int64_t cardId() const { return cardId_; }
    const std::vector<int64_t>& activeHarms() const { return activeHarms_; }
    const std::vector<int64_t>& giftItemsIdArray() const { return giftItems_; }
    std::optional<int64_t> selectedItemId() const;
    const ModuleData& curModuleData() const { return cur_; }
    int64_t allNowLevel() const { return allNowLevel_; }
    int64_t allLastLevel() const { return allLastLevel_.value_or(allNowLevel_); }
    Chest shownChest(int chest) const { return chests_[static_cast<size_t>(chest - 1)].shown; }

private:
    struct ChestNode {
        engine::Node* node = nullptr;
        engine::Widget* touch = nullptr;
        engine::Text* label = nullptr;
        engine::SkeletonAnimation* anim = nullptr;  // a child of node
        Chest shown = Chest::Locked;
        bool drawn = false;
    };
    Value companions() const;
    Value entry() const;
    void playChest(ChestNode& chest, Chest state);
    void onItemRefresh();

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Node* nodeHarem_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::Text* labExp_ = nullptr;
    engine::LoadingBar* barExp_ = nullptr;
    engine::Text* labProbability_ = nullptr;
    engine::Text* labTotal_ = nullptr;
    engine::Text* labMoodNum_ = nullptr;
    engine::Text* labMood_ = nullptr;
    engine::LoadingBar* barMood_ = nullptr;
    engine::ImageView* imgMood_ = nullptr;
    engine::ListView* listGift_ = nullptr;
    engine::ListView* listNoGift_ = nullptr;
    engine::Widget* itemTemplate_ = nullptr;
    engine::Button* btnGift_ = nullptr;
    engine::Widget* panelEffect_ = nullptr;
    engine::Node* nodePile_ = nullptr;
    engine::Node* nodeLove_ = nullptr;
    engine::Widget* panelAddTip_ = nullptr;
    engine::Text* labAdd_ = nullptr;
    std::array<ChestNode, 2> chests_{};

    int64_t cardId_ = 0;
    std::vector<int64_t> activeHarms_;
    size_t nowIndex_ = 1;
    std::vector<int64_t> giftItems_;
    int64_t maxLevel_ = 0;
    Value loveCfg_;
    ModuleData cur_;
    bool refreshed_ = false;
    int64_t allNowLevel_ = 0;
    std::optional<int64_t> allLastLevel_;
    Value nowCp_;
    Value oldCp_;
    // The gift cells in list order: the cell and its item id.
    std::vector<std::pair<engine::Widget*, int64_t>> cells_;
    engine::Widget* selected_ = nullptr;
    engine::Node* frame_ = nullptr;
    bool closing_ = false;
};
