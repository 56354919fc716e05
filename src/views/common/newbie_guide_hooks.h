#pragma once
// The guide focus hooks of the screens a chain points into, reached by the hook kind of a click
// step ("card", "task", "chapter", "level", "cardInfo", "battleCard"), and the selection hooks
// of the hero selection screen for pick steps. A kind whose screen is not built, or a screen
// that is not where the kind looks, has no hook: nothing comes back.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/value.h"
#include "engine/geometry.h"

class ViewBase;

namespace newbie_guide {

// The topmost view: the top stacked screen, else the root view; null without a view stack.
ViewBase* topmostView();

struct Focus {
    engine::Rect rect;
    Value name;   // the widget name the screen posts with "MsgGuideClick"; nil when none
    Value extra;  // the extra value it posts, for the kinds that say (nil otherwise)
};
// A screen that answers the hook kinds itself (besides the screens named above).
class FocusScreen {
public:
    virtual std::optional<Focus> guideFocus(std::string_view kind, const Value& x,
                                            const Value& y) = 0;

protected:
    ~FocusScreen() = default;
};
// A screen that scrolls the card of a function id into the middle for a centring step.
class CentreScreen {
public:
    virtual void setFuncItemCenter(const Value& functionId) = 0;

protected:
    ~CentreScreen() = default;
};
// Asks the topmost view to centre the function's card; false when it offers no such hook.
bool centreFunction(const Value& functionId);

// The focus of a hook kind with the step's third (x) and fourth (y) elements. Nothing when the
// screen offers no such hook or the hook finds no target.
std::optional<Focus> hookFocus(std::string_view kind, const Value& x, const Value& y);

// The selection hooks of the topmost stacked screen: the hero selection screen's, or those of a
// screen that offers them itself by deriving from PickScreen.
class PickScreen {
public:
    virtual ~PickScreen() = default;
    // (enough for the total, number chosen)
    virtual std::pair<bool, int64_t> chosenNum(int64_t total) const = 0;
    virtual bool cardChosen(int64_t heroId) const = 0;
    virtual std::optional<engine::Rect> heroCell(int64_t heroId) = 0;
    virtual std::optional<engine::Rect> freeCell(int64_t index) = 0;
};
// The topmost stacked screen's selection hooks; null without them. A screen that is a
// PickScreen answers through a forwarder.
std::unique_ptr<PickScreen> pickScreen();
// The chosen heroes of the topmost view when it has that view name and offers them.
std::optional<std::set<int64_t>> chosenCards(std::string_view viewName);

}  // namespace newbie_guide
