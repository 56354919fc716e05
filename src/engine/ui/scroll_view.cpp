/*
 * Moves an inner container under a clipping view, by drag, jump or timed scroll, and reports the
 * movement to one listener. Jumps, timed steps and drags all end in moveTo, which sets the
 * position and derives the edge events from the old and new values. Touches on the view itself and
 * touches forwarded from widgets inside it share one path: beginDrag, trackMove, endDrag. A
 * release outside the range hands over to startAutoScroll, whose timer calls stepAutoScroll until
 * the target is reached. The scroll range depends on the inner size, so refreshLayout has to run
 * before a percentage is turned into a position or read back.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "base/error_hook.h"
#include "engine/director.h"

namespace engine {

namespace {

// NaN needs its own test: it compares false with both bounds, so std::clamp would hand it back and
// it would end up in a position.
double clampPercent(double p) {
    return std::isnan(p) ? 0 : std::clamp(p, 0.0, 100.0);
}

double distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// The switch has no default; a value outside the enum falls through to the empty string.
const char* scrollEventName(ScrollEventType type) {
    switch (type) {
        case ScrollEventType::ScrollToTop:
            return "SCROLL_TO_TOP";
        case ScrollEventType::ScrollToBottom:
            return "SCROLL_TO_BOTTOM";
        case ScrollEventType::ScrollToLeft:
            return "SCROLL_TO_LEFT";
        case ScrollEventType::ScrollToRight:
            return "SCROLL_TO_RIGHT";
        case ScrollEventType::Scrolling:
            return "SCROLLING";
        case ScrollEventType::BounceTop:
            return "BOUNCE_TOP";
        case ScrollEventType::BounceBottom:
            return "BOUNCE_BOTTOM";
        case ScrollEventType::BounceLeft:
            return "BOUNCE_LEFT";
        case ScrollEventType::BounceRight:
            return "BOUNCE_RIGHT";
        case ScrollEventType::ContainerMoved:
            return "CONTAINER_MOVED";
        case ScrollEventType::ScrollingBegan:
            return "SCROLLING_BEGAN";
        case ScrollEventType::ScrollingEnded:
            return "SCROLLING_ENDED";
        case ScrollEventType::AutoscrollEnded:
            return "AUTOSCROLL_ENDED";
    }
    return "";
}

// The inner container goes in through addProtectedChild because addChild is redirected to inner_
// and would try to add the container to itself. The (0, 0) anchor makes its position its
// lower-left corner, which the range from minX and minY relies on.
ScrollView::ScrollView() {
    inner_ = Layout::create();
    inner_->setAnchorPoint(Vec2(0, 0));
    addProtectedChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
}

Ref<ScrollView> ScrollView::create() {
    return makeRef<ScrollView>();
}

// The listener, a running timed scroll and a drag in progress are not carried over: the copy rests
// where the source stands now. With no listener set, placing the container reports nothing.
Ref<Node> ScrollView::clone() const {
    auto copy = create();
    copy->copyScrollState(*this);
    copy->cloneChildrenFrom(*this);
    copy->setInnerContainerPosition(getInnerContainerPosition());
    return copy;
}

// The inner size and position are written straight to the container after the base state, so they
// replace any adjustment onSizeChanged makes while that state is copied.
void ScrollView::copyScrollState(const ScrollView& s) {
    copyLayoutState(s);
    scrollProps_ = s.scrollProps_;
    inner_->setContentSize(s.inner_->getContentSize());
    inner_->setPosition(s.inner_->getPosition());
}

// --- Child API --------------------------------------------------------------------------------

void ScrollView::addChild(const Ref<Node>& child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, Cleanup cleanup) {
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(Cleanup cleanup) {
    inner_->removeAllChildren(cleanup);
}

const std::vector<Ref<Node>>& ScrollView::getChildren() const {
    return inner_->getChildren();
}

Node* ScrollView::getChildByName(std::string_view name) const {
    return inner_->getChildByName(name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

// --- Geometry ---------------------------------------------------------------------------------

double ScrollView::minX() const {
    return std::min(0.0, getContentSize().width - inner_->getContentSize().width);
}

// Never positive, even when the content is smaller than the view. A view 100 high with content 300
// high gives -200; with content 80 high it gives 0, so nothing scrolls.
double ScrollView::minY() const {
    return std::min(0.0, getContentSize().height - inner_->getContentSize().height);
}

// std::clamp needs its lower bound not to exceed the upper one; minX and minY guarantee that by
// never rising above 0.
Vec2 ScrollView::clampPosition(Vec2 p) const {
    return Vec2(std::clamp(p.x, minX(), 0.0), std::clamp(p.y, minY(), 0.0));
}

// Positions are measured from the bottom, so keeping the top in place means shifting y by the
// change in height. With content growing from 300 to 500 at y = -50, y becomes -250 and the top
// stays at 250. Shrinking content can push the shifted position out of range, hence the clamp.
void ScrollView::setInnerContainerSize(Size size) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Size next(std::max(size.width, view.width), std::max(size.height, view.height));
    Vec2 p = inner_->getPosition();
    // The top edge keeps its place.
    p.y += old.height - next.height;
    inner_->setContentSize(next);
    // Clamped only after the new size is set, since minX and minY read it. A move caused here
    // fires ContainerMoved alone, without edge events.
    Vec2 clamped = clampPosition(p);
    if (clamped != inner_->getPosition()) {
        inner_->setPosition(clamped);
        fire(ScrollEventType::ContainerMoved);
    }
}

Size ScrollView::getInnerContainerSize() const {
    const_cast<ScrollView*>(this)->refreshLayout();
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    moveTo(position, false);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

// Passing the current inner size again is enough: it is raised to the new view size where it falls
// short, and the position is clamped to the new range.
void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!inner_) return;
    setInnerContainerSize(inner_->getContentSize());
}

// Does not clamp; callers that must stay in range clamp first. Setting the position it already has
// fires nothing.
void ScrollView::moveTo(Vec2 position, bool scrolling) {
    Vec2 old = inner_->getPosition();
    if (position == old) return;
    inner_->setPosition(position);
    // A listener may release the last outside reference to the view, and members are still read
    // after each event.
    Ref<Node> protector(this);
    if (scrolling) fire(ScrollEventType::Scrolling);
    fire(ScrollEventType::ContainerMoved);
    bool vertical = scrollProps_.direction == ScrollDirection::Vertical ||
                    scrollProps_.direction == ScrollDirection::Both;
    bool horizontal = scrollProps_.direction == ScrollDirection::Horizontal ||
                      scrollProps_.direction == ScrollDirection::Both;
    // Edge events fire on arrival, not while staying there. With minY = -200, a move from -150 to
    // -200 fires ScrollToTop, but going on to -210 does not, since the old position was already at
    // the edge. An axis without a range has no edges to report.
    if (vertical && minY() < 0) {
        if (position.y <= minY() && old.y > minY()) fire(ScrollEventType::ScrollToTop);
        if (position.y >= 0 && old.y < 0) fire(ScrollEventType::ScrollToBottom);
    }
    if (horizontal && minX() < 0) {
        if (position.x >= 0 && old.x < 0) fire(ScrollEventType::ScrollToLeft);
        if (position.x <= minX() && old.x > minX()) fire(ScrollEventType::ScrollToRight);
    }
}

// Calls a copy of the listener, so that a callback which replaces the listener does not destroy
// the function it is running in.
void ScrollView::fire(ScrollEventType type) {
    if (!event_) return;
    Ref<Node> protector(this);
    EventCallback fn = event_;
    guard("scroll view", [&] { fn(*this, type); });
}

// --- Percentages ------------------------------------------------------------------------------

double ScrollView::percentToY(double percent) const {
    return minY() - minY() * clampPercent(percent) / 100;
}

double ScrollView::percentToX(double percent) const {
    return minX() * clampPercent(percent) / 100;
}

// The inverse of percentToY: at y = -150 with minY = -200 it reads 50 / 200, or 25 percent.
// Content pulled past an edge still reads 0 or 100, and the early return avoids dividing by an
// empty range.
double ScrollView::getScrolledPercentVertical() const {
    const_cast<ScrollView*>(this)->refreshLayout();
    double range = -minY();
    if (range <= 0) return 0;
    return clampPercent((inner_->getPositionY() - minY()) / range * 100);
}

double ScrollView::getScrolledPercentHorizontal() const {
    const_cast<ScrollView*>(this)->refreshLayout();
    double range = -minX();
    if (range <= 0) return 0;
    return clampPercent(-inner_->getPositionX() / range * 100);
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}

void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}

void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0);
}

void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100);
}

// Clamps even when bounce is on, so an offset can't leave the content past an edge with no release
// to bring it back.
void ScrollView::scrollBy(Vec2 offset) {
    refreshLayout();
    stopAutoScroll();
    bool vertical = scrollProps_.direction == ScrollDirection::Vertical ||
                    scrollProps_.direction == ScrollDirection::Both;
    bool horizontal = scrollProps_.direction == ScrollDirection::Horizontal ||
                      scrollProps_.direction == ScrollDirection::Both;
    Vec2 p = inner_->getPosition();
    if (horizontal) p.x += offset.x;
    if (vertical) p.y += offset.y;
    moveTo(clampPosition(p), true);
}

// The layout is refreshed first because percentToY depends on the inner height. The horizontal
// position is kept.
void ScrollView::jumpToPercentVertical(double percent) {
    refreshLayout();
    stopAutoScroll();
    moveTo(Vec2(inner_->getPositionX(), percentToY(percent)), false);
}

void ScrollView::jumpToPercentHorizontal(double percent) {
    refreshLayout();
    stopAutoScroll();
    moveTo(Vec2(percentToX(percent), inner_->getPositionY()), false);
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    refreshLayout();
    stopAutoScroll();
    moveTo(Vec2(percentToX(percent.x), percentToY(percent.y)), false);
}

void ScrollView::scrollToTop(double seconds, Attenuate attenuate) {
    scrollToPercentVertical(0, seconds, attenuate);
}

void ScrollView::scrollToBottom(double seconds, Attenuate attenuate) {
    scrollToPercentVertical(100, seconds, attenuate);
}

void ScrollView::scrollToLeft(double seconds, Attenuate attenuate) {
    scrollToPercentHorizontal(0, seconds, attenuate);
}

void ScrollView::scrollToRight(double seconds, Attenuate attenuate) {
    scrollToPercentHorizontal(100, seconds, attenuate);
}

void ScrollView::scrollToPercentVertical(double percent, double seconds, Attenuate attenuate) {
    refreshLayout();
    startAutoScroll(Vec2(inner_->getPositionX(), percentToY(percent)), seconds, attenuate);
}

void ScrollView::scrollToPercentHorizontal(double percent, double seconds, Attenuate attenuate) {
    refreshLayout();
    startAutoScroll(Vec2(percentToX(percent), inner_->getPositionY()), seconds, attenuate);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, double seconds, Attenuate attenuate) {
    refreshLayout();
    startAutoScroll(Vec2(percentToX(percent.x), percentToY(percent.y)), seconds, attenuate);
}

// --- Timed scrolls ----------------------------------------------------------------------------

void ScrollView::startAutoScroll(Vec2 target, double seconds, Attenuate attenuate) {
    // autoTimer_ holds a single timer, so an earlier scroll has to be dropped before a new one is
    // set up.
    stopAutoScroll();
    // Written as a negation so that NaN also takes the immediate path. That path still reports the
    // end, so a listener waiting for AutoscrollEnded hears it for a zero duration too.
    if (!(seconds > 0)) {
        moveTo(target, true);
        onAutoScrollEnded();
        fire(ScrollEventType::AutoscrollEnded);
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoSeconds_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuate == Attenuate::Yes;
    autoTimer_ = Director::instance().getScheduler().schedule(
        [this](double dt) { stepAutoScroll(dt); }, 0, 0, this);
}

// Leaves the content where it is and fires nothing: AutoscrollEnded is for scrolls that reach
// their target.
void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    Director::instance().getScheduler().unschedule(autoTimer_);
    autoTimer_ = TimerId::None;
}

void ScrollView::stepAutoScroll(double dt) {
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    double t = std::min(1.0, autoElapsed_ / autoSeconds_);
    // Accumulated steps can fall a rounding error short of the duration; the epsilon lets such a
    // step finish the scroll.
    if (autoElapsed_ + kTimeEpsilon >= autoSeconds_) t = 1;
    // The cubic curve covers most of the way early: at half the time it is 1 - 0.125 = 0.875, so a
    // scroll from 0 to -200 already stands at -175.
    double eased = autoAttenuated_ ? 1 - std::pow(1 - t, 3) : t;
    // The last step uses the target itself, so interpolation rounding can't leave the content just
    // short of an edge.
    Vec2 p = t >= 1 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * eased;
    Ref<Node> protector(this);
    moveTo(p, true);
    // A listener called from moveTo may have stopped the scroll, in which case no end is reported.
    if (t >= 1 && autoScrolling_) {
        stopAutoScroll();
        onAutoScrollEnded();
        fire(ScrollEventType::AutoscrollEnded);
    }
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // A cleanup while the scroll ran dropped its timer: the scroll is over.
    if (autoScrolling_ && !Director::instance().getScheduler().isScheduled(autoTimer_)) {
        autoScrolling_ = false;
        inner_->setPosition(autoTo_);
    }
}

// --- Dragging ---------------------------------------------------------------------------------

void ScrollView::beginDrag(Vec2 world) {
    refreshLayout();
    stopAutoScroll();
    tracking_ = true;
    dragging_ = false;
    scrolledInDrag_ = false;
    dragStart_ = world;
    positionAtDragStart_ = inner_->getPosition();
}

void ScrollView::dragTo(const Touch& touch) {
    Vec2 delta = touch.getDelta();
    if (scrollProps_.direction == ScrollDirection::Vertical) delta.x = 0;
    if (scrollProps_.direction == ScrollDirection::Horizontal) delta.y = 0;
    if (scrollProps_.direction == ScrollDirection::None) return;
    if (!scrolledInDrag_) {
        scrolledInDrag_ = true;
        fire(ScrollEventType::ScrollingBegan);
    }
    Vec2 p = inner_->getPosition();
    Vec2 next = p + delta;
    if (scrollProps_.bounce) {
        // Past an edge the content follows at half speed.
        Vec2 inside = clampPosition(next);
        // The whole step is halved when it would land outside, even the part still in range: from
        // y = -2, a delta of 10 would reach 8, so y becomes 3. Each axis is judged on its own.
        if (next.x != inside.x) next.x = p.x + delta.x / 2;
        if (next.y != inside.y) next.y = p.y + delta.y / 2;
    } else {
        next = clampPosition(next);
    }
    moveTo(next, true);
}

// The flags are cleared before any event, so a listener already sees isDragging() as false, and a
// second call for the same touch returns at once.
void ScrollView::endDrag() {
    if (!tracking_) return;
    bool scrolled = scrolledInDrag_;
    tracking_ = false;
    dragging_ = false;
    scrolledInDrag_ = false;
    Ref<Node> protector(this);
    if (scrolled) fire(ScrollEventType::ScrollingEnded);
    Vec2 p = inner_->getPosition();
    Vec2 inside = clampPosition(p);
    // Checked even when this touch never scrolled: a tap that catches the content during its
    // spring back stops that scroll in beginDrag, and the release has to start it again.
    if (p != inside) {
        if (p.y < inside.y) fire(ScrollEventType::BounceTop);
        if (p.y > inside.y) fire(ScrollEventType::BounceBottom);
        if (p.x > inside.x) fire(ScrollEventType::BounceLeft);
        if (p.x < inside.x) fire(ScrollEventType::BounceRight);
        startAutoScroll(inside, kBounceBackSeconds, Attenuate::Yes);
        return;
    }
    if (scrolled) onDragReleased();
}

void ScrollView::onDragReleased() {}

bool ScrollView::onTouchBegan(Touch& touch) {
    // A touch the base class refuses starts no tracking, so later moves are ignored by trackMove.
    if (!Widget::onTouchBegan(touch)) return false;
    beginDrag(touch.location);
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    Widget::onTouchMoved(touch);
    trackMove(*this, touch);
}

void ScrollView::onTouchEnded(Touch& touch) {
    Widget::onTouchEnded(touch);
    endDrag();
}

void ScrollView::onTouchCancelled(Touch& touch) {
    Widget::onTouchCancelled(touch);
    endDrag();
}

// A tie counts for either single axis. For a vertical view an offset of (6, 8) suits and (8, 6)
// does not.
bool ScrollView::suitsDrag(Vec2 offset) const {
    double dx = std::abs(offset.x), dy = std::abs(offset.y);
    switch (scrollProps_.direction) {
        case ScrollDirection::Vertical:
            return dy >= dx;
        case ScrollDirection::Horizontal:
            return dx >= dy;
        case ScrollDirection::Both:
            return true;
        case ScrollDirection::None:
            break;
    }
    return false;
}

void ScrollView::trackMove(Widget& sender, const Touch& touch) {
    if (!tracking_) return;
    if (!dragging_) {
        // Another container has it.
        if (sender.isTouchTakenOver()) return;
        Vec2 offset = touch.location - dragStart_;
        // Measured from where the touch began, so slow moves add up. An unsuitable direction only
        // postpones the decision: the touch stays tracked and a later move can still qualify.
        if (distance(touch.location, dragStart_) <= kChildCancelDistance || !suitsDrag(offset))
            return;
        dragging_ = true;
        sender.cancelTouch();
    }
    // The move that starts the drag applies just its own delta; the distance covered before that
    // is not made up.
    dragTo(touch);
}

// This container acts before forwarding, so with nested containers the inner one gets the first
// chance to claim the drag. The protector keeps the view alive until the forwarding is done,
// whatever the listeners release.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget& sender, Touch& touch) {
    Ref<Node> protector(this);
    switch (type) {
        case TouchEventType::Began:
            beginDrag(touch.location);
            break;
        case TouchEventType::Moved:
            trackMove(sender, touch);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            endDrag();
            break;
    }
    // Outer containers follow the touch too, and take it when this one leaves it.
    forwardTouchEvent(type, sender, touch);
}

}  // namespace engine
