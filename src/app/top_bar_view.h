#pragma once
// TopBarView: what screens and the view stack ask of the top currency bar ("city.topui"), so
// that they reach it through gGameUI->topUI() without the city's headers; and TopBarShow, the
// choice a screen makes when it shows the bar.
//
// Model: the bar is one node that moves between the root view and the stacked screens. A screen
// calls aniEnter or noAniEnter while it is created; that moves the bar onto the topmost view and
// records the choice for the current stack level (0 the root). One frame after a stacked screen
// closed as the topmost, GameUI calls resetLastShow, which puts the bar back on the highest open
// level that has a record, with its choice. A screen that flies coins into the bar calls
// setStopUIRefreshOnce before its request, playCurrencyIconAnim when the first coin lands and
// refresh when the last one does.

#include <optional>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "uieasy/top_bar_ids.h"

namespace engine {
class Node;
}

enum class SlideIn { No, Yes };

struct TopBarShow {
    // The slots to show in panel order; absent: the default four.
    std::optional<std::vector<CurrencySlot>> showSlots;
    // Slots shown after the default four; when given (even empty), showSlots is ignored.
    std::optional<std::vector<CurrencySlot>> extraSlots;
    std::optional<double> dx;
    std::optional<double> dy;
    std::optional<double> scale;

    // The choice as data passes it: a list that is not a list is absent, an entry that is not
    // a whole number is no slot, offsets and a scale that are not numbers are absent.
    static TopBarShow fromValues(const Value& showSlots, const Value& extraSlots = Value(),
                                 const Value& dx = Value(), const Value& dy = Value(),
                                 const Value& scale = Value());
};

class TopBarView {
public:
    // Shows the bar on the topmost view (the root with an empty stack) and records the choice
    // for the current stack level; aniEnter slides the row in, noAniEnter places it at once.
    // Nothing happens, and nothing is recorded, without a running host.
    virtual void aniEnter(const TopBarShow& show) = 0;
    virtual void noAniEnter(const TopBarShow& show) = 0;
    // The same on the root (level 0) or the stacked view of that level, without a record.
    virtual void aniEnterToStack(int level, const TopBarShow& show) = 0;
    virtual void noAniEnterToStack(int level, const TopBarShow& show) = 0;
    // Shows the bar again as recorded for the highest open level, else for the root, sliding
    // in only with SlideIn::Yes and an empty stack; forgets the records above the open levels.
    virtual void resetLastShow(SlideIn slide) = 0;
    // Redraws, popping their letters, the shown amounts that changed since they were drawn.
    virtual void refresh() = 0;
    // With true, the next refresh message is ignored.
    virtual void setStopUIRefreshOnce(bool stop) = 0;
    // The slot of the currency item, if the bar's table has it.
    virtual std::optional<CurrencySlot> getCurrencyShowIdx(int64_t itemId) const = 0;
    // The panel, shown or hidden; null outside 1 to 5.
    virtual engine::Node* getPanelByIdx(CurrencyPanel panel) const = 0;
    // The world position of the panel's icon; nothing without a panel or icon.
    virtual std::optional<engine::Vec2> getCurrencyWorldPos(
        std::optional<CurrencyPanel> panel) const = 0;
    // Bounces the panel's icon; nothing without a panel or icon.
    virtual void playCurrencyIconAnim(std::optional<CurrencyPanel> panel) = 0;
    virtual void removeFromCurParent() = 0;

protected:
    ~TopBarView() = default;
};
