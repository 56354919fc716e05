#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "presentation_fixture.h"

namespace {

using engine::ListView;
using engine::ScrollDirection;
using engine::ScrollEventType;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using engine::Widget;

class ScrollTest : public PresentationFixture {
public:
    // A view of 100 x 100 at the origin of the scene.
    template <class T>
    Ref<T> view() {
        auto v = makeRef<T>();
        v->setContentSize(Size(100, 100));
        v->addEventListener([this](ScrollView&, ScrollEventType t) {
            events_.push_back(engine::scrollEventName(t));
        });
        scene().addChild(v);
        return v;
    }
    // A widget item of the given size.
    static Ref<Widget> item(Size s, std::string name = {}) {
        auto w = Widget::create();
        w->setContentSize(s);
        w->setName(std::move(name));
        return w;
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }
    std::vector<std::string> events_;
};

TEST_F(ScrollTest, PercentagesMapToThePositionOfTheInnerContainer) {
    auto v = view<ScrollView>();
    v->setDirection(ScrollDirection::Both);
    v->setInnerContainerSize(Size(300, 500));
    // Starts with the top in view.
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400));
    struct Case {
        double percent;
        double y;  // vertical: 0 % the top, 100 % the bottom
        double x;  // horizontal: 0 % the left, 100 % the right
        double readBack;
    };
    const Case cases[] = {
        {0, -400, 0, 0},  {100, 0, -200, 100}, {40, -240, -80, 40},
        {-5, -400, 0, 0}, {150, 0, -200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        v->jumpToPercentVertical(c.percent);
        v->jumpToPercentHorizontal(c.percent);
        EXPECT_EQ(v->getInnerContainerPosition(), Vec2(c.x, c.y));
        EXPECT_DOUBLE_EQ(v->getScrolledPercentVertical(), c.readBack);
        EXPECT_DOUBLE_EQ(v->getScrolledPercentHorizontal(), c.readBack);
    }
    // Nothing to scroll reads 0 %.
    v->setInnerContainerSize(Size(50, 50));
    EXPECT_EQ(v->getInnerContainerSize(), Size(100, 100));
    EXPECT_EQ(v->getScrolledPercentVertical(), 0);
}

TEST_F(ScrollTest, ChildrenLiveInTheInnerContainerAndItsTopStaysWhenItGrows) {
    auto v = view<ScrollView>();
    v->setInnerContainerSize(Size(100, 300));
    auto child = item(Size(10, 10), "child");
    v->addChild(child);
    EXPECT_EQ(child->getParent(), v->getInnerContainer());
    EXPECT_EQ(v->getChildByName("child"), child.get());
    EXPECT_EQ(v->getChildByPath("child"), child.get());
    EXPECT_EQ(v->getChildrenCount(), 1u);
    v->jumpToPercentVertical(50);  // y = -100: the top edge 100 above the view's top
    v->setInnerContainerSize(Size(100, 400));
    EXPECT_EQ(v->getInnerContainerPosition().y, -200);
    v->removeAllChildren();
    EXPECT_EQ(v->getChildrenCount(), 0u);
}

TEST_F(ScrollTest, AListLaysItsItemsOutFromTheTop) {
    auto list = view<ListView>();
    list->setItemsMargin(10);
    list->setPadding(0, 5, 0, 5);
    list->setGravity(engine::ListViewGravity::Left);
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(item(Size(40, 50)));
    // 5 + 50 + 10 + 50 + 10 + 50 + 5 = 180.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 180));
    const Vec2 expected[] = {{20, 150}, {20, 90}, {20, 30}};  // anchors at the centres
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->getItem(i)->getPosition(), expected[i]);
    }
    list->insertCustomItem(item(Size(40, 20), "first"), 0);
    EXPECT_EQ(list->getItem(0)->getName(), "first");
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(20, 150));
    list->removeItem(0);
    list->removeItem(7);  // out of range: nothing
    EXPECT_EQ(list->getItemCount(), 3u);
    // An item taken away by other means stops being one.
    list->getItem(2)->removeFromParent();
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 120));
}

