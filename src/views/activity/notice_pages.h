#pragma once
// The notice pages of the hub: they announce an effect that works on another screen and claim
// nothing.
// - Activity20 ("activity.activity20"): the extra stamina purchases, with the way to the
//   exchange's stamina tab;
// - Activity43 ("activity.activity43"): the recharge multiplier, with the way to the recharge
//   screen;
// - Activity92 ("activity.activity92", for 92, 104, 182, 208, 408): the extra drops of each
//   dungeon type;
// - Activity148 ("activity.activity148"): the gold purchase bonus in percent, with the way to
//   the gold exchange.
// Numbers show in their shortest form; the server's value enters a text only as a number.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

namespace notice {

// Field 1 of row 1 as a number; nothing when absent or not a number.
std::optional<double> firstValue(const Value& rows);
// The bonus of a multiplier in percent, (m - 1) x 100, in its shortest form.
std::string bonusPercent(double multiplier);
// The x of the i-th (0-based) of n drop icons in slots of the width: the first rightmost,
// each next one slot further left, the middle one (or the one right of the middle) on 0.
double dropIconX(size_t n, size_t i, double slotWidth);

struct DropLook {
    std::optional<std::string> background;  // nothing keeps the layout's
    std::optional<std::string> title;
    // The row text: a key formatted with the dungeon type's name, or for 182 the key followed
    // by the row's position.
    std::string rowKey;
    bool byPosition = false;
};
// The look of an extra-drop id; an id outside the table looks like 92.
const DropLook& dropLook(int64_t activityId);
// The text of a row of the extra-drop page.
std::string dropRowText(int64_t activityId, int64_t position, const Value& row);

}  // namespace notice

// The pages' shared frame: the records read once and the end countdown.
class NoticePage : public activity::ActivityPage {
public:
    void onCreate(Args args) override;
    void resetShow() override {}

protected:
    virtual void initView() = 0;
    const Value& rows() const { return rows_; }
    // The go button's screen, stacked with its arguments under the not-built rule.
    void bindGo(std::string_view view, std::vector<Value> args = {});

private:
    Value info_;
    Value rows_;
    activity::EndCountdown countdown_;
};

class Activity20 final : public NoticePage {
public:
    static constexpr ResourceFile<Activity20> RESOURCE_FILENAME{"ui_activity_hd_20"};
    static constexpr std::string_view kViewName = "activity.activity20";

protected:
    void initView() override;
};

class Activity43 final : public NoticePage {
public:
    static constexpr ResourceFile<Activity43> RESOURCE_FILENAME{"ui_activity_hd_43"};
    static constexpr std::string_view kViewName = "activity.activity43";

protected:
    void initView() override;
};

class Activity92 final : public NoticePage {
public:
    static constexpr ResourceFile<Activity92> RESOURCE_FILENAME{"ui_activity_hd_92"};
    static constexpr std::string_view kViewName = "activity.activity92";

    void onClose() override;

protected:
    void initView() override;

private:
    engine::ListView* list_ = nullptr;
};

class Activity148 final : public NoticePage {
public:
    static constexpr ResourceFile<Activity148> RESOURCE_FILENAME{"ui_activity_fl_148"};
    static constexpr std::string_view kViewName = "activity.activity148";

protected:
    void initView() override;
};
