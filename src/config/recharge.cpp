#include "config/recharge.h"

#include <algorithm>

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

}  // namespace config
