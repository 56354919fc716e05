#pragma once
// The UI kit's activity rules (module activity_easy), which every activity screen and badge
// reads: which activities run, whether one lies in its time window, the recharge bonus, the
// claim and purchase of a row, and whether something can be claimed now (the badges). Pure
// reads of the player's mirror through the screen host, except the claim and the purchase,
// which send through it.
//
// The records, as the model keeps them:
// - the raw arrays of the running activities in record 8 of the server's extra records, by
//   activity id (slot 3 the display order, 7 the begin time, 10 the display configuration,
//   11 the rows); a key that is no activity id (the model's refresh flag) is skipped;
// - the formatted record of each (`id`, `order`, `title`, `beginTime`, `endTime`, `itemDatas`:
//   row position -> field number -> cell), made from the raw array by the model's merge;
// - the player's progress in each (`rewardLine`, `record`, `totalRecharge` ...) in module
//   record 12, replaced whole by every update: read it again after a request.
// An activity runs while its raw array is present; only isActivityOpen looks at its times.
// Missing records, rows and fields read as empty, and fields of the wrong kind as absent.
//
// The claim contract: a screen checks a row locally, then claims it with getActivityReward;
// on success the merge has already replaced the progress record, the screen's callback runs
// and the granted `data.reward` shows in the award display. A refusal shows the standard error
// panel and runs nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}

