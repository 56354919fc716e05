#pragma once
// LordUpPanel ("common.my_level_up", layout "ui_my_level_up"): the player's level-up, created by
// the city on the message layer with the previous level (not a number: 0). It shows the level,
// stamina, stamina cap and hero level cap before and after, and up to two features that the new
// level opened or that open soon. A tap anywhere closes it once it has been open for 0.4 s;
// closing may offer the store-rating prompt.

#include <string>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Layout;
class Text;
class ImageView;
}  // namespace engine

class LordUpPanel final : public ViewBase {
public:
    static constexpr ResourceFile<LordUpPanel> RESOURCE_FILENAME{"ui_my_level_up"};
    static constexpr double kCloseGate = 0.4;
    static constexpr double kTrackDelay = 0.1;
    static constexpr int kDefaultMaxLevel = 999;

    void bindNodes() override;
    void onCreate(Args args) override;

    bool closable() const { return closable_; }
    int64_t previousLevel() const { return previous_; }
    // Whether closing at this level offers the rating prompt on this build (before the local
    // record is read).
    static bool ratingOffered(int64_t level);

private:
    struct Slot {
        engine::Node* root = nullptr;
        engine::Node* icon = nullptr;
        engine::Text* name = nullptr;
        engine::Text* detail = nullptr;
        engine::Text* openOrWait = nullptr;
    };

    void fillLabels(int64_t current);
    // The number of slots filled.
    int fillPreview(int64_t current);
    void makeRoom();
    void playEntrance(int filled);
    void closePanel();

    engine::Text* labLevelBefore_ = nullptr;
    engine::Text* labLevelAfter_ = nullptr;
    engine::Text* labStaminaBefore_ = nullptr;
    engine::Text* labStaminaAfter_ = nullptr;
    engine::Text* labStaminaMaxBefore_ = nullptr;
    engine::Text* labStaminaMaxAfter_ = nullptr;
    engine::Text* labCardLevelBefore_ = nullptr;
    engine::Text* labCardLevelAfter_ = nullptr;
    engine::Layout* panelMain_ = nullptr;
    Slot slots_[2];
    engine::Node* nodeBg_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Text* closeTip_ = nullptr;
    int64_t previous_ = 0;
    bool closable_ = false;
};

// The store-rating prompt of the level-up panel for the player, once per player on the device.
void offerStoreRating();
