#pragma once
// Activity144 ("activity.activity144", layout "ui_activity_hd_144"): the event calendar, one row
// per coming event with its picture and a time text rewritten every second: when it starts, how
// long it still runs, or that it has ended. It claims nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

namespace calendar {

// A row's start and end as Unix times of the server zone: texts "Y.M.D h:m:s" (the time may be
// left out), or day numbers of the server's life (day 1 the opening date, at midnight). Nothing
// for a side that reads as no date or a day number below 1.
struct EventTimes {
    std::optional<int64_t> start;
    std::optional<int64_t> end;
};
// The opening date is the account's "Y-M-D".
EventTimes eventTimes(const Value& row, const Value& openServerDate);

enum class Phase { NotStarted, Running, Ended };
// The start inclusive, the end exclusive; a side without a time counts ended.
Phase phaseAt(const EventTimes& t, double now);

// The row's texts at a moment: the upper and lower labels, or the single one when ended.
struct TimeTexts {
    Phase phase = Phase::Ended;
    std::string up;
    std::string down;
    std::string ended;
};
TimeTexts timeTexts(const Value& row, const EventTimes& t, double now);

}  // namespace calendar

class Activity144 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity144> RESOURCE_FILENAME{"ui_activity_hd_144"};
    static constexpr std::string_view kViewName = "activity.activity144";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override {}
    void onClose() override;

    void showItemTime(engine::Widget& item, size_t row);

private:
    struct Row {
        Value data;
        calendar::EventTimes times;
        Ref<engine::Widget> node;
    };
    std::vector<Row> rows_;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};
