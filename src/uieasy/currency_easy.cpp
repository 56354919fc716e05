/*
 * Answers what the player holds of a currency or item, checks costs against it, and builds the
 * small icon-and-number nodes that show a price. The checks rest on one split: an id listed among
 * the generic currencies is read from the player's data when it has a field there, and other ids
 * are counted as items. When a cost is not covered, the gating functions lead the player on to a
 * tip, a confirm box or another screen, and the caller's callback runs once the cost is met or is
 * handed on. The last function puts the members in the shared table and adapts loose arguments and
 * empty results.
 */
#include "uieasy/currency_easy.h"

#include <cmath>
#include <string_view>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "currency_easy";
constexpr int64_t kSilver = 10001;
constexpr int64_t kGold = 10002;
constexpr int64_t kStamina = 10003;
constexpr int64_t kRechargeGold = 10011;
constexpr int64_t kHeroExp = 10020;
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr std::string_view kRecharge = "city.chongzhi.chongzhi";
constexpr std::string_view kObtainWay = "common.obtain_way.obtain_way";

// An id that is not a number gives nothing, so the callers below can treat it as unknown instead
// of converting it to some other id.
std::optional<int64_t> idOf(const Value& id) {
    if (!id.isNumber()) return std::nullopt;
    return id.toInt();
}

// Being in the table is what counts here, even when the entry's player field is empty;
// getCurrencyCount handles that case by counting items.
bool isGeneric(const Value& id) {
    auto n = idOf(id);
    return n && game::GENERIC_CURRENCY_TYPES.find(*n).has_value();
}

// The screen of a routed currency, on the view stack with the id, unless it is on top already.
void openOnce(std::string_view view, const Value& id) {
    const ScreenHost& h = screenHost();
    // Each host hook is tested before use, so an unset one skips its step: without isTheViewInTop
    // the screen is opened even if it is on top, and without stackUI nothing opens.
    if (h.isTheViewInTop && h.isTheViewInTop(view)) return;
    // A source screen not built yet answers with the not-built tip.
    if (h.viewBuilt && !h.viewBuilt(view, "")) return;
    if (h.stackUI) h.stackUI(view, {id});
}

// A confirm box that closes itself; cancel does nothing.
void confirmBox(std::string content, Callback onYes) {
    Value params = makeMap({{"content", content},
                            {"yesText", "sm_confirm"},
                            {"noText", "sm_cancel"},
                            {"autoClose", true}});
    // The callback is moved into the function value, so it lives as long as the box keeps its
    // parameters; an empty one makes the yes button do nothing more than close the box.
    params.set("yesCb", Value::function([onYes = std::move(onYes)](Args) {
                   if (onYes) onYes();
                   return Value();
               }));
    params.set("noCb", Value::function([](Args) { return Value(); }));
    showMessageBox(params);
}

std::string notEnoughTip(const Value& id) {
    return langtool::formatStr("shop_not_enough_1", getCurrencyName(id));
}

}  // namespace

// Looks the id up in the currency table and reads the player field named there. An id that is not
// listed, or is listed with an empty field name, is counted as an item instead, and an id that is
// not a number counts as 0.
double getCurrencyCount(const Value& id) {
    auto n = idOf(id);
    if (!n) return 0;
    const std::optional<std::string_view> field = game::GENERIC_CURRENCY_TYPES.find(*n);
    if (field && !field->empty()) return margs::dataNumber(hostPlayer().get(Value(*field)), 0);
    return hostItemCount(id);
}

// Unlike getCurrencyCount, an id that is neither nil nor a number is passed on to the item count
// here rather than answered with 0.
double getCurrencyOrItemCount(const Value& id) {
    if (id.isNil()) return 0;
    return isGeneric(id) ? getCurrencyCount(id) : hostItemCount(id);
}

// A missing item row or name gives an empty string, so messages built from it still format.
std::string getCurrencyName(const Value& id) {
    const Value name = tsv::commonRow("item", id).get("itemName");
    return name.isNil() ? std::string() : langtool::getStr(name);
}

