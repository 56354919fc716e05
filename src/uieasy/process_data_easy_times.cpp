/*
 * Works out how many uses or purchases of a counted action are left, prices the next one, and
 * walks the player through the boxes up to payment. Limits come from function_times with the VIP
 * level and guild bonuses, used counts from the player's module records, and prices from the
 * server's `price` table, read again on each call through the screen host. buySomethingTimesCheck
 * fills in the options, then runs functionTimesCheck and priceCheck, and pay reports success
 * through onPay. addDailyTimes exposes the same functions to scripts, turning script callbacks
 * into C++ ones.
 */
#include "uieasy/process_data_easy_times.h"

#include <algorithm>

#include "base/format.h"
#include "base/number.h"
#include "config/function_times.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "process_data_easy";
// The module record with the used counts, keyed by times id and then by index; boughtCount and
// getLastTimeById both read it.
constexpr int64_t kTimesModule = 40;
constexpr std::string_view kRecharge = "city.chongzhi.chongzhi";
// Passed to the recharge screen by showTimesNotEnough; functionTimesCheck opens that screen
// without a page.
constexpr int64_t kVipPage = 2;

// Outside a guild, or when the host has no technology lookup, the struct's own defaults stand. The
// cast drops any fraction of a bonus, so 2.9 counts as 2.
function_times::GuildBonuses guildBonuses() {
    function_times::GuildBonuses b;
    const ScreenHost& h = screenHost();
    if (!h.guildTechnology || !hostInGuild()) return b;
    auto value = [&](int64_t tree, int64_t index) {
        return static_cast<int64_t>(h.guildTechnology(tree, index));
    };
    b.skillPointBuy = value(2, 5);
    b.freeCommonDraw = value(2, 3);
    b.eliteFights = value(2, 11);
    b.skillPointCap = value(2, 4);
    return b;
}

// Wraps a plain closure as a script function that ignores its arguments and returns nil. The box
// may call it after the code that built it has returned, so closures passed here must capture by
// value.
Value callbackValue(std::function<void()> fn) {
    return Value::function([fn = std::move(fn)](Args) {
        if (fn) fn();
        return Value();
    });
}

// Cancelling ends the flow silently: onPay is not called with false, so a caller can't wait for a
// refusal.
Value nothingOnCancel() {
    return Value::function([](Args) { return Value(); });
}

double boughtCount(const Value& timesId, const Value& opts) {
    const Value index = opts.get("index").isNil() ? Value(1) : opts.get("index");
    return margs::dataNumber(getModelModulesData(Value(kTimesModule), timesId, index, opts), 0);
}

// The highest `vipLevel` of the server's VIP gift rows; 0 without any.
double topVipLevel() {
    const ScreenHost& h = screenHost();
    const Value rows = h.serverTsv ? h.serverTsv("vipGift") : Value();
    double top = 0;
    // Without rows the result stays 0, and functionTimesCheck then takes a player of VIP 0 or more
    // to be at the top and shows the toast instead of the box.
    if (const ::Table* t = rows.tablePtr())
        t->forEach([&](const Value&, const Value& row) {
            top = std::max(top, margs::dataNumber(row.get("vipLevel"), 0));
        });
    return top;
}

// Checks that the player can afford the price, then calls onPay(true); on a shortage onPay isn't
// called at all. Currency 10002 has its own check that takes a continuation, so onPay is copied
// into it.
void pay(const Price& price, OnPay onPay) {
    if (price.currency == Value(10002)) {
        checkGoldEnoughAndCall(Value(price.amount), [onPay] {
            if (onPay) onPay(true);
        });
        return;
    }
    if (isThingEnough(price.currency, Value(price.amount)) && onPay) onPay(true);
}

}  // namespace

double getFunctionTimesData(const Value& timesId, const Value& vipLevel) {
    if (!timesId.isNumber()) return 0;
    const Value vip = vipLevel.isNumber() ? vipLevel : hostPlayer().get("vip");
    return static_cast<double>(
        function_times::allowance(timesId.toInt(), vip.toInt(0), guildBonuses()));
}

// Guild bonuses are not passed on here, so the answer rests on the VIP level alone.
double getNextAddFunctionTimesNeedVip(const Value& timesId) {
    if (!timesId.isNumber()) return 0;
    return static_cast<double>(
        function_times::nextIncreaseVip(timesId.toInt(), hostPlayer().getInt("vip")));
}

Value getModelModulesData(const Value& moduleId, const Value& key, const Value& subKey,
                          const Value& opts) {
    if (!moduleId.isNumber() || key.isNil()) return Value(0);
    const Value entry = hostModule(moduleId.toInt()).get(key);
    if (entry.isNil()) return Value(0);
    // Without a subKey the whole entry is returned, and opts is not looked at.
    if (subKey.isNil()) return entry;
    Value v = entry.get(subKey);
    // One more level down when the count is kept per instance or shop: (40, 7, 1, {instanceId: 3})
    // reads modules[40][7][1][3]. When both options are set, instanceId wins.
    if (!opts.get("instanceId").isNil())
        v = v.get(opts.get("instanceId"));
    else if (!opts.get("mysteryShopTag").isNil())
        v = v.get(opts.get("mysteryShopTag"));
    return v.isNil() ? Value(0) : v;
}

