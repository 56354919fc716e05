#pragma once
// Activity52 ("activity.activity52", layout "ui_activity_hd_52"): the target page of the hub.
// Each row names a record type (field 1) and a target; it can be claimed once the player's value
// of the type reaches it (the record-type table of the kit). The rows are built two a frame;
// showing the tab again rebuilds only while that first build runs.

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

// The record-type table as two maps by record type: the row field that holds the target, and
// the current value of a row's field 2.
struct RecordTypeTable {
    std::map<int64_t, int64_t> targetField;
    std::map<int64_t, std::function<double(const Value& field2)>> current;
};
const RecordTypeTable& getLocalDefData();

class Activity52 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity52> RESOURCE_FILENAME{"ui_activity_hd_52"};
    static constexpr std::string_view kViewName = "activity.activity52";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    void initData();
    void initView();
    bool checkReceiveCondition(int64_t index) const;
    void setListItemState(engine::Widget& row, int64_t index, bool claimed);
    bool built() const { return built_; }
    engine::Widget* rowWidget(int64_t index) const;

private:
    Value itemInfoTb_;
    Value serverData_;
    std::set<double> claimed_;
    bool built_ = false;
    activity::EndCountdown countdown_;
    engine::Node* panelTime_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};
