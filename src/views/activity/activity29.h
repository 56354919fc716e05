#pragma once
// Activity29 ("activity.activity29", layout "ui_activity_hd_29"): the item exchange page. Each
// row trades its costs (shown as owned/needed, the owned part red while short, a tap leading to
// the item's sources) for its rewards, under the row's own limit and the activity's total limit;
// a row's button is enabled only when the exchange can succeed (the kit's rule, which the badge
// reads too). Rows build two a frame; every exchange and every return to the tab re-evaluate
// them all.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "views/activity/activity_page.h"

namespace engine {
class ListView;
class Text;
class Widget;
}  // namespace engine

class Activity29 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity29> RESOURCE_FILENAME{"ui_activity_hd_29"};
    static constexpr std::string_view kViewName = "activity.activity29";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    bool checkReceiveCondition(int64_t position) const;
    // max(0, total limit - exchanges made) and the total limit.
    std::pair<double, double> totalLeft() const;
    engine::Widget* rowWidget(int64_t position) const;

private:
    void initData();
    engine::Task buildRows();
    void buildRow(int64_t position, const Value& row);
    void setListItemState(engine::Widget& row, int64_t position);
    void putCostIcon(engine::Node& holder, int64_t j, const Value& cost, engine::Vec2 at);
    void exchange(int64_t position);

    Value info_;
    Value rows_;
    Value progress_;
    std::vector<std::pair<int64_t, Ref<engine::Widget>>> built_;
    activity::EndCountdown countdown_;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
    engine::Widget* arrow_ = nullptr;
    engine::Text* leftCount_ = nullptr;
};
