#pragma once
// CollectionCommonView ("city.collection.collection_common", layout "ui_tujian_zb"): one item
// category of the collection (1 equipment, 2 treasures, 3 weapons) by quality pages. The grid
// lists the page's items, dark until activated; the centre shows the chosen item large, and a tap
// on it activates an item the player holds; the reward area claims the page's completion reward.
//
// Order: onCreate makes the page buttons and selects the first page, which reads the page's
// data, builds the grid (its first item chosen) and draws the reward area and the badges. A
// request that succeeds recomputes the category's state and redraws what it changed;
// "red_dot_update" refreshes the badges. Argument: the category.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class CollectionCommonView final : public ViewBase {
public:
    static constexpr ResourceFile<CollectionCommonView> RESOURCE_FILENAME{"ui_tujian_zb"};
    static constexpr std::string_view kViewName = "city.collection.collection_common";
    static constexpr size_t kPerRow = 4;
    static constexpr double kSelectedScale = 1.23;
    static constexpr double kPictureScale = 1.5;
    static constexpr double kToastRise = 50;

    struct PageButton {
        engine::Button* button = nullptr;
        int64_t index = 0;  // from 1
        int64_t subType = 0;
        int64_t quality = 0;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void selectPage(size_t index);  // from 0
    void selectItem(int64_t itemId);
    void tryActivate();
    void onRewardTap();
    void onGet();

    int64_t category() const { return category_; }
    const std::vector<PageButton>& pageButtons() const { return pages_; }
    size_t currentPage() const { return page_; }
    int64_t currentItem() const { return itemId_; }
    const std::vector<int64_t>& gridItems() const { return gridIds_; }
    engine::Node* iconOf(int64_t itemId) const;

private:
    void readState();
    void readPage();
    void buildGrid();
    void drawCenter();
    void drawReward();
    void refreshBadges();
    void sendActivation();
    bool pageHasCanActive(const PageButton& page) const;
    int64_t itemState(int64_t itemId) const;

    engine::Button* btnBack_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::ImageView* imgContentBg_ = nullptr;
    engine::ImageView* imgSideBg_ = nullptr;
    engine::ListView* listPage_ = nullptr;
    engine::Button* templatePage_ = nullptr;
    engine::ListView* listItem_ = nullptr;
    engine::Widget* templateRow_ = nullptr;
    engine::Widget* imgSelected_ = nullptr;
    engine::ImageView* imgCenterBg_ = nullptr;
    engine::Node* nodePic_ = nullptr;
    engine::Widget* panelTouch_ = nullptr;
    engine::Widget* imgActive_ = nullptr;
    engine::Node* nodeExp_ = nullptr;
    engine::Text* labExp_ = nullptr;
    engine::Button* btnGet_ = nullptr;
    engine::Widget* panelInfoH_ = nullptr;
    engine::Widget* panelInfoV_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* labDescV_ = nullptr;
    engine::Text* labProgress_ = nullptr;
    engine::LoadingBar* barReward_ = nullptr;
    engine::Widget* panelRewardTouch_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Widget* imgReceived_ = nullptr;

    int64_t category_ = 1;
    int64_t itemType_ = 0;
    std::vector<PageButton> pages_;
    size_t page_ = 0;
    Value record_;
    Value state_;
    Value pageRow_;
    Value activated_;  // item id -> true
    int64_t count_ = 0;
    bool complete_ = false;
    bool received_ = false;
    std::vector<int64_t> gridIds_;
    std::map<int64_t, engine::Node*> icons_;
    int64_t itemId_ = 0;
    double activeScale_ = 1;
};
