/*
 * Fills the shop's goods cells, refresh bar, slogan bubble and showcase, and registers these
 * functions in a table for callers that pass plain values. Nodes are found by name below the node
 * handed in; a missing part is skipped, while labels the code can't do without are created on the
 * spot. Rows of a goods list come from an ObjectPool and go back to it when the list shrinks.
 * Cells and rows are reused, so a refresh clears or hides what the previous goods left behind
 * before it shows the new ones. Prices, limits and shop flags are read from the host and the
 * configuration at each call.
 */
#include "uieasy/shop_easy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/shop_easy_mall.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kShowcaseHeroAnim = "skill1";
constexpr std::string_view kShowcaseHeroLoop = "stand";
constexpr std::string_view kShowcaseTreasureAnim = "animation";

constexpr std::string_view kModule = "shop_easy";
constexpr std::string_view kTag = "[shop]";
constexpr int64_t kFlagModule = 3;
constexpr int64_t kMysteryShopModule = 49;
constexpr int64_t kShopLimitModule = 74;
constexpr int64_t kGold = 10002;
// A paid limit from this value up counts as unlimited, and the bar then shows no remaining times.
constexpr double kUnlimitedPaid = 999;
constexpr double kTimesGap = 20;

// Finds the label or creates it under that name, so a later refresh finds the same label again.
// The parent owns it; the returned pointer is good only while the label stays attached.
engine::Text* textIn(engine::Node& parent, std::string_view name, double fontSize) {
    if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(parent, name))) return t;
    Ref<engine::Text> made = engine::Text::create("", "", fontSize);
    made->setName(std::string(name));
    parent.addChild(made);
    return made.get();
}

void setShown(engine::Node& parent, std::string_view name, bool shown) {
    if (engine::Node* n = nodetool::get(parent, name)) n->setVisible(shown);
}

void setText(engine::Node& parent, std::string_view name, const std::string& text) {
    if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(parent, name))) t->setString(text);
}

// The platform's rate-based ease-in-out: (2t)^rate / 2 below one half, else 1 - (2 - 2t)^rate / 2.
class EaseInOutRate final : public engine::EaseAction {
public:
    // The base gets a linear easing so that it hands the already bent time on to the inner action
    // unchanged.
    EaseInOutRate(Ref<engine::ActionInterval> inner, double rate)
        : EaseAction(std::move(inner), engine::Easing::linear()), rate_(rate) {}
    void update(double t) override {
        // With rate 2, t = 0.25 gives 0.5^2 / 2 = 0.125 and t = 0.75 gives 1 - 0.5^2 / 2 = 0.875;
        // the halves meet at 0.5.
        EaseAction::update(t < 0.5 ? std::pow(2 * t, rate_) / 2
                                   : 1 - std::pow(2 - 2 * t, rate_) / 2);
    }

private:
    double rate_;
};

Ref<engine::ActionInterval> easeInOut(Ref<engine::ActionInterval> inner) {
    return makeRef<EaseInOutRate>(std::move(inner), 2);
}

// The width as the parent sees it, with the node's own scale; no node takes no room, which lets
// the layout code skip its null checks.
double widthOf(const engine::Node* node) {
    return node ? node->getContentSize().width * node->getScaleX() : 0;
}

}  // namespace

// ---- ObjectPool ------------------------------------------------------------------------------

void ObjectPool::init(Ref<engine::Widget> templ, int count) {
    // Starting over forgets the idle widgets, but those already handed out stay with their
    // holders. Without a template the pool is empty and every take answers nothing.
    items_.clear();
    template_ = std::move(templ);
    if (!template_) return;
    for (int i = 0; i < count; ++i) {
        Ref<engine::Node> clone = template_->clone();
        if (auto* w = dynamic_cast<engine::Widget*>(clone.get())) items_.emplace_back(w);
    }
}

