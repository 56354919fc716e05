#pragma once
// uitool: the press-effect tap listeners of UI widgets (a scale while pressed, the highlight of
// pressed buttons, shared by a group of widgets) and the full-screen swallow layer made of a UI
// panel. Null widgets are ignored. The listeners use the widget's one touch listener, so they
// replace each other and the touch listeners of widgetex.
//
// Press effects: at the touch start the moved mark clears, the widget takes the press scale at
// once, the highlight (spritetool.setHighlight, level 2) goes on the renderer of the widget and
// of every other member of its group, the sound plays (silence counts as the click sound) and
// callBackStart runs. A move sets the moved mark. At the end, with moveDrop and a moved touch the
// press effects are only undone; otherwise the click goes to the callback (double-tap rule,
// tap.h), callBackEnd runs and the press effects are undone. A cancellation runs callBackEnd and
// undoes them. Undoing: the scale returns to orgScale (when a press scale is set) and the
// highlight goes off (spritetool.resetHighlight on the pictures that show it).
// Hits are tested against the widget's rectangle; there is no transparent-area test.

#include <functional>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "engine/geometry.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/tap.h"

namespace uitool {

enum class Highlight { No, Yes };

using WidgetCallback = std::function<void(engine::Widget&)>;

struct TouchOptions {
    std::optional<double> scale;  // while pressed
    double orgScale = 1;          // after release, when a press scale is set
    Highlight highlight = Highlight::No;
    WidgetCallback callBackStart;
    WidgetCallback callBackEnd;
    bool moveDrop = false;  // a touch that moved does not click
};

void addUITouchEventListener(engine::Widget* widget, WidgetCallback callback,
                             double interval = kClickInterval, TapSound sound = {},
                             TouchOptions options = {});

void addUITouchEventListenerEnded(engine::Widget* widget, WidgetCallback callback,
                                  std::optional<double> pressScale = {},
                                  Highlight highlight = Highlight::No,
                                  double interval = kClickInterval, TapSound sound = {});
void addUITouchEventListenerEnded2(engine::Widget* widget, WidgetCallback callback,
                                   std::optional<double> pressScale, double releaseScale,
                                   Highlight highlight = Highlight::No,
                                   double interval = kClickInterval, TapSound sound = {});
// No click: onPress at the start, onRelease at the end or cancellation.
void addUILongTouchEventListenerEnded(engine::Widget* widget, WidgetCallback onPress,
                                      WidgetCallback onRelease,
                                      std::optional<double> pressScale = {},
                                      Highlight highlight = Highlight::No);
// At most one click per interval.
void addUITouchEventListenerEndedDelay(engine::Widget* widget, WidgetCallback callback,
                                       double interval = 0.5, TapSound sound = {});
// The widgets become a group (`relateUINodes` on each): pressing one highlights all. Each gets
// addUITouchEventListenerEnded with the click sound.
void addUINodesTouchEventListenerEnded(const std::vector<engine::Widget*>& widgets,
                                       WidgetCallback callback,
                                       std::optional<double> pressScale = {},
                                       Highlight highlight = Highlight::No,
                                       double interval = kClickInterval);
// The other members of the widget's group that are still alive (empty without a group).
std::vector<Ref<engine::Widget>> relatedNodes(const engine::Widget& widget);

// A UI panel the size of the display at the screen origin, with a solid background of the
// colour's red, green and blue and the colour's alpha as its opacity (default invisible), added
// to the parent at z order -1 as "touchLayer_" (replacing a child of that name); taps go through
// widgetex::onClick with the click sound. The parent's own touch is switched off.
Ref<engine::Layout> addSwallowTouchesLayer(engine::Node& parent, SwallowTap onTap = {},
                                           engine::Color4B color = {91, 84, 91, 0});

}  // namespace uitool
