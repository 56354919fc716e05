#pragma once
// TierPage: the threshold tier pages of the activity hub (activity10.h, activity11.h,
// activity176.h): one row per tier of the activity, each naming its threshold and rewards and
// claimed once when the progress reaches the threshold; a row not reached offers a go button to
// where the progress is made, or a disabled claim button.
//
// Order of events: onCreate reads the activity record, rows and progress record, sets the title,
// the end countdown and the total label, and builds the rows two a frame, each with its state
// (setListItemState); then it listens as its kind says. resetShow reads the records again and
// sets the rows built so far (the recharge and spend pages skip it while the progress value is
// unchanged). A claim tests the row again on the records of the last refresh and, once
// granted, changes only its row. onClose empties the list and removes the page.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "views/activity/activity_page.h"

namespace engine {
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

class TierPage : public activity::ActivityPage {
public:
    // Where a row not reached yet leads.
    enum class GoTo { None, Recharge, Task, Recruitment };

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    // The rows built so far and the widget of a row position (1-based); null when not built.
    size_t builtRowCount() const { return rows_.size(); }
    engine::Widget* rowWidget(int64_t position) const;
    // The progress value shown.
    double totalRecharge() const { return totalRecharge_; }
    // Times the rows were set again by a refresh.
    int redrawCount() const { return redraws_; }

protected:
    // The progress value of the page from a progress record.
    virtual double progressValue(const Value& progress) const = 0;
    // The value a row compares with its threshold.
    virtual double rowValue(const Value& row, const Value& progress) const;
    // The threshold of a row; nothing when it is absent or not a number.
    virtual std::optional<double> threshold(const Value& row) const;
    virtual std::string rowText(const Value& row) const = 0;
    virtual std::string progressText(const Value& row, double value) const;
    // The title picture; nothing keeps the layout's.
    virtual std::optional<std::string> titlePicture() const = 0;
    // Fills (or hides) the total label.
    virtual void showTotal(engine::Text& label) const = 0;
    virtual GoTo goTo() const = 0;
    // Opens where the row's progress is made.
    virtual void go(const Value& row) const;
    // Whether "currencyRefresh" refreshes the page.
    virtual bool hearsCurrency() const { return true; }
    // Whether a refresh with an unchanged progress value is skipped.
    virtual bool skipsUnchanged() const { return true; }
    // The render tag of the row's texts and reward icons.
    virtual int textTag() const { return 6; }

    // A threshold's text: the number, else "???".
    static std::string thresholdText(std::optional<double> threshold);
    const Value& progress() const { return serverData_; }
    const Value& rowsData() const { return itemInfoTb_; }

private:
    struct Row {
        int64_t position = 0;
        Value data;
        Ref<engine::Widget> node;
    };

    engine::Task buildRows();
    void buildRow(int64_t position, const Value& data);
    void setListItemState(Row& row, bool claimed);
    bool reached(const Value& row, const Value& progress) const;
    void markClaimed(engine::Widget& node);
    void readRecords();

    engine::ImageView* imgTitle_ = nullptr;
    engine::Text* labGold_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelTime_ = nullptr;
    engine::Widget* panelItem_ = nullptr;

    Value info_;
    Value itemInfoTb_;
    Value serverData_;
    double totalRecharge_ = 0;
    double lastTotalRecharge_ = 0;
    std::vector<Row> rows_;
    activity::EndCountdown countdown_;
    int redraws_ = 0;
};
