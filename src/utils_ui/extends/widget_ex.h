#pragma once
// The widget extension: the tap listeners of UI widgets, as free functions on the widget. Each
// enables touch on the widget (except onLongTouch) and returns it.
//
// A widget keeps one click listener (used by onClick) and one touch listener (used by the other
// listeners here and by uitool), so installing another of the same kind replaces the previous
// one. Clicks follow the double-tap rule and sounds the tap-sound rule of tap.h; the sound of the
// onClick family plays on every qualifying tap, even one the double-tap rule drops. Hits are
// tested against the widget's rectangle; there is no transparent-area test.

#include <functional>
#include <string_view>

#include "engine/geometry.h"
#include "engine/ui/widget.h"
#include "utils_ui/ui/tap.h"

namespace widgetex {

// What a click callback gets: where the touch ended, in world coordinates, and the widget.
struct ClickPayload {
    double x = 0;
    double y = 0;
    engine::Widget* target = nullptr;
};
using ClickCallback = std::function<void(const ClickPayload&)>;

// The platform's click: a touch that ends inside the widget.
engine::Widget& onClick(engine::Widget& widget, ClickCallback callback,
                        double interval = kClickInterval, TapSound sound = {});
// A touch that ends without any move on the way clicks; a move cancels the click.
engine::Widget& onClick1(engine::Widget& widget, ClickCallback callback,
                         double interval = kClickInterval, TapSound sound = {});
// A touch that ends, or is cancelled, less than 3 units from where it began on both axes clicks,
// so the items of a scrolling list take taps but not drags.
engine::Widget& onClick2(engine::Widget& widget, ClickCallback callback,
                         double interval = kClickInterval, TapSound sound = {});

// A long press: `began` once the touch has been held for the delay (at the start position), then
// `ended` or `cancelled` at its end; a touch let go before the delay gives `click` instead. The
// click sound plays at every touch start. Touch is not enabled by this listener.
enum class LongTouchPhase { Began, Ended, Cancelled, Click };
// "began", "ended", "cancelled", "click".
std::string_view longTouchPhaseName(LongTouchPhase phase);
struct LongTouchEvent {
    LongTouchPhase name = LongTouchPhase::Click;
    double x = 0;
    double y = 0;
    engine::Widget* target = nullptr;
};
engine::Widget& onLongTouch(engine::Widget& widget, double delay,
                            std::function<void(const LongTouchEvent&)> callback);

// Dragging: at the touch start the sound plays and the drag becomes active unless a start check
// is given and refuses the start position; while active every move goes to onMove, and the end
// or cancellation to onEnd.
using DragCheck = std::function<bool(engine::Vec2)>;
using DragCallback = std::function<void(engine::Vec2)>;
engine::Widget& onDrawClick(engine::Widget& widget, DragCheck startCheck, DragCallback onMove,
                            DragCallback onEnd, TapSound sound = {});

}  // namespace widgetex