Ref<engine::Widget> ObjectPool::take() {
    if (!template_) return {};
    // Clones are made in batches, and only once the stock has run out, so the pool has no upper
    // limit.
    if (items_.empty()) {
        for (int i = 0; i < kRefillStep; ++i) {
            Ref<engine::Node> clone = template_->clone();
            if (auto* w = dynamic_cast<engine::Widget*>(clone.get())) items_.emplace_back(w);
        }
    }
    // Still empty after a refill means the template's clones are no widgets.
    if (items_.empty()) return {};
    Ref<engine::Widget> item = items_.back();
    items_.pop_back();
    return item;
}

Ref<engine::Widget> ObjectPool::getItem(engine::Node& parent) {
    Ref<engine::Widget> item = take();
    if (item) parent.addChild(item);
    return item;
}

// For containers that have their own way of adding an item, such as a list view. With an empty
// `place` the widget comes back without a parent, and the caller's reference is what keeps it
// alive.
Ref<engine::Widget> ObjectPool::getItem(const Place& place) {
    Ref<engine::Widget> item = take();
    if (item && place) place(item);
    return item;
}

void ObjectPool::recycleItem(const Ref<engine::Widget>& widget) {
    // The widget is not detached here, so the caller takes it out of its parent first, as
    // shopRefreshNeedItems does. The one given back last is the first to be handed out again, in
    // the state it was left in.
    if (widget) items_.push_back(widget);
}

void ObjectPool::clear() {
    // This reaches the idle widgets only. The template is kept, so the pool can still refill
    // itself afterwards.
    for (const Ref<engine::Widget>& item : items_)
        item->removeFromParent();
    items_.clear();
}

Ref<ObjectPool> createObjectPool(Ref<engine::Widget> templ, int count) {
    Ref<ObjectPool> pool = makeRef<ObjectPool>();
    pool->init(std::move(templ), count);
    return pool;
}

// ---- Goods -----------------------------------------------------------------------------------

void shopRefreshGoods(engine::Node* cell, const Value& goods) {
    if (!cell) return;
    // Anything but a record hides the cell and leaves its old content and its "goods" field
    // untouched; the next valid refresh replaces them.
    if (!goods.isTable()) {
        cell->setVisible(false);
        return;
    }
    const Value itemId = goods.get("itemId");
    setText(*cell, "lab_name", getCurrencyName(itemId));
    if (engine::Node* icon = nodetool::get(*cell, "node_icon")) {
        // The cell may have shown other goods before, and without this the new icon would lie on
        // top of the old one. The cost node below is emptied for the same reason.
        icon->removeAllChildren();
        if (Ref<engine::Node> item = createItem(itemId, goods.get("count"))) icon->addChild(item);
    }
    if (engine::Node* cost = nodetool::get(*cell, "node_cost")) {
        cost->removeAllChildren();
        const ui::Color c = ui::TEXT_COLOR["WHITE"];
        const Value params = makeMap(
            {{"fontSize", 40}, {"outline", 2}, {"scale", 0.6}, {"offset", makeList({5, 0})}});
        if (Ref<engine::Node> w = createShopCost(
                goods.get("cost"), makeMap({{"color", makeList({c.r, c.g, c.b})}}), params))
            cost->addChild(w);
    }
    setShown(*cell, "img_sold_out", goods.get("isSoldOut").truthy());
    setShown(*cell, "img_red_point", false);
    if (engine::Node* badge = nodetool::get(*cell, "img_limit_bj")) {
        // Hidden first, so a reused cell doesn't keep the badge of earlier goods that had a limit.
        badge->setVisible(false);
        const Value type = goods.get("limitType");
        if (!type.isNil()) {
            badge->setVisible(true);
            engine::Text* lab = textIn(*badge, "lab_limit", 24);
            // The trailing space is the gap to the counter, which is placed at this label's right
            // edge.
            lab->setString(langtool::getStr("shop_item_times_limit_" + textOrNumberText(type)) +
                           " ");
            lab->enableOutline({0, 0, 0, 255}, 2);
            engine::Text* times = textIn(*badge, "lab_limit_times", 24);
            times->setString(formatText("%s/%s", textOrNumberText(goods.get("limitBuyTimes")),
                                        textOrNumberText(goods.get("limitTimes"))));
            times->enableOutline({0, 0, 0, 255}, 2);
            // Comes after the text and outline of `lab` are set, because its width depends on
            // them. Position plus width is the right edge of a label anchored on its left.
            times->setPositionX(lab->getPositionX() + widthOf(lab));
        }
    }
    // `need` is cleared before the goods are attached, so whoever reads the cell's "goods" field
    // finds no value from an earlier use.
    goods.set("need", Value());
    cell->setUserField("goods", goods);
    cell->setVisible(true);
}

