#pragma once
// ScrollView: a clipping panel whose content lives in a larger inner container that the player
// drags, and that code jumps or scrolls to a percentage.
//
// Model:
// - Children added to the scroll view go into its inner container; the child API (getChildren,
//   lookups, removal) sees the inner container's children.
// - The inner container is at least the view's size, anchored at its lower-left corner. Its
//   position runs from minY = view height - inner height (its top at the view's top, 0 %
//   vertically) to 0 (its bottom at the view's bottom, 100 %); horizontally from 0 (left edge,
//   0 %) to minX = view width - inner width (right edge, 100 %). An axis with nothing to scroll
//   reads 0 %. When the inner size or the view size changes, the inner container's top edge
//   and left edge keep their places, clamped into range.
// - Every change of the position fires ContainerMoved (and Scrolling while dragged or scrolled),
//   and ScrollToTop, ScrollToBottom, ScrollToLeft or ScrollToRight when it reaches that edge.
// - Dragging moves the content along the allowed axes; with bounce on it may go past an edge
//   (at half speed) and springs back on release (BounceTop ... then AutoscrollEnded). A touch,
//   on the view or on a widget in it, starts to scroll once it has moved kChildCancelDistance
//   from where it began, mostly along an axis the view scrolls: the view then takes it over (the
//   widget touched stops being pressed and gets no click). Scroll containers inside one another
//   pass touches outwards, so a vertical list inside a horizontal page view leaves sideways
//   drags to the page view; the innermost container that suits the drag takes it.
// - Timed scrolls run on the Director's clock (the node's own timer), eased out when attenuated,
//   and fire AutoscrollEnded at the end. A drag stops a timed scroll.

#include <functional>
#include <vector>

#include "engine/frame_scheduler.h"
#include "engine/ui/layout.h"

namespace engine {

enum class ScrollDirection { None, Vertical, Horizontal, Both };
// Whether a timed scroll slows down towards its end.
enum class Attenuate { No, Yes };

enum class ScrollEventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    BounceTop,
    BounceBottom,
    BounceLeft,
    BounceRight,
    ContainerMoved,
    ScrollingBegan,
    ScrollingEnded,
    AutoscrollEnded,
};

// The platform's event names ("SCROLL_TO_TOP" ... "CONTAINER_MOVED" ... "AUTOSCROLL_ENDED").
const char* scrollEventName(ScrollEventType type);

class ScrollView : public Layout {
public:
    using EventCallback = std::function<void(ScrollView&, ScrollEventType)>;

    static constexpr double kChildCancelDistance = 8;
    static constexpr double kBounceBackSeconds = 0.3;

    ScrollView();
    static Ref<ScrollView> create();
    const char* typeName() const override { return "ScrollView"; }
    Ref<Node> clone() const override;

    // The child API, redirected to the inner container.
    using Node::addChild;
    void addChild(const Ref<Node>& child, int localZOrder) override;
    void removeChild(Node* child, Cleanup cleanup = Cleanup::Yes) override;
    void removeAllChildren(Cleanup cleanup = Cleanup::Yes) override;
    const std::vector<Ref<Node>>& getChildren() const override;
    Node* getChildByName(std::string_view name) const override;
    Node* getChildByTag(int tag) const override;

    Layout* getInnerContainer() const { return inner_.get(); }
    void setDirection(ScrollDirection d) { scrollProps_.direction = d; }
    ScrollDirection getDirection() const { return scrollProps_.direction; }

    // At least the view's size.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    // Moves the content as given (not clamped).
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { scrollProps_.bounce = enabled; }
    bool isBounceEnabled() const { return scrollProps_.bounce; }
    void setScrollBarEnabled(bool enabled) { scrollProps_.scrollBar = enabled; }
    bool isScrollBarEnabled() const { return scrollProps_.scrollBar; }
    void setInertiaScrollEnabled(bool enabled) { scrollProps_.inertia = enabled; }
    bool isInertiaScrollEnabled() const { return scrollProps_.inertia; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Percentages are clamped to 0..100.
    void jumpToPercentVertical(double percent);
    void jumpToPercentHorizontal(double percent);
    void jumpToPercentBothDirection(Vec2 percent);

    // Over the given seconds (0 or less jumps), eased out when attenuated.
    void scrollToTop(double seconds, Attenuate attenuate);
    void scrollToBottom(double seconds, Attenuate attenuate);
    void scrollToLeft(double seconds, Attenuate attenuate);
    void scrollToRight(double seconds, Attenuate attenuate);
    void scrollToPercentVertical(double percent, double seconds, Attenuate attenuate);
    void scrollToPercentHorizontal(double percent, double seconds, Attenuate attenuate);
    void scrollToPercentBothDirection(Vec2 percent, double seconds, Attenuate attenuate);
    // Moves the content by the offset along the axes the view scrolls, clamped into range, as a
    // scroll (the mouse wheel): it stops a timed scroll and fires Scrolling, ContainerMoved and
    // the edge events.
    void scrollBy(Vec2 offset);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    double getScrolledPercentVertical() const;
    double getScrolledPercentHorizontal() const;

    void addEventListener(EventCallback callback) { event_ = std::move(callback); }

protected:
    void copyScrollState(const ScrollView& source);
    bool takesDescendantTouches() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget& sender, Touch& touch) override;
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void onSizeChanged() override;
    void onEnter() override;

    // Lays the content out before the scroll state is read or changed (list views).
    virtual void refreshLayout() {}
    // A drag ended without a bounce to run (page views snap to a page here).
    virtual void onDragReleased();
    // A timed scroll reached its end.
    virtual void onAutoScrollEnded() {}

    virtual void fire(ScrollEventType type);
    // The position range of the inner container.
    double minX() const;
    double minY() const;
    Vec2 clampPosition(Vec2 p) const;
    // Moves to the position (Scrolling when it comes from a drag or a timed scroll).
    void moveTo(Vec2 position, bool scrolling);
    void startAutoScroll(Vec2 target, double seconds, Attenuate attenuate);
    Vec2 dragStart() const { return dragStart_; }
    Vec2 positionAtDragStart() const { return positionAtDragStart_; }

private:
    void beginDrag(Vec2 world);
    // A move of the touch, on the view itself or on the widget `sender` in it.
    void trackMove(Widget& sender, const Touch& touch);
    bool suitsDrag(Vec2 offset) const;
    void dragTo(const Touch& touch);
    void endDrag();
    void stepAutoScroll(double dt);
    double percentToY(double percent) const;
    double percentToX(double percent) const;

    Ref<Layout> inner_;
    // What clone() copies of the scroll view, in one assignment.
    struct Props {
        ScrollDirection direction = ScrollDirection::Vertical;
        bool bounce = false;
        bool scrollBar = true;
        bool inertia = true;
    };
    Props scrollProps_;
    EventCallback event_;

    bool dragging_ = false;  // the scroll view follows the touch
    bool tracking_ = false;  // a touch is down on it or on a child
    bool scrolledInDrag_ = false;
    Vec2 dragStart_;
    Vec2 positionAtDragStart_;

    bool autoScrolling_ = false;
    Vec2 autoFrom_;
    Vec2 autoTo_;
    double autoSeconds_ = 0;
    double autoElapsed_ = 0;
    bool autoAttenuated_ = false;
    TimerId autoTimer_ = TimerId::None;
};

}  // namespace engine
