#include "engine/ui/widget.h"

#include "base/error_hook.h"
#include "engine/director.h"

namespace engine {

const char* touchEventName(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Canceled:
            return "cancelled";
    }
    return "";
}

Widget::Widget() {
    setAnchorPoint(Vec2(0.5, 0.5));
    // Fading or tinting a widget fades or tints its pictures, texts and content with it.
    setCascadeOpacity(Cascade::On);
    setCascadeColor(Cascade::On);
}

Widget::~Widget() {
    if (listener_) Director::instance().getTouchDispatcher().removeListener(listener_.get());
}

Ref<Node> Widget::clone() const {
    auto copy = create();
    copy->copyWidgetState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void Widget::copyWidgetState(const Widget& s) {
    copyNodeState(s);
    widgetProps_ = s.widgetProps_;
    setTouchEnabled(s.touchEnabled_);
}

void Widget::registerListener() {
    if (listener_) return;
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(widgetProps_.swallow ? Swallow::Yes : Swallow::No);
    // The dispatcher calls these only while the widget is alive, and holds it meanwhile.
    listener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch& t) { onTouchCancelled(t); };
    Director::instance().getTouchDispatcher().addListener(listener_, *this);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else if (listener_) {
        Director::instance().getTouchDispatcher().removeListener(listener_.get());
        listener_.reset();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    widgetProps_.swallow = swallow;
    if (listener_) listener_->setSwallowTouches(swallow ? Swallow::Yes : Swallow::No);
}

BrightStyle Widget::getBrightStyle() const {
    if (!widgetProps_.enabled || !widgetProps_.bright) return BrightStyle::Disabled;
    return highlighted_ ? BrightStyle::Pressed : BrightStyle::Normal;
}

void Widget::setEnabled(bool enabled) {
    if (enabled == widgetProps_.enabled) return;
    widgetProps_.enabled = enabled;
    if (!enabled) highlighted_ = false;
    onBrightStyleChanged();
}

void Widget::setBright(bool bright) {
    if (bright == widgetProps_.bright) return;
    widgetProps_.bright = bright;
    onBrightStyleChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onBrightStyleChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    widgetProps_.ignoreSize = ignore;
}

void Widget::setContentSize(Size size) {
    widgetProps_.ignoreSize = false;
    setOwnContentSize(size);
}

void Widget::setContentSizeFromContent(Size size) {
    if (widgetProps_.ignoreSize) setOwnContentSize(size);
}

void Widget::setOwnContentSize(Size size) {
    Node::setContentSize(size);
    onSizeChanged();
}

bool Widget::isClippingParentContainsPoint(Vec2 world) const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        if (w && w->isClippingEnabled() && !nodeContainsPoint(*w, world)) return false;
    }
    return true;
}

bool Widget::hitTest(Vec2 world) const {
    return widgetProps_.enabled && isVisibleInTree() && nodeContainsPoint(*this, world) &&
           isClippingParentContainsPoint(world);
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touch_) return;
    Ref<Node> protector(this);
    TouchCallback fn = touch_;
    guard("widget touch", [&] { fn(*this, type); });
}

void Widget::fireClick() {
    if (!click_) return;
    Ref<Node> protector(this);
    ClickCallback fn = click_;
    guard("widget click", [&] { fn(*this); });
}

void Widget::propagateTouchEvent(TouchEventType type, Touch& touch) {
    if (widgetProps_.propagate) forwardTouchEvent(type, *this, touch);
}

void Widget::forwardTouchEvent(TouchEventType type, Widget& sender, Touch& touch) {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->takesDescendantTouches()) {
            Ref<Node> protector(w);
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType, Widget&, Touch&) {}

bool Widget::onTouchBegan(Touch& touch) {
    if (!hitTest(touch.location)) return false;
    Ref<Node> protector(this);
    inTouch_ = true;
    takenOver_ = false;
    beganPos_ = movePos_ = touch.location;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, touch);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch& touch) {
    Ref<Node> protector(this);
    // The container first: it may take the touch over with this move.
    propagateTouchEvent(TouchEventType::Moved, touch);
    if (!inTouch_) return;
    movePos_ = touch.location;
    setHighlighted(!takenOver_ && widgetProps_.enabled && nodeContainsPoint(*this, touch.location));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch& touch) {
    Ref<Node> protector(this);
    propagateTouchEvent(TouchEventType::Ended, touch);
    if (!inTouch_) return;
    inTouch_ = false;
    endPos_ = touch.location;
    bool inside = highlighted_ && !takenOver_;
    setHighlighted(false);
    if (inside) {
        fireTouchEvent(TouchEventType::Ended);
        fireClick();
    } else {
        fireTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch& touch) {
    Ref<Node> protector(this);
    propagateTouchEvent(TouchEventType::Canceled, touch);
    if (!inTouch_) return;
    inTouch_ = false;
    endPos_ = touch.location;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::cancelTouch() {
    if (!inTouch_ || takenOver_) return;
    takenOver_ = true;
    setHighlighted(false);
}

}  // namespace engine