void shopRefreshNeedItems(engine::ListView* list, size_t goodsCount, ObjectPool* pool) {
    if (!list || !pool) return;
    // Two goods share a row and an odd one gets a row of its own: 5 goods make 3 rows, 0 goods
    // make none.
    const size_t rows = (goodsCount + 1) / 2;
    while (list->getItemCount() > rows) {
        // The reference is taken before the removal; the list may hold the last one, and the row
        // must survive to go back to the pool.
        Ref<engine::Widget> last(list->getItem(list->getItemCount() - 1));
        list->removeLastItem();
        pool->recycleItem(last);
    }
    while (list->getItemCount() < rows) {
        Ref<engine::Widget> row =
            pool->getItem([list](const Ref<engine::Widget>& w) { list->pushBackCustomItem(w); });
        // A pool that can't deliver would leave the count as it is and the loop without an end.
        if (!row) break;
        // A row from the pool may have been hidden during its earlier use.
        row->setVisible(true);
    }
}

// Picks the price under the lowest numeric key. Keys count by their number even when they are
// texts, so {7 = 5, "3" = 8} gives {itemId = 3, price = 8}. Keys that are no numbers are passed
// over, and nil comes back when none is left.
Value shopGetGoodsCost(const Value& priceMap) {
    const ::Table* t = priceMap.tablePtr();
    if (!t) return Value();
    std::optional<double> lowest;
    Value price;
    t->forEach([&](const Value& key, const Value& v) {
        const std::optional<double> id = numberOrNumericText(key);
        if (!id) return;
        if (!lowest || *id < *lowest) {
            lowest = id;
            price = v;
        }
    });
    if (!lowest) return Value();
    // A whole id goes out as an integer, not as a floating-point number.
    const Value id =
        std::floor(*lowest) == *lowest ? Value(static_cast<int64_t>(*lowest)) : Value(*lowest);
    return makeMap({{"itemId", id}, {"price", price}});
}

// Merges the counts of all entries into one table without their "sign" members. Keys come out as
// texts, so look-ups in the result need a text key; if two entries share a key, the one visited
// later wins.
Value getM74FmtData() {
    Value flat = makeTable();
    const ::Table* entries = hostModule(kShopLimitModule).tablePtr();
    if (!entries) return flat;
    entries->forEach([&](const Value&, const Value& entry) {
        const ::Table* t = entry.tablePtr();
        if (!t) return;
        t->forEach([&](const Value& key, const Value& count) {
            if (key.isString() && key.asString() == "sign") return;
            flat.set(key.isString() ? key : Value(textOrNumberText(key)), count);
        });
    });
    return flat;
}

// ---- Refresh bar -----------------------------------------------------------------------------

RefreshToken shopGetRefreshToken() {
    // These are the type's defaults; shopRefreshCost takes the price of a token refresh from here.
    return {};
}

