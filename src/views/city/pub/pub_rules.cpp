/*
 * Reads loosely typed table and server values into plain structs and numbers, so that the
 * recruitment screens need not check kinds themselves. A value that is missing or of the wrong
 * kind gives a default or an empty result. Nothing here keeps state; featuredPlan and headlineOf
 * also read tables beyond their arguments.
 */
#include "views/city/pub/pub_rules.h"

#include <algorithm>

#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/screen_host.h"

namespace pub {

namespace {

// Text counts only when its number has no fraction: "12" gives 12, "1.5" gives nothing.
std::optional<int64_t> wholeOf(const Value& v) {
    if (v.isIntegral()) return v.asInt();
    if (v.isString())
        if (std::optional<double> n = numberOrNumericText(v); n && *n == static_cast<int64_t>(*n))
            return static_cast<int64_t>(*n);
    return std::nullopt;
}

std::optional<engine::Vec2> pairOf(const Value& v) {
    if (!v.get(1).isNumber() || !v.get(2).isNumber()) return std::nullopt;
    return engine::Vec2{v.get(1).asNumber(), v.get(2).asNumber()};
}

}  // namespace

PriceOf priceOf(const Value& drawRow) {
    const Value cost = drawRow.get("costItem").get(1);
    PriceOf p;
    // Id and count are set together or not at all, so a caller that finds itemId set can use count
    // too.
    if (!cost.get(1).isIntegral() || !cost.get(2).isNumber()) return p;
    p.itemId = cost.get(1).asInt();
    p.count = cost.get(2).toInt();
    return p;
}

bool hasEntries(const Value& list) {
    const ::Table* t = list.tablePtr();
    return t && t->length() > 0;
}

Value featuredPlan(const Value& drawRow) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value plans = h.serverTsv ? h.serverTsv("drawCardUpPlan") : Value();
    return plans.get(drawRow.get("drawPlanId"));
}

Headline headlineOf(const Value& plan) {
    const std::vector<Value> items = itemIds(plan.get(2));
    if (items.empty()) return Headline::Standard;
    const int64_t type = tsv::commonRow("item", items.front()).getInt("itemType");
    if (type == game::ITEM_TYPE["Card"]) return Headline::Hero;
    if (type == game::ITEM_TYPE["ShenBing"]) return Headline::Weapon;
    return Headline::Other;
}

std::vector<Value> itemIds(const Value& list) {
    std::vector<Value> out;
    auto take = [&](const Value& v) {
        if (std::optional<int64_t> id = wholeOf(v)) out.emplace_back(*id);
    };
    if (const ::Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& v) { take(v); });
    else
        take(list);
    return out;
}

CounterPlaces counterPlaces(const Value& textPos) {
    const std::optional<engine::Vec2> a = pairOf(textPos.get(1));
    const std::optional<engine::Vec2> b = pairOf(textPos.get(2));
    if (!a || !b) return {};
    return {*a, *b};
}

Anchor anchorOf(const Value& activityRows, const Value& progress) {
    Anchor a;
    // Slot 2 may be a list or a bare value; either way one number is read from it.
    const Value slot = activityRows.get(1).get(2);
    const Value first = slot.isTable() ? slot.get(1) : slot;
    // A negative maximum becomes 0, which the screen treats as having no anchor.
    a.maximum = first.isIntegral() ? std::max<int64_t>(first.asInt(), 0) : 0;
    const Value item = progress.get("anchorItemId");
    const Value rounds = progress.get("anchorRoundTimes");
    a.itemId = item.isIntegral() ? item.asInt() : 0;
    a.rounds = rounds.isIntegral() ? rounds.asInt() : 0;
    return a;
}

std::vector<SoulBurst> soulBursts(const Value& souls) {
    std::vector<SoulBurst> out;
    const ::Table* t = souls.tablePtr();
    if (!t) return out;
    t->forEach([&](const Value& id, const Value& amount) {
        const std::optional<int64_t> item = wholeOf(id);
        if (!item || !amount.isNumber() || amount.asNumber() <= 0) return;
        const auto n = static_cast<int64_t>(amount.asNumber());
        // An amount such as 0.5 passes the test above but truncates to 0, so it is dropped here.
        // An amount of 250 stays 250 and gets 100 icons.
        if (n <= 0) return;
        out.push_back({*item, n, static_cast<int>(std::min<int64_t>(n, 100))});
    });
    return out;
}

int64_t standardGuarantee(int64_t size, int64_t oneDrawType, const Value& drawRecord) {
    const Value totals = drawRecord.get("totalDrawTimes");
    // A ten-draw counts as ten. With size 60, 3 single draws and 6 ten-draws make 63, the
    // remainder is 3 and 57 are left. Exactly 60 draws give 60 again, not 0.
    const int64_t made = totals.getInt(oneDrawType) + 10 * totals.getInt(oneDrawType + 1);
    return size - (std::max<int64_t>(made, 0) % size);
}

}  // namespace pub
