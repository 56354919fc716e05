#pragma once
// ChapterView ("city.zone.chapter"): the entry to the story dungeons, a horizontal strip of
// chapter cards for one dungeon type with a tab per type. Cards list the chapters up to the first
// one not fully passed; a locked card (the player's level too low) shows its notice, an open one
// stacks the level screen. A panel shows the next chapter milestone reward and opens the chapter
// rewards. Opened with (dungeon type), the normal type when it is absent.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class LoadingBar;
class ScrollView;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class ChapterView final : public ViewBase {
public:
    static constexpr ResourceFile<ChapterView> RESOURCE_FILENAME{"ui_zhangjie"};
    static constexpr std::string_view kViewName = "city.zone.chapter";
    static constexpr double kGapX = 50;
    static constexpr double kHorizontalGap = 100;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // Selects the tab of the type; false when its function is closed (its tip shown).
    bool selectTab(int64_t type);
    // The card of the chapter on the current tab; null when there is none.
    engine::Widget* card(int64_t chapter) const;
    // The guide's focus: the card's rectangle in world coordinates and "template_chapter".
    std::optional<std::pair<engine::Rect, std::string>> setGuideChapterInView(int64_t chapter);

    int64_t currentType() const { return type_; }
    engine::ScrollView* strip() const { return strip_; }

private:
    struct Card {
        int64_t chapter = 0;
        Value firstLevel;
        std::string notice;  // the lock notice; empty while open
        Ref<engine::Widget> node;
    };
    void buildCards();
    void refreshCards();
    void arrange();
    void refreshHint(const Card& card);
    void refreshMilestone();
    void tapCard(int64_t chapter);
    std::vector<Card>& cards() { return cards_[type_]; }

    engine::ImageView* imgBg_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    std::map<int64_t, engine::Button*> tabs_;
    engine::ScrollView* strip_ = nullptr;
    engine::Widget* panelReward_ = nullptr;
    engine::Node* nodeChest_ = nullptr;
    engine::Text* txtProgress_ = nullptr;
    engine::LoadingBar* barProgress_ = nullptr;
    engine::Widget* template_ = nullptr;
    Ref<engine::SkeletonAnimation> chest_;

    Value openedWith_;
    int64_t type_ = 0;
    std::map<int64_t, std::vector<Card>> cards_;
    // The strip's scroll percentage saved per type when its tab was left.
    std::map<int64_t, double> savedPercent_;
};
