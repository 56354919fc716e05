#pragma once
// Pieces that the standalone activity screens share:
// - the item icon that shows its tip when tapped;
// - score chests: the chest figure of a look, its looping animation by state, the opening with
//   its sound and the rewards 0.5 s later, and the plain preview of a chest not to be opened;
// - the time text: a string key formatted with the whole days and the clock of the time left,
//   as one rich text rewritten every second, or the "date_forever" text without an end;
// - the start-up chain's close: a popup removes itself first and then moves the chain on
//   ("msgOnNextPopUp") or leaves it ("msgOnClosePopUp", with an optional continuation that the
//   chain runs after it closed). A popup opened outside the chain posts nothing and runs its
//   continuation itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_base.h"
#include "uieasy/item_easy.h"
#include "views/activity/draw_event_rules.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace activity {

// ---- Item icons

// An item icon (the kit's layered icon) whose tap shows the item's tip with the count; null when
// the item has no icon.
Ref<engine::Node> tipItemIcon(const Value& itemId, const Value& count,
                              const uieasy::ItemIconParams& params);

// ---- Score chests

inline constexpr double kChestRewardDelay = 0.5;

class ScoreChest {
public:
    // The figure "chest" + look (1 when the look is no number) under the holder, hidden until
    // its first state is set.
    void create(engine::Node& holder, const Value& look);
    // Loops "baoxiang_1", "_2" or "_4" and shows the figure, when the state changed.
    void setState(draw_event::ChestState state);
    std::optional<draw_event::ChestState> state() const { return state_; }
    // Plays "baoxiang_3" once with the sound `open_chest`; 0.5 s later, while the view lives,
    // the rewards show in the award display (nothing when there are none).
    void open(ViewBase& view, const Value& rewards);
    engine::SkeletonAnimation* figure() const { return figure_.get(); }

private:
    Ref<engine::SkeletonAnimation> figure_;
    std::optional<draw_event::ChestState> state_;
};

// The contents of a chest (item id -> count) in the award display over the screen, plain title.
void previewChest(const Value& rewardMap);

// ---- Time text

// The key formatted with (whole days, "%02d:%02d:%02d") of max(0, secondsLeft).
std::string timeLeftText(std::string_view key, double secondsLeft);

class TimeText {
public:
    // Without a numeric end, `forever` shows "date_forever" and nothing runs; otherwise the text
    // goes into the holder now and every second on a schedule of the view (under the tag, when
    // given, replacing the schedule of an earlier start).
    void start(ViewBase& view, engine::Node* holder, engine::Text* forever, const Value& endTime,
               std::string key, std::optional<Scheduler::Tag> tag = {});
    // The size and text colour of the rich text (30 and colour 21 unless set before start).
    void setLook(double size, int64_t colour) {
        size_ = size;
        colour_ = colour;
    }
    bool endless() const { return !end_; }

private:
    void refresh();

    std::optional<double> end_;
    std::string key_;
    WeakRef<engine::Node> holder_;
    double size_ = 30;
    int64_t colour_ = 21;
};

// ---- The start-up chain

// The chain is on the view stack, so the popup was opened by it.
bool popupChainOpen();

enum class ChainExit { Next, Leave };
// Removes the popup, then moves the chain on or leaves it. Outside the chain nothing is posted
// and a Leave runs its continuation at once.
void closeInChain(ViewBase& popup, ChainExit exit, std::function<void()> continuation = {});

}  // namespace activity
