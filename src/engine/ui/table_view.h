#pragma once
// TableView: a scroll view whose cells come one per index from its data source and are reused.
//
// Model:
// - Indexes run from 0. reloadData() asks the source for the count and every cell's size, sizes
//   the inner container to hold the cells edge to edge along the scroll axis and shows the cells
//   in view; a vertical view puts index 0 at the top (TopDown) or at the bottom (BottomUp), a
//   horizontal one at the left.
// - Only the cells that meet the visible area are children of the inner container. A cell that
//   leaves it is taken out and queued; the source's cellAtIndex takes a queued cell with
//   dequeueCell() and fills it for its new index, or makes a new one.
// - Every move of the content (ContainerMoved) shows and queues cells again, then calls onScroll
//   before the scroll view's own listener. A tap on a cell (a touch that did not scroll the view)
//   calls onCellTouched with it.

#include <functional>
#include <map>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace engine {

class TableViewCell : public Node {
public:
    static Ref<TableViewCell> create() { return makeRef<TableViewCell>(); }
    const char* typeName() const override { return "TableViewCell"; }
    // The index the cell shows; -1 while queued.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }

private:
    int idx_ = -1;
};

class TableView : public ScrollView {
public:
    enum class FillOrder { TopDown, BottomUp };
    struct DataSource {
        std::function<int(TableView&)> numberOfCells;
        std::function<Size(TableView&, int idx)> cellSize;
        std::function<Ref<TableViewCell>(TableView&, int idx)> cellAtIndex;
    };

    static Ref<TableView> create(Size viewSize);
    const char* typeName() const override { return "TableView"; }

    void setDataSource(DataSource source) { source_ = std::move(source); }
    void setVerticalFillOrder(FillOrder order) { order_ = order; }
    FillOrder getVerticalFillOrder() const { return order_; }
    void setOnScroll(std::function<void(TableView&)> fn) { onScroll_ = std::move(fn); }
    void setOnZoom(std::function<void(TableView&)> fn) { onZoom_ = std::move(fn); }
    void setOnCellTouched(std::function<void(TableView&, TableViewCell&)> fn) {
        onCellTouched_ = std::move(fn);
    }

    // Asks the source again and shows the cells in view; without a complete source, no cells.
    void reloadData();
    // A queued cell, or null when none waits.
    Ref<TableViewCell> dequeueCell();
    // The shown cell of the index; null when it is not in view.
    TableViewCell* cellAtIndex(int idx) const;
    int numberOfCells() const { return static_cast<int>(sizes_.size()); }
    // The lower-left corner of the index's cell in the inner container.
    Vec2 offsetFromIndex(int idx) const;

protected:
    void fire(ScrollEventType type) override;
    void onTouchEnded(Touch& touch) override;

private:
    bool vertical() const { return getDirection() != ScrollDirection::Horizontal; }
    void layoutCells();

    DataSource source_;
    FillOrder order_ = FillOrder::TopDown;
    std::function<void(TableView&)> onScroll_;
    std::function<void(TableView&)> onZoom_;
    std::function<void(TableView&, TableViewCell&)> onCellTouched_;
    std::vector<Size> sizes_;
    std::vector<double> starts_;  // along the axis, from index 0's edge
    double extent_ = 0;
    std::map<int, Ref<TableViewCell>> shown_;
    std::vector<Ref<TableViewCell>> queue_;
    bool laying_ = false;
};

}  // namespace engine