TEST_F(ScrollTest, AListKeepsItsScrollPercentAcrossARebuild) {
    auto list = view<ListView>();
    auto fill = [&](int n) {
        list->removeAllItems();
        for (int i = 0; i < n; ++i)
            list->pushBackCustomItem(item(Size(100, 50)));
    };
    fill(20);  // inner 1000 for a view of 100
    list->jumpToPercentVertical(40);
    double saved = list->getScrolledPercentVertical();
    Vec2 firstAt = list->getItem(0)->convertToWorldSpace(Vec2());
    EXPECT_DOUBLE_EQ(saved, 40);

    // The rebuild alone shows the top again (the top edge keeps its place only within range) ...
    fill(20);
    EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 0);
    // ... and the saved percentage puts every item back where it was.
    list->jumpToPercentVertical(saved);
    EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 40);
    EXPECT_EQ(list->getItem(0)->convertToWorldSpace(Vec2()), firstAt);
}

TEST_F(ScrollTest, TimedScrollsRunOnTheDirectorsClock) {
    auto v = view<ScrollView>();
    v->setInnerContainerSize(Size(100, 500));
    events_.clear();
    v->scrollToPercentVertical(100, 0.5, engine::Attenuate::No);
    EXPECT_TRUE(v->isAutoScrolling());
    director().runFrames(15);
    EXPECT_NEAR(v->getScrolledPercentVertical(), 50, 1e-9);
    director().runFrames(15);
    EXPECT_DOUBLE_EQ(v->getScrolledPercentVertical(), 100);
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_EQ(count("AUTOSCROLL_ENDED"), 1);
    EXPECT_EQ(count("CONTAINER_MOVED"), 30);
    EXPECT_EQ(count("SCROLL_TO_BOTTOM"), 1);

    // Attenuated scrolls ease out: past half way at half the time.
    v->scrollToPercentVertical(0, 0.5, engine::Attenuate::Yes);
    director().runFrames(15);
    EXPECT_LT(v->getScrolledPercentVertical(), 50);
    director().runFrames(60);
    EXPECT_DOUBLE_EQ(v->getScrolledPercentVertical(), 0);
    EXPECT_EQ(count("SCROLL_TO_TOP"), 1);
}

