#pragma once
// CollectionGroupView ("city.collection.collection_event", layout "ui_tujian_card"): the hero
// groups of the collection by page, six pictures to a view page. A group whose heroes are all
// owned is activated from its picture; a tap elsewhere on it opens its detail. The reward area
// claims the page's completion reward; the rule button shows the bonuses of every stage reached.
//
// Order: onCreate records the group pictures from their layout, makes the page buttons and
// selects the first page, which reads the page's data and builds and draws its groups. An
// activation toasts its reward, stacks the activation popup 0.1 s later and redraws at 0.2 s;
// "red_dot_update" redraws the groups and the reward area. Argument: the category (5).

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class PageView;
class Sprite;
class Text;
class Widget;
}  // namespace engine

class CollectionGroupView final : public ViewBase {
public:
    static constexpr ResourceFile<CollectionGroupView> RESOURCE_FILENAME{"ui_tujian_card"};
    static constexpr std::string_view kViewName = "city.collection.collection_event";
    static constexpr double kPressScale = 0.51;
    static constexpr double kActiveDelay = 0.1, kRedrawDelay = 0.2;
    static constexpr double kRowGap = 10;

    struct Group {
        int64_t id = 0;
        engine::Widget* widget = nullptr;
        std::map<int64_t, engine::Sprite*> sprites;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void selectPage(size_t index);  // from 0
    void activate(int64_t group);
    void openDetail(int64_t group);
    void toggleSummary();
    void onRewardTap();

    // Page id -> group id -> {spBgFrame, cards}.
    const Value& pictures() const { return pictures_; }
    int64_t page() const { return page_; }
    const std::vector<Group>& groups() const { return groups_; }
    engine::PageView* pageView() const { return pvGroup_; }
    engine::Widget* summary() const { return panelAttr_; }

private:
    void recordPictures();
    void readPage();
    void buildGroups();
    void refreshGroups();
    void drawReward();
    int64_t groupState(int64_t group) const;

    engine::Button* btnBack_ = nullptr;
    engine::ListView* listPage_ = nullptr;
    engine::Button* templatePage_ = nullptr;
    engine::PageView* pvGroup_ = nullptr;
    engine::Widget* templatePageView_ = nullptr;
    engine::Widget* templateGroup_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Widget* panelAttr_ = nullptr;
    engine::Widget* templateAttrRow_ = nullptr;
    engine::Text* labProgress_ = nullptr;
    engine::LoadingBar* barReward_ = nullptr;
    engine::Widget* panelRewardTouch_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Widget* imgReceived_ = nullptr;

    std::vector<engine::Button*> pageButtons_;
    std::vector<int64_t> pageIds_;
    engine::Size summarySize_;
    double grown_ = 0;  // the summary's growth above its layout size
    Value pictures_;
    int64_t page_ = 1;
    Value record_;
    Value state_;
    Value pageRow_;
    int64_t count_ = 0;
    bool complete_ = false;
    bool received_ = false;
    std::vector<Group> groups_;
};
