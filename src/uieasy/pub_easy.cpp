/*
 * Turns a press of a draw button into a server request, a buy screen or a prompt, and answers what
 * screens ask about draws. drawCardToServer routes by activity id: time-limited draws go to
 * drawCardActivity152, the others to drawCardInPub, which collects the row, the free draws and the
 * held price and lets draw_card::decideDraw choose. Two process-wide slots hold the state: the
 * constants, built on first read, and the ownership snapshot, replaced before a drawCardInPub
 * request. Server and screens are reached through host functions that may be empty, so they are
 * tested before use.
 */
#include "uieasy/pub_easy.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "config/draw_card.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/activity_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "pub_easy";
constexpr std::string_view kTag = "[pub]";
constexpr std::string_view kBuyView = "city.shop.shop_buy_item";
constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kControl = "draw";
constexpr int64_t kTimesModule = 40;
constexpr int64_t kWeaponModule = 20;
constexpr int64_t kDefaultGuarantee = 50;

// An empty optional means that the constants are not built yet. resetDrawService returns the slot
// to that state, and the next getDrawCardConfig fills it again.
std::optional<DrawCardConfig>& configSlot() {
    static std::optional<DrawCardConfig> config;
    return config;
}

// getPubRecordDrawData hands out a reference to this one object. A later setPubRecordDrawData
// changes what that reference shows, so a caller that compares before and after must copy the
// sets.
OwnedSnapshot& snapshotSlot() {
    static OwnedSnapshot snapshot;
    return snapshot;
}

// Only a value of number type counts: a setting stored as the text "60" gives def, just like an
// absent one.
int64_t settingOr(std::string_view name, int64_t def) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.toInt() : def;
}

// A single value where a list is expected counts as a list of one.
Value asList(const Value& v) {
    // Nil stays nil instead of becoming a list of one, so getOpenDrawCardId can still skip an
    // activity without draw ids. A single 7 becomes {7}.
    if (v.isTable() || v.isNil()) return v;
    return makeList({v});
}

bool hasEntries(const Value& list) {
    const ::Table* t = list.tablePtr();
    return t && t->size() > 0;
}

// An end time that gives a countdown: a number other than 0.
bool isEndTime(const Value& v) {
    return v.isNumber() && v.asNumber() != 0;
}

// The reply's data, an empty record when it has none.
Value dataOf(const Value& reply) {
    const Value data = reply.get("data");
    // The empty table lets draw callbacks read fields of the result without testing it for nil
    // first.
    return data.isTable() ? data : makeTable();
}

}  // namespace

bool isTimeLimitActivity(const Value& activityId) {
    // The type test comes first, so a nil activity id gives false and drawCardToServer takes the
    // ordinary path.
    return activityId.isNumber() &&
           std::find(std::begin(kTimeLimitActivities), std::end(kTimeLimitActivities),
                     activityId.toInt()) != std::end(kTimeLimitActivities);
}

// The settings are read once, so a later change to them shows only after resetDrawService. That
// reset also destroys the object behind the returned reference, so don't keep the reference across
// it.
const DrawCardConfig& getDrawCardConfig() {
    std::optional<DrawCardConfig>& slot = configSlot();
    if (!slot) {
        DrawCardConfig c;
        // Only these two types have an entry, which is why getDrawFreeTimes returns zeros for the
        // ten-draw types and for types above 3.
        c.freeTimesId = {{draw_type::CommonDrawOne, 10066}, {draw_type::GoldDrawOne, 10067}};
        const int64_t cards = settingOr("DRAW_CARD_X_TIMES", kDefaultGuarantee);
        const int64_t weapons = settingOr("DRAW_SHENBING_X_TIMES", kDefaultGuarantee);
        c.maxTimes = {{draw_type::GoldDrawOne, cards},
                      {draw_type::GoldDrawTen, cards},
                      {draw_type::WeaponDrawOne, weapons},
                      {draw_type::WeaponDrawTen, weapons}};
        slot = std::move(c);
    }
    return *slot;
}