double getLastTimeById(const Value& timesId, const Value& index, const Value& opts) {
    // The index comes from the parameter here, whereas boughtCount takes it from opts.
    const Value i = index.isNil() ? Value(1) : index;
    return getFunctionTimesData(timesId) -
           margs::dataNumber(getModelModulesData(Value(kTimesModule), timesId, i, opts), 0);
}

std::optional<Price> getPriceByID(const Value& priceId, const Value& boughtCount) {
    if (priceId.isNil() || !boughtCount.isNumber() || boughtCount.asNumber() < 0)
        return Price{Value(0), 0};
    const ScreenHost& h = screenHost();
    const Value table = h.serverTsv ? h.serverTsv("price") : Value();
    if (!table.isTable()) return std::nullopt;
    const Value row = table.get(priceId);
    // The price list may sit in the row's `cost` field or be the row itself.
    const Value list = row.get("cost").isTable() ? row.get("cost") : row;
    const ::Table* t = list.tablePtr();
    if (!t || t->length() == 0) return std::nullopt;
    const int64_t n = static_cast<int64_t>(t->length());
    // Places count from 1. With three entries, 0 bought gives place 1, and 5 bought gives min(6,
    // 3) = 3, so the last price repeats.
    const int64_t place = std::min(boughtCount.toInt() + 1, n);
    const Value entry = list.get(place);
    // An entry must be a {currency, amount} pair of numbers; anything else makes the price unknown
    // rather than zero.
    if (!entry.get(1).isNumber() || !entry.get(2).isNumber()) return std::nullopt;
    return Price{entry.get(1), entry.get(2).asNumber()};
}

bool functionTimesCheck(const Value& timesId, const Value& opts, const MaxTextFn& maxText) {
    const double bought = boughtCount(timesId, opts);
    const double allowed = getFunctionTimesData(timesId);
    // With 3 allowed, 2 bought passes and 3 bought is refused.
    if (allowed - bought > 0) return true;
    const std::string text =
        maxText ? maxText(bought, allowed) : langtool::getStr("pvp_buy_times_is_Max");
    if (hostPlayer().getNumber("vip", 0) >= topVipLevel()) {
        showTip(text);
        return false;
    }
    Value params = makeMap({{"content", text},
                            {"yesText", "tip_see_vip"},
                            {"noText", "sm_cancel"},
                            {"autoClose", true}});
    // By the time the player confirms, false has already been returned, so opening the recharge
    // screen doesn't resume the purchase; it has to be started again.
    params.set("yesCb", callbackValue([] {
                   if (screenHost().stackUI) screenHost().stackUI(kRecharge, {});
               }));
    params.set("noCb", nothingOnCancel());
    showMessageBox(params);
    return false;
}

// Does not test the limit itself: the allowance is read for the custom text alone, so a direct
// caller must run functionTimesCheck first.
void priceCheck(const Value& timesId, const Value& priceId, const Value& opts,
                const PriceTextFn& priceText, OnPay onPay) {
    const double bought = boughtCount(timesId, opts);
    const std::optional<Price> price = getPriceByID(priceId, Value(bought));
    // Unknown, or no price at all: nothing is offered for free.
    if (!price || price->currency == Value(0)) {
        showTip(langtool::getStr("shop_price_unknown"));
        return;
    }
    const std::string currency = getCurrencyName(price->currency);
    const std::string text =
        priceText
            ? priceText(price->amount, currency, bought, getFunctionTimesData(timesId))
            : langtool::formatStr("buy_some_times_price_tip", price->amount, currency,
                                  langtool::getStr("item_desc_" + numberToText(timesId)), bought);
    // Copied out of the local optional because the box's callback needs the price after this
    // function has returned.
    const Price p = *price;
    // An explicit false skips the box; a missing option still shows it.
    if (opts.get("isShowBuyBox") == Value(false)) {
        pay(p, std::move(onPay));
        return;
    }
    Value params = makeMap({{"content", text}});
    // Pays the price captured when the box was built, so the amount checked is the amount the
    // player saw, even if the count has changed since.
    params.set("yesCb", callbackValue([p, onPay] { pay(p, onPay); }));
    params.set("noCb", nothingOnCancel());
    showMessageBox(params);
}

void buySomethingTimesCheck(const Value& timesId, const Value& priceId, Value opts, OnPay onPay,
                            const MaxTextFn& maxText, const PriceTextFn& priceText) {
    if (!opts.isTable()) opts = makeTable();
    // Defaults are set before either check, so both read the count at the same index.
    if (opts.get("isShowBuyBox").isNil()) opts.set("isShowBuyBox", true);
    if (opts.get("index").isNil()) opts.set("index", 1);
    // The limit comes first, so a player with no purchase left never sees a price.
    // functionTimesCheck has already shown its message, and onPay stays uncalled.
    if (!functionTimesCheck(timesId, opts, maxText)) return;
    priceCheck(timesId, priceId, opts, priceText, std::move(onPay));
}