std::optional<std::pair<int64_t, Value>> shopRefreshMode(const Value& shopId, ShopKind kind) {
    auto modeOf = [](const Value& v) {
        const std::optional<double> n = numberOrNumericText(v);
        // A mode that is missing or no number counts as 0, which shopRefreshCost treats as paying
        // by price.
        return n ? static_cast<int64_t>(*n) : int64_t{0};
    };
    if (kind == ShopKind::Mystery) {
        const Value page = hostModule(kMysteryShopModule).get(shopId);
        // A mystery shop without a page still gets an answer, price mode without a token, whereas
        // an ordinary shop without a usable row answers nothing and its bar is not refreshed.
        if (!page.isTable()) return std::pair<int64_t, Value>{0, Value()};
        return std::pair<int64_t, Value>{modeOf(page.get("flushType")), page.get("flushItemId")};
    }
    const ScreenHost& h = screenHost();
    const Value row = h.serverTsv ? h.serverTsv("shop").get(shopId) : Value();
    const Value config = row.get(1);
    // Without a table reader, or without a row for the shop, this ends silently; the warning is
    // for a row that exists but has the wrong shape.
    if (!config.isTable()) {
        if (row.isTable())
            logWarn(kTag, formatText("shop %s: its row holds no list first", shopId));
        return std::nullopt;
    }
    return std::pair<int64_t, Value>{modeOf(config.get(6)), config.get(7)};
}

std::optional<RefreshCostInfo> shopRefreshCost(engine::Node* holder, const Value& shopId,
                                               const Value& priceId,
                                               std::optional<RefreshCounter> freeCounter,
                                               std::optional<RefreshCounter> paidCounter,
                                               ShopKind kind) {
    if (!holder) return std::nullopt;
    // Missing data hides the bar. An unknown mode, further down, instead leaves the bar just as it
    // was.
    if (shopId.isNil() || !freeCounter || !paidCounter) {
        holder->setVisible(false);
        return std::nullopt;
    }
    const auto mode = shopRefreshMode(shopId, kind);
    if (!mode) return std::nullopt;
    const auto& [refreshMode, tokenItem] = *mode;
    engine::Text* labCost = textIn(*holder, "lab_cost", 36);
    engine::Text* labTimes = textIn(*holder, "lab_tims", 30);
    // Removed before the cases part, so no way out below leaves the cost of the previous refresh
    // standing. The widget made later gets this same name to be found here next time.
    if (engine::Node* old = nodetool::get(*holder, "node_currency")) old->removeFromParent();

    RefreshCostInfo info;
    // Free refreshes are used up before anything is charged. With limit 3 and use 1 the label
    // shows 2/3, and the answer carries neither a cost nor a token flag.
    if (freeCounter->limit > freeCounter->use) {
        labCost->setString(formatText("%s %s/%s", langtool::getStr("shop_free_refresh"),
                                      numberToText(freeCounter->limit - freeCounter->use),
                                      numberToText(freeCounter->limit)));
        labTimes->setString("");
        holder->setVisible(true);
        return info;
    }

    const double owned = tokenItem.isNil() ? 0 : getCurrencyOrItemCount(tokenItem);
    // Mode 2 is by token even with none owned, mode 0 by price, and mode 1 by token as long as at
    // least one is owned: 1 owned pays by token, 0 owned by price. With another mode neither
    // holds, and no cost widget is made.
    const bool byToken = refreshMode == 2 || (refreshMode == 1 && owned >= 1);
    const bool byPrice = refreshMode == 0 || (refreshMode == 1 && owned < 1);
    Ref<engine::Node> widget;
    if (byToken) {
        const int64_t cost = shopGetRefreshToken().cost;
        TotalCostOptions options;
        options.fontSize = 36;
        options.outline = 3;
        widget = createIconWithTotalandCost(tokenItem, Value(owned), Value(cost), options);
        info.cost = std::pair<Value, double>{tokenItem, static_cast<double>(cost)};
        info.refreshToken = true;
    } else if (byPrice) {
        info.refreshToken = false;
        // The number of paid refreshes already used selects the price, so it can change from one
        // refresh to the next. If no price is found, the answer has no cost and the bar shows no
        // widget.
        if (const std::optional<Price> price = getPriceByID(priceId, Value(paidCounter->use))) {
            info.cost = std::pair<Value, double>{price->currency, price->amount};
            widget = createShopCost(
                makeMap({{"itemId", price->currency}, {"price", price->amount}}), makeTable(),
                makeMap({{"fontSize", 40}, {"outline", 3}, {"scale", 0.7}}));
        }
    }
    if (widget) {
        widget->setName("node_currency");
        holder->addChild(widget);
    }

    // The paid limit does not bind token refreshes. Once it is reached, the notice takes the place
    // of the cost on screen, but the answer still holds the cost worked out above.
    if (paidCounter->use >= paidCounter->limit && !byToken) {
        labCost->setString(langtool::getStr("shop_tip_refresh_times_max"));
        labTimes->setString("");
        if (widget) widget->removeFromParent();
        holder->setVisible(true);
        return info;
    }
    // Shows what is left, not what is used: limit 10 and use 4 give 6/10. The text stays empty for
    // unlimited and token refreshes.
    labTimes->setString(paidCounter->limit >= kUnlimitedPaid || byToken
                            ? std::string()
                            : formatText("%s%s/%s", langtool::getStr("number_of_times"),
                                         numberToText(paidCounter->limit - paidCounter->use),
                                         numberToText(paidCounter->limit)));
    labCost->setString(langtool::getStr("shop_refresh_consume") + " ");
    // Right-aligned from the holder's right edge: lab_cost, the cost widget, lab_tims.
    double right = holder->getContentSize().width;
    labTimes->setAnchorPoint({1, 0.5});
    labTimes->setPositionX(right);
    // Each part moves the edge left for the next. In a holder 600 wide, with times 100 wide and a
    // cost 80 wide, the times end at 600, the cost at 600 - 100 - 20 = 480 and lab_cost at 400.
    // Empty times take neither width nor gap, so the cost then ends at 600.
    if (!labTimes->getString().empty()) right -= widthOf(labTimes) + kTimesGap;
    if (widget) {
        widget->setAnchorPoint({1, 0.5});
        widget->setPositionX(right);
        right -= widthOf(widget.get());
    }
    labCost->setAnchorPoint({1, 0.5});
    labCost->setPositionX(right);
    holder->setVisible(true);
    return info;
}

