#include "uieasy/shop_easy_mall.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/foo/str.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "shop_easy";
constexpr std::string_view kTag = "[mall]";
constexpr double kRechargeDoneDelay = 0.1;

bool isSet(const Value& v) {
    return !v.isNil() && !(v.isString() && v.asString().empty());
}

// A set bound as a number; NaN for one that is no number, so that it admits nothing.
double boundOf(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    return n ? *n : std::numeric_limits<double>::quiet_NaN();
}

std::optional<double> elementNumber(const Value& list, int64_t i) {
    return numberOrNumericText(list.get(i));
}

// The row's price as a list: a bare value is a list of one, no price an empty list.
Value priceList(const Value& row) {
    const Value price = row.get("price");
    if (price.isTable()) return price;
    Value list = makeTable();
    if (!price.isNil()) list.set(int64_t{1}, price);
    return list;
}

void later(std::function<void()> fn, double seconds) {
    engine::Node* timers = host().timerNode ? host().timerNode() : nullptr;
    if (!timers) {
        fn();
        return;
    }
    engine::performWithDelay(*timers, std::move(fn), seconds);
}

void sendBuy(const Value& goodsId, int64_t count, std::function<void()> done) {
    const ScreenHost& h = screenHost();
    if (!h.doServerLogicWithErrorHandle) return;
    h.doServerLogicWithErrorHandle(
        "mall/buy", {goodsId, Value(count)},
        [done](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            if (reward.isNil()) return;
            if (done) done();
            later([reward] { showAwards(reward); }, 0);
        },
        [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            return true;
        });
}

Value colourList(const ui::Color& c) {
    return makeList({c.r, c.g, c.b});
}

}  // namespace

const MallConfig& mallGetConfig() {
    static const MallConfig config;
    return config;
}

Value mallParsePrice(const Value& price) {
    Value pair = makeTable();
    std::string text = textOrNumberText(price);
    if (const size_t bar = text.find('|'); bar != std::string::npos) text.resize(bar);
    const size_t comma = text.find(',');
    const std::string parts[] = {
        text.substr(0, comma), comma == std::string::npos ? std::string() : text.substr(comma + 1)};
    for (int64_t i = 0; i < 2; ++i) {
        const std::optional<double> n = numberOrNumericText(Value(parts[i]));
        if (!n) continue;
        pair.set(i + 1, std::floor(*n) == *n ? Value(static_cast<int64_t>(*n)) : Value(*n));
    }
    return pair;
}

std::optional<double> getMallPrice(const Value& row) {
    const Value list = priceList(row);
    const int64_t pay = row.getInt("payType", 0);
    const MallConfig& c = mallGetConfig();
    if (pay == c.Pay.Game)
        return list.get(int64_t{2}).isNil() ? elementNumber(list, 1) : elementNumber(list, 2);
    if (pay == c.Pay.RMB) return elementNumber(list, 1);
    return std::nullopt;
}

bool shopMallIsLimit(const Value& maxBuyTimes) {
    if (!isSet(maxBuyTimes)) return false;
    const std::optional<double> n = numberOrNumericText(maxBuyTimes);
    return n && *n > 0;
}

bool isInLimitTime(const Value& beginTime, const Value& endTime) {
    if (!isSet(beginTime) || !isSet(endTime)) return false;
    const double now = timetool::getTime();
    return boundOf(beginTime) <= now && now <= boundOf(endTime);
}

bool canShowInThisTime(const Value& row) {
    const Value begin = row.get("beginTime");
    const Value end = row.get("endTime");
    const double now = timetool::getTime();
    if (isSet(begin) && isSet(end)) return isInLimitTime(begin, end);
    if (isSet(begin)) return boundOf(begin) <= now;
    if (isSet(end)) return now <= boundOf(end);
    return true;
}

void mallCreateCost(engine::Node* node, const Value& row, const CostStyle& style) {
    if (!node) return;
    auto* label = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_value"));
    engine::Node* holder = nodetool::get(*node, "node_cost");
    const ui::Color colour = style.colour.value_or(ui::TEXT_COLOR[3]);
    auto showText = [&](const std::string& text) {
        if (holder) holder->setVisible(false);
        if (!label) return;
        label->setVisible(true);
        label->setString(text);
        label->setTextColor({colour.r, colour.g, colour.b, 255});
        if (style.outline)
            label->enableOutline({style.outline->r, style.outline->g, style.outline->b, 255}, 3);
    };
    const std::optional<double> price = getMallPrice(row);
    const MallConfig& c = mallGetConfig();
    if (!price || *price == 0) {
        showText(price ? langtool::getStr("free") : std::string("???"));
        return;
    }
    const int64_t pay = row.getInt("payType", 0);
    const Value list = priceList(row);
    if (pay == c.Pay.Game) {
        if (label) label->setVisible(false);
        if (!holder) return;
        holder->removeAllChildren();
        holder->setVisible(true);
        Value params = makeMap({{"fontSize", 50},
                                {"scale", 0.75},
                                {"color", colourList(colour)},
                                {"offset", makeList({5, 0})}});
        if (style.outline) {
            params.set("outline", 3);
            params.set("outlineColor", colourList(*style.outline));
        }
        const Value id = list.get(int64_t{2}).isNil() ? Value() : list.get(int64_t{1});
        if (Ref<engine::Node> w = createCYNCommonUI(id, Value(*price), params)) {
            w->setAnchorPoint({0.5, 0.5});
            w->setPosition(0, 0);
            holder->addChild(w);
        }
        return;
    }
    if (pay == c.Pay.RMB) {
        const Value recharge = tsv::commonRow("recharge", Value(static_cast<int64_t>(*price)));
        showText(recharge.isTable()
                     ? langtool::formatStr("currency_str", textOrNumberText(recharge.get("price")))
                     : std::string("???"));
    }
}