// Builds new tables from the typed constants on each call, so a caller that writes into the result
// does not change what getDrawCardConfig returns.
Value drawCardConfigValue() {
    const DrawCardConfig& c = getDrawCardConfig();
    Value v = makeMap({{"CommonDrawOne", draw_type::CommonDrawOne},
                       {"CommonDrawTen", draw_type::CommonDrawTen},
                       {"GoldDrawOne", draw_type::GoldDrawOne},
                       {"GoldDrawTen", draw_type::GoldDrawTen},
                       {"WeaponDrawOne", draw_type::WeaponDrawOne},
                       {"WeaponDrawTen", draw_type::WeaponDrawTen},
                       {"HeroOenDrawOne", draw_type::HeroOenDrawOne},
                       {"HeroOneDrawTen", draw_type::HeroOneDrawTen},
                       {"WeaponOenDrawOne", draw_type::WeaponOenDrawOne},
                       {"WeaponOneDrawTen", draw_type::WeaponOneDrawTen},
                       {"Activity152One", draw_type::Activity152One},
                       {"Activity152Ten", draw_type::Activity152Ten}});
    Value free = makeTable();
    for (const auto& [type, id] : c.freeTimesId)
        free.set(type, id);
    Value special = makeTable();
    // Stored as id -> true, so membership is tested by indexing with the activity id.
    for (int64_t id : kTimeLimitActivities)
        special.set(id, true);
    Value max = makeTable();
    for (const auto& [type, n] : c.maxTimes)
        max.set(type, n);
    v.set("DrawTypeFreeId", free);
    v.set("SpecialActivityId", special);
    v.set("MaxTimes", max);
    return v;
}

int64_t getDrawCardTimes(const Value& drawType) {
    // Comparing the number with its integer form rejects fractions: 3.5 differs from any whole
    // number and gives 0, instead of passing as type 3.
    if (!drawType.isNumber() || drawType.asNumber() != static_cast<double>(drawType.toInt()))
        return 0;
    const int64_t t = drawType.toInt();
    // These two types lie outside 1 to 10, so they must be matched before the range test, which
    // would return 0 for them.
    if (t == draw_type::Activity152One) return 1;
    if (t == draw_type::Activity152Ten) return 10;
    if (t < draw_type::CommonDrawOne || t > draw_type::WeaponOneDrawTen) return 0;
    // Relies on the numbering of the types: 7 is odd and gives 1, 8 is even and gives 10. A new
    // type that breaks this pairing needs a case of its own above.
    return t % 2 == 1 ? 1 : 10;
}

FreeDraws getDrawFreeTimes(const Value& drawType) {
    const auto& ids = getDrawCardConfig().freeTimesId;
    // A value that is no number is treated like a type without free draws, and the lookup is
    // skipped.
    const auto it = drawType.isNumber() ? ids.find(drawType.toInt()) : ids.end();
    if (it == ids.end()) return {};
    const Value used = hostModule(kTimesModule).get(it->second).get(1);
    FreeDraws f;
    f.allowed = static_cast<int64_t>(getFunctionTimesData(Value(it->second)));
    // With 2 draws allowed and a used count of 1, left is 1. drawCardInPub passes this number to
    // decideDraw.
    f.left = f.allowed - (used.isNumber() ? used.toInt() : 0);
    return f;
}

OpenDrawCards getOpenDrawCardId(std::vector<int64_t>& activityIds, const ActivityOpenTest& isOpen) {
    OpenDrawCards out{makeTable(), makeTable(), makeTable()};
    // The order decides who wins a shared draw id, because later entries overwrite earlier ones:
    // if activities 120 and 130 both list draw 7, it ends up mapped to 130.
    std::sort(activityIds.begin(), activityIds.end());
    const ScreenHost& h = screenHost();
    for (int64_t activityId : activityIds) {
        // An empty test function opens nothing, so the three result tables stay empty.
        if (!isOpen || !isOpen(activityId)) continue;
        const Value activity = h.activity ? h.activity(activityId) : Value();
        const Value row = activity.get("itemDatas").get(1);
        const Value drawIds = asList(row.get(1));
        const ::Table* ids = drawIds.tablePtr();
        if (!ids) continue;
        const Value up1 = asList(row.get(4));
        const Value up2 = asList(row.get(6));
        const Value end = row.get("endTime");
        ids->forEachIndex([&](int64_t, const Value& drawId) {
            if (!drawId.isNumber()) {
                logf(LogLevel::Warn, kTag, "activity {}: draw id {} is no number: skipped",
                     activityId, drawId.describe());
                return;
            }
            out.openDrawCardId.set(drawId, activityId);
            Value data = makeTable();
            if (hasEntries(up1)) data.set("up1", up1);
            if (hasEntries(up2)) data.set("up2", up2);
            // Set even when both lists are empty, so that a higher activity replaces the featured
            // lists of a lower one as a whole instead of mixing with them.
            out.activityDrawData.set(drawId, data);
            // Without an end time of its own, an activity leaves an earlier countdown in place: if
            // 120 gave draw 7 the end 1000 and 130 has 0, draw 7 maps to 130 and still counts down
            // to 1000.
            if (isEndTime(end)) out.countDownTime.set(drawId, end);
        });
    }
    return out;
}

