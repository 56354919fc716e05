#pragma once
// ActivityPage: what every page of the activity hub keeps with it, and the pieces the pages
// share (the end countdown, the reward row, the claim with its re-check, render tags).
//
// The contract: the hub makes a page by its view name ("activity.activity" + content type) as a
// child of its `panel_center`, then calls init(activity id, hub root) once; it shows and hides
// the page, calls resetShow each time the page's tab is chosen again (never on the first
// showing) and onClose once when it closes, before it goes itself. A page reads its records
// itself, refreshes on the messages it registers for, never closes the hub and never changes
// the tab list. A page may also be stacked alone with (activity id): it then closes on a tap
// beside it (inside the hub, the hub's layer takes those taps). The hub holds its pages weakly: a
// page that removed itself (a failed first request) is made anew when its tab is chosen again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class Text;
class Widget;
}  // namespace engine

namespace activity {

inline constexpr std::string_view kPageViewPrefix = "activity.activity";
// The view name of the page of a content type.
std::string pageViewName(int64_t contentType);

// The hub's layout root as a page's second argument: held weakly, so a page keeps no hub alive.
class HubRoot final : public RefCounted {
public:
    explicit HubRoot(engine::Node* root) : root_(root) {}
    engine::Node* get() const { return root_.get(); }
    static Value of(engine::Node* root) { return Value::object(makeRef<HubRoot>(root)); }

private:
    WeakRef<engine::Node> root_;
};

class ActivityPage : public ViewBase {
public:
    // Re-reads the records that may have changed and refreshes what depends on them.
    virtual void resetShow() = 0;
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    const Value& activityId() const { return activityId_; }
    // The hub's layout root; null when the page was stacked alone or the hub is gone.
    engine::Node* hubRoot() const { return hubRoot_.get(); }
    bool insideHub() const { return insideHub_; }

protected:
    // Takes the arguments of init: the activity id and the hub root (absent when stacked
    // alone, where a tap beside the page closes it). Pages call it first in their onCreate.
    void takePageArgs(Args args);
    // The view's task that builds the rows at 1, 2, ... up to the first gap, one a frame: the
    // rows are read once, at the start, so a row built later takes no row added meanwhile.
    static engine::Task buildRowsInTurn(Value rows,
                                        std::function<void(int64_t, const Value&)> build);

private:
    Value activityId_;
    WeakRef<engine::Node> hubRoot_;
    bool insideHub_ = false;
};

// ---- Shared pieces

// The activity's end countdown in a `panel_time` (`label_day`, `label_hour`, the permanent
// label `sm_yongjiu_time`, the marker `node_time`): without a numeric end only the permanent
// label shows; otherwise days ("tian") and the clock of max(0, end - now), rewritten every
// second by a timer of the view. `label_day` shows only when a whole day is left at the start,
// else `label_hour` takes the place of `node_time`. At 0 it stays at 0.
class EndCountdown {
public:
    // Nothing without the panel.
    void start(ViewBase& view, engine::Node* panelTime, const Value& endTime);
    void refresh();
    bool permanent() const { return !end_; }

private:
    std::optional<double> end_;
    engine::Text* day_ = nullptr;
    engine::Text* hour_ = nullptr;
};

// The day and clock texts of a number of seconds left: "<days><tian>" and "%02d:%02d:%02d".
std::pair<std::string, std::string> countdownTexts(double secondsLeft);

// The reward row of a tier: one item icon per {item id, count} of the cell (a single pair
// counts as a list of one), with the shine, at scale 0.95, left to right 5 apart from the
// holder's origin; a tap shows the item's tips with its count. The icons take the render tag.
void fillRewardRow(engine::Node& holder, const Value& rewards, int renderTag);

// A claim checked again at the tap: when recheck holds, "activity/getReward" {type, idx}, then
// claimed (only while the page lives) and the award display of the granted rewards; otherwise
// the tip "不满足领取条件啊" and nothing sent.
void claimWithRecheck(ActivityPage& page, int64_t idx, const std::function<bool()>& recheck,
                      std::function<void()> claimed);

// The rewards a purchase push 13 delivers ("activity".reward, an empty table without one);
// nothing when the push has no activity part or, given an id, names another activity.
std::optional<Value> deliveredRewards(const Value& push, std::optional<double> activityId);
// The award display of the rewards a tenth of a second later, while the node lives.
void showAwardsSoon(engine::Node& node, const Value& rewards);

// Render tags: the node and its direct children take the tag; the list draws its rows' parts
// in tag groups.
void setPartTag(engine::Node* part, int tag);
void drawRowsGrouped(engine::Widget& list);

}  // namespace activity
