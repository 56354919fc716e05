#pragma once
// CollectionView ("city.collection.collection", layout "ui_tujian"): one panel per category
// with its progress bar, its two progress chests and its badge, and the collection level with
// its bar and chest. A panel opens its category's screen; a chest that can be taken opens and is
// claimed at its "open" event, one that cannot shows its contents.
//
// Order: onCreate builds the panels and draws them from the collection record and a fresh
// collection state; each own request that succeeds, and every "MsgViewClose" (a screen above
// closed), reads both again and redraws. An argument is ignored.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class CollectionView final : public ViewBase {
public:
    static constexpr ResourceFile<CollectionView> RESOURCE_FILENAME{"ui_tujian"};
    static constexpr std::string_view kViewName = "city.collection.collection";
    static constexpr double kChestScale = 0.7;
    static constexpr double kPanelPressScale = 0.98;

    struct Chest {
        engine::Widget* node = nullptr;
        engine::SkeletonAnimation* anim = nullptr;
        engine::Text* label = nullptr;
        int64_t line = 0;
        int64_t state = -1;  // unset until drawn
    };
    struct Panel {
        int64_t category = 0;
        int64_t functionId = 0;
        engine::Widget* widget = nullptr;
        engine::LoadingBar* bar = nullptr;
        std::array<Chest, 2> chests{};
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void readState();
    void drawPanels();
    void drawPanel(Panel& panel);
    void drawLevel();

    void onPanelTap(const Panel& panel);
    void onChestTap(int64_t category, int64_t line);
    void onLevelChestTap();

    const std::vector<Panel>& panels() const { return panels_; }
    engine::SkeletonAnimation* levelChest() const { return levelAnim_; }
    bool levelChestTakesTaps() const;

private:
    void makePanels();
    Chest makeChest(engine::Node* holder, std::string_view name, double x);
    void playLooped(engine::SkeletonAnimation* anim, int64_t state);

    engine::Button* btnBack_ = nullptr;
    engine::ListView* listType_ = nullptr;
    engine::Widget* templateType_ = nullptr;
    engine::Widget* templateBox_ = nullptr;
    engine::Widget* panelLevel_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::LoadingBar* barLevel_ = nullptr;
    engine::Widget* panelChest_ = nullptr;
    engine::Node* nodeChest_ = nullptr;
    engine::SkeletonAnimation* levelAnim_ = nullptr;

    std::vector<Panel> panels_;
    Value record_;
    Value state_;
};