// ---- Mystery shop ----------------------------------------------------------------------------

bool mysteryShopIsActive() {
    return hostModule(kFlagModule).get("shopMystery").truthy();
}

bool mysteryShopCanShow() {
    // The flag alone is enough; without it the shop stays visible until its end time has passed.
    // An end time that is no number means it is not shown.
    if (mysteryShopIsActive()) return true;
    const Value end = hostModule(kMysteryShopModule).get("endTimer");
    return end.isNumber() && end.asNumber() > timetool::getTime();
}

std::optional<std::pair<int64_t, Value>> shopGetUnlockCost() {
    const Value price = easy::settingInForce("SHOP_MYSTERY_OPEN_PRICE");
    // No setting means no unlock offer. A price that is set is passed on as it stands, without a
    // check that it is a number.
    if (price.isNil()) return std::nullopt;
    return std::pair<int64_t, Value>{kGold, price};
}

// ---- Slogan bubble ---------------------------------------------------------------------------

void shopPlayRightDialogAni(engine::Node* node, Delayed delayed) {
    if (!node) return;
    namespace act = engine::actions;
    node->setVisible(false);
    // Scale and rotation are read now as the state to return to, so the node has to be at rest
    // when this is called.
    const double scale = node->getScaleX();
    const double rotation = node->getRotation();
    const double wait = delayed == Delayed::Yes ? 0.06 : 0;
    const double grow = delayed == Delayed::Yes ? 0.4 : 0.3;
    // Four swings of 0.125 and a last turn of 0.05 make 0.55 in all.
    constexpr double kSwingTurn = (0.55 - 0.05) / 4;
    constexpr double kBackTurn = 0.05;
    act::Parts wobble;
    double swing = 10;
    // The swing halves after each pair: +10, -10, +5, -5 degrees around the resting angle, and
    // then back to it.
    for (int i = 0; i < 2; ++i, swing /= 2) {
        wobble.push_back(easeInOut(act::rotateTo(kSwingTurn, rotation + swing)));
        wobble.push_back(easeInOut(act::rotateTo(kSwingTurn, rotation - swing)));
    }
    wobble.push_back(act::rotateTo(kBackTurn, rotation));
    // The callback runs after this function has returned, so it holds its own reference to the
    // node.
    Ref<engine::Node> keep(node);
    // The node stays hidden through the wait and is shrunk before it is shown, so it never flashes
    // at full size. Growing and wobbling start together, and the longer wobble sets the end: 0.55
    // without the delay, 0.61 with it.
    node->runAction(
        act::sequence({act::delay(wait), act::call([keep] {
                           keep->setScale(0.1);
                           keep->setVisible(true);
                       }),
                       act::spawn({easeInOut(act::scaleTo(grow, scale)), act::sequence(wobble)})}));
}