void updateDrawCardUpPlanTsv(std::function<void()> cb) {
    const ScreenHost& h = screenHost();
    if (!h.doServerLogic) {
        logf(LogLevel::Warn, kTag, "no server link: drawCardUp/getInfo not sent");
        return;
    }
    h.doServerLogic("drawCardUp/getInfo", {}, [cb = std::move(cb)](const Value& reply) {
        Value plan = reply.get("data").get("drawCardUpPlan");
        // The empty table makes a reply without a plan clear the old one, where skipping the call
        // would leave it in force.
        if (!plan.isTable()) plan = makeTable();
        // The host is fetched again because the reply arrives later, when another host may have
        // been installed.
        if (const ScreenHost& host = screenHost(); host.setServerTsv)
            host.setServerTsv("drawCardUpPlan", plan);
        if (cb) cb();
    });
}

void drawCardToServer(const Value& drawCardId, const Value& activityId, DrawCallback okCb,
                      DrawCallback failCb, const Value& extra) {
    if (isTimeLimitActivity(activityId)) {
        // The number of results comes from extra, not from the draw card id, which this path does
        // not use.
        drawCardActivity152(extra.get("times"), std::move(okCb), std::move(failCb), extra);
        return;
    }
    drawCardInPub(drawCardId, activityId, std::move(okCb), std::move(failCb));
}

void drawCardInPub(const Value& drawCardId, const Value& activityId, DrawCallback okCb,
                   DrawCallback failCb) {
    const Value row = tsv::commonRow("draw_card", drawCardId);
    if (!row.isTable()) {
        logf(LogLevel::Warn, kTag, "no draw_card row {}: nothing sent", drawCardId.describe());
        return;
    }
    // The price is the first entry of costItem, a pair of item id in slot 1 and amount in slot 2.
    // Further entries are not looked at.
    const Value price = row.get("costItem").get(1);
    const Value priceItem = price.get(1);
    const int64_t freeLeft = getDrawFreeTimes(row.get("drawType")).left;
    // Passed to decideDraw because a shortage of draw tokens leads to the buy screen, while a
    // shortage of any other item leads to the not-enough prompt.
    const bool isToken =
        tsv::commonRow("item", priceItem).getInt("itemType") == game::ITEM_TYPE["DrawCardProp"];
    const auto held = static_cast<int64_t>(getCurrencyCount(priceItem));
    const draw_card::DrawDecision d = draw_card::decideDraw(row, freeLeft, held, isToken);
    switch (d.action) {
        case draw_card::DrawAction::Send: {
            // Must run before the request: once the reply is merged, the new heroes count as held
            // and a duplicate could no longer be told from a new hero.
            setPubRecordDrawData();
            const ScreenHost& h = screenHost();
            if (!h.doServerLogicWithError) {
                logf(LogLevel::Warn, kTag, "no server link: {} not sent", d.request);
                return;
            }
            // Both callbacks hold copies of the ids and of the caller's function, since the reply
            // arrives after this call has returned and its reference parameters may be gone.
            h.doServerLogicWithError(
                d.request, {drawCardId, activityId},
                [okCb, drawCardId, activityId](const Value& reply) {
                    if (okCb) okCb(dataOf(reply), drawCardId, activityId);
                },
                [failCb, drawCardId, activityId](const Value& reply) {
                    if (failCb) failCb(dataOf(reply), drawCardId, activityId);
                });
            return;
        }
        case draw_card::DrawAction::BuyTickets: {
            const ScreenHost& h = screenHost();
            if (!hostViewBuilt(kBuyView, kControl) || !h.stackUI) return;
            h.stackUI(kBuyView, {priceItem, Value(d.ticketCount)});
            return;
        }
        case draw_card::DrawAction::NotEnough:
            // Called for the prompt it shows; its result is not needed, because decideDraw has
            // already found the price short.
            isThingEnough(priceItem, price.get(2));
            return;
    }
}

void drawCardActivity152(const Value& times, DrawCallback okCb, DrawCallback, const Value& extra) {
    const Value token = extra.get("itemId");
    // This compares tokens with the number of results, while the spend test below uses count. With
    // times 10 and 9 tokens held, the where-to-get panel opens and the spend test is not reached.
    if (getCurrencyCount(token) < times.toNumber()) {
        const ScreenHost& h = screenHost();
        if (h.stackUI) h.stackUI(kObtainView, {token});
        return;
    }
    const Value isGlobal = extra.get("isGlobal");
    // The request sits in a callback that captures by value, so it does not depend on this
    // function's parameters still existing when the spend test lets it run.
    checkCurrencyEnoughAndCall(token, extra.get("count"), [times, isGlobal, okCb] {
        const ScreenHost& h = screenHost();
        if (!h.doServerLogic) {
            logf(LogLevel::Warn, kTag, "no server link: timeLimitDrawCard/draw not sent");
            return;
        }
        h.doServerLogic("timeLimitDrawCard/draw", {times, isGlobal}, [okCb](const Value& reply) {
            const Value data = reply.get("data");
            // Unlike drawCardInPub, which passes an empty table, this path does not call okCb at
            // all when the reply has no data.
            if (okCb && !data.isNil()) okCb(data, Value(), Value());
        });
    });
}

