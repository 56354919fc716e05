#pragma once
// GuanPinView ("city.guanpin.guanpin_bg", layout "ui_guanpin"): the official rank ladder,
// stacked by the kit's feature entry with the data of "official/clientGetData" (the top official
// `dominate` and the time `levelUpTimer` at which he took the top level). The left panel shows
// the held level, its rewards and the next level's needs; the ladder lights the levels held,
// marks the next one and the one that opens hero training, and counts down the top official's
// protection. The player buys challenges, sets the official rank team, reads the rules and the
// replays. A level opens its level info panel; the top official's name opens the worship panel.
//
// Order: onCreate builds the ladder once per construction (initUI), then resetData reads the
// official rank record (45) and redraws both panels. After a battle the stack is rebuilt:
// onCreate runs again with the first data, then onRebuild fetches the ladder data anew, and the
// result panel posts "onDungeonEnd"; after a won promotion (scene 10091) the promotion plays on
// the left panel and the record is read again 0.01 s later. Requests are owned by the screen, so
// a late reply does nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/common/newbie_guide_hooks.h"

namespace engine {
class Button;
class ImageView;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

// The rewards of a `guanpin` row side by side in `into` from x 0, in place of what it held, each
// icon scaled and `gap` apart and opening its item's tip.
void drawGuanpinRewards(engine::Node& into, const Value& row, double scale, double gap);

class GuanPinView final : public ViewBase, public newbie_guide::FocusScreen {
public:
    static constexpr ResourceFile<GuanPinView> RESOURCE_FILENAME{"ui_guanpin"};
    static constexpr std::string_view kViewName = "city.guanpin.guanpin_bg";
    static constexpr size_t kLevels = 15;
    static constexpr int64_t kPriceId = 29;
    static constexpr std::string_view kHelpStart = "500";
    static constexpr double kRewardScale = 0.5;
    static constexpr double kRewardGap = 5;
    static constexpr double kMarkerRise = 100;
    static constexpr double kGreyIconOpacity = 180;
    static constexpr double kGreyBackOpacity = 100;
    static constexpr double kLargeLevelScale = 1.2;
    static constexpr int64_t kLargeLevel = 14;
    static constexpr double kLinePulse = 4;
    static constexpr int kLinePulseOpacity = 100;
    static constexpr double kResetDelay = 0.01;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onRebuild() override;

    void initUI();
    void resetData();
    void onRefreshUI();
    void setLeftUI();
    void setRightUI();
    void setChallengeTime();
    // "official/getList" for the level, then its level info panel.
    void requestListInfo(int64_t level);
    void onAddChallengeTime();
    // The purchase box, the payment check and the request; the continuation runs once after an
    // accepted purchase.
    void onBuyChallTime(std::function<void()> continuation = {});
    // The challenges left today.
    int64_t getLastCount() const;
    bool isCanPromote() const;
    void maxLvProtectCountDown();
    void resetProtectTimer();
    // The world rectangle of the level's icon; nothing for a level without one.
    std::optional<engine::Rect> setGuideGuanpinInView(const Value& level);
    std::optional<newbie_guide::Focus> guideFocus(std::string_view kind, const Value& x,
                                                  const Value& y) override;

    void tapTeam();
    // The worship panel of the top official; nothing without one.
    void tapTopOfficial();
    void tapHelp();
    void tapReplays();
    void tapUp();
    void tapDown();

    int64_t heldLevel() const { return held_; }
    const Value& ladderData() const { return ladderData_; }
    std::optional<int64_t> protectionEnd() const { return protectEnd_; }
    // The vertical percentage of the last scroll jump; nothing before one.
    std::optional<double> scrollPercent() const { return scrollPercent_; }
    // The promotion animation played last; empty before one.
    const std::string& playedPromotion() const { return playedPromotion_; }

private:
    struct Level {
        engine::Node* node = nullptr;       // "sc_bg.node_base.node<n>"
        engine::ImageView* line = nullptr;  // "img_line<n>"
        engine::Widget* item = nullptr;     // the clone of node_item
        engine::Button* icon = nullptr;
        engine::ImageView* back = nullptr;
        engine::ImageView* title = nullptr;
    };
    void onDungeonEnd(Args args);
    void lightLevel(size_t index, bool lit);
    void bob(engine::Node& node);
    void placeAbove(engine::Node& marker, int64_t level);
    void drawRewards();
    void tickResetTime();
    Value nextRow() const;

    engine::Button* btnEnd_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Node* base_ = nullptr;
    engine::Widget* itemTemplate_ = nullptr;
    engine::Text* labTopName_ = nullptr;
    engine::Widget* aniTouch_ = nullptr;
    engine::Node* nodeNext_ = nullptr;
    engine::Node* tipMet_ = nullptr;
    engine::Node* tipUnmet_ = nullptr;
    engine::Node* nodeTraining_ = nullptr;
    engine::Text* labRenown_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::ImageView* imgHead_ = nullptr;
    engine::ImageView* imgHeadTitle_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Widget* panelNeed_ = nullptr;
    engine::Text* labCurLevel_ = nullptr;
    engine::Text* labNeedLevel_ = nullptr;
    engine::Text* labCurRenown_ = nullptr;
    engine::Text* labNeedRenown_ = nullptr;
    engine::Text* labMinRenown_ = nullptr;
    engine::Text* labIsTop_ = nullptr;
    engine::Text* labProtect_ = nullptr;
    engine::Text* labLastTime_ = nullptr;
    engine::Text* labResetTime_ = nullptr;
    engine::Button* btnAddTime_ = nullptr;
    engine::Button* btnTeam_ = nullptr;
    engine::Button* btnHelp_ = nullptr;
    engine::Button* btnReplays_ = nullptr;
    engine::Node* nodeUpAni_ = nullptr;
    engine::Button* btnUp_ = nullptr;
    engine::Button* btnDown_ = nullptr;
    std::array<Level, kLevels> levels_{};
    engine::Node* ownHead_ = nullptr;

    Value ladderData_;
    int64_t held_ = 0;
    int64_t renown_ = 0;
    int64_t allowance_ = 0;
    std::optional<int64_t> protectEnd_;
    std::optional<int64_t> resetAt_;
    std::optional<double> scrollPercent_;
    std::string playedPromotion_;
    bool buyPending_ = false;
};