// Tests no count or VIP level; the caller decides when to show it. Each of the three texts falls
// back to its default separately.
void showTimesNotEnough(const Value& opts) {
    Value params =
        makeMap({{"content", opts.get("tip").isNil() ? Value("") : opts.get("tip")},
                 {"yesText", opts.get("yes").isNil() ? Value("sm_confirm") : opts.get("yes")},
                 {"noText", opts.get("no").isNil() ? Value("sm_cancel") : opts.get("no")}});
    params.set("yesCb", callbackValue([] {
                   if (screenHost().stackUI) screenHost().stackUI(kRecharge, {Value(kVipPage)});
               }));
    params.set("noCb", nothingOnCancel());
    showMessageBox(params);
}

void addDailyTimes(Table& table) {
    table.setFunction(kModule, "getFunctionTimesData", [](Args a) {
        return Value(getFunctionTimesData(margs::at(a, 0), margs::at(a, 1)));
    });
    table.setFunction(kModule, "getNextAddFunctionTimesNeedVip", [](Args a) {
        return Value(getNextAddFunctionTimesNeedVip(margs::at(a, 0)));
    });
    table.setFunction(kModule, "getModelModulesData", [](Args a) {
        return getModelModulesData(margs::at(a, 0), margs::at(a, 1), margs::at(a, 2),
                                   margs::at(a, 3));
    });
    table.setFunction(kModule, "getLastTimeById", [](Args a) {
        return Value(getLastTimeById(margs::at(a, 0), margs::at(a, 1), margs::at(a, 2)));
    });
    // An unknown price is nil, not {0, 0}.
    auto priceValue = [](const std::optional<Price>& p) -> Value {
        if (!p) return Value();
        return makeList({p->currency, p->amount});
    };
    table.setFunction(kModule, "getPriceByID", [=](Args a) {
        return priceValue(getPriceByID(margs::at(a, 0), margs::at(a, 1)));
    });
    // Same lookup as getPriceByID under a second name; the second argument is again the bought
    // count.
    table.setFunction(kModule, "getPriceByTime", [=](Args a) {
        return priceValue(getPriceByID(margs::at(a, 0), margs::at(a, 1)));
    });
    // Anything but a function becomes an empty OnPay, which pay tests before calling. The script
    // function is captured by value, since the call may come after the box closes.
    auto onPayOf = [](const Value& f) -> OnPay {
        if (!f.isFunction()) return {};
        return [f](bool ok) {
            const Value arg(ok);
            f.call(Args(&arg, 1));
        };
    };
    // An empty result makes functionTimesCheck use its string-table text; otherwise whatever the
    // script returns is turned into text.
    auto maxTextOf = [](const Value& f) -> MaxTextFn {
        if (!f.isFunction()) return {};
        return [f](double bought, double allowed) {
            const Value args[] = {Value(bought), Value(allowed)};
            return f.call(Args(args, 2)).toString();
        };
    };
    auto priceTextOf = [](const Value& f) -> PriceTextFn {
        if (!f.isFunction()) return {};
        return [f](double amount, const std::string& currency, double bought, double allowed) {
            const Value args[] = {Value(amount), Value(currency), Value(bought), Value(allowed)};
            return f.call(Args(args, 4)).toString();
        };
    };
    // (timesId, priceId, opts, onPay, maxTextFn, priceTextFn)
    table.setFunction(kModule, "buySomethingTimesCheck", [=](Args a) {
        buySomethingTimesCheck(margs::at(a, 0), margs::at(a, 1), margs::at(a, 2),
                               onPayOf(margs::at(a, 3)), maxTextOf(margs::at(a, 4)),
                               priceTextOf(margs::at(a, 5)));
        return Value();
    });
    // (timesId, opts, maxTextFn)
    table.setFunction(kModule, "functionTimesCheck", [=](Args a) {
        // A missing opts becomes an empty table, so the count at index 1 is used.
        const Value opts = margs::at(a, 1).isTable() ? margs::at(a, 1) : makeTable();
        return Value(functionTimesCheck(margs::at(a, 0), opts, maxTextOf(margs::at(a, 2))));
    });
    // (timesId, priceId, opts, priceTextFn, onPay)
    table.setFunction(kModule, "priceCheck", [=](Args a) {
        const Value opts = margs::at(a, 2).isTable() ? margs::at(a, 2) : makeTable();
        priceCheck(margs::at(a, 0), margs::at(a, 1), opts, priceTextOf(margs::at(a, 3)),
                   onPayOf(margs::at(a, 4)));
        return Value();
    });
    table.setFunction(kModule, "showTimesNotEnough", [](Args a) {
        showTimesNotEnough(margs::at(a, 0));
        return Value();
    });
}

}  // namespace uieasy
