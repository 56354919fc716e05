/*
 * Turns rows of the recharge, money-cat, month card and VIP tables into the values shown or
 * ordered. rechargeStoreList and rechargeOrder both find the store identifier through
 * rechargeItemColumn and storeItemOf, but only the order passes on a channel item id. The map from
 * vipGiftRows is the input of highestVisibleVipLevel, while vipPrivileges builds its lists from
 * the privilege and function tables up to a given level. The functions keep no state between
 * calls.
 */
#include "config/recharge.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "config/server_picture.h"

namespace config {

namespace {

std::string storeItemOf(const Value& row, const std::string& column) {
    Value v = row.get(column);
    return v.isString() ? std::string(v.asString()) : std::string();
}

}  // namespace

std::string rechargeItemColumn(std::string_view platform, const Value& channelItemId) {
    std::string column = "rechargeItem";
    if (!platform.empty()) {
        const char first = platform.front();
        // Only the ASCII letters a to z are raised, independent of the locale; any other first
        // character is kept as it is.
        column += first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
        column.append(platform.substr(1));
    }
    if (channelItemId.isString()) {
        column += "_" + std::string(channelItemId.asString());
    } else if (channelItemId.isNumber()) {
        column += "_" + numberToText(channelItemId);
    }
    return column;
}

std::vector<int64_t> rechargeStoreList(const Value& recharge, std::string_view platform,
                                       StoreBuild build) {
    struct Listed {
        int64_t rank, id;
    };
    std::vector<Listed> listed;
    const std::string column = rechargeItemColumn(platform);
    if (const Table* t = recharge.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            if (!key.isIntegral() || row.getInt("show") != 1) return;
            if (build == StoreBuild::Device && storeItemOf(row, column).empty()) return;
            listed.push_back({row.getInt("rank"), key.toInt()});
        });
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        // The product id settles equal ranks, so the order does not depend on the table's walk
        // order or on std::sort, which does not keep equal elements in place.
        return a.rank != b.rank ? a.rank < b.rank : a.id < b.id;
    });
    std::vector<int64_t> out;
    for (const Listed& l : listed)
        out.push_back(l.id);
    return out;
}

PackBonus packBonus(const Value& row, int64_t productId, double activityMultiplier,
                    const Value& flags) {
    double m = activityMultiplier;
    const int64_t firstGold = row.getInt("firstGold");
    const bool bought = !flags.get("recharge" + std::to_string(productId)).isNil();
    // firstGold steps in only when the activity gives no real multiplier, so the two never add up.
    // With gold 100, firstGold 2 and no flag, m becomes 2 and the extra is 100 x (2 - 1) = 100.
    if (m <= 1 && !bought && firstGold > 0) m = static_cast<double>(firstGold);
    PackBonus b;
    if (m > 1) {
        b.kind = BonusKind::Multiplier;
        b.multiplier = m;
        b.extraGold = row.getNumber("gold") * (m - 1);
    } else if (const int64_t extra = row.getInt("extraGold"); extra > 0) {
        b.kind = BonusKind::Extra;
        b.extraGold = static_cast<double>(extra);
    }
    return b;
}

RechargeOrder rechargeOrder(const Value& row, std::string_view platform,
                            const Value& channelItemId) {
    RechargeOrder o;
    o.storeItem = storeItemOf(row, rechargeItemColumn(platform, channelItemId));
    o.price = row.getNumber("price", -1);
    o.goodsName = row.getString("goodsName");
    return o;
}

std::optional<MoneyCatPull> nextMoneyCatPull(const Value& moneyCat, int64_t pullsDone,
                                             int64_t gold) {
    const Table* t = moneyCat.tablePtr();
    // A negative count reads as no pulls done, so the next pull is row 1. After 3 pulls it is row
    // 4, and none once the consecutive rows are used up.
    pullsDone = std::max<int64_t>(pullsDone, 0);
    if (!t || pullsDone >= static_cast<int64_t>(t->length())) return std::nullopt;
    Value row = t->get(pullsDone + 1);
    MoneyCatPull p;
    p.cost = row.getInt("principalAmount");
    p.maxGet = row.getInt("maxGet");
    p.goldCovers = gold >= p.cost;
    return p;
}

std::optional<std::string> monthCardPicture(const Value& monthCardRow) {
    Value img = monthCardRow.get("img");
    if (!img.isString()) return std::nullopt;
    return serverPicture(img.asString(), ".astc");
}

