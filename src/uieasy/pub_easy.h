#pragma once
// The UI kit's draw service (module pub_easy): the draw constants, the results a draw type gives,
// the free draws left, the featured draws that running rate-up activities open, the featured
// plans, the ownership snapshot and the draw itself, with its local checks before the request.
//
// Model: a draw belongs to no screen. drawCardToServer checks what the client can know (a free
// draw, the price held), then sends the request with no reply owner, so a reply that arrives
// after the calling screen closed still runs its callback; callers that touch a screen from the
// callback hold it weakly. The game server decides every result and every count: the callbacks
// run after the reply was merged, so items, heroes, weapons and the draw and free-draw counters
// (module records 34 and 40) are current there. The service keeps no pending state: it does
// not refuse a second draw while one is pending (the screens guard their buttons).
//
// The ownership snapshot is the set of heroes and forged weapons held, taken just before each
// standard or featured draw request and again when the new hero reveal closes; the reveal reads
// it to tell a duplicate from a new hero. The rules over the `draw_card` rows themselves
// (guarantee counters, pages, what a press does) are config/draw_card.h.

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// The draw types (`drawType` of a `draw_card` row). A one-draw type is odd and its ten-draw type
// the next number; the two activity types have no row and name the time-limited draws.
namespace draw_type {
inline constexpr int64_t CommonDrawOne = 1;
inline constexpr int64_t CommonDrawTen = 2;
inline constexpr int64_t GoldDrawOne = 3;
inline constexpr int64_t GoldDrawTen = 4;
inline constexpr int64_t WeaponDrawOne = 5;
inline constexpr int64_t WeaponDrawTen = 6;  // the last standard type
inline constexpr int64_t HeroOenDrawOne = 7;
inline constexpr int64_t HeroOneDrawTen = 8;
inline constexpr int64_t WeaponOenDrawOne = 9;
inline constexpr int64_t WeaponOneDrawTen = 10;
inline constexpr int64_t Activity152One = 15201;
inline constexpr int64_t Activity152Ten = 15210;
}  // namespace draw_type

// The time-limited draw activities (this server, cross-server), which draw through
// "timeLimitDrawCard/draw".
inline constexpr int64_t kTimeLimitActivities[] = {152, 153};
bool isTimeLimitActivity(const Value& activityId);

struct DrawCardConfig {
    // Draw type -> the function-times id of its free draws (1: 10066, 3: 10067).
    std::map<int64_t, int64_t> freeTimesId;
    // Draw type -> guarantee size: 3 and 4 from DRAW_CARD_X_TIMES, 5 and 6 from
    // DRAW_SHENBING_X_TIMES, 50 when a setting is absent.
    std::map<int64_t, int64_t> maxTimes;
};
// The constants, filled on the first call and kept until resetDrawService (a reload).
const DrawCardConfig& getDrawCardConfig();
// The same as the table member gives it: the type constants by name, `DrawTypeFreeId`,
// `SpecialActivityId` (a set) and `MaxTimes`.
Value drawCardConfigValue();

// Results per press: 1 for types 1, 3, 5, 7, 9 and 15201; 10 for 2, 4, 6, 8, 10 and 15210; 0
// for anything else.
int64_t getDrawCardTimes(const Value& drawType);

struct FreeDraws {
    int64_t left = 0;
    int64_t allowed = 0;
};
// The free draws of type 1 (id 10066) and 3 (id 10067): allowed at the player's VIP level less
// the used count of record 40 (a missing or non-numeric count is 0); (0, 0) for other types.
FreeDraws getDrawFreeTimes(const Value& drawType);

// What the running rate-up activities open, by draw card id.
struct OpenDrawCards {
    Value openDrawCardId;    // draw id -> the activity id
    Value countDownTime;     // draw id -> the end of the featured draw
    Value activityDrawData;  // draw id -> {up1, up2}, each present when its list has an entry
};
using ActivityOpenTest = std::function<bool(int64_t activityId)>;
// Sorts the ids ascending (in place) and reads each open one's first item row: slot 1 the draw
// ids (one value counts as a list of one; ids that are no numbers are skipped), slots 4 and 6
// the featured lists, `endTime` the countdown (0, "" or no number gives none). A draw id listed
// twice takes the higher activity's entries, and its countdown when that one has one.
OpenDrawCards getOpenDrawCardId(std::vector<int64_t>& activityIds, const ActivityOpenTest& isOpen);

// Sends "drawCardUp/getInfo" and replaces serverTsv.drawCardUpPlan with the reply's table (an
// empty one when absent), then runs cb. A refusal shows the standard error panel; cb does not
// run.
void updateDrawCardUpPlanTsv(std::function<void()> cb = {});

// okCb(drawResult, drawCardId, activityId): the reply's data ({} when it has none). A
// time-limited draw calls okCb(drawResult) with the other two nil. failCb(the refused reply's
// data or {}, drawCardId, activityId) after a refused standard or featured draw.
using DrawCallback =
    std::function<void(const Value& data, const Value& drawCardId, const Value& activityId)>;

// One press of a draw button. A time-limited activity (152, 153) goes through
// drawCardActivity152 with `times` of extra; any other through drawCardInPub.
void drawCardToServer(const Value& drawCardId, const Value& activityId, DrawCallback okCb,
                      DrawCallback failCb, const Value& extra = Value());
// A standard or featured draw: goes ahead with a free draw left (types 1 and 3) or enough of the
// first `costItem`; then takes the snapshot and sends "drawCardUp/draw" (type above 6) or
// "drawCard/draw". Otherwise nothing is sent: a draw token opens the buy screen
// "city.shop.shop_buy_item" (token, `drawTimes`), any other price the not-enough prompt. A draw id
// without a row sends nothing (logged).
void drawCardInPub(const Value& drawCardId, const Value& activityId, DrawCallback okCb,
                   DrawCallback failCb);
// A time-limited draw with extra {itemId, count, isGlobal, times}: fewer tokens than results
// open the token's where-to-get panel; else the spend test of `count`, then
// "timeLimitDrawCard/draw" (times, isGlobal). A refusal shows the standard error panel; failCb
// is never called.
void drawCardActivity152(const Value& times, DrawCallback okCb, DrawCallback failCb,
                         const Value& extra);

// The ownership snapshot: card ids of every hero held, ids of every weapon of record 20 whose
// level (slot 1) is above 0.
struct OwnedSnapshot {
    std::set<int64_t> heroes;
    std::set<int64_t> weapons;
};
void setPubRecordDrawData();
const OwnedSnapshot& getPubRecordDrawData();

// Drops the constants and the snapshot (a reload).
void resetDrawService();

// The module's members in the table.
void addPubEasy(Table& table);

}  // namespace uieasy
