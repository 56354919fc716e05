/*
 * Tests a table view that builds cells for the rows in sight and takes them from a queue when it
 * can. The table asks its data source for a count, a size per index and a cell per index, and lays
 * the cells out when reloadData is called. The fixture's source records which indexes were filled
 * and how often an old cell came back. World y goes up, so in the default top-down order index 0
 * has the highest offset.
 */
#include "engine/ui/table_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "presentation_fixture.h"

namespace {

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

// A vertical table 100 x 200 at the scene's origin over `count` cells 100 x 50 (cell 3: 100).
class TableTest : public PresentationFixture {
protected:
    // The count is captured by value because the table goes on calling the source after this
    // function has returned.
    Ref<TableView> table(int count) {
        Ref<TableView> t = TableView::create({100, 200});
        t->setDataSource({
            [count](TableView&) { return count; },
            [](TableView&, int idx) { return Size(100, idx == 3 ? 100 : 50); },
            [this](TableView& view, int idx) {
                // The queue is tried first and a new cell is made when it is empty. A reused cell
                // still has its earlier contents, so a source that shows data must fill it again.
                Ref<TableViewCell> cell = view.dequeueCell();
                if (cell)
                    ++reused_;
                else
                    cell = TableViewCell::create();
                filled_.push_back(idx);
                return cell;
            },
        });
        scene().addChild(t);
        t->reloadData();
        return t;
    }
    // An index without a live cell gives null, so the result lists just the cells that exist now,
    // in index order.
    static std::vector<int> shown(const TableView& t) {
        std::vector<int> out;
        for (int i = 0; i < t.numberOfCells(); ++i)
            if (t.cellAtIndex(i)) out.push_back(i);
        return out;
    }

    int reused_ = 0;
    std::vector<int> filled_;
};

TEST_F(TableTest, OnlyTheCellsInViewExistAndTheOthersAreReused) {
    Ref<TableView> t = table(10);
    // Heights 50, 50, 50, 100, 50 ...: 550 in all; index 0 at the top.
    EXPECT_EQ(t->getInnerContainerSize(), Size(100, 550));
    // An offset is a cell's lower edge measured from the bottom. Index 0 ends 50 below the top, at
    // 550 - 50 = 500; index 3 ends at 550 - 250 = 300.
    EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 500));
    EXPECT_EQ(t->offsetFromIndex(3), Vec2(0, 300));
    // At the top the view shows y 350..550 of the container. Cell 3 covers 300..400, so it is half
    // in sight and must exist.
    EXPECT_EQ(shown(*t), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t->getInnerContainer()->getChildrenCount(), 4u);
    EXPECT_EQ(t->cellAtIndex(3)->getIdx(), 3);

    // Scrolled to the bottom: the first cells are queued and filled again for the last ones.
    t->jumpToBottom();
    // The view now shows y 0..200, which is four cells of 50. The jump skips 4 and 5, so they are
    // not built on the way.
    EXPECT_EQ(shown(*t), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(t->getInnerContainer()->getChildrenCount(), 4u);
    EXPECT_EQ(reused_, 4);
    EXPECT_EQ(t->cellAtIndex(9)->getPosition(), Vec2(0, 0));

    // Fewer cells on a reload; a view larger than its cells keeps its own height.
    filled_.clear();
    Ref<TableView> small = table(2);
    EXPECT_EQ(small->getInnerContainerSize(), Size(100, 200));
    EXPECT_EQ(filled_, (std::vector<int>{0, 1}));
    // Two cells need 100 of the 200, and they stay at the top: index 1 is at 200 - 100 = 100, not
    // at 0.
    EXPECT_EQ(small->offsetFromIndex(1), Vec2(0, 100));
}

TEST_F(TableTest, HorizontalAndBottomUpOrders) {
    Ref<TableView> t = TableView::create({100, 50});
    t->setDirection(engine::ScrollDirection::Horizontal);
    t->setDataSource({[](TableView&) { return 5; }, [](TableView&, int) { return Size(40, 50); },
                      [](TableView&, int) { return TableViewCell::create(); }});
    scene().addChild(t);
    t->reloadData();
    EXPECT_EQ(t->getInnerContainerSize(), Size(200, 50));
    EXPECT_EQ(t->offsetFromIndex(2), Vec2(80, 0));
    // Cells are 40 wide, so index 2 covers x 80..120 and reaches into the view of 100; index 3
    // starts at 120, outside it.
    EXPECT_EQ(shown(*t), (std::vector<int>{0, 1, 2}));

    Ref<TableView> up = TableView::create({100, 100});
    up->setVerticalFillOrder(TableView::FillOrder::BottomUp);
    up->setDataSource({[](TableView&) { return 4; }, [](TableView&, int) { return Size(100, 50); },
                       [](TableView&, int) { return TableViewCell::create(); }});
    scene().addChild(up);
    up->reloadData();
    // Filling from the bottom puts index 0 at y 0, and the reload leaves the view showing that end
    // first.
    EXPECT_EQ(up->offsetFromIndex(0), Vec2(0, 0));
    EXPECT_EQ(shown(*up), (std::vector<int>{0, 1}));
}

TEST_F(TableTest, ScrollsAndTapsReachTheirHandlers) {
    Ref<TableView> t = table(10);
    int scrolls = 0;
    std::vector<int> touched;
    t->setOnScroll([&](TableView&) { ++scrolls; });
    t->setOnCellTouched([&](TableView&, TableViewCell& cell) { touched.push_back(cell.getIdx()); });
    // Cell 1 covers y 100..150 of the view.
    engine::touch::tap(Vec2(50, 120));
    EXPECT_EQ(touched, std::vector<int>{1});
    // The finger moves 50 up in four steps. That is a scroll, so no further cell is reported as
    // touched although the drag starts on cell 1.
    engine::touch::drag(Vec2(50, 120), Vec2(50, 170), 4);
    EXPECT_EQ(touched, std::vector<int>{1});
    EXPECT_GT(scrolls, 0);
    // Without a complete source there are no cells.
    Ref<TableView> empty = TableView::create({100, 200});
    empty->reloadData();
    EXPECT_EQ(empty->numberOfCells(), 0);
}

}  // namespace