std::map<int64_t, Value> vipGiftRows(const Value& vipGift) {
    std::map<int64_t, Value> rows;
    if (const Table* t = vipGift.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            const Value level = row.get("vipLevel");
            // emplace keeps the entry already there, so of two rows with the same level the first
            // one walked stays.
            if (level.isIntegral()) rows.emplace(level.asInt(), row);
        });
    }
    return rows;
}

int64_t highestVisibleVipLevel(const std::map<int64_t, Value>& rows, int64_t playerVip) {
    int64_t highest = 0;
    for (const auto& [level, row] : rows) {
        const Value see = row.get("needVipSee");
        // A needVipSee that is not a number hides nothing. The level is skipped and not the end of
        // the search, so a visible level above a hidden one still counts.
        if (see.isNumber() && see.toNumber(0) > static_cast<double>(playerVip)) continue;
        highest = std::max(highest, level);
    }
    return highest;
}

int64_t vipGoldNeeded(double needExp, double exp, double ratio) {
    // Taking off 1e-9 keeps a product that floating point left a hair above a whole number from
    // being rounded up by one. With 45 exp missing and ratio 1, 4.5 becomes 5. An exp beyond
    // needExp is not clamped and can give a negative result.
    return static_cast<int64_t>(std::ceil((needExp - exp) / 10 * ratio - 1e-9));
}

namespace {

double timesColumn(const Value& row, int64_t level) {
    return row.getNumber("timesVip" + std::to_string(level), 0);
}

bool privilegeBefore(const VipPrivilege& a, const VipPrivilege& b) {
    if (a.isTop != b.isTop) return a.isTop;
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.id < b.id;
}

}  // namespace

std::map<int64_t, std::vector<VipPrivilege>> vipPrivileges(const Value& vip,
                                                           const Value& functionOn,
                                                           const Value& functionTimes,
                                                           double meinvKefu, int64_t highest) {
    std::map<int64_t, std::vector<VipPrivilege>> out;
    const Table* t = vip.tablePtr();
    if (!t) return out;
    t->forEach([&](const Value& key, const Value& row) {
        if (!key.isIntegral() || row.getInt("isHide") == 1) return;
        VipPrivilege p;
        p.id = key.asInt();
        p.textKey = row.getString("unlockKey");
        p.isTop = row.getInt("isTop") == 1;
        p.rank = row.getInt("rank");
        const Value target = row.get("typeFunctionId");
        // Every case below adds through this, so no entry lands outside 1 to highest. Each call
        // copies p, because a type 2 row can appear at several levels with different times.
        auto add = [&](int64_t level, bool isNew, Value times = Value()) {
            if (level < 1 || level > highest) return;
            VipPrivilege entry = p;
            entry.isNew = isNew;
            entry.times = std::move(times);
            out[level].push_back(std::move(entry));
        };
        switch (row.getInt("typeId")) {
            case 1: {
                const int64_t openVip = functionOn.get(target).getInt("openVip");
                if (openVip > 0) add(openVip, true);
                break;
            }
            case 2: {
                const Value counter = functionTimes.get(target);
                for (int64_t level = 1; level <= highest; ++level) {
                    const double now = timesColumn(counter, level);
                    // Level 1 is compared with timesVip0. With counts 5, 5 and 7 for levels 0, 1
                    // and 2, the row is listed at level 2 only, where the count rises.
                    if (now != 0 && now > timesColumn(counter, level - 1))
                        add(level, false, counter.get("timesVip" + std::to_string(level)));
                }
                break;
            }
            case 3:
                if (target.isIntegral()) add(target.asInt(), true);
                break;
            case 4:
                // A setting of 0 is listed at level 1 and 3.7 at level 3; a negative one adds
                // nothing.
                if (meinvKefu >= 0)
                    add(std::max<int64_t>(1, static_cast<int64_t>(meinvKefu)), true);
                break;
            default:
                break;
        }
    });
    for (auto& [level, list] : out) {
        std::stable_sort(list.begin(), list.end(),
                         [](const VipPrivilege& a, const VipPrivilege& b) {
                             // New and top entries form one leading group, inside which
                             // privilegeBefore still puts the top ones ahead of those that are
                             // merely new.
                             const bool firstA = a.isNew || a.isTop;
                             const bool firstB = b.isNew || b.isTop;
                             if (firstA != firstB) return firstA;
                             return privilegeBefore(a, b);
                         });
    }
    return out;
}

}  // namespace config
