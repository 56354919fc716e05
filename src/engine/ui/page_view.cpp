/*
 * Turns the list's inner container position into a page index and back. Pages are sized to the
 * view, so page i sits at x = -i * width, and the current page is derived from the position rather
 * than stored. A released drag picks a target page and hands it to scrollToPage; the end of that
 * scroll reaches the listener through onAutoScrollEnded.
 */
#include "engine/ui/page_view.h"

#include <algorithm>
#include <cmath>

#include "base/error_hook.h"

namespace engine {

PageView::PageView() {
    setDirection(ScrollDirection::Horizontal);
    setGravity(ListViewGravity::CenterVertical);
    setBounceEnabled(true);
}

Ref<PageView> PageView::create() {
    return makeRef<PageView>();
}

Ref<Node> PageView::clone() const {
    auto copy = create();
    copy->copyListState(*this);
    copy->cloneChildrenFrom(*this);
    // The index is clamped to the pages present, so the children must be there first.
    copy->setCurrentPageIndex(getCurrentPageIndex());
    return copy;
}

void PageView::sizePages() {
    Size view = getContentSize();
    for (Widget* page : getItems()) {
        if (page->getContentSize() != view) page->setContentSize(view);
    }
    // The list does not notice an item's size change by itself.
    requestDoLayout();
}

void PageView::addPage(const Ref<Widget>& page) {
    pushBackCustomItem(page);
    sizePages();
}

void PageView::insertPage(const Ref<Widget>& page, size_t index) {
    insertCustomItem(page, index);
    sizePages();
}

void PageView::removePage(Widget* page) {
    int index = getIndex(page);
    if (index >= 0) removeItem(static_cast<size_t>(index));
}

void PageView::removePageAtIndex(size_t index) {
    removeItem(index);
}

void PageView::removeAllPages() {
    removeAllItems();
}

void PageView::onSizeChanged() {
    ListView::onSizeChanged();
    if (getInnerContainer()) sizePages();
}

size_t PageView::clampIndex(size_t index) const {
    size_t n = getPageCount();
    return n == 0 ? 0 : std::min(index, n - 1);
}

double PageView::pageOffset(size_t index) const {
    // Holds while margin and left padding are 0, their defaults. At width 300, page 2 is at -600.
    return -static_cast<double>(index) * getContentSize().width;
}

size_t PageView::getCurrentPageIndex() const {
    double w = getContentSize().width;
    if (w <= 0 || getPageCount() == 0) return 0;
    double pos = -getInnerContainerPosition().x / w;
    // A bounce before the first page makes pos negative, which must not be converted to size_t. At
    // width 300, x = -460 rounds to page 2.
    return clampIndex(static_cast<size_t>(std::max(0.0, std::round(pos))));
}

void PageView::setCurrentPageIndex(size_t index) {
    requestDoLayout();
    // Otherwise a scroll still running could move the container on after the jump.
    stopAutoScroll();
    moveTo(Vec2(pageOffset(clampIndex(index)), getInnerContainerPosition().y), false);
}

void PageView::scrollToPage(size_t index, double seconds) {
    requestDoLayout();
    startAutoScroll(Vec2(pageOffset(clampIndex(index)), getInnerContainerPosition().y), seconds,
                    Attenuate::Yes);
}

void PageView::onDragReleased() {
    double w = getContentSize().width;
    if (w <= 0 || getPageCount() == 0) return;
    size_t from =
        clampIndex(static_cast<size_t>(std::max(0.0, std::round(-positionAtDragStart().x / w))));
    double moved = getInnerContainerPosition().x - positionAtDragStart().x;
    size_t target = getCurrentPageIndex();
    // Moving to later pages makes x smaller. At width 300 the threshold is 45: from -300 to -350
    // turns to page 2, though page 1 is nearest.
    if (moved <= -kTurnDistance * w) target = clampIndex(from + 1);
    // Testing from > 0 keeps the unsigned index from wrapping.
    if (moved >= kTurnDistance * w && from > 0) target = from - 1;
    scrollToPage(target);
}

void PageView::onAutoScrollEnded() {
    // Bounces back past the first or last page end here too.
    if (!page_) return;
    // The callback may drop the last reference to this view or set another listener, so both the
    // view and the function are held here.
    Ref<Node> protector(this);
    PageCallback fn = page_;
    guard("page view", [&] { fn(*this, PageViewEventType::Turning); });
}

}  // namespace engine