namespace uieasy {

// ---- Records

// The ids of the running activities (record 8 of the server's extra records), in key order.
Value runningActivityIds();
// The activity's raw array as the server sent it; nil when it does not run.
Value rawActivity(const Value& activityId);
// Raw slot 3, the display order (larger first); 0 when it is not a number.
double activityOrder(const Value& activityId);
// Raw slot 7, the begin time; nothing when it is not a number.
std::optional<double> activityRawBegin(const Value& activityId);
// The display entry of a festival (the first element of raw slot 10, a list: its city button
// picture, hub layout, popup picture and tab colours "a|b"); nil without one.
Value activityDisplayEntry(const Value& activityId);
// The formatted record and its rows; empty tables when the activity does not run.
Value activityRecord(const Value& activityId);
Value activityRows(const Value& activityId);
// The player's progress record in the activity; an empty table without one.
Value activityProgress(const Value& activityId);

// ---- Shared rules

// The id sets of activity pages: pages of GoToRecharge offer the recharge screen where a tier is
// not reached yet, those of GoToTask the task screen; PVEDropActivityId are the drop events.
struct ActivityConfig {
    std::set<int64_t> GoToRecharge;
    std::set<int64_t> GoToTask;
    std::vector<int64_t> PVEDropActivityId;
};
const ActivityConfig& getActivityConfig();

// The activity runs and the server time lies strictly inside its window. Without an end time
// (absent or not a number) it is open. A begin time of 9999 or less counts days after the
// server's opening date (the account's `openServerDate`, "Y-M-D", at midnight of the device's
// zone, D): open strictly between D + begin days and D + (end - begin) days; a malformed
// opening date closes it (logged). Otherwise begin (0 when absent) < now < end.
bool isActivityOpen(const Value& activityId);

// The bonus multiplier of the recharge-multiplier activity 43 for a recharge product: field 1
// of its row 1 (0 when absent); 0 while 43 does not run or once the product is among the
// `recordRecharge` of its progress (the bonus was used). Its time window is not consulted.
double getRechargeMul(const Value& productId);

inline constexpr std::string_view kRechargeConfirmKey = "chongzhi_tip_check_buy";
// The product type of an activity's recharge order.
inline constexpr int64_t kActivityProductType = 2;
using ClaimDone = std::function<void(const Value& reply)>;

// Claims row idx (1-based; 0 for the activity's own action) of the activity: "activity/getReward"
// {type, idx, times (only when given)}; on success the callback (when given), then the award
// display of `data.reward` when the reply holds one.
void getActivityReward(const Value& activityId, const Value& idx, ClaimDone done,
                       const Value& times = Value());

// A row with a recharge id "0", 0 or none is free and is claimed (getActivityReward, no times);
// any other starts the purchase flow of the screen host with product type 2, the recharge id,
// the order fields {activityType = activity id, innerId = idx}, the text of confirmKey and the
// completion, which the flow runs only for an order completed without the store. Without an
// activity id, or with one that is a text not reading as a number, nothing happens (logged).
void activityRecharge(const Value& activityId, const Value& rechargeId, const Value& idx,
                      ClaimDone completion, std::string_view confirmKey = kRechargeConfirmKey);

// The recruitment page that a draw rate-up activity promotes: the `pageShowId` of the draw_card
// row of the first draw id in field 1 of its row 1; -1 when anything is missing.
int64_t drawCardUpPageShowId(const Value& activityId);
// The popup background of a rate-up or festival activity: for 200 and 400
// "popup_yq/<display entry 3>.astc" ("???" when absent), for any other id
// "popup_yq/chouka_popup_<page>.astc".
std::string drawCardUpPopupBgPath(const Value& activityId);
// Loads that picture into the image widget (the placeholder when it does not exist); nothing
// without an image.
void setDrawCardUpPopupBg(engine::Node* image, const Value& activityId);
// The city button's pictures "main_huodong/chouka_<page>_n.astc" (normal) and "..._s.astc"
// (pressed and disabled) from the loaded sheets; nothing without a button.
void setDrawCardUpActivityIcon(engine::Node* button, const Value& activityId);
// The city icon of a rate-up activity: when field 3 of its row 1 reads as 1 it stacks the
// activity's popup "activity.activity<id>_popup" (301, which has none, the shared
// "activity.activity_popup") with (id, false); otherwise, when the recruitment feature (181) is
// open (its tip when not), the recruitment screen "city.pub.pub_new" on the promoted page.
// Nothing without a row 1.
void drawCardUpActivityClick(const Value& activityId);

// True when the running activities hold a non-empty raw array for the id; the seven-day event
// 161 only until 7 days have passed since its begin time (raw slot 7; hidden without one). Nil
// otherwise.
Value checkCityHasDLActivityShow(const Value& activityId);
// The activity's activity_show row (design table data) lists the show type (a single number
// counts as a list of one; a value that is neither a number nor a list of numbers lists none).
bool activityHasShowType(const Value& activityId, const Value& showType);
// Some running activity lists the show type in its activity_show row.
bool checkCityHasActivityShowType(const Value& showType);
// The event states of record 11: the world boss (entry 1) runs while its record exists; the
// weather arena event (entry 2) while it has not ended (a positive endTimer in the past), is not
// stopped and has a status other than 2; the peak arena season (entry 4) while its status is set
// and not 4; the guild boss event (entry 11) while it has not ended and its status is set and
// not 2.
bool checkCityWorldBossIconShow();
bool checkCityFYYWIconShow();
bool checkCityDFYWIconShow();
bool checkCityJTFBIsOpen();

// The extra item ids (as keys) that the running drop events add to levels of the dungeon type:
// field 5 of the event's itemDatas row at the type's position, one pair {item id, count} or a
// list of them. The events' time windows are not consulted.
Value getPVEDropItemsFromActivity(const Value& dungeonType);

// ---- Claimable rewards (activity_easy_receive.cpp)

// The record-type table of target rows (field 1 the record type T): the target and the current
// value. T 1000 the heroes owned, 1001 the companions' summed `gfLevel`, 1002 the combat power,
// each against field 2; 1003 the floors passed in the tower of field 2, against field 3; any
// other T the progress `record`[T] against field 2. An absent target counts 0; an absent
// `record`[T] reads 0 for display and -1 for a claim, so such a row is never met when claimed.
enum class RecordReading { Display, Claim };
struct RecordTarget {
    double target = 0;
    double current = 0;
    bool met() const { return target <= current; }
};
RecordTarget readRecordTarget(const Value& row, const Value& progress, RecordReading reading);

// The progress value of a threshold tier (rule 10): `record` for 135, 211 and 411,
// `totalRecharge` for any other id; 0 when absent or not a number.
double tierProgress(const Value& activityId, const Value& progress);
// The draws a draw-count row counts (rule 176): the sum of `record`[d] (0 when absent) over the
// draw ids d of its field 1, a single id counting as a list of one.
double drawCountOfRow(const Value& row, const Value& progress);

// The rule of each activity id (the ids that share a rule name it by its first id).
std::optional<int64_t> canReceiveRule(const Value& activityId);
// Whether something in the activity can be claimed now, by the rule of its id; nil for an id
// without a rule (callers count it as false). Rule 10 tips a row whose threshold is not a
// number, on every evaluation, and answers false.
Value checkActivityHasCanReceive(const Value& activityId);

// The module's members in the table.
void addActivityEasy(Table& table);

}  // namespace uieasy