// ---- Table -----------------------------------------------------------------------------------

ShowcaseItem shopShowItemLogic(const Value& itemId, const Value& count) {
    const Value row = itemId.isNil() ? Value() : tsv::commonRow("item", itemId);
    if (!row.isTable()) return {};
    const int64_t type = row.getInt("itemType");
    // The type is filled in at once, so the caller learns it even if no node can be made.
    ShowcaseItem out{nullptr, type};
    if (type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["Skin"]) {
        SpineParams p;
        p.anim = std::string(kShowcaseHeroAnim);
        p.loop = false;
        Value cardId = itemId;
        // A skin is no hero of its own: the card comes from the row's attribute1, and the item's
        // id goes along as the skin to wear.
        if (type == game::ITEM_TYPE["Skin"]) {
            cardId = row.get("attribute1");
            p.skinId = itemId.toInt(0);
        }
        Ref<engine::SkeletonAnimation> hero = createBigHeroSpine(cardId, p);
        // Queued behind the one-shot opening animation, so the hero settles into the loop once
        // that has finished.
        if (hero) hero->addAnimation(0, kShowcaseHeroLoop, true);
        out.node = hero;
    } else if (type == game::ITEM_TYPE["ShenBing"]) {
        out.node = createWeaponSpine(itemId);
    } else if (type == game::ITEM_TYPE["Treasure"]) {
        const std::string name = "baowu_" + itemId.describe();
        const std::string path = formatText(ui::SPINE_TREASURE_PATH, name, name);
        // A treasure without a skeleton leaves the node empty and so ends up with the plain item
        // icon below.
        if (engine::skeletonExists(path)) {
            SpineParams p;
            p.anim = std::string(kShowcaseTreasureAnim);
            p.loop = true;
            out.node = createCommonSpine(path, p);
        }
    }
    if (!out.node) {
        // Cards and skins get no icon in place of a missing spine; the caller receives the type
        // without a node and has to expect that.
        if (type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["Skin"]) return out;
        out.node = createItem(itemId, count);
    }
    return out;
}

