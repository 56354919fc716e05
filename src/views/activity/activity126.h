#pragma once
// Activity126 ("activity.activity126", layout "ui_activity_fl_126"): free stamina at meal times.
// Up to three daily windows (rows 1 to 3), each claimed free inside its window and, once it has
// closed, for gold (the make-up claim). The windows stand in one of the layout's three
// arrangements under `panel_pos` by the number of rows.
//
// The states are computed when the page is built, when its tab is chosen again (resetShow) and,
// for one window, after its claim; a window that opens while the page shows keeps its old
// button until then.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class Widget;
}

namespace activity126 {

enum class WindowState : int { Claimed = -1, NotYet = 0, Claimable = 1, MakeUp = 2 };

// Today's start and end of a row in the server zone; nothing when field 1 or 2 is no
// "HH:MM:SS" text.
struct Window {
    int64_t start = 0;
    int64_t end = 0;
};
std::optional<Window> todayWindow(const Value& row);
// The state at `now`: the start is inclusive, the end exclusive. A row whose times are malformed
// stays NotYet.
WindowState windowState(const Value& row, bool claimed, double now);
// The make-up price: field 3; the label shows 0 and the gold check asks 999,999 without one.
std::optional<double> makeUpPrice(const Value& row);
inline constexpr double kNoPriceGold = 999999;
// "11:30-13:30": the first five characters of the start and of the end.
std::string timeText(const Value& row);

}  // namespace activity126

class Activity126 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity126> RESOURCE_FILENAME{"ui_activity_fl_126"};
    static constexpr std::string_view kViewName = "activity.activity126";
    static constexpr int kMaxWindows = 3;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;

    // Sets one window's look and button by its row and claimed flag.
    void setBtnState(engine::Widget& panel, const Value& row, bool claimed);
    void getReward(int64_t index);

    // The window panel of row i ("panel" + i); null when not shown.
    engine::Widget* windowPanel(int64_t index) const;
    activity126::WindowState state(int64_t index) const;

private:
    struct Shown {
        int64_t index = 0;
        Value row;
        Ref<engine::Widget> panel;
        activity126::WindowState state = activity126::WindowState::NotYet;
    };

    void readRecords();
    void tap(int64_t index);
    Shown* shown(int64_t index);

    engine::Widget* panelPos_ = nullptr;
    engine::Widget* panelTemp_ = nullptr;

    Value itemInfoTb_;
    Value serverData_;
    std::vector<Shown> windows_;
};
