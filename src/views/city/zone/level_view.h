#pragma once
// LevelView ("city.zone.level"): the levels of one chapter of a story dungeon, with a tab per
// dungeon type, stacked above the chapter screen with (dungeon type, chapter index). The normal
// tab is a scrolling path of 4-slot segments, elite and nightmare a panel of cards; the current
// level carries the marker, the bottom bar the three star chests and the full-star chest. A tap
// on an open level opens its fight preview. After a battle "onDungeonEnd" / "onDungeonAbort"
// redraw the levels from the merged progress; a won level beyond the story frontier plays its
// win-back story. The state lives on the object and survives the rebuild after a battle.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class CheckBox;
class ImageView;
class LoadingBar;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class LevelView final : public ViewBase {
public:
    static constexpr ResourceFile<LevelView> RESOURCE_FILENAME{"ui_level"};
    static constexpr std::string_view kViewName = "city.zone.level";
    static constexpr double kGapX = 100;
    static constexpr double kMarkerRise = 9;
    static constexpr double kMarkerSeconds = 0.53;
    static constexpr double kWinBackDelay = 0.25;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;
    void onCleanup() override;
    void onWaitNewbieGuideOpenFlag() override {}

    // Selects the tab of the type; false when its function is closed (its tip shown).
    bool changeTab(int64_t type);
    // The level node of the current tab by level index; null when there is none.
    engine::Widget* levelNode(int64_t idx) const;
    // The level index that carries the marker; nothing when no level does.
    std::optional<int64_t> markedLevel() const;
    // The guide's focus on a normal level: its rectangle in world coordinates and its name.
    std::optional<std::pair<engine::Rect, std::string>> setGuideLevelInView(int64_t idx);
    void tapLevel(int64_t idx);
    void tapChest(int64_t chest);
    void tapFullStar();

    int64_t currentType() const { return type_; }
    int64_t shownChapter() const { return chapterOf(type_); }
    int64_t chapterOf(int64_t type) const;
    engine::ScrollView* strip() const { return strip_; }
    engine::Node* marker() const;

private:
    struct Level {
        int64_t idx = 0;
        Value id;
        Value row;
        bool boss = false;
        Ref<engine::Widget> node;
    };
    void readData();
    void redraw();
    void buildNormalPath();
    void buildCards();
    void refreshNormal();
    void refreshCards();
    void refreshChests();
    void refreshFullStar();
    void placeMarker(engine::Widget& node, bool boss);
    void positionStrip(double guideDelay);
    void scrollStrip();
    void playNewPass();
    void guideCheck();
    void afterBattle(Args args, bool ended);
    void claimChest(int64_t chest);
    std::vector<Level>& levels() { return levels_[type_]; }
    engine::Node* typePanel(int64_t type) const;

    engine::ImageView* imgBg_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::ImageView* imgChapterNum_ = nullptr;
    engine::ImageView* imgChapterTitle_ = nullptr;
    std::map<int64_t, engine::Button*> tabs_;
    engine::ScrollView* strip_ = nullptr;
    engine::Node* panelElite_ = nullptr;
    engine::Node* panelNightmare_ = nullptr;
    engine::LoadingBar* barStar_ = nullptr;
    engine::Text* txtStar_ = nullptr;
    std::array<engine::Widget*, 3> chests_{};
    engine::Widget* panelFull_ = nullptr;
    engine::Node* btnsStrip_ = nullptr;
    engine::Node* clip_ = nullptr;
    engine::Button* btnToggle_ = nullptr;
    engine::Text* smIsOpen_ = nullptr;
    engine::Widget* templateEnd_ = nullptr;
    engine::Widget* templateSegment_ = nullptr;
    engine::Widget* templateNormal_ = nullptr;
    engine::Widget* templateBoss_ = nullptr;
    engine::Widget* templateCard_ = nullptr;

    // State that survives the rebuild after a battle.
    bool initialised_ = false;
    Value openedWith_;
    int64_t type_ = 0;
    std::map<int64_t, int64_t> chapters_;
    std::map<int64_t, std::vector<Level>> levels_;
    std::vector<Ref<engine::Node>> segments_;
    Value stars_;
    int64_t levelCount_ = 0;
    int64_t passed_ = 0;
    int64_t starTotal_ = 0;
    int64_t starsWon_ = 0;
    int64_t bosses_ = 0;
    double starStep_ = 0;
    std::optional<int64_t> lastNormalPassed_;
    bool newPass_ = false;
    bool scrolled_ = false;
    std::optional<double> savedPercent_;
    bool folded_ = false;
    Ref<engine::ImageView> marker_;
    Ref<engine::SkeletonAnimation> glow_;
    std::array<Ref<engine::SkeletonAnimation>, 3> chestAnis_{};
};