// Collects into a local snapshot and replaces the stored one at the end, so heroes or weapons no
// longer held drop out instead of piling up from earlier draws.
void setPubRecordDrawData() {
    OwnedSnapshot s;
    const Host& h = host();
    // Without a host function for cards the hero set is empty. The optional stays in scope through
    // the inner block, which keeps the table behind the pointer alive during the walk.
    if (const std::optional<Value> cards = h.ownedCards ? h.ownedCards() : std::nullopt)
        if (const ::Table* t = cards->tablePtr())
            t->forEach([&](const Value& id, const Value&) {
                if (id.isNumber()) s.heroes.insert(id.toInt());
            });
    if (const ::Table* t = hostModule(kWeaponModule).tablePtr())
        t->forEach([&](const Value& id, const Value& weapon) {
            // A record alone does not mean ownership: a weapon at level 0 is left out, one at
            // level 1 is in.
            if (id.isNumber() && weapon.get(1).toNumber() > 0) s.weapons.insert(id.toInt());
        });
    snapshotSlot() = std::move(s);
}

const OwnedSnapshot& getPubRecordDrawData() {
    return snapshotSlot();
}

void resetDrawService() {
    configSlot().reset();
    snapshotSlot() = {};
}

// Each member adapts a table call to the typed function above: arguments are read by position
// through margs::at, and members without a result return nil.
void addPubEasy(Table& table) {
    table.setFunction(kModule, "getDrawCardConfig", [](Args) { return drawCardConfigValue(); });
    // (draw type)
    table.setFunction(kModule, "getDrawCardTimes",
                      [](Args a) { return Value(getDrawCardTimes(margs::at(a, 0))); });
    table.setFunction(kModule, "getDrawFreeTimes", [](Args a) {
        const FreeDraws f = getDrawFreeTimes(margs::at(a, 0));
        return makeList({f.left, f.allowed});
    });
    // (list of activity ids): the activity rules decide which are open.
    table.setFunction(kModule, "getOpenDrawCardId", [](Args a) {
        // The ids are copied into a vector of our own, so the sort in getOpenDrawCardId does not
        // reorder the caller's list.
        std::vector<int64_t> ids;
        if (const ::Table* t = margs::at(a, 0).tablePtr())
            t->forEachIndex([&](int64_t, const Value& id) {
                if (id.isNumber()) ids.push_back(id.toInt());
            });
        const OpenDrawCards o =
            getOpenDrawCardId(ids, [](int64_t id) { return isActivityOpen(Value(id)); });
        return makeList({o.openDrawCardId, o.countDownTime, o.activityDrawData});
    });
    table.setFunction(kModule, "updateDrawCardUpPlanTsv", [](Args a) {
        updateDrawCardUpPlanTsv(margs::callback(margs::at(a, 0)));
        return Value();
    });
    // (drawCardId, activityId, okCb, failCb, extra)
    table.setFunction(kModule, "drawCardToServer", [](Args a) {
        auto callback = [](const Value& fn) -> DrawCallback {
            // Anything but a function becomes an empty callback, which the draw functions test
            // before calling, so a caller may leave out either one.
            if (!fn.isFunction()) return {};
            return [fn](const Value& data, const Value& drawCardId, const Value& activityId) {
                fn(data, drawCardId, activityId);
            };
        };
        drawCardToServer(margs::at(a, 0), margs::at(a, 1), callback(margs::at(a, 2)),
                         callback(margs::at(a, 3)), margs::at(a, 4));
        return Value();
    });
    table.setFunction(kModule, "setPubRecordDrawData", [](Args) {
        setPubRecordDrawData();
        return Value();
    });
    // Copies the two sets into tables of id -> true, so the caller's result stays as it was when
    // the next draw replaces the snapshot.
    table.setFunction(kModule, "getPubRecordDrawData", [](Args) {
        const OwnedSnapshot& s = getPubRecordDrawData();
        Value heroes = makeTable();
        for (int64_t id : s.heroes)
            heroes.set(id, true);
        Value weapons = makeTable();
        for (int64_t id : s.weapons)
            weapons.set(id, true);
        return makeList({heroes, weapons});
    });
}

}  // namespace uieasy
