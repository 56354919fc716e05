#pragma once
// Activity127 ("activity.activity127", layout "ui_activity_fl_127"): the monthly daily sign-in of
// activities 127 and 145. One cell per sign of the month, six a line: today's sign, the second
// claim of a VIP day, paid re-signs of missed days and, for 145, rewards at sign counts along
// the bar. The variants differ in their progress record (26 or 60), their requests and panel.
//
// Order of events: the page is made hidden and asks for the month's configuration
// ("activity/getPlayerActivityData" {type}); on the reply it builds the panel, the line markers
// and the cells (over several frames) and shows itself; an error reply closes it without a
// message. After every sign, re-sign or line claim it reads the progress record again and
// redraws (resetShow); the server alone moves the record.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "views/activity/activity_page.h"

namespace engine {
class Button;
class LoadingBar;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

namespace activity127 {

// The two variants: the progress record and the requests of each.
struct Variant {
    int64_t ModulsId = 0;
    std::string_view SignUrl;
    std::string_view ReSignUrl;
    // The member of the data reply that holds the month's configuration.
    std::string_view configKey;
    bool lineRewards = false;
};
// 145 is the newer variant; any other id takes 127's.
const Variant& variant(int64_t activityId);

enum class SignType : int64_t { NoSign = 0, Signed = 1, VipSigned = 2 };
enum class ItemState : int64_t { UnReceive = 1, CanReceive1 = 2, Received = 3, CanReceive2 = 4 };

// The fields of the progress record the page reads, absent ones at their defaults.
struct SignRecord {
    int64_t signTimes = 0;
    // The day of the month: how many days could be signed so far.
    int64_t sign2 = 0;
    // -1 when absent; another value than 0, 1 and 2 is kept as it is.
    int64_t signDoneType = -1;
    int64_t reSignTimes = 0;
};
SignRecord readRecord(const Value& record);
// The cell of today: signTimes + 1 before today's sign, else signTimes.
int64_t todayIndex(const SignRecord& r);
// The state of day d; todayVip is the VIP level of today's entry (0 for none).
ItemState dayState(int64_t day, const SignRecord& r, int64_t todayVip);

// One day of the month: its reward (the smallest item id when it holds several) and the VIP
// level of its second claim (0: none).
struct Day {
    Value itemId;
    Value count;
    int64_t vip = 0;
};
// The day list by day number; entries whose key is no whole number are skipped.
std::map<int64_t, Day> readDays(const Value& dayList);
// The smallest item id of a reward map and its count; nil ids when empty.
std::pair<Value, Value> firstReward(const Value& rewards);

}  // namespace activity127

class Activity127 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity127> RESOURCE_FILENAME{"ui_activity_fl_127"};
    static constexpr std::string_view kViewName = "activity.activity127";
    static constexpr int64_t kReSignPriceId = 37;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    void btnSignHandler();
    void btnFixHandler();
    void receiveRewardLine(int64_t k);
    void onClickItem(int64_t day);
    activity127::ItemState judgeThisDayItemState(int64_t day) const;
    bool judgeIsReceivedRL(int64_t k) const;

    // True once the configuration arrived and the page was built.
    bool built() const { return built_; }
    size_t cellCount() const { return cells_.size(); }
    engine::Widget* cellWidget(int64_t day) const;
    engine::Widget* lineMarker(int64_t k) const;
    // The panel of the variant shown.
    engine::Widget* shownPanel() const;
    const activity127::SignRecord& record() const { return record_; }

private:
    struct Cell {
        int64_t day = 0;
        Ref<engine::Widget> node;
    };
    struct Marker {
        int64_t k = 0;
        Value itemId;
        Value count;
        Ref<engine::Widget> node;
    };

    void onData(const Value& data);
    void buildLineRewards(engine::Widget& panel, const Value& lines);
    engine::Task buildCells();
    void buildCell(int64_t day, const activity127::Day& entry);
    void layOutCells();
    void readRecord();
    int64_t todayVip() const;
    void send(std::string_view request, std::vector<Value> args = {});
    void showItemTip(const Value& itemId, const Value& count, engine::Widget* near) const;
    void showPrice(engine::Widget& panel);
    std::pair<Value, double> reSignPrice() const;
    int64_t id() const;

    engine::Widget* panel127_ = nullptr;
    engine::Widget* panel145_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* templateItem_ = nullptr;

    Value config_;
    std::map<int64_t, activity127::Day> days_;
    Value rewardLine_;
    activity127::SignRecord record_;
    std::vector<Cell> cells_;
    std::vector<Marker> markers_;
    bool built_ = false;
};
