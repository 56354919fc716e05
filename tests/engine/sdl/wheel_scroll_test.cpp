/*
 * Drives scrollWheelAt with world points and notch counts, and checks both its return value and
 * where the inner containers end up. One test lays scroll views over and beside one another to see
 * which of them takes the wheel; the other turns the pages of a page view. The views are added to
 * the fixture's scene first, because that scene is what the function is given to search.
 */
#include "engine/sdl/wheel_scroll.h"

#include <gtest/gtest.h>

#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "presentation_fixture.h"

namespace {

using engine::ScrollDirection;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;

// World units that one whole notch moves an inner container; half a notch moves it 40.
constexpr double kStep = 80;

class WheelScroll : public PresentationFixture {
public:
    static Ref<ScrollView> makeView(ScrollDirection d, Size view, Size inner, Vec2 at) {
        auto v = ScrollView::create();
        v->setAnchorPoint(Vec2(0, 0));
        v->setDirection(d);
        v->setContentSize(view);
        v->setInnerContainerSize(inner);
        v->setPosition(at);
        return v;
    }
};

TEST_F(WheelScroll, TheTopMostViewUnderThePointerAlongTheWheelsAxisScrolls) {
    // A vertical list with a sideways strip in it, and a sideways strip on its own.
    auto outer = makeView(ScrollDirection::Vertical, {100, 100}, {100, 300}, {0, 0});
    auto strip = makeView(ScrollDirection::Horizontal, {100, 50}, {400, 50}, {0, 230});
    outer->addChild(strip);  // at world y 30..80 while the list shows its top
    auto lone = makeView(ScrollDirection::Horizontal, {50, 50}, {200, 50}, {150, 0});
    scene().addChild(outer);
    scene().addChild(lone);

    struct Case {
        const char* what;
        Vec2 at;
        Vec2 notches;
        bool taken;
        Vec2 outerAfter;  // from (0, -200)
        Vec2 stripAfter;  // from (0, 0)
        Vec2 loneAfter;   // from (0, 0)
    };
    // The list's inner y runs from -200, with its top in view, to 0. One notch down adds 80, so
    // -200 becomes -120, and two give -40. A wheel that can't move the list further still counts
    // as taken. A vertical wheel passes over the strip to the list beneath it, yet moves the lone
    // sideways view, where no vertical view lies under the point.
    const Case cases[] = {
        {"down over the list", {50, 10}, {0, -1}, true, {0, -120}, {0, 0}, {0, 0}},
        {"up at the top stays", {50, 10}, {0, 1}, true, {0, -200}, {0, 0}, {0, 0}},
        {"down over the strip goes to the list", {50, 50}, {0, -2}, true, {0, -40}, {0, 0}, {0, 0}},
        {"right over the strip", {50, 50}, {1, 0}, true, {0, -200}, {-80, 0}, {0, 0}},
        {"right over the list alone", {50, 10}, {1, 0}, false, {0, -200}, {0, 0}, {0, 0}},
        {"down over a sideways view", {170, 20}, {0, -1}, true, {0, -200}, {0, 0}, {-80, 0}},
        {"half a notch", {170, 20}, {0, -0.5}, true, {0, -200}, {0, 0}, {-40, 0}},
        {"nothing there", {130, 20}, {0, -1}, false, {0, -200}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected positions are absolute, so each case has to start from the same place.
        outer->setInnerContainerPosition(Vec2(0, -200));
        strip->setInnerContainerPosition(Vec2(0, 0));
        lone->setInnerContainerPosition(Vec2(0, 0));
        EXPECT_EQ(engine::sdl::scrollWheelAt(scene(), c.at, c.notches, kStep), c.taken);
        EXPECT_EQ(outer->getInnerContainerPosition(), c.outerAfter);
        EXPECT_EQ(strip->getInnerContainerPosition(), c.stripAfter);
        EXPECT_EQ(lone->getInnerContainerPosition(), c.loneAfter);
    }

    // A hidden view takes nothing.
    lone->setVisible(false);
    EXPECT_FALSE(engine::sdl::scrollWheelAt(scene(), Vec2(170, 20), Vec2(0, -1), kStep));
}

TEST_F(WheelScroll, APageViewTurnsOnePagePerNotch) {
    auto pages = engine::PageView::create();
    pages->setAnchorPoint(Vec2(0, 0));
    pages->setContentSize(Size(100, 100));
    for (int i = 0; i < 3; ++i)
        pages->addPage(engine::Widget::create());
    scene().addChild(pages);

    struct Step {
        Vec2 notches;
        size_t page;
    };
    // A notch turns a whole page although the step of 80 is less than the page width of 100. On
    // the last page a further notch down is taken but changes nothing, and 0.4 of a notch leaves
    // page 1 in place.
    const Step steps[] = {{{0, -1}, 1}, {{1, 0}, 2}, {{0, -1}, 2}, {{0, 1}, 1}, {{0, 0.4}, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.notches.x << ", " << s.notches.y);
        EXPECT_TRUE(engine::sdl::scrollWheelAt(scene(), Vec2(50, 50), s.notches, kStep));
        // Gives the page turn time to finish before the index is read.
        director().runSeconds(1);
        EXPECT_EQ(pages->getCurrentPageIndex(), s.page);
    }
}

}  // namespace
