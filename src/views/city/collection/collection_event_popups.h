#pragma once
// The hero group popups of the collection, over a captured picture of the screen below, closed
// by a tap outside their widgets:
// - CollectionEventPanel ("city.collection.collection_event_detail", layout
//   "ui_tujian_card_xuanxiang"; category, page, group id, group picture): the group's heroes
//   and its stages, the unreached first, the first row unfolded; raises the group one stage.
// - CollectionEventActivePanel ("city.collection.collection_event_active", layout
//   "ui_tujian_card_active"; page, group id, group picture): the picture flies in, the stamp
//   drops and the popup shakes; the bonuses of stage 1.
// - CollectionEventUpPanel ("city.collection.collection_event_up", layout "ui_tujian_card_up";
//   page, group id, new stage, group picture): the bonuses of the new stage, "(N/maxLevel)".
//
// A group picture is the record the hero group screen makes from the group pictures layout:
// {spBgFrame = background picture, cards = {hero id = {spFrame, x, y, scale, zOrder}}}.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class Button;
class CheckBox;
class ListView;
class Node;
class Sprite;
class Text;
class Widget;
}  // namespace engine

namespace collection_picture {

// Draws the group (its `tujian_card` row) into a panel holding "lab_name", "img_pic_bg" and
// "panel_icon": the name, the background and one sprite per hero ("hero_<id>"). The sprites by
// hero id.
std::map<int64_t, engine::Sprite*> draw(engine::Node& panel, const Value& row,
                                        const Value& picture);
// Owned heroes white, the others (60, 60, 60); the owned count.
int64_t tintHeroes(const std::map<int64_t, engine::Sprite*>& sprites);
// "current_stage" followed by the stage, or "collect_group_count" with the owned and all counts.
std::string stageText(int64_t stage, bool reached, int64_t owned, int64_t all);
// The group's row of `tujian_card`; nil when none.
Value groupRow(int64_t page, int64_t group);
// Pairs (attribute id, value) of the row's "attr" followed by the stage; none unless pairs.
std::vector<std::pair<int64_t, Value>> stagePairs(const Value& row, int64_t stage);
// The attribute's name string ("hp" ...); the number itself when unknown.
std::string attrName(int64_t attrId);

}  // namespace collection_picture

class CollectionEventPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CollectionEventPanel> RESOURCE_FILENAME{
        "ui_tujian_card_xuanxiang"};
    static constexpr std::string_view kViewName = "city.collection.collection_event_detail";
    static constexpr double kFoldedHeight = 60, kUnfoldedHeight = 168;
    static constexpr double kFoldedArrow = 90, kUnfoldedArrow = 270;

    struct StageRow {
        int64_t stage = 0;
        engine::Widget* widget = nullptr;
        bool unfolded = false;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    void setFolded(StageRow& row, bool unfolded);
    void onStageUp();

    int64_t stage() const { return stage_; }
    int64_t groupState() const { return state_; }
    const std::vector<StageRow>& stageRows() const { return rows_; }
    engine::Widget* upArea() const { return panelUp_; }
    engine::ListView* list() const { return list_; }

private:
    void readGroup();
    void drawPictureState();
    void buildList();

    engine::Button* btnClose_ = nullptr;
    engine::Node* panelGroup_ = nullptr;
    engine::Widget* panelUp_ = nullptr;
    engine::Node* imgUpMark_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* templateHeroTitle_ = nullptr;
    engine::Widget* templateHero_ = nullptr;
    engine::Widget* templateStageTitle_ = nullptr;
    engine::Widget* templateStage_ = nullptr;

    int64_t category_ = 5, page_ = 1, group_ = 1;
    Value picture_;
    Value row_;
    int64_t maxStage_ = 0;
    int64_t stage_ = 0;
    int64_t state_ = 0;
    std::map<int64_t, engine::Sprite*> sprites_;
    std::vector<StageRow> rows_;
};

// The activation and stage-up popups share their drawing.
class CollectionCelebration : public ViewBase {
public:
    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }

protected:
    void drawGroup(int64_t page, int64_t group, const Value& picture, const std::string& stage,
                   int64_t bonusStage);

    engine::Widget* panelBg_ = nullptr;
    engine::Node* panelGroup_ = nullptr;
    engine::Node* imgStamp_ = nullptr;
    engine::Node* nodeAttrs_ = nullptr;
    engine::Widget* templateAttr_ = nullptr;
};

class CollectionEventActivePanel final : public CollectionCelebration {
public:
    static constexpr ResourceFile<CollectionEventActivePanel> RESOURCE_FILENAME{
        "ui_tujian_card_active"};
    static constexpr std::string_view kViewName = "city.collection.collection_event_active";
    static constexpr double kFlyFrom = 1200, kFlyDelay = 0.25, kFlySeconds = 0.5;
    static constexpr double kStampAfter = 0.7, kStampFrom = 50, kStampTo = 1.5;
    static constexpr double kStampSeconds = 0.3, kShakeAfter = 0.2, kShakeStep = 0.1;

    void onCreate(Args args) override;

    engine::Node* groupPanel() const { return panelGroup_; }
    engine::Node* stamp() const { return imgStamp_; }
    engine::Widget* background() const { return panelBg_; }
};

class CollectionEventUpPanel final : public CollectionCelebration {
public:
    static constexpr ResourceFile<CollectionEventUpPanel> RESOURCE_FILENAME{"ui_tujian_card_up"};
    static constexpr std::string_view kViewName = "city.collection.collection_event_up";

    void onCreate(Args args) override;
};