void mallBuyGoods(const Value& row, std::optional<int64_t> count, std::function<void()> done) {
    const int64_t times = count.value_or(1);
    const Value goodsId = row.get("goodsId");
    if (times < 1) {
        logWarn(kTag,
                formatText("goods %s: a purchase of %s sends nothing", goodsId.describe(), times));
        return;
    }
    const std::optional<double> price = getMallPrice(row);
    const MallConfig& c = mallGetConfig();
    if (!price || *price == 0) {
        sendBuy(goodsId, times, std::move(done));
        return;
    }
    const int64_t pay = row.getInt("payType", 0);
    const Value list = priceList(row);
    if (pay == c.Pay.Game) {
        checkCurrencyEnoughAndCall(list.get(int64_t{1}), Value(*price),
                                   [goodsId, times, done] { sendBuy(goodsId, times, done); });
        return;
    }
    if (pay == c.Pay.RMB) {
        const ScreenHost& h = screenHost();
        if (!h.recharge) return;
        h.recharge(Value(game::RECHARGE_ID["mall"]), list.get(int64_t{1}),
                   makeMap({{"mallGoodsId", goodsId}}), langtool::getStr("chongzhi_tip_check_buy"),
                   [done](const Value&) {
                       if (done) later(done, kRechargeDoneDelay);
                   });
    }
}

void addShopMallEasy(Table& table) {
    table.setFunction(kModule, "mallGetConfig", [](Args) {
        const MallConfig& c = mallGetConfig();
        return makeMap(
            {{"CYNID", c.CYNID},
             {"CostGiftID", c.CostGiftID},
             {"DefMaxBuyTimes", c.DefMaxBuyTimes},
             {"ModuleId", c.ModuleId},
             {"MysteryModuleId", c.MysteryModuleId},
             {"Goods", makeMap({{"Common", c.Goods.Common}, {"Random", c.Goods.Random}})},
             {"Flush", makeMap({{"No", c.Flush.No},
                                {"Day", c.Flush.Day},
                                {"Week", c.Flush.Week},
                                {"Month", c.Flush.Month}})},
             {"Pay", makeMap({{"Game", c.Pay.Game}, {"RMB", c.Pay.RMB}})}});
    });
    table.setFunction(kModule, "getMallPrice", [](Args a) {
        const std::optional<double> p = getMallPrice(margs::at(a, 0));
        return p ? Value(*p) : Value();
    });
    table.setFunction(kModule, "shopMallIsLimit",
                      [](Args a) { return Value(shopMallIsLimit(margs::at(a, 0))); });
    table.setFunction(kModule, "canShowInThisTime",
                      [](Args a) { return Value(canShowInThisTime(margs::at(a, 0))); });
    table.setFunction(kModule, "isInLimitTime", [](Args a) {
        return Value(isInLimitTime(margs::at(a, 0), margs::at(a, 1)));
    });
    // (node, row, colour, outline colour)
    table.setFunction(kModule, "mallCreateCost", [](Args a) {
        auto colour = [](const Value& v) -> std::optional<ui::Color> {
            if (!v.isTable()) return std::nullopt;
            return ui::Color{static_cast<uint8_t>(v.getInt(int64_t{1})),
                             static_cast<uint8_t>(v.getInt(int64_t{2})),
                             static_cast<uint8_t>(v.getInt(int64_t{3}))};
        };
        mallCreateCost(margs::node(margs::at(a, 0)), margs::at(a, 1),
                       {colour(margs::at(a, 2)), colour(margs::at(a, 3))});
    });
    // (row, count, done)
    table.setFunction(kModule, "mallBuyGoods", [](Args a) {
        const std::optional<double> n = margs::dataNumber(margs::at(a, 1));
        const Value done = margs::at(a, 2);
        mallBuyGoods(margs::at(a, 0),
                     n ? std::optional<int64_t>(static_cast<int64_t>(*n)) : std::nullopt, [done] {
                         if (done.isFunction()) done.call({});
                     });
    });
}

}  // namespace uieasy
