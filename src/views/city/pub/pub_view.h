#pragma once
// PubView ("city.pub.pub_new"): the recruitment screen, one page per kind of draw, stacked over
// the city with (pageShowId, drawCardId), both optional.
//
// Model: the pages come from the `draw_card` rows (openCtrl 1, and 2 while a running rate-up
// activity lists the row) and are built when the screen opens and again when the shown page's
// featured end time passes. A page shows its one-draw and ten-draw prices, the free draws left
// with the one next-free countdown, the guarantee counters, the wish anchor ring and the time
// left. The draws go through the draw service; each success opens the result screen, whose close
// ("draw_card_refresh_view") refreshes the free draws and bursts the souls gained. The featured
// plans are fetched on opening; their reply redraws the page shown as a page change does.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class ProgressTimer;
class Text;
class Widget;
}  // namespace engine

class PubView final : public ViewBase {
public:
    static constexpr ResourceFile<PubView> RESOURCE_FILENAME{"ui_draw_new"};
    static constexpr std::string_view kViewName = "city.pub.pub_new";
    // The rate-up activities whose first row opens featured pages.
    static constexpr int64_t kRateUpActivities[] = {168, 169, 170, 178, 187, 301};
    static constexpr double kDrawInterval = 1;
    static constexpr int kMaxSoulIcons = 100;
    static constexpr double kSoulStep = 0.002;
    static constexpr double kSoulGap = 0.1;
    static constexpr double kSoulSpread = 250;
    // The ring's full arc is this share of a circle.
    static constexpr double kRingArc = 73;

    struct PageDraws {
        int64_t one = 0;  // draw card ids, 0 when the page lacks one
        int64_t ten = 0;
    };
    // The guide's focus on a page button.
    struct GuideFocus {
        engine::Rect rect;
        std::string name;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void showPage(std::optional<int64_t> page);
    void resetFreeTimes();
    void resetAnchor(int64_t drawCardId);
    void showActivityTime();
    void onDrawCard(int times);
    // The world rectangle and name of the page's button; nothing for a page without one.
    std::optional<GuideFocus> setDrawInView(const Value& pageShowId) const;

    std::optional<int64_t> currentPage() const { return curPageShowId_; }
    const std::map<int64_t, PageDraws>& pages() const { return pageTb_; }
    static std::string pageButtonName(int64_t page) { return "btn_page_" + std::to_string(page); }

private:
    void buildPages(std::optional<int64_t> page, const Value& drawCardId);
    void showPageArt(int64_t page, const Value& row);
    void setPrice(engine::Node* holder, int64_t drawCardId);
    void startNextFreeTimer(double resetTime);
    void playSouls(const Value& souls);
    Value activityDrawData(int64_t drawCardId) const;
    Value activityOf(int64_t drawCardId) const;
    int64_t oneDrawId() const;

    engine::Node* nodePages_ = nullptr;
    engine::ImageView* imgSector_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::ImageView* imgBaodi_ = nullptr;
    engine::Node* nodeAni_ = nullptr;
    engine::Node* nodeCloud_ = nullptr;
    engine::Widget* panelFree_ = nullptr;
    engine::Text* labFree_ = nullptr;
    engine::Node* nodePrice1_ = nullptr;
    engine::Node* nodePrice10_ = nullptr;
    engine::ImageView* imgNextFree_ = nullptr;
    engine::Text* labNextFree_ = nullptr;
    engine::Text* labBaodi1_ = nullptr;
    engine::Text* labBaodi2_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* nodeSoul_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnOne_ = nullptr;
    engine::Button* btnTen_ = nullptr;
    engine::Button* btnRatio_ = nullptr;
    engine::Button* btnAnchor_ = nullptr;
    engine::Node* nodeAnchorRing_ = nullptr;
    engine::Node* nodeAnchorItem_ = nullptr;
    engine::Text* labAnchor_ = nullptr;
    engine::Button* btnInfo_ = nullptr;
    engine::Button* btnTujian_ = nullptr;
    engine::Button* btnLonghun_ = nullptr;
    engine::Button* btnChongbang_ = nullptr;

    std::map<int64_t, PageDraws> pageTb_;
    std::map<int64_t, engine::Button*> pageBtnTb_;
    std::optional<int64_t> curPageShowId_;
    Value openDrawCardId_;
    Value countDownTime_;
    Value activityDrawData_;
    Ref<engine::ProgressTimer> ring_;
    std::optional<int64_t> nextFreeTag_;
};