// Each entry turns loose arguments into typed ones and the result back into a plain value, with
// nil standing for no answer.
void addShopEasy(Table& table) {
    addShopMallEasy(table);
    // ({itemId, count}): the node's handle and the item type
    table.setFunction(kModule, "shopShowItemLogic", [](Args a) {
        const Value item = margs::at(a, 0);
        // The argument is a list with the id first and the count second; anything else gives an
        // empty showcase.
        const ShowcaseItem shown =
            item.isTable() ? shopShowItemLogic(item.get(1), item.get(2)) : ShowcaseItem{};
        return makeList({margs::handle(shown.node), Value(shown.itemType)});
    });
    // (template, count)
    table.setFunction(kModule, "createObjectPool", [](Args a) {
        Ref<engine::Widget> templ(dynamic_cast<engine::Widget*>(margs::node(margs::at(a, 0))));
        const std::optional<double> count = margs::dataNumber(margs::at(a, 1));
        // The pool goes out as an object value, which shopRefreshNeedItems takes back as its third
        // argument. Without a readable count it starts with MaxInit widgets, and a fraction is cut
        // off.
        return Value::object(
            createObjectPool(templ, count ? static_cast<int>(*count) : ObjectPool::MaxInit));
    });
    table.setFunction(kModule, "shopRefreshGoods", [](Args a) {
        shopRefreshGoods(margs::node(margs::at(a, 0)), margs::at(a, 1));
    });
    // (list, goods rows, pool)
    table.setFunction(kModule, "shopRefreshNeedItems", [](Args a) {
        const ::Table* goods = margs::at(a, 1).tablePtr();
        Ref<ObjectPool> pool = margs::at(a, 2).isObject() ? margs::at(a, 2).asObjectOf<ObjectPool>()
                                                          : Ref<ObjectPool>();
        // Without a goods table the rows stay as they are, while an empty table takes them all
        // away.
        if (!goods) return;
        shopRefreshNeedItems(dynamic_cast<engine::ListView*>(margs::node(margs::at(a, 0))),
                             goods->length(), pool.get());
    });
    table.setFunction(kModule, "shopGetGoodsCost",
                      [](Args a) { return shopGetGoodsCost(margs::at(a, 0)); });
    table.setFunction(kModule, "getM74FmtData", [](Args) { return getM74FmtData(); });
    table.setFunction(kModule, "shopGetRefreshToken", [](Args) {
        const RefreshToken t = shopGetRefreshToken();
        return makeMap({{"id", t.id}, {"cost", t.cost}});
    });
    table.setFunction(kModule, "mysteryShopIsActive",
                      [](Args) { return Value(mysteryShopIsActive()); });
    table.setFunction(kModule, "mysteryShopCanShow",
                      [](Args) { return Value(mysteryShopCanShow()); });
    table.setFunction(kModule, "shopGetUnlockCost", [](Args) {
        const auto cost = shopGetUnlockCost();
        return cost ? makeList({cost->first, cost->second}) : Value();
    });
    table.setFunction(kModule, "shopPlayRightDialogAni", [](Args a) {
        shopPlayRightDialogAni(margs::node(margs::at(a, 0)),
                               margs::at(a, 1).truthy() ? Delayed::Yes : Delayed::No);
    });
    // (holder, shop id, price id, {limit, use}, {limit, use}, mystery flag)
    table.setFunction(kModule, "shopRefreshCost", [](Args a) -> Value {
        auto counter = [](const Value& v) -> std::optional<RefreshCounter> {
            // A counter that is no table becomes an absent one, and that makes shopRefreshCost
            // hide the bar.
            if (!v.isTable()) return std::nullopt;
            return RefreshCounter{v.getNumber("limit"), v.getNumber("use")};
        };
        const auto info =
            shopRefreshCost(margs::node(margs::at(a, 0)), margs::at(a, 1), margs::at(a, 2),
                            counter(margs::at(a, 3)), counter(margs::at(a, 4)),
                            margs::at(a, 5).truthy() ? ShopKind::Mystery : ShopKind::Item);
        if (!info) return Value();
        Value out = makeTable();
        // Only what is known is set, so a free refresh answers an empty table, which the caller
        // can tell from the nil of a bar that could not be worked out.
        if (info->cost) out.set("cost", makeList({info->cost->first, info->cost->second}));
        if (info->refreshToken) out.set("_refreshToken", *info->refreshToken);
        return out;
    });
}

}  // namespace uieasy
