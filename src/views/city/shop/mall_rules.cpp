/*
 * Turns the raw goods table into prepared rows and answers questions about a row together with
 * module record 27. prepareRows runs first: it parses prices and fills in ids and empty time
 * bounds, which the later functions read from the rows. Purchase counts come from slot 1 of the
 * row's record, and the sold-out, visibility and allowance rules build on them. Nothing is kept
 * between calls, so a changed record takes effect when a function is called again with it.
 */
#include "views/city/shop/mall_rules.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "uieasy/shop_easy_mall.h"

namespace mall {

namespace {

constexpr std::string_view kTag = "[mall]";

// Nil and the empty string count as unset; the number 0 counts as set.
bool isSet(const Value& v) {
    return !v.isNil() && !(v.isString() && v.asString().empty());
}

// Whole numbers only: 12.5 gives nothing rather than being rounded to another goods' id.
std::optional<int64_t> idOf(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    if (!n || std::floor(*n) != *n) return std::nullopt;
    return static_cast<int64_t>(*n);
}

Value slotOf(const Value& row, const Value& record27) {
    const Value record = record27.get(row.get("goodsId"));
    return record;
}

double limitOf(const Value& row) {
    return numberOrNumericText(row.get("maxBuyTimes")).value_or(0);
}

}  // namespace

PreparedMall prepareRows(const Value& mallTsvData, double vip, double openingDay) {
    PreparedMall out;
    const ::Table* t = mallTsvData.tablePtr();
    if (!t) return out;
    const int64_t giftPage = uieasy::mallGetConfig().CostGiftID;
    // Ordered by id, which the second loop relies on: the first gift row met is the lowest, and
    // `listed` comes out ascending.
    std::map<int64_t, Value> byId;
    t->forEach([&](const Value& key, const Value& row) {
        if (!row.isTable()) {
            logWarn(kTag, formatText("goods %s is no record, skipped", key.describe()));
            return;
        }
        const std::optional<int64_t> id = idOf(row.get("goodsId"));
        const std::optional<int64_t> fromKey = idOf(key);
        if (!id && !fromKey) return;
        if (!idOf(row.get("pageId"))) {
            logWarn(kTag, formatText("goods %s: its page is no number, dropped", key.describe()));
            return;
        }
        // The row's own goodsId wins over the table key, which serves only when goodsId is no
        // whole number. If two entries give the same id, the one visited later replaces the
        // earlier.
        byId[id ? *id : *fromKey] = row;
    });
    for (auto& [id, row] : byId) {
        // The dereference relies on the first loop having dropped rows whose page is no whole
        // number.
        if (*idOf(row.get("pageId")) == giftPage) {
            if (out.giftRow.isNil()) {
                Value gift = row.deepCopy();
                if (gift.getInt("payType", 0) == uieasy::mallGetConfig().Pay.Game &&
                    !gift.get("price").isTable())
                    gift.set("price", uieasy::mallParsePrice(gift.get("price")));
                out.giftRow = gift;
            }
            continue;
        }
        // Works on a deep copy, so the edits below leave the caller's table as it was.
        Value r = row.deepCopy();
        if (!r.get("goodsId").isNumber()) r.set("goodsId", id);
        // A row prepared before (a screen built again) keeps its pair.
        if (!r.get("price").isTable()) r.set("price", uieasy::mallParsePrice(r.get("price")));
        if (!isSet(r.get("beginTime"))) r.set("beginTime", "");
        if (!isSet(r.get("endTime"))) r.set("endTime", "");
        // Stored before the VIP filter, so a row the player can't see listed can still be found as
        // another row's beforeGoodsId.
        out.rows[id] = r;
        if (r.getNumber("pageVip", 0) > vip || r.getNumber("vipShow", 0) > vip) continue;
        out.listed.push_back(id);
        const int64_t page = *idOf(r.get("pageId"));
        // A page takes its name from the first listed row on it, the one with the lowest goods id.
        if (std::none_of(out.pages.begin(), out.pages.end(),
                         [page](const Page& p) { return p.id == page; }))
            out.pages.push_back({page, r.get("pageName")});
        const bool hasBegin = isSet(r.get("beginTime"));
        const bool hasEnd = isSet(r.get("endTime"));
        if (!hasBegin && !hasEnd) continue;
        // Bounds of timeType 2 count days from the opening day: 3 becomes openingDay + 259200. An
        // unset bound stays open. This must come before the isInLimitTime call, which gets the
        // converted bounds.
        if (r.getInt("timeType", 0) == 2) {
            for (const char* bound : {"beginTime", "endTime"}) {
                const Value v = r.get(bound);
                if (!isSet(v)) continue;
                const std::optional<double> days = numberOrNumericText(v);
                if (days) r.set(bound, openingDay + *days * kDaySeconds);
            }
        }
        out.timed.push_back({id, uieasy::isInLimitTime(r.get("beginTime"), r.get("endTime"))});
    }
    // Pages were collected in goods order, which need not be page order.
    std::sort(out.pages.begin(), out.pages.end(),
              [](const Page& a, const Page& b) { return a.id < b.id; });
    return out;
}

double boughtCount(const Value& row, const Value& record27) {
    const Value record = slotOf(row, record27);
    if (record.isNil()) return 0;
    const Value slot = record.get(int64_t{1});
    return slot.isNil() ? limitOf(row) : numberOrNumericText(slot).value_or(0);
}

double boughtSlot(const Value& row, const Value& record27) {
    return numberOrNumericText(slotOf(row, record27).get(int64_t{1})).value_or(0);
}

// The limit is tested before the record, so unlimited goods are not sold out whatever the record
// holds. With a limit of 5, slot 1 at 4 gives false and at 5 gives true.
bool isExceedTheLimit(const Value* row, const Value& record27) {
    if (!row) return true;
    if (!uieasy::shopMallIsLimit(row->get("maxBuyTimes"))) return false;
    const Value record = slotOf(*row, record27);
    if (record.isNil()) return false;
    const Value slot = record.get(int64_t{1});
    if (slot.isNil()) return true;
    return numberOrNumericText(slot).value_or(0) >= limitOf(*row);
}

bool canShowThisGoods(const Value& row, const std::map<int64_t, Value>& rows,
                      const Value& record27) {
    if (!uieasy::canShowInThisTime(row)) return false;
    const Value before = row.get("beforeGoodsId");
    // A predecessor that isn't in `rows` is passed as null, which counts as sold out, so it
    // doesn't hold this row back. An unlimited predecessor is never sold out and keeps this row
    // hidden.
    if (isSet(before)) {
        const std::optional<int64_t> id = idOf(before);
        const auto it = id ? rows.find(*id) : rows.end();
        if (!isExceedTheLimit(it == rows.end() ? nullptr : &it->second, record27)) return false;
    }
    if (isExceedTheLimit(&row, record27)) return row.getInt("emptyHide", 0) != 1;
    return true;
}

// Needs emptyHide 0, while canShowThisGoods hides only on 1; any other value leaves a sold-out row
// visible without this look.
bool soldOutLook(const Value& row, const Value& record27) {
    return uieasy::shopMallIsLimit(row.get("maxBuyTimes")) &&
           boughtCount(row, record27) >= limitOf(row) && row.getInt("emptyHide", 0) == 0;
}

Value pictureItem(const Value& row) {
    const Value itemId = row.get("itemId");
    if (isSet(itemId)) return itemId;
    const ::Table* goods = row.get("goods").tablePtr();
    if (!goods) return Value();
    Value best;
    double bestQuality = 0;
    goods->forEachIndex([&](int64_t, const Value& pair) {
        const Value id = pair.get(int64_t{1});
        if (id.isNil()) return;
        const double q = tsv::commonRow("item", id).getNumber("itemQuality", 0);
        // The nil test admits the first item even at quality 0; the strict comparison then keeps
        // the earlier item on a tie.
        if (best.isNil() || q > bestQuality) {
            best = id;
            bestQuality = q;
        }
    });
    return best;
}

// Progress is slot 3 less slot 1. With 250 and 50, a price of 60 and a maxBuyTimes of 5, 200 / 60
// gives 3 boxes; a maxBuyTimes of 2 would cut that to 2.
GiftBox giftBox(const Value& giftRow, const Value& record27) {
    GiftBox box;
    if (!giftRow.isTable()) return box;
    const Value price = giftRow.get("price");
    if (giftRow.getInt("payType", 0) == uieasy::mallGetConfig().Pay.Game) {
        if (const std::optional<int64_t> id = idOf(price.get(int64_t{1}))) box.currency = *id;
        box.price = numberOrNumericText(price.get(int64_t{2}));
    } else {
        box.price = numberOrNumericText(price);
    }
    const Value record = record27.get(uieasy::mallGetConfig().CostGiftID);
    box.progress = numberOrNumericText(record.get(int64_t{3})).value_or(0) -
                   numberOrNumericText(record.get(int64_t{1})).value_or(0);
    // A missing or zero price divides by 1 instead, which avoids a division by zero.
    const double per = box.price && *box.price != 0 ? *box.price : 1;
    const double most = numberOrNumericText(giftRow.get("maxBuyTimes")).value_or(0);
    // std::clamp requires its upper bound not to be below the lower, hence the inner max. Negative
    // progress yields 0 boxes.
    box.boxes =
        static_cast<int64_t>(std::floor(std::clamp(box.progress / per, 0.0, std::max(0.0, most))));
    return box;
}

int64_t allowance(const Value& row, const Value& record27, double holding) {
    const double unlimited = static_cast<double>(uieasy::mallGetConfig().DefMaxBuyTimes);
    const double left = uieasy::shopMallIsLimit(row.get("maxBuyTimes"))
                            ? numberOrNumericText(row.get("maxBuyTimes")).value_or(unlimited) -
                                  boughtSlot(row, record27)
                            : unlimited;
    const std::optional<double> price = uieasy::getMallPrice(row);
    // Also guards the division below.
    if (!price || *price == 0) return 0;
    const double affordable = std::floor(holding / *price);
    // Holding 1000 at a price of 300 pays for 3; with a limit of 5 and 4 bought, only 1 is left,
    // so the result is 1. More bought than the limit makes it negative, which batchStep treats as
    // 0.
    return static_cast<int64_t>(std::min(affordable, left));
}

int64_t batchStep(int64_t count, int64_t step, int64_t allowance, Step kind) {
    const int64_t most = std::max<int64_t>(allowance, 0);
    const int64_t next = kind == Step::ToMax ? most : count + step;
    // With an allowance of 8, 1 - 1 wraps to 8, 5 + 10 stops at 8 and 3 + 1 gives 4. With an
    // allowance of 0 the result is 0.
    if (next < 1 || next > most) return most;
    return next;
}

}  // namespace mall
