/*
 * Lays out only the cells that meet the visible range and recycles the rest through a queue.
 * reloadData() caches sizes and start offsets, which offsetFromIndex() turns into positions and
 * layoutCells() tests against the scroll position. Container moves arrive in fire() and run the
 * layout again. Cells move between shown_ and queue_, while sizes_ and starts_ stay parallel, one
 * entry per index. After changing the data, call reloadData(), since layout reads the cached
 * sizes.
 */
#include "engine/ui/table_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ref<TableView> TableView::create(Size viewSize) {
    Ref<TableView> view = makeRef<TableView>();
    view->setContentSize(viewSize);
    return view;
}

// Queues the shown cells first, so cellAtIndex can reuse them in the layout at the end. Sizes of
// 30, 50 and 20 along the axis give starts of 0, 30 and 80 and an extent of 100.
void TableView::reloadData() {
    for (auto& [idx, cell] : shown_) {
        cell->removeFromParent();
        cell->setIdx(-1);
        queue_.push_back(cell);
    }
    shown_.clear();
    sizes_.clear();
    starts_.clear();
    extent_ = 0;
    if (source_.numberOfCells && source_.cellSize && source_.cellAtIndex) {
        const int n = std::max(0, source_.numberOfCells(*this));
        for (int i = 0; i < n; ++i) {
            const Size s = source_.cellSize(*this, i);
            starts_.push_back(extent_);
            sizes_.push_back(s);
            extent_ += vertical() ? s.height : s.width;
        }
    }
    const Size view = getContentSize();
    // The container is never smaller than the view along the scroll axis, so short content still
    // has a full view to be placed in.
    setInnerContainerSize(vertical() ? Size(view.width, std::max(extent_, view.height))
                                     : Size(std::max(extent_, view.width), view.height));
    if (vertical() && order_ == FillOrder::TopDown)
        jumpToTop();
    else if (vertical())
        jumpToBottom();
    else
        jumpToLeft();
    layoutCells();
}

Ref<TableViewCell> TableView::dequeueCell() {
    if (queue_.empty()) return nullptr;
    Ref<TableViewCell> cell = queue_.back();
    queue_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = shown_.find(idx);
    return it == shown_.end() ? nullptr : it->second.get();
}

// In TopDown order the start is measured from the top, while positions count from the bottom. With
// an inner height of 100, a cell starting at 30 with height 50 lies at y = 100 - 30 - 50 = 20. An
// index out of range yields a default vector.
Vec2 TableView::offsetFromIndex(int idx) const {
    if (idx < 0 || idx >= numberOfCells()) return {};
    const auto i = static_cast<size_t>(idx);
    if (!vertical()) return {starts_[i], 0};
    const double inner = getInnerContainerSize().height;
    if (order_ == FillOrder::BottomUp) return {0, starts_[i]};
    return {0, inner - starts_[i] - sizes_[i].height};
}

void TableView::layoutCells() {
    // Cells made or queued here move the content of no one; a nested call has nothing to add.
    if (laying_ || !source_.cellAtIndex) return;
    laying_ = true;
    // Resets laying_ on every way out, including an exception from the source's callback; a flag
    // left set would block all later layouts.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{laying_};
    const Vec2 pos = getInnerContainerPosition();
    const Size view = getContentSize();
    // The container moves opposite to the visible range: at y = -40 with a view height of 100, the
    // range is 40 to 140.
    const double lo = vertical() ? -pos.y : -pos.x;
    const double hi = lo + (vertical() ? view.height : view.width);
    auto inView = [&](int idx) {
        const Vec2 at = offsetFromIndex(idx);
        const Size s = sizes_[static_cast<size_t>(idx)];
        const double a = vertical() ? at.y : at.x;
        const double b = a + (vertical() ? s.height : s.width);
        // Strict comparisons leave out a cell that merely touches an edge of the range.
        return b > lo && a < hi;
    };
    // Cells that left are queued before new ones are requested, so the source can dequeue them in
    // the same pass. The index is checked before inView(), which reads sizes_ unchecked.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first < numberOfCells() && inView(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        it->second->setIdx(-1);
        queue_.push_back(it->second);
        it = shown_.erase(it);
    }
    for (int idx = 0; idx < numberOfCells(); ++idx) {
        if (shown_.count(idx) || !inView(idx)) continue;
        Ref<TableViewCell> cell = source_.cellAtIndex(*this, idx);
        // A null cell leaves its index out of shown_, so the next layout asks the source for it
        // again.
        if (!cell) continue;
        cell->setIdx(idx);
        cell->setAnchorPoint({0, 0});
        cell->setPosition(offsetFromIndex(idx));
        if (cell->getParent() != getInnerContainer()) {
            cell->removeFromParent();
            getInnerContainer()->addChild(cell);
        }
        shown_[idx] = cell;
    }
}

// Cells are laid out before onScroll_ runs, so the listener sees those for the new position. The
// reference and the copied function allow it to release the view or replace the callback.
void TableView::fire(ScrollEventType type) {
    if (type == ScrollEventType::ContainerMoved) {
        Ref<Node> protector(this);
        layoutCells();
        if (onScroll_) {
            std::function<void(TableView&)> fn = onScroll_;
            fn(*this);
        }
    }
    ScrollView::fire(type);
}

void TableView::onTouchEnded(Touch& touch) {
    const Vec2 moved = touch.location - touch.startLocation;
    ScrollView::onTouchEnded(touch);
    if (!onCellTouched_) return;
    // Movement is compared on each axis separately; reaching the limit on either one means the
    // touch was not a tap.
    if (std::abs(moved.x) >= kChildCancelDistance || std::abs(moved.y) >= kChildCancelDistance)
        return;
    const Vec2 p = getInnerContainer()->convertToNodeSpace(touch.location);
    for (auto& [idx, cell] : shown_) {
        const Vec2 at = cell->getPosition();
        const Size s = sizes_[static_cast<size_t>(idx)];
        // The lower and left edges belong to the cell, the upper and right ones do not, so a tap
        // on a shared edge hits one cell.
        if (p.x >= at.x && p.x < at.x + s.width && p.y >= at.y && p.y < at.y + s.height) {
            // The callback may reload the table and empty shown_, so the cell is held by its own
            // reference and the loop returns without touching the iterator again.
            Ref<TableViewCell> hit = cell;
            std::function<void(TableView&, TableViewCell&)> fn = onCellTouched_;
            fn(*this, *hit);
            return;
        }
    }
}

}  // namespace engine