TEST_F(ScrollTest, ScrollingByAnOffsetStaysInRangeAlongTheViewsAxes) {
    auto v = view<ScrollView>();
    v->setInnerContainerSize(Size(300, 300));  // x from -200 to 0, y from -200 to 0
    struct Case {
        ScrollDirection direction;
        Vec2 offset;
        Vec2 position;  // after the offset, from (0, -200)
    };
    const Case cases[] = {
        {ScrollDirection::Vertical, {-50, 150}, {0, -50}},
        {ScrollDirection::Vertical, {0, 500}, {0, 0}},
        {ScrollDirection::Vertical, {0, -30}, {0, -200}},
        {ScrollDirection::Horizontal, {-150, 80}, {-150, -200}},
        {ScrollDirection::Horizontal, {-900, 0}, {-200, -200}},
        {ScrollDirection::Both, {-20, 30}, {-20, -170}},
        {ScrollDirection::None, {-20, 30}, {0, -200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        v->setDirection(c.direction);
        v->setInnerContainerPosition(Vec2(0, -200));
        v->scrollBy(c.offset);
        EXPECT_EQ(v->getInnerContainerPosition(), c.position);
    }

    // A scroll by offset stops a timed scroll and fires the scroll's events.
    v->setDirection(ScrollDirection::Vertical);
    v->scrollToPercentVertical(100, 0.5, engine::Attenuate::No);
    events_.clear();
    v->scrollBy(Vec2(0, 500));
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_EQ(events_,
              (std::vector<std::string>{"SCROLLING", "CONTAINER_MOVED", "SCROLL_TO_BOTTOM"}));
    director().runFrames(30);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollTest, DraggingOverAnItemCancelsItsTapAndScrolls) {
    auto list = view<ListView>();
    int clicks = 0;
    std::vector<std::string> itemEvents;
    for (int i = 0; i < 10; ++i) {
        auto b = engine::Button::create();
        b->setContentSize(Size(100, 50));
        b->addClickEventListener([&](Widget&) { ++clicks; });
        b->addTouchEventListener([&](Widget&, engine::TouchEventType t) {
            itemEvents.push_back(engine::touchEventName(t));
        });
        list->pushBackCustomItem(b);
    }
    // The first item covers y 50..100 of the view. A short tap clicks it.
    engine::touch::tap(Vec2(50, 75));
    EXPECT_EQ(clicks, 1);

    // Dragging 80 up in 4 steps: the first step passes the cancel distance.
    itemEvents.clear();
    engine::touch::drag(Vec2(50, 75), Vec2(50, 155), 4);
    EXPECT_EQ(clicks, 1);
    // The item still sees the moves; its touch ends as cancelled, without a click.
    EXPECT_EQ(itemEvents,
              (std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "cancelled"}));
    // Inner 500 for a view of 100: 80 of 400 is 20 %.
    EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 20);
    EXPECT_EQ(count("SCROLLING_BEGAN"), 1);
    EXPECT_EQ(count("SCROLLING_ENDED"), 1);

    // A move shorter than the cancel distance still clicks.
    engine::touch::drag(Vec2(50, 75), Vec2(50, 78), 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollTest, BouncePastAnEdgeSpringsBack) {
    auto v = view<ScrollView>();
    v->setInnerContainerSize(Size(100, 300));
    v->setBounceEnabled(true);
    // Dragging down at the top pulls the content past its range at half speed.
    engine::touch::drag(Vec2(50, 50), Vec2(50, 10), 1);
    EXPECT_EQ(v->getInnerContainerPosition().y, -220);
    EXPECT_EQ(count("BOUNCE_TOP"), 1);
    director().runSeconds(engine::ScrollView::kBounceBackSeconds);
    EXPECT_EQ(v->getInnerContainerPosition().y, -200);
    EXPECT_EQ(count("AUTOSCROLL_ENDED"), 1);

    // Without bounce the content stops at the edge.
    v->setBounceEnabled(false);
    engine::touch::drag(Vec2(50, 50), Vec2(50, 10), 1);
    EXPECT_EQ(v->getInnerContainerPosition().y, -200);
}

TEST_F(ScrollTest, NestedContainersLeaveDragsAlongTheirOtherAxisToTheOuterOne) {
    auto pages = view<engine::PageView>();
    auto list = ListView::create();
    list->setContentSize(Size(100, 100));
    for (int i = 0; i < 10; ++i) {
        auto b = engine::Button::create();
        b->setContentSize(Size(100, 50));
        list->pushBackCustomItem(b);
    }
    pages->addPage(list);
    pages->addPage(item(Size(10, 10)));

    // Up and down scrolls the list; sideways turns the page.
    engine::touch::drag(Vec2(50, 75), Vec2(52, 115), 2);
    EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 10);
    EXPECT_EQ(pages->getInnerContainerPosition().x, 0);
    engine::touch::drag(Vec2(80, 75), Vec2(40, 77), 2);
    director().runSeconds(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 10);
}

TEST_F(ScrollTest, APageViewSnapsToPages) {
    auto pages = view<engine::PageView>();
    int turns = 0;
    pages->addPageEventListener([&](engine::PageView&, engine::PageViewEventType) { ++turns; });
    for (int i = 0; i < 3; ++i)
        pages->addPage(item(Size(10, 10)));
    EXPECT_EQ(pages->getPages()[1]->getContentSize(), Size(100, 100));
    EXPECT_EQ(pages->getCurrentPageIndex(), 0u);

    struct Case {
        double dragX;  // from x 80
        size_t page;
    };
    // -5 is within the cancel distance: no drag, no turn. Past the last page it bounces back.
    const Case cases[] = {{-30, 1}, {-5, 1}, {-40, 2}, {-40, 2}, {20, 1}, {60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragX);
        engine::touch::drag(Vec2(80, 50), Vec2(80 + c.dragX, 50), 2);
        director().runSeconds(1);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page);
        EXPECT_EQ(pages->getInnerContainerPosition().x, -100.0 * static_cast<double>(c.page));
    }
    EXPECT_EQ(turns, 5);
    pages->setCurrentPageIndex(9);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2u);
    pages->scrollToPage(1, 0);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
}

}  // namespace
