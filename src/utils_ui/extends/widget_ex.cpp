/*
 * Turns a widget's touch events into click, long-press and drag callbacks. The three click
 * functions differ in how they recognise a tap, but all end in click(), which plays the sound and
 * passes the callback to tap::deliver. State that must last from one event of a touch to the next
 * sits in a flag shared through the installed listener, so each installation has its own.
 * install() is the common setup of the touch-listener functions; onLongTouch goes round it and
 * leaves touch enabling and the tap throttle alone.
 */
#include "utils_ui/extends/widget_ex.h"

#include <cmath>
#include <memory>

#include "engine/actions.h"

namespace widgetex {

using engine::TouchEventType;
using engine::Widget;

namespace {

// A qualifying tap: the sound, then the callback under the double-tap rule.
void click(Widget& w, const ClickCallback& callback, double interval, const TapSound& sound) {
    playTapSound(sound);
    // The lambda borrows w and callback by reference, so it is fit only for a call made before
    // click() returns.
    tap::deliver(w, interval, [&] {
        engine::Vec2 end = w.getTouchEndPosition();
        if (callback) callback({end.x, end.y, &w});
    });
}

Widget& install(Widget& w, Widget::TouchCallback fn) {
    tap::clearThrottle(w);
    w.setTouchEnabled(true);
    w.addTouchEventListener(std::move(fn));
    return w;
}

// The tag of the pending long-press action, so the end of the touch can stop it.
constexpr int kLongTouchTag = 0x7a12;

}  // namespace

// Repeats the steps of install() because it fills the widget's click listener, not its touch
// listener. An onClick and an onClick1 on one widget therefore do not replace each other.
Widget& onClick(Widget& widget, ClickCallback callback, double interval, TapSound sound) {
    tap::clearThrottle(widget);
    widget.setTouchEnabled(true);
    widget.addClickEventListener(
        [callback = std::move(callback), interval, sound = std::move(sound)](Widget& w) {
            click(w, callback, interval, sound);
        });
    return widget;
}

Widget& onClick1(Widget& widget, ClickCallback callback, double interval, TapSound sound) {
    // The handler's captures are const, so the flag sits behind a pointer: events can change it,
    // and copies of the handler share it.
    auto moved = std::make_shared<bool>(false);
    return install(widget, [moved, callback = std::move(callback), interval,
                            sound = std::move(sound)](Widget& w, TouchEventType type) {
        switch (type) {
            case TouchEventType::Began:
                *moved = false;
                break;
            case TouchEventType::Moved:
                *moved = true;
                break;
            case TouchEventType::Ended:
                // One Moved event is enough to lose the click, however short the move: Began,
                // Ended clicks, while Began, Moved, Ended does not.
                if (!*moved) click(w, callback, interval, sound);
                *moved = false;
                break;
            case TouchEventType::Canceled:
                *moved = false;
                break;
        }
    });
}

Widget& onClick2(Widget& widget, ClickCallback callback, double interval, TapSound sound) {
    return install(widget, [callback = std::move(callback), interval, sound = std::move(sound)](
                               Widget& w, TouchEventType type) {
        if (type != TouchEventType::Ended && type != TouchEventType::Canceled) return;
        engine::Vec2 d = w.getTouchEndPosition() - w.getTouchBeganPosition();
        // Only the two end points count, and the limit is strict. From (120, 80) to (122, 78) the
        // difference is (2, -2) and clicks; a difference of 3 on either axis does not. A touch
        // that wanders far and comes back still clicks.
        if (std::abs(d.x) < 3 && std::abs(d.y) < 3) click(w, callback, interval, sound);
    });
}

std::string_view longTouchPhaseName(LongTouchPhase phase) {
    switch (phase) {
        case LongTouchPhase::Began:
            return "began";
        case LongTouchPhase::Ended:
            return "ended";
        case LongTouchPhase::Cancelled:
            return "cancelled";
        case LongTouchPhase::Click:
            return "click";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// The touch start schedules a delayed action that sets the flag, and the touch end reads the flag
// to choose the phase. With a delay of 0.5, a touch held for 0.8 seconds reports Began and then
// Ended; one released after 0.3 reports only Click.
Widget& onLongTouch(Widget& widget, double delay,
                    std::function<void(const LongTouchEvent&)> callback) {
    auto fired = std::make_shared<bool>(false);
    // The pending action takes a share too, so the callback outlives a listener that is replaced
    // during the press.
    auto cb = std::make_shared<std::function<void(const LongTouchEvent&)>>(std::move(callback));
    widget.addTouchEventListener([fired, cb, delay](Widget& w, TouchEventType type) {
        auto report = [&](LongTouchPhase phase, engine::Vec2 at) {
            if (*cb) (*cb)({phase, at.x, at.y, &w});
        };
        switch (type) {
            case TouchEventType::Began: {
                playTapSound(TapSound());
                *fired = false;
                // Leaves at most one pending press on the widget, so an earlier touch cannot set
                // the flag for this one.
                w.stopActionsByTag(kLongTouchTag);
                Widget* target = &w;
                // The action runs only while the widget lives.
                auto press = engine::actions::sequence(
                    {engine::actions::delay(delay), engine::actions::call([fired, cb, target] {
                         *fired = true;
                         engine::Vec2 at = target->getTouchBeganPosition();
                         if (*cb) (*cb)({LongTouchPhase::Began, at.x, at.y, target});
                     })});
                press->setTag(kLongTouchTag);
                w.runAction(press);
                break;
            }
            // Moving does not cancel the press; the delay runs on wherever the finger goes.
            case TouchEventType::Moved:
                break;
            case TouchEventType::Ended:
            case TouchEventType::Canceled: {
                w.stopActionsByTag(kLongTouchTag);
                // The flag is copied and reset before report(), so no touch state is written after
                // the callback has run.
                bool wasFired = *fired;
                *fired = false;
                if (wasFired) {
                    report(type == TouchEventType::Ended ? LongTouchPhase::Ended
                                                         : LongTouchPhase::Cancelled,
                           w.getTouchEndPosition());
                } else {
                    // The event type is not consulted here: a touch cancelled before the delay
                    // reports Click as well.
                    report(LongTouchPhase::Click, w.getTouchEndPosition());
                }
                break;
            }
        }
    });
    return widget;
}

// The start check runs once per touch and its answer holds until the touch ends. A refused touch
// still plays the sound, but reaches neither onMove nor onEnd. onEnd is not told whether the touch
// ended or was cancelled.
Widget& onDrawClick(Widget& widget, DragCheck startCheck, DragCallback onMove, DragCallback onEnd,
                    TapSound sound) {
    auto active = std::make_shared<bool>(false);
    return install(widget, [active, startCheck = std::move(startCheck), onMove = std::move(onMove),
                            onEnd = std::move(onEnd),
                            sound = std::move(sound)](Widget& w, TouchEventType type) {
        switch (type) {
            case TouchEventType::Began:
                playTapSound(sound);
                *active = !startCheck || startCheck(w.getTouchBeganPosition());
                break;
            case TouchEventType::Moved:
                if (*active && onMove) onMove(w.getTouchMovePosition());
                break;
            case TouchEventType::Ended:
            case TouchEventType::Canceled:
                if (*active && onEnd) onEnd(w.getTouchEndPosition());
                *active = false;
                break;
        }
    });
}

}  // namespace widgetex