std::string getCommaNumber(const Value& n) {
    const std::string digits = numberToText(n);
    std::string out;
    // The first group takes the digits left over from groups of three. For 1234567, lead is 1 and
    // commas go before indexes 1 and 4, giving 1,234,567. For 123456, lead is 0, and the i > 0
    // test keeps a comma from being put in front of the first digit.
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i >= lead && (i - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Numbers below a million come back unchanged, so 999999 stays as it is. From 1e6 they are
// shortened with precision 0 and from 1e9 with precision 2; the larger limit has to be tested
// first, since such a number passes both tests. Anything that is not a number is treated as 0.
Value getAbbrNumber(const Value& n) {
    const double v = n.isNumber() ? n.asNumber() : 0;
    if (v >= 1e9) return easymath::getShortNumber(Value(v), 2);
    if (v >= 1e6) return easymath::getShortNumber(Value(v), 0);
    return Value(v);
}

std::string getCYNDisplayStyle(const Value& amount) {
    return langtool::formatStr("currency_str", amount.isNil() ? Value("???") : amount);
}

// A nil id or cost gives no answer, which is different from a failed check: the list functions
// below skip such a pair. Holding exactly the cost passes.
std::optional<CostCheck> whetherOwnCountMoreThanNeed(const Value& id, const Value& cost) {
    if (id.isNil() || cost.isNil()) return std::nullopt;
    const bool currency = isGeneric(id);
    const double held = currency ? getCurrencyCount(id) : hostItemCount(id);
    return CostCheck{currency, margs::dataNumber(cost, 0) <= held, id, cost};
}

// Folds "no answer" into false, for callers that need a plain yes or no.
bool whetherOwnCountMoreThanNeed2(const Value& id, const Value& cost) {
    auto check = whetherOwnCountMoreThanNeed(id, cost);
    return check && check->pass;
}

// Takes a list of {id, cost} pairs and tallies currencies and items separately. With two
// currencies of which one is covered, and one covered item, the result has cynCount 2, cynPass 1,
// itemCount 1, itemPass 1 and pass false. An empty list or a value that is not a table gives nil.
Value whetherSomeOwnCountMoreThanNeed(const Value& costs) {
    const ::Table* t = costs.tablePtr();
    if (!t || t->length() == 0) return Value();
    int64_t cynCount = 0, cynPass = 0, itemCount = 0, itemPass = 0;
    bool all = true;
    Value checks = makeTable();
    t->forEachIndex([&](int64_t, const Value& pair) {
        auto check = whetherOwnCountMoreThanNeed(pair.get(1), pair.get(2));
        if (!check) return;
        (check->isCurrency ? cynCount : itemCount) += 1;
        if (check->pass) (check->isCurrency ? cynPass : itemPass) += 1;
        all = all && check->pass;
        checks.asTable().append(makeMap({{"isCurrency", check->isCurrency},
                                         {"pass", check->pass},
                                         {"id", check->id},
                                         {"cost", check->cost}}));
    });
    // Without this test a list whose pairs were all skipped would pass, because "all" starts out
    // true.
    const bool compared = cynCount + itemCount > 0;
    return makeMap({{"cynCount", cynCount},
                    {"cynPass", cynPass},
                    {"itemCount", itemCount},
                    {"itemPass", itemPass},
                    {"pass", compared && all},
                    {"check", checks}});
}

// A yes-or-no form of the list check that can also lead the player to the missing currency. Pairs
// that cannot be compared are passed over and do not fail the list, while an empty list gives
// false.
bool whetherSomeOwnCountMoreThanNeed1(const Value& costs, ShowAccess show) {
    const ::Table* t = costs.tablePtr();
    if (!t || t->length() == 0) return false;
    bool ok = true;
    t->forEachIndex([&](int64_t, const Value& pair) {
        // The loop cannot be left early from inside the lambda, so this flag skips the pairs after
        // the first shortage. It also means that at most one access screen or tip appears per
        // call.
        if (!ok) return;
        auto check = whetherOwnCountMoreThanNeed(pair.get(1), pair.get(2));
        if (!check || check->pass) return;
        ok = false;
        if (show == ShowAccess::Yes) showCurrencyAccess(pair.get(1));
    });
    return ok;
}

// More than a test: on a shortage it also calls showCurrencyAccess, so calling it just to draw a
// price would open boxes or screens. A nil id fails silently.
bool isCurrencyEnough(const Value& id, const Value& cost) {
    if (id.isNil()) return false;
    if (margs::dataNumber(cost, 0) <= getCurrencyCount(id)) return true;
    showCurrencyAccess(id);
    return false;
}

// Generic currencies take the route of isCurrencyEnough with its access screens; other items only
// show the not-enough tip.
bool isThingEnough(const Value& id, const Value& cost) {
    if (id.isNil()) return false;
    if (isGeneric(id)) return isCurrencyEnough(id, cost);
    if (margs::dataNumber(cost, 0) <= hostItemCount(id)) return true;
    showTip(notEnoughTip(id));
    return false;
}

void showCurrencyAccess(const Value& id) {
    auto n = idOf(id);
    if (!n) return;
    switch (*n) {
        case kSilver:
            confirmBox(langtool::getStr("tip_go_to_jys"), [id] { openOnce(kExchange, id); });
            return;
        // Gold opens nothing from here; checkGoldEnoughAndCall has its own screen for a gold
        // shortage.
        case kGold:
            return;
        case kRechargeGold:
            confirmBox(langtool::getStr("tip_no_recharge_gold"), [id] { openOnce(kRecharge, id); });
            return;
        case kStamina:
        case kHeroExp:
            openOnce(kExchange, id);
            return;
        // These ids share the screen that shows ways to obtain them; an id with no case of its own
        // gets the plain not-enough tip.
        case 10005:
        case 10006:
        case 10007:
        case 10009:
        case 10010:
        case 10016:
        case 10026:
        case 971:
            openOnce(kObtainWay, id);
            return;
        default:
            showTip(notEnoughTip(id));
    }
}

bool isItemIdGold(const Value& id) {
    // An id that is not a number yields an empty optional, which never equals the constant, so the
    // answer is false.
    return idOf(id) == kGold;
}

bool isItemIdLingShi(const Value& id) {
    return idOf(id) == kRechargeGold;
}

// With enough gold the callback runs at once. Otherwise it is not run here but handed, with the
// full cost, to the no-gold screen, which decides whether to call it.
void checkGoldEnoughAndCall(const Value& cost, Callback callback) {
    if (margs::dataNumber(hostPlayer().get("gold"), 0) < margs::dataNumber(cost, 0)) {
        const ScreenHost& h = screenHost();
        Value cb = Value::function([callback](Args) {
            if (callback) callback();
            return Value();
        });
        if (h.stackUI) h.stackUI("common.gold.no_gold_tip", {cost, cb});
        return;
    }
    if (callback) callback();
}

// Gold goes to its own check, recharge gold asks the player first, and other ids are checked
// straight away. Callers must not assume that the callback has run when this returns.
void checkCurrencyEnoughAndCall(const Value& id, const Value& cost, Callback callback) {
    if (isItemIdGold(id)) return checkGoldEnoughAndCall(cost, std::move(callback));
    if (isItemIdLingShi(id)) {
        confirmBox(langtool::formatStr("tip_cost_lingshi", cost),
                   [id, cost, callback = std::move(callback)] {
                       // The balance is tested when the player presses yes, not when the box
                       // opens, so a change made in between is taken into account.
                       if (isCurrencyEnough(id, cost) && callback) callback();
                   });
        return;
    }
    if (isCurrencyEnough(id, cost) && callback) callback();
}

// Makes sure the player has the amount of an item, offering to buy just the missing part. An item
// without a server shop currency falls back to the plain currency check, and one already held in
// full runs the callback directly. Otherwise the price is worked out, confirmed by the player and
// sent as the named request.
void justBuyNotEnoughAndCall(const Value& itemId, const Value& amount, Callback callback,
                             const Value& requestName) {
    // The request name is required even when nothing would have to be bought: without it the
    // function logs a warning and returns, and the callback does not run.
    if (!requestName.isString() || requestName.asString().empty()) {
        logWarn("[warning]", "no buyProtocol when buy something !!");
        return;
    }
    auto id = idOf(itemId);
    const std::optional<int64_t> currency =
        id ? ui::SERVER_SHOP_ITEM_CURRENCY.find(*id) : std::nullopt;
    if (!currency) return checkCurrencyEnoughAndCall(itemId, amount, std::move(callback));
    const double held = hostItemCount(itemId);
    if (margs::dataNumber(amount, 0) <= held) {
        if (callback) callback();
        return;
    }
    // Only the gap is paid for. Needing 10 with 4 held and a unit price of 5 gives a shortfall of
    // 6 and a total of 30.
    const double shortfall = margs::dataNumber(amount, 0) - held;
    const ScreenHost& h = screenHost();
    const Value unit =
        h.serverTsv ? h.serverTsv("shopPrice").get(itemId).get(Value(*currency)) : Value();
    // A price the server has not sent is unknown, never free.
    if (!unit.isNumber() || unit.asNumber() <= 0) {
        showTip(langtool::getStr("shop_price_unknown"));
        return;
    }
    const double total = shortfall * unit.asNumber();
    const Value pay(*currency);
    const std::string content =
        langtool::formatStr("use_item_not_enough_buy_tip", shortfall, getCurrencyName(itemId),
                            numberToText(total) + getCurrencyName(pay));
    // What the player holds as the box opens decides, as it did when the box was drawn.
    const double heldAtOpen = getCurrencyCount(pay);
    const std::string request = requestName.toString();
    // The callback waits for the server's reply, and the top bar is refreshed before it, so that
    // it already shows the new balance when the caller goes on. The lambda holds copies, because
    // it runs after this function has returned.
    auto buy = [request, itemId, shortfall, callback] {
        const ScreenHost& host = screenHost();
        if (!host.doServerLogic) return;
        host.doServerLogic(request, {itemId, Value(shortfall)}, [callback](const Value&) {
            if (screenHost().refreshTopUI) screenHost().refreshTopUI();
            if (callback) callback();
        });
    };
    // When the total is not covered, the currency check takes over with the purchase as its
    // callback, so the player gets that currency's usual shortage handling and buy runs only if
    // that route lets it through.
    confirmBox(content, [pay, total, heldAtOpen, buy] {
        if (total <= heldAtOpen)
            buy();
        else
            checkCurrencyEnoughAndCall(pay, Value(total), buy);
    });
}

// Builds an icon with a number to its right. The node given in params is used only to remove an
// earlier node_currency child from it; the new node is returned without a parent, and the caller
// has to add it. A nil id returns before anything is removed.
Ref<engine::Node> createCYNCommonUI(const Value& id, const Value& amount, const Value& params) {
    if (id.isNil()) return nullptr;
    if (engine::Node* holder = margs::node(params.get("node")))
        if (engine::Node* old = holder->getChildByName("node_currency")) old->removeFromParent();
    Ref<engine::Node> node = engine::Node::create();
    node->setAnchorPoint({0, 0.5});
    node->setName("node_currency");
    Ref<engine::Node> icon = createItem(id, Value(0), Value(ui::ITEM_SHOW_TYPE["small"]));
    // An empty node stands in when no icon can be made, so the label is still laid out, starting
    // from the left edge plus its offset.
    if (!icon) icon = engine::Node::create();
    icon->setAnchorPoint({0, 0.5});
    icon->setScale(params.getNumber("scale", 1));
    icon->setName("img_icon");
    // Measured after setScale, because the bounding box includes the scale; the label position and
    // the node size below depend on it.
    const engine::Size iconSize = icon->getBoundingBox().size;
    icon->setPosition(0, iconSize.height / 2);
    const Value tag = params.get("renderTag");
    if (tag.isNumber()) icon->setDrawTag(static_cast<int>(tag.toInt()));
    node->addChild(icon);

    // "abbr" wins over "comma" when both are set. The same form is used for the count and the
    // total, so the two sides of a text such as 5/20 match.
    auto form = [&](const Value& n) -> std::string {
        if (params.get("abbr").truthy()) return numberToText(getAbbrNumber(n));
        if (params.get("comma").truthy()) return getCommaNumber(n);
        return numberToText(n);
    };
    const Value count = amount.isNil() ? Value(0) : amount;
    std::string text = form(count);
    if (!params.get("total").isNil()) text = formatText("%s/%s", text, form(params.get("total")));
    const double fontSize = params.getNumber("fontSize", 18);
    Ref<engine::Node> label;
    if (params.get("fontName").isString())
        label = labeltool::newLabelBMF(
            text, fontSize, "res/" + formatText(ui::BATTLE_FNT_PATH, params.getString("fontName")));
    // Covers both the case without a font name and a bitmap font label that could not be made.
    if (!label) label = labeltool::newText(text, fontSize);
    label->setName("lab_count");
    label->setAnchorPoint({0, 0.5});
    const engine::Color4B color =
        labeltool::colorOf(params.get("color")).value_or(engine::Color4B{255, 255, 255, 255});
    labelEffect::color(*label, color);
    const engine::Vec2 offset = margs::point(params.get("offset")).value_or(engine::Vec2{0, 0});
    label->setPosition(iconSize.width + offset.x, iconSize.height / 2 + offset.y);
    if (params.get("outline").isNumber())
        labelEffect::outline(
            *label,
            labeltool::colorOf(params.get("outlineColor")).value_or(engine::Color4B{0, 0, 0, 255}),
            params.getNumber("outline"));
    // The label gets the tag right after the icon's, so with renderTag 5 the icon has 5 and the
    // label 6. Callers placing several of these should leave room for two tags each.
    if (tag.isNumber()) label->setDrawTag(static_cast<int>(tag.toInt()) + 1);
    node->addChild(label);
    // The horizontal offset is counted in the width, so neighbours placed by content size stay
    // clear of a shifted label; the height is the icon's alone.
    node->setContentSize(
        {iconSize.width + label->getContentSize().width + offset.x, iconSize.height});
    return node;
}

// Chooses the text colour of a price and leaves the drawing to createCYNCommonUI. A fixed style
// colour wins; without one, lColor is used when the player can pay and mColor when not, each with
// a default from the text colours. A cost without an item id gives no node.
Ref<engine::Node> createShopCost(const Value& cost, const Value& style, const Value& params) {
    if (!cost.isTable() || cost.get("itemId").isNil()) return nullptr;
    const Value id = cost.get("itemId");
    const Value price = cost.get("price");
    Value options = params.isTable() ? params : makeTable();
    Value color = style.get("color");
    if (color.isNil()) {
        const bool covered = margs::dataNumber(price, 0) <= getCurrencyCount(id);
        const ui::Color l = ui::TEXT_COLOR[20];
        const ui::Color m = ui::TEXT_COLOR["WHITE"];
        color =
            covered
                ? (style.get("lColor").isNil() ? makeList({l.r, l.g, l.b}) : style.get("lColor"))
                : (style.get("mColor").isNil() ? makeList({m.r, m.g, m.b}) : style.get("mColor"));
    }
    options.set("color", color);
    options.set("comma", true);
    return createCYNCommonUI(id, price, options);
}

// Builds a coin icon with an optional rich text beside it and returns the width with the node, so
// a caller can line up several without measuring. When text is not a table, only the icon is built
// and the width is the scaled icon's.
std::pair<Ref<engine::Node>, double> createMoneyAndCountSprite(const Value& itemId, double scale,
                                                               const Value& text) {
    Ref<engine::Node> node = engine::Node::create();
    node->setAnchorPoint({0, 0.5});
    node->setName("node_money_count_bg");
    std::string coin = tsv::commonRow("item", itemId).getString("itemIconCoin");
    // Items without a coin picture of their own borrow this one.
    if (coin.empty()) coin = "10001_coin";
    Ref<engine::ImageView> icon = parts::pictureImage(formatText(ui::IMG_PLIST_PATH, coin));
    icon->setAnchorPoint({0, 0.5});
    icon->setScale(scale);
    icon->setName("img_money_icon");
    const engine::Size iconSize = icon->getBoundingBox().size;
    icon->setPosition(0, iconSize.height / 2);
    node->addChild(icon);
    double width = iconSize.width;
    if (text.isTable()) {
        const engine::Color4B c =
            labeltool::colorOf(text.get("color")).value_or(engine::Color4B{255, 255, 255, 255});
        Ref<engine::RichText> label = richtext::createByStr(
            text.getString("str"), text.getNumber("fontSize", 18), {c.r, c.g, c.b});
        label->setName("lab_count");
        label->setAnchorPoint(margs::point(text.get("point")).value_or(engine::Vec2{0, 0.5}));
        const engine::Vec2 posi = margs::point(text.get("posi")).value_or(engine::Vec2{0, 0});
        label->setPosition(iconSize.width + posi.x, posi.y);
        node->addChild(label);
        width += label->getContentSize().width;
    }
    node->setContentSize({width, iconSize.height});
    return {node, width};
}

// Registers the functions above under the module name. The wrappers turn missing arguments into
// defaults and C++ results into table values: an absent check becomes false, a pair becomes a
// list, and functions without a result return nil.
void addCurrencyEasy(Table& table) {
    auto number = [](double n) { return Value(n); };
    table.setFunction(kModule, "getCurrencyCount",
                      [=](Args a) { return number(getCurrencyCount(margs::at(a, 0))); });
    table.setFunction(kModule, "getCurrencyOrItemCount",
                      [=](Args a) { return number(getCurrencyOrItemCount(margs::at(a, 0))); });
    table.setFunction(kModule, "getCurrencyName",
                      [](Args a) { return Value(getCurrencyName(margs::at(a, 0))); });
    table.setFunction(kModule, "getCommaNumber",
                      [](Args a) { return Value(getCommaNumber(margs::at(a, 0))); });
    table.setFunction(kModule, "getAbbrNumber",
                      [](Args a) { return getAbbrNumber(margs::at(a, 0)); });
    table.setFunction(kModule, "getCYNDisplayStyle",
                      [](Args a) { return Value(getCYNDisplayStyle(margs::at(a, 0))); });
    table.setFunction(kModule, "whetherOwnCountMoreThanNeed", [](Args a) -> Value {
        auto c = whetherOwnCountMoreThanNeed(margs::at(a, 0), margs::at(a, 1));
        if (!c) return Value(false);
        return makeMap(
            {{"isCurrency", c->isCurrency}, {"pass", c->pass}, {"id", c->id}, {"cost", c->cost}});
    });
    table.setFunction(kModule, "whetherOwnCountMoreThanNeed2", [](Args a) {
        return Value(whetherOwnCountMoreThanNeed2(margs::at(a, 0), margs::at(a, 1)));
    });
    table.setFunction(kModule, "whetherSomeOwnCountMoreThanNeed", [](Args a) {
        const Value v = whetherSomeOwnCountMoreThanNeed(margs::at(a, 0));
        return v.isNil() ? Value(false) : v;
    });
    table.setFunction(kModule, "whetherSomeOwnCountMoreThanNeed1", [](Args a) {
        return Value(whetherSomeOwnCountMoreThanNeed1(
            margs::at(a, 0), margs::at(a, 1).truthy() ? ShowAccess::Yes : ShowAccess::No));
    });
    // A missing cost counts as 0 here.
    auto costArg = [](Args a) { return margs::at(a, 1).isNil() ? Value(0) : margs::at(a, 1); };
    table.setFunction(kModule, "isCurrencyEnough",
                      [=](Args a) { return Value(isCurrencyEnough(margs::at(a, 0), costArg(a))); });
    table.setFunction(kModule, "isThingEnough",
                      [=](Args a) { return Value(isThingEnough(margs::at(a, 0), costArg(a))); });
    table.setFunction(kModule, "showCurrencyAccess", [](Args a) {
        showCurrencyAccess(margs::at(a, 0));
        return Value();
    });
    table.setFunction(kModule, "isItemIdGold",
                      [](Args a) { return Value(isItemIdGold(margs::at(a, 0))); });
    table.setFunction(kModule, "isItemIdLingShi",
                      [](Args a) { return Value(isItemIdLingShi(margs::at(a, 0))); });
    // Anything that is not a function becomes an empty callback, which the functions above test
    // for before calling.
    auto callbackOf = [](const Value& f) -> Callback {
        if (!f.isFunction()) return {};
        return [f] { f.call({}); };
    };
    table.setFunction(kModule, "checkGoldEnoughAndCall", [=](Args a) {
        checkGoldEnoughAndCall(margs::at(a, 0), callbackOf(margs::at(a, 1)));
        return Value();
    });
    table.setFunction(kModule, "checkCurrencyEnoughAndCall", [=](Args a) {
        checkCurrencyEnoughAndCall(margs::at(a, 0), margs::at(a, 1), callbackOf(margs::at(a, 2)));
        return Value();
    });
    table.setFunction(kModule, "justBuyNotEnoughAndCall", [=](Args a) {
        justBuyNotEnoughAndCall(margs::at(a, 0), margs::at(a, 1), callbackOf(margs::at(a, 2)),
                                margs::at(a, 3));
        return Value();
    });
    table.setFunction(kModule, "createShopCost", [](Args a) {
        return margs::handle(createShopCost(margs::at(a, 0), margs::at(a, 1), margs::at(a, 2)));
    });
    table.setFunction(kModule, "createCYNCommonUI", [](Args a) {
        const Value amount = margs::at(a, 1).isNil() ? Value(0) : margs::at(a, 1);
        return margs::handle(createCYNCommonUI(margs::at(a, 0), amount, margs::at(a, 2)));
    });
    table.setFunction(kModule, "createMoneyAndCountSprite", [](Args a) {
        // A missing scale becomes 1, so the icon keeps its natural size.
        auto [node, width] = createMoneyAndCountSprite(margs::at(a, 0), margs::at(a, 1).toNumber(1),
                                                       margs::at(a, 2));
        return makeList({margs::handle(node), width});
    });
}

}  // namespace uieasy
