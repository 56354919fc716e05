/*
 * Turns the touch phases of a widget into press effects and clicks. Every listener variant ends in
 * addUITouchEventListener, whose closure serves a touch from Began to Ended or Canceled. A
 * highlight spreads over a WidgetGroup kept in a user field, so each member finds the others
 * without a global table. The click passes through tap::deliver, which may drop it, while the
 * effects are undone either way. addSwallowTouchesLayer stands apart and gets its taps through
 * widgetex.
 */
#include "utils_ui/ui/uitool.h"

#include <memory>

#include "settings/display.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"

namespace uitool {

using engine::TouchEventType;
using engine::Widget;

namespace {

constexpr std::string_view kGroupField = "relateUINodes";

// The members of one group. Each member holds the group; the group holds its members weakly, so
// a group never keeps a widget alive.
class WidgetGroup : public RefCounted {
public:
    std::vector<WeakRef<Widget>> members;
};

WidgetGroup* groupOf(const Widget& w) {
    return dynamic_cast<WidgetGroup*>(w.getUserField(kGroupField).objectPtr());
}

// The widget and the other members of its group.
std::vector<Ref<Widget>> withGroup(Widget& w) {
    // The widget itself is there even without a group, so the highlight functions need no separate
    // case for a lone widget.
    std::vector<Ref<Widget>> out{Ref<Widget>(&w)};
    for (auto& other : relatedNodes(w))
        out.push_back(other);
    return out;
}

constexpr std::string_view kOldColorField = "oldColor_";

// Undoes a highlight that is on. The record of the colour before it goes with it, so a picture
// that was never highlighted keeps its colour instead of turning white, and one tinted by code
// between two presses keeps that tint.
void undoHighlight(engine::Node& r) {
    if (r.getUserField(kOldColorField).isNil()) return;
    spritetool::resetHighlight(r);
    r.setUserField(kOldColorField, Value());
}

void highlightOn(Widget& w) {
    for (auto& m : withGroup(w)) {
        engine::Node* r = m->getVirtualRenderer();
        // A highlight may still be on: in a group made from {a, b, b}, a press on a reaches b
        // twice. Taking it off first makes the new one start from the picture's own colour.
        undoHighlight(*r);
        spritetool::setHighlight(*r, 2);
    }
}

void highlightOff(Widget& w) {
    for (auto& m : withGroup(w))
        undoHighlight(*m->getVirtualRenderer());
}

}  // namespace

std::vector<Ref<Widget>> relatedNodes(const Widget& widget) {
    std::vector<Ref<Widget>> out;
    if (WidgetGroup* g = groupOf(widget)) {
        for (auto& weak : g->members) {
            Ref<Widget> m = weak.lock();
            if (m && m.get() != &widget) out.push_back(m);
        }
    }
    return out;
}

void addUITouchEventListener(Widget* widget, WidgetCallback callback, double interval,
                             TapSound sound, TouchOptions options) {
    if (!widget) return;
    tap::clearThrottle(*widget);
    widget->setTouchEnabled(true);
    // Shared because the closure cannot write to a bool it captured by value, and copies of the
    // listener must see one mark.
    auto moved = std::make_shared<bool>(false);
    // The release scale is a fixed number, not the scale found at the press: a widget standing at
    // 0.8 ends at 1 when orgScale keeps its default.
    auto undo = [options](Widget& w) {
        if (options.scale) w.setScale(options.orgScale);
        if (options.highlight == Highlight::Yes) highlightOff(w);
    };
    widget->addTouchEventListener([=, sound = sound.orClick(), callback = std::move(callback)](
                                      Widget& w, TouchEventType type) {
        switch (type) {
            case TouchEventType::Began:
                *moved = false;
                if (options.scale) w.setScale(*options.scale);
                if (options.highlight == Highlight::Yes) highlightOn(w);
                playTapSound(sound);
                if (options.callBackStart) options.callBackStart(w);
                break;
            case TouchEventType::Moved:
                *moved = true;
                break;
            case TouchEventType::Ended:
                // A dropped touch skips callBackEnd too, and it leaves the double-tap flag alone,
                // so it does not hold back the next tap.
                if (options.moveDrop && *moved) {
                    undo(w);
                    break;
                }
                // The result is not looked at: with an interval of 0.3, releases at 0 s and 0.2 s
                // run the callback once but callBackEnd and the undo twice.
                tap::deliver(w, interval, [&] {
                    if (callback) callback(w);
                });
                if (options.callBackEnd) options.callBackEnd(w);
                undo(w);
                break;
            case TouchEventType::Canceled:
                if (options.callBackEnd) options.callBackEnd(w);
                undo(w);
                break;
        }
    });
}

void addUITouchEventListenerEnded(Widget* widget, WidgetCallback callback,
                                  std::optional<double> pressScale, Highlight highlight,
                                  double interval, TapSound sound) {
    TouchOptions o;
    o.scale = pressScale;
    o.highlight = highlight;
    addUITouchEventListener(widget, std::move(callback), interval, std::move(sound), std::move(o));
}

void addUITouchEventListenerEnded2(Widget* widget, WidgetCallback callback,
                                   std::optional<double> pressScale, double releaseScale,
                                   Highlight highlight, double interval, TapSound sound) {
    TouchOptions o;
    o.scale = pressScale;
    o.orgScale = releaseScale;
    o.highlight = highlight;
    addUITouchEventListener(widget, std::move(callback), interval, std::move(sound), std::move(o));
}

// The double-tap rule guards the click callback alone, which is empty here, so onPress and
// onRelease run for every touch, however quick.
void addUILongTouchEventListenerEnded(Widget* widget, WidgetCallback onPress,
                                      WidgetCallback onRelease, std::optional<double> pressScale,
                                      Highlight highlight) {
    TouchOptions o;
    o.scale = pressScale;
    o.highlight = highlight;
    o.callBackStart = std::move(onPress);
    o.callBackEnd = std::move(onRelease);
    addUITouchEventListener(widget, {}, kClickInterval, TapSound(), std::move(o));
}

void addUITouchEventListenerEndedDelay(Widget* widget, WidgetCallback callback, double interval,
                                       TapSound sound) {
    addUITouchEventListener(widget, std::move(callback), interval, std::move(sound));
}

void addUINodesTouchEventListenerEnded(const std::vector<Widget*>& widgets, WidgetCallback callback,
                                       std::optional<double> pressScale, Highlight highlight,
                                       double interval) {
    auto group = makeRef<WidgetGroup>();
    for (Widget* w : widgets)
        if (w) group->members.emplace_back(w);
    // Each widget gets its own copy of the callback and has its own double-tap flag, so a tap on
    // one does not block a quick tap on another.
    for (Widget* w : widgets) {
        if (!w) continue;
        w->setUserField(kGroupField, Value::object(group));
        addUITouchEventListenerEnded(w, callback, pressScale, highlight, interval, TapSound());
    }
}

Ref<engine::Layout> addSwallowTouchesLayer(engine::Node& parent, SwallowTap onTap,
                                           engine::Color4B color) {
    const std::string name(nodetool::kSwallowLayerName);
    parent.removeChildByName(name);
    auto layer = engine::Layout::create();
    layer->setAnchorPoint({0, 0});
    layer->setContentSize(gDisplay.newFrameSize);
    layer->setPosition(gDisplay.screenOriginRef);
    layer->setBackGroundColorType(engine::BackGroundColorType::Solid);
    layer->setBackGroundColor(color.rgb());
    layer->setBackGroundColorOpacity(color.a);
    layer->setName(name);
    // A plain pointer, because a Ref held by the listener of a child would tie parent and child
    // into a cycle that frees neither.
    engine::Node* p = &parent;
    // The layer lives below the parent, so the parent outlives every tap on it.
    widgetex::onClick(
        *layer, [p, onTap = std::move(onTap)](const widgetex::ClickPayload&) { onTap.run(*p); });
    parent.addChild(layer, -1);
    if (auto* w = dynamic_cast<Widget*>(&parent)) w->setTouchEnabled(false);
    return layer;
}

}  // namespace uitool
