#pragma once
// HandBookView ("city.card.handbook"): every hero of the handbook, by qualification tab, five to
// a row; a cell opens the hero's page ("city.card.handbookitem") or, for a coming-soon hero, says
// so. The tab lists are kept across openings until the tables load again (handbook_data); the
// owned set is taken once at opening. Static once built: nothing is registered.
//
// Model: a tab change empties the list and fills it by a cooperative task that yields before
// each new row, two resumes a frame within a budget of 15, after which the rest comes in one
// frame.

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class HandBookView final : public ViewBase {
public:
    static constexpr ResourceFile<HandBookView> RESOURCE_FILENAME{"ui_handbook"};
    static constexpr int kPerRow = 5;
    // A cell's x in its row: 100 + 199 x its column.
    static constexpr double kFirstX = 100;
    static constexpr double kColumnStep = 199;
    static constexpr int kTaskBudget = 15;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // The tab's button; the chosen one is ignored.
    void onChangePage(engine::Widget* tab);

    // --- What tests read ------------------------------------------------------------------
    engine::ListView* list() const { return list_; }
    const std::vector<int64_t>& shown() const { return shown_; }
    // The cell of a shown hero; null before its row is built.
    engine::Widget* cellOf(int64_t heroId) const;

private:
    engine::Task fillList();
    void fillCell(engine::Widget& cell, int64_t heroId);
    void tapCell(int64_t heroId);
    int64_t tabQualification(engine::Widget* tab) const;

    engine::ListView* list_ = nullptr;
    engine::Widget* row_ = nullptr;
    engine::Widget* cell_ = nullptr;
    engine::Widget* title_ = nullptr;
    std::vector<engine::Widget*> tabs_;
    engine::Widget* chosen_ = nullptr;
    std::set<int64_t> owned_;
    std::vector<int64_t> shown_;
    std::vector<std::pair<int64_t, Ref<engine::Widget>>> cells_;
};
