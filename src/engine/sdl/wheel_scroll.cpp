/*
 * Turns one wheel event into a scroll of at most one view. The larger axis of the turn decides the
 * direction, the views under the point are gathered from the draw order, and the first that fits
 * takes the whole turn, by pages or by an offset.
 */
#include "engine/sdl/wheel_scroll.h"

#include <cmath>
#include <vector>

#include "engine/draw_order.h"
#include "engine/touch_dispatcher.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"

namespace engine::sdl {

namespace {

bool scrollsVertically(const ScrollView& v) {
    return v.getDirection() == ScrollDirection::Vertical ||
           v.getDirection() == ScrollDirection::Both;
}

bool scrollsHorizontally(const ScrollView& v) {
    return v.getDirection() == ScrollDirection::Horizontal ||
           v.getDirection() == ScrollDirection::Both;
}

}  // namespace

bool scrollWheelAt(const Node& root, Vec2 world, Vec2 notches, double step) {
    // A tie counts as vertical, and the smaller part is dropped: (0.5, -2) is a vertical turn of
    // -2.
    const bool vertical = std::fabs(notches.y) >= std::fabs(notches.x);
    const double turn = vertical ? notches.y : notches.x;
    if (turn == 0) return false;

    // Shown scroll views under the point, top-most first.
    std::vector<ScrollView*> views;
    const std::vector<const Node*> order = drawOrder(root);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* view = dynamic_cast<const ScrollView*>(*it);
        if (!view || view->getDirection() == ScrollDirection::None) continue;
        if (!nodeContainsPoint(*view, world) || !view->isClippingParentContainsPoint(world))
            continue;
        views.push_back(const_cast<ScrollView*>(view));
    }

    // A view along the wheel's axis first; a vertical turn then goes sideways.
    ScrollView* target = nullptr;
    // Direction outranks depth: a horizontal list on top of a vertical view lets a vertical turn
    // through to the view below.
    for (ScrollView* v : views) {
        if (vertical ? scrollsVertically(*v) : scrollsHorizontally(*v)) {
            target = v;
            break;
        }
    }
    const bool sideways = !target && vertical;
    if (sideways) {
        for (ScrollView* v : views) {
            if (scrollsHorizontally(*v)) {
                target = v;
                break;
            }
        }
    }
    if (!target) return false;

    if (auto* pages = dynamic_cast<PageView*>(target)) {
        // Whole notches turn pages; the fractions of a touchpad's scroll do not.
        if (std::fabs(turn) < 1 || pages->getPageCount() == 0) return true;
        // A page view reached sideways still has vertical set, so y decides: -1 goes to the next
        // page.
        const bool next = vertical ? turn < 0 : turn > 0;
        const size_t current = pages->getCurrentPageIndex();
        // At the first or last page the turn is still taken, so it does not pass to a view
        // beneath.
        if (next && current + 1 < pages->getPageCount()) pages->scrollToPage(current + 1);
        if (!next && current > 0) pages->scrollToPage(current - 1);
        return true;
    }
    // With a step of 80, one notch down (y = -1) gives y = 80 in a vertical view and x = -80 in a
    // sideways one.
    Vec2 offset;
    if (sideways)
        offset.x = notches.y * step;
    else if (vertical)
        offset.y = -notches.y * step;
    else
        offset.x = -notches.x * step;
    target->scrollBy(offset);
    return true;
}

}  // namespace engine::sdl
