#pragma once
// Widget: the base of the UI widgets. It keeps the state a player would see (enabled, bright,
// pressed) and turns touches into widget events.
//
// Touch model:
// - With touch enabled the widget has a swallowing touch listener (touch_dispatcher.h). A touch
//   begins on the widget when it is enabled, shown (it and every ancestor visible), the point
//   lies inside its rectangle and inside every clipping ancestor (a scroll view shows only part
//   of its content). The widget is then pressed (highlighted) and the touch listener gets Began.
// - A move updates the pressed state (pressed while the point is inside) and gives Moved. The
//   end gives Ended, then the click listener runs, when the point is still inside; otherwise it
//   gives Canceled. A cancelled touch gives Canceled.
// - A widget inside a scroll container hands its touch events on to the container (propagation,
//   on by default); the container may take the touch over once it starts to scroll. The widget
//   is then no longer pressed for the rest of that touch: it still gets the moves, and the end
//   comes as Canceled.
// - The positions of the last touch (began, moved, ended) stay readable.
// Widgets cascade their opacity and colour, so fading a panel fades what it holds.
// The listeners are called with the widget held, inside a guard, on copies of themselves, so a
// listener may replace itself or remove the widget. clone() copies the widget's state, never its
// listeners.

#include <functional>

#include "base/ref.h"
#include "engine/node.h"
#include "engine/touch_dispatcher.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Canceled };
// The picture state of a widget: pressed while a touch holds it, disabled when it is not
// enabled or not bright.
enum class BrightStyle { Normal, Pressed, Disabled };

const char* touchEventName(TouchEventType type);

class Widget : public Node {
public:
    using ClickCallback = std::function<void(Widget&)>;
    using TouchCallback = std::function<void(Widget&, TouchEventType)>;

    Widget();
    ~Widget() override;
    static Ref<Widget> create() { return makeRef<Widget>(); }
    const char* typeName() const override { return "Widget"; }
    Ref<Node> clone() const override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return widgetProps_.swallow; }
    void setPropagateTouchEvents(bool propagate) { widgetProps_.propagate = propagate; }
    bool isPropagateTouchEvents() const { return widgetProps_.propagate; }

    // A disabled widget takes no touches and shows its disabled look.
    void setEnabled(bool enabled);
    bool isEnabled() const { return widgetProps_.enabled; }
    // A widget that is not bright shows its disabled look but still takes touches.
    void setBright(bool bright);
    bool isBright() const { return widgetProps_.bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    BrightStyle getBrightStyle() const;

    // One listener of each kind; setting another replaces it, an empty function removes it.
    void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { touch_ = std::move(callback); }
    bool hasClickEventListener() const { return static_cast<bool>(click_); }
    bool hasTouchEventListener() const { return static_cast<bool>(touch_); }

    Vec2 getTouchBeganPosition() const { return beganPos_; }
    Vec2 getTouchMovePosition() const { return movePos_; }
    Vec2 getTouchEndPosition() const { return endPos_; }

    // Whether a touch at the world point would begin on the widget (see the model above).
    bool hitTest(Vec2 world) const;
    bool isClippingParentContainsPoint(Vec2 world) const;

    // A widget whose content size follows its picture or text until a size is set in code.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return widgetProps_.ignoreSize; }

    // The node that draws the widget's look (a picture or a label); the widget itself when it
    // has none.
    virtual Node* getVirtualRenderer() { return this; }

    // The current touch stops pressing the widget: its end comes as Canceled, without a click.
    void cancelTouch();
    // A scroll container has taken the current touch over.
    bool isTouchTakenOver() const { return inTouch_ && takenOver_; }

    // Clipping: a container that clips shows its content only inside its rectangle.
    virtual bool isClippingEnabled() const { return false; }

    // Setting a size in code fixes it: the widget no longer follows its picture or text.
    void setContentSize(Size size) override;

protected:
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    // The bright style changed (pictures of the new state are shown here).
    virtual void onBrightStyleChanged() {}
    // Scroll containers take a share of their descendants' touches.
    virtual bool takesDescendantTouches() const { return false; }
    // A scroll container's share of a descendant's touch; `sender` is the widget touched.
    virtual void interceptTouchEvent(TouchEventType type, Widget& sender, Touch& touch);
    // The content size changed (by code or by content).
    virtual void onSizeChanged() {}
    // Hands the event to the nearest ancestor widget that takes descendants' touches.
    void propagateTouchEvent(TouchEventType type, Touch& touch);
    // The same for an event of a descendant's touch (scroll containers pass them outwards).
    void forwardTouchEvent(TouchEventType type, Widget& sender, Touch& touch);
    // The listeners, guarded and on copies.
    void fireTouchEvent(TouchEventType type);
    void fireClick();

    void copyWidgetState(const Widget& source);
    // A size that comes from the picture or text: applied only while the widget follows its
    // content.
    void setContentSizeFromContent(Size size);
    // A size the widget sets itself, whatever it follows.
    void setOwnContentSize(Size size);

private:
    void registerListener();

    bool touchEnabled_ = false;
    // What clone() copies of the widget, in one assignment.
    struct Props {
        bool swallow = true;
        bool propagate = true;
        bool enabled = true;
        bool bright = true;
        bool ignoreSize = true;
    };
    Props widgetProps_;
    bool highlighted_ = false;
    bool takenOver_ = false;
    bool inTouch_ = false;
    Vec2 beganPos_;
    Vec2 movePos_;
    Vec2 endPos_;
    ClickCallback click_;
    TouchCallback touch_;
    Ref<TouchListener> listener_;
};

}  // namespace engine
