#pragma once
// CardView ("city.card.card"): the hero roster. One scrolling list holds the grid of owned heroes
// (and summonable ones, first) and below it the grid of missing heroes with their fragment
// progress; tabs narrow both grids to one battle position or show the preset teams, and the
// filter popup ("city.card.card_filter") narrows them by qualification and combo type.
//
// Model: resetView notes the scroll percentage and, only while the roster is the topmost stacked
// view, builds the entries (card_roster::updateData) and applies them: a hero whose entry changed
// gets a fresh cell, queued for a cooperative task that fills the first queued cell on the next
// frame and the rest in that same frame, then sets the badges, culls the cells outside the list's
// band, starts the summon labels' pulse and raises the guide flag. Every tab change sorts and
// filters both grids and lays them out again. Cells are the screen's own (retained in cells_)
// and all go when the close button releases them.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/city/card/card_roster.h"

namespace engine {
class Button;
class ListView;
class Widget;
}  // namespace engine

class CardView final : public ViewBase {
public:
    static constexpr ResourceFile<CardView> RESOURCE_FILENAME{"ui_card"};
    static constexpr std::string_view kViewName = "city.card.card";
    static constexpr std::string_view kCellName = "img_item";
    // Five cells a row, 21 apart across and 55 down, a bottom margin of 20.
    static constexpr int kPerRow = 5;
    static constexpr engine::Vec2 kCellGap{21, 55};
    static constexpr double kBottomMargin = 20;
    static constexpr double kNoTitleHeight = 90;
    static constexpr double kPulseSeconds = 0.8;

    enum class SkipData { No, Yes };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    // The guide flag rises when the cells are filled, not after a fixed delay.
    void onWaitNewbieGuideOpenFlag() override {}

    void resetView(SkipData skip = SkipData::No);
    // The tab's button ("btn_all", "btn_qf", "btn_zj", "btn_hw", "btn_team").
    void onChangePage(engine::Widget* tab);

    // The guide's focus on a hero: the cell's world rectangle and name, after scrolling it into
    // the band; nothing for a hero without a cell.
    struct GuideFocus {
        engine::Rect rect;
        std::string name;
    };
    std::optional<GuideFocus> setGuideCardInView(int64_t heroId);

    // --- What tests read ------------------------------------------------------------------
    const card_roster::Entries& process() const { return process_; }
    const std::vector<int64_t>& ownedOrder() const { return owned_; }
    const std::vector<int64_t>& noOrder() const { return no_; }
    engine::Widget* cellOf(int64_t heroId) const;
    // Whether the cell passed the tab and the filter.
    bool cellPassed(int64_t heroId) const;
    const Value& filterConfig() const { return filterConfig_; }
    engine::ListView* list() const { return list_; }
    engine::Widget* noTitle() const { return noTitle_; }
    bool cullSkipPending() const { return skipCull_; }
    // The owned, non-summonable heroes shown, in display order: what a tap hands the hub.
    std::vector<int64_t> hubList() const;
    void hideOuterViewItems();

    // Shows the sprite frame in the image view, when the node is one and the frame is loaded.
    static void loadFrameIfExists(engine::Node* node, const std::string& frame);
    // The star-1 qualification (1 when the row has none); nil without the row.
    static Value starOneQualification(int64_t heroId);

private:
    card_roster::Sources sources() const;
    void wireTabs();
    void checkData(card_roster::Entries next);
    engine::Task fillCells();
    void afterFill();
    void refreshHero(int64_t heroId);
    void refreshHaveHero(engine::Widget& cell, int64_t heroId, const card_roster::Entry& e);
    void refreshNoHero(engine::Widget& cell, int64_t heroId, const card_roster::Entry& e);
    void refreshFullSPHero(engine::Widget& cell, int64_t heroId);
    void tapOwned(int64_t heroId);
    void tapMissing(int64_t heroId);
    void tapSummon(int64_t heroId);
    void arrangeGrid(std::vector<int64_t>& heroes, engine::Widget* grid, int64_t position);
    void checkRedDot();
    void clearAllHeroCard();
    int64_t tabPosition(engine::Widget* tab) const;
    engine::Widget* chosenTab() const;
    bool isTopView() const;

    engine::ListView* list_ = nullptr;
    engine::Widget* haveNode_ = nullptr;
    engine::Widget* noTitle_ = nullptr;
    engine::Widget* noNode_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Widget* overlay_ = nullptr;
    engine::Widget* teamHost_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnTujian_ = nullptr;
    engine::Button* btnFilter_ = nullptr;
    std::vector<engine::Widget*> tabs_;

    card_roster::Entries process_;
    std::map<int64_t, Ref<engine::Widget>> cells_;
    std::map<int64_t, bool> passed_;
    std::vector<int64_t> pendingFill_;
    // Heroes without the rows of a cell, logged once each.
    std::set<int64_t> noCellLogged_;
    std::vector<WeakRef<engine::Node>> pulsing_;
    double pulseStart_ = -1;
    std::vector<int64_t> owned_;
    std::vector<int64_t> no_;
    Value filterConfig_;
    Ref<ViewBase> teamPanel_;
    bool skipCull_ = false;
};
