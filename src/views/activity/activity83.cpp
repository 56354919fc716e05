/*
 * Builds one panel per month card in a horizontally centred list and keeps each panel's button in
 * step with the player's card. A card is known by its one-based position in info_; states_ runs
 * parallel to it, and the panel's name carries the same number. initData chooses the cards,
 * initView builds the panels, and setBtnState decides for each whether it offers a purchase, a
 * daily claim or leaves the list. A claim refreshes one panel, while a delivered purchase rebuilds
 * them all.
 */
#include "views/activity/activity83.h"

#include <string>

#include "app/game_net.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_rules.h"

namespace {

const mvc::ViewRegistration<Activity83> kRegistration{Activity83::kViewName};

constexpr int64_t kMonthCardProduct = 4;  // RECHARGE_ID.monthCard
// Item id used only by plainIconWidth, to create an icon for measuring.
constexpr int64_t kNoItem = 999999;
constexpr double kBuyRewardScale = 0.55;
constexpr double kBuyRewardGap = 5;
constexpr double kPriceGap = 10;
constexpr std::string_view kTick = "activity_yq/duli/dl_142/tzl_gou.astc";
constexpr int kTickTag = 50;
constexpr int kIconTag = 8;

// Gives null both when the path is missing and when the node has another type, so callers need a
// single test.
template <class T = engine::Node>
T* part(engine::Node& root, std::string_view path) {
    return dynamic_cast<T*>(nodetool::get(root, path));
}

void setText(engine::Node& root, std::string_view path, const std::string& text) {
    if (auto* t = part<engine::Text>(root, path)) t->setString(text);
}

using nodetool::setShown;

Value ownedCards() {
    return uieasy::hostModule(recordNumber(ModulesRecord::monthCardModule));
}

// Rests on the expiry taken from the player's entry. The value feeds both the time label and the
// choice of button state.
int64_t daysLeftOf(const Value& entry) {
    return timetool::getLeftDays(purchase::cardExpiry(entry));
}

// Tries the sprite frame first, then the separate icon file. An item without a coin picture leaves
// the image as it was.
void loadCurrencyIcon(engine::ImageView& image, const Value& itemId) {
    const std::string coin = tsv::commonRow("item", itemId).getString("itemIconCoin");
    if (coin.empty()) return;
    const std::string frame = formatText(ui::IMG_PLIST_PATH, coin);
    if (engine::pictureExists(frame))
        image.loadTexture(frame, engine::PictureSource::Frame);
    else
        image.loadTexture(formatText(ui::ITEM_ICON, coin));
}

// The reward icons (with count, the running light, tag 8) in the holder at the scale, spread
// about its centre gap apart; a tap shows the item tip.
std::vector<engine::Node*> rewardIcons(engine::Node& holder, const Value& rewards, double scale,
                                       double gap) {
    // Empties the holder first, so filling it again replaces the icons and does not stack them.
    holder.removeAllChildren();
    uieasy::ItemIconParams params;
    params.light1 = true;
    params.renderTag = kIconTag;
    std::vector<engine::Node*> icons;
    // Rewards for which no icon can be made are skipped, and the remaining ones are spread as if
    // those were not there.
    for (const auto& [id, count] : offers::rewardPairs(rewards))
        if (Ref<engine::Node> icon = activity::tipItemIcon(id, count, params)) {
            icon->setScale(scale);
            holder.addChild(icon);
            icons.push_back(icon.get());
        }
    const engine::Size size = holder.getContentSize();
    uieasy::centerDistributeItems(icons, {size.width / 2, size.height / 2}, {gap, 0});
    return icons;
}

// Gives 0 when no icon can be created; the result goes into awardScale as the unscaled icon width.
double plainIconWidth() {
    Ref<engine::Node> probe = uieasy::createItem(Value(kNoItem), Value(0));
    return probe ? probe->getContentSize().width : 0;
}

// Gives parts of a panel their draw tags for the list's grouped drawing, which initView turns on.
// The panel background has 1 and the price and time labels 8, the same number the reward icons
// use. Paths missing from the panel are skipped.
void tagParts(engine::Node& panel) {
    static constexpr std::pair<std::string_view, int> kTags[] = {
        {"img_bg", 1},
        {"panel_get_now", 2},
        {"panel_get_now.img_gold", 2},
        {"panel_get_now.img_bg", 3},
        {"img_time_bg", 4},
        {"btn_get", 5},
        {"btn_buy", 6},
        {"btn_buy.img_price", 7},
        {"panel_get_now.sm_buy_get", 8},
        {"panel_get_now.lab_gold", 8},
        {"sm_youxiaoqi", 8},
        {"lab_time", 8},
        {"sm_every_day_gifts", 8},
        {"btn_get.lab_buy", 8},
        {"btn_buy.lab_price", 8},
        {"btn_buy.lab_price_real", 8},
    };
    for (const auto& [path, tag] : kTags)
        if (engine::Node* n = nodetool::get(panel, path)) n->setDrawTag(tag);
}

}  // namespace

void Activity83::bindNodes() {
    list_ = bind<engine::ListView>("li_item");
    template_ = bind<engine::Widget>("panel_temp");
    labActiveType_ = bind<engine::Text>("lab_active_type");
}

void Activity83::onCreate(Args args) {
    takePageArgs(args);
    initData();
    initView();
    // Every push of this type is passed on; onDelivered drops those without a "monthCard" table.
    regMsg("push_functionType_13",
           [this](std::string_view, Args a) { onDelivered(a.empty() ? Value() : a[0]); });
}

void Activity83::initData() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    rows_ = h.serverTsv ? h.serverTsv("monthCard") : Value();
    // Replaced by an empty table when the config is unavailable, so later lookups by card id work
    // on a table.
    if (!rows_.isTable()) rows_ = makeTable();
    onSale_ = purchase::cardsOnSale(uieasy::activityRows(activityId()));
    // Needs rows_ and onSale_ from the lines above. The resulting order fixes the positions that
    // panels, states_ and claims use until the next initData.
    info_ = purchase::shownCards(rows_, onSale_, ownedCards());
    activeType_ = purchase::cardActiveType(rows_);
}

// Searches by name because list indexes shift when a panel is removed. If the second of three
// leaves, "panel3" sits at list index 1 but is still found as position 3.
engine::Widget* Activity83::panelAt(int64_t position) const {
    for (engine::Widget* item : list_->getItems())
        if (item->getName() == "panel" + std::to_string(position)) return item;
    return nullptr;
}

// Empty for a position out of range and also for a card whose panel has been removed. The test for
// less than 1 comes before the cast to an unsigned type, where a negative number would turn into a
// huge one.
std::optional<purchase::CardState> Activity83::stateOf(int64_t position) const {
    if (position < 1 || static_cast<size_t>(position) > states_.size()) return std::nullopt;
    return states_[static_cast<size_t>(position - 1)];
}

// Can be called again at any time: it empties the list and builds every panel of info_ anew from
// the hidden template, with the owned cards read afresh.
void Activity83::initView() {
    template_->setVisible(false);
    list_->removeAllItems();
    list_->setItemsMargin(kItemsMargin);
    list_->setScrollBarEnabled(false);
    list_->setDrawGroups(engine::DrawGroups::On);
    labActiveType_->setString(
        langtool::getStr(Value("buy_active_type_" + std::to_string(activeType_))));
    // Sized before the loop, because setBtnState writes into it by position.
    states_.assign(info_.size(), std::nullopt);
    const Value owned = ownedCards();
    const double iconWidth = plainIconWidth();
    for (size_t k = 0; k < info_.size(); ++k) {
        const int64_t position = static_cast<int64_t>(k) + 1;
        const Value card = rows_.get(info_[k]);
        Ref<engine::Widget> panel = refCast<engine::Widget>(template_->clone());
        if (!panel) continue;
        panel->setVisible(true);
        panel->setName("panel" + std::to_string(position));

        const Value price = card.get("price");
        // Compares an optional with 1.0, so a missing or non-numeric priceType counts as a
        // currency price.
        const bool realMoney = numberOf(card.get("priceType")) == 1.0;
        setShown(nodetool::get(*panel, "btn_buy.lab_price_real"), realMoney);
        setShown(nodetool::get(*panel, "btn_buy.img_price"), !realMoney);
        setShown(nodetool::get(*panel, "btn_buy.lab_price"), !realMoney);
        if (realMoney) {
            // For real money the card's price is the id of a row in the recharge table, and the
            // amount to show is that row's own price. Question marks appear when there is none.
            const std::optional<double> p = numberOf(
                tsv::commonRow("recharge", Value(numberOf(price).value_or(0))).get("price"));
            setText(*panel, "btn_buy.lab_price_real",
                    p ? langtool::formatStr(Value("currency_str"), numberToText(Value(*p)))
                      : std::string("???"));
        } else {
            auto* icon = part<engine::ImageView>(*panel, "btn_buy.img_price");
            auto* amount = part<engine::Text>(*panel, "btn_buy.lab_price");
            // A currency price is a table of item id and amount, at entries 1 and 2.
            if (icon && price.isTable()) loadCurrencyIcon(*icon, price.get(int64_t{1}));
            if (amount)
                amount->setString(price.isTable() ? textOrNumberText(price.get(int64_t{2}))
                                                  : std::string("???"));
            if (icon && amount) {
                const double width = uieasy::setNodesInOneLine({icon, amount}, kPriceGap);
                if (engine::Node* button = nodetool::get(*panel, "btn_buy")) {
                    // Moves the pair so its left edge leaves equal space on both sides. With a
                    // button 200 wide, a pair 120 wide and an icon at x 20, width 40, anchor 0.5,
                    // the shift is 40 - 20 + 20 = 40: the icon moves to 60 and the pair spans 40
                    // to 160.
                    const double shift = (button->getContentSize().width - width) / 2 -
                                         icon->getPositionX() +
                                         icon->getContentSize().width * icon->getAnchorPoint().x;
                    icon->setPositionX(icon->getPositionX() + shift);
                    amount->setPositionX(amount->getPositionX() + shift);
                }
            }
        }

        if (auto* bg = part<engine::ImageView>(*panel, "img_bg")) {
            const Value img = card.get("img");
            if (img.isString()) bg->loadTexture(std::string(img.asString()) + ".astc");
        }
        const Value entry = owned.get(info_[k]);
        // A card the player has no entry for shows its full length in days; an owned one shows the
        // days left.
        const std::string days =
            entry.isNil() ? textOrNumberText(card.get("day")) : std::to_string(daysLeftOf(entry));
        setText(*panel, "lab_time", days + langtool::getStr(Value("tian")));

        const Value buyReward = card.get("buyReward");
        engine::Node* getNow = nodetool::get(*panel, "panel_get_now");
        const bool hasBuyReward = !offers::rewardPairs(buyReward).empty();
        setShown(getNow, hasBuyReward);
        if (hasBuyReward)
            if (engine::Node* show = nodetool::get(*panel, "panel_get_now.node_show"))
                rewardIcons(*show, buyReward, kBuyRewardScale, kBuyRewardGap);

        if (engine::Node* awards = nodetool::get(*panel, "node_awards")) {
            const Value daily = card.get("dailyReward");
            // The scale depends on the number of daily rewards and the plain icon width.
            const double scale = purchase::awardScale(offers::rewardPairs(daily).size(), iconWidth);
            rewardIcons(*awards, daily, scale, purchase::kAwardGap);
        }
        tagParts(*panel);
        // The panel has to be in the list before setBtnState runs, because that finds it through
        // panelAt.
        list_->pushBackCustomItem(panel);
        setBtnState(position);
    }
    rearrangeItems();
}

// Decides what one panel offers and is run both while building and after a claim. It reads the
// owned entry again each time, so no state has to be passed in.
void Activity83::setBtnState(int64_t position) {
    engine::Widget* panel = panelAt(position);
    if (!panel || position < 1 || static_cast<size_t>(position) > info_.size()) return;
    const int64_t cardId = info_[static_cast<size_t>(position - 1)];
    const Value entry = ownedCards().get(cardId);
    const int64_t daysLeft = daysLeftOf(entry);
    const bool onSale = onSale_.get(cardId).truthy();
    // The panel leaves the list and its slot in states_ is emptied, but info_ keeps the card, so
    // the positions of the others do not change. The panel pointer must not be used after the
    // removal.
    if (purchase::cardLeavesPage(onSale, entry, daysLeft)) {
        const int index = list_->getIndex(panel);
        if (index >= 0) list_->removeItem(static_cast<size_t>(index));
        states_[static_cast<size_t>(position - 1)] = std::nullopt;
        rearrangeItems();
        return;
    }
    const purchase::CardState state = purchase::cardState(entry, daysLeft);
    states_[static_cast<size_t>(position - 1)] = state;
    // A renewable card shows the buy button just like one not owned; the remaining states show the
    // claim button.
    const bool buying =
        state == purchase::CardState::NotOwned || state == purchase::CardState::Renewable;
    auto* btnBuy = part<engine::Button>(*panel, "btn_buy");
    auto* btnGet = part<engine::Button>(*panel, "btn_get");
    setShown(btnBuy, buying);
    setShown(btnGet, !buying);
    if (buying) {
        if (btnBuy)
            widgetex::onClick(*btnBuy,
                              [this, cardId](const widgetex::ClickPayload&) { buy(cardId); });
        return;
    }
    // Reached only when the card cannot be bought now: the rewards given at purchase are dimmed
    // and ticked as received.
    if (engine::Node* show = nodetool::get(*panel, "panel_get_now.node_show"))
        for (const Ref<engine::Node>& icon : show->getChildren()) {
            // The tick's name marks an icon as done, so a second run after a claim does not add
            // another tick.
            if (icon->getChildByName("img_tick")) continue;
            uieasy::itemYaAnEnabled(icon.get(), uieasy::Dark::Yes);
            Ref<engine::ImageView> tick = engine::ImageView::create();
            tick->loadTexture(kTick);
            tick->setName("img_tick");
            const engine::Size size = icon->getContentSize();
            tick->setPosition({size.width / 2, size.height / 2});
            tick->setDrawTag(kTickTag);
            icon->addChild(tick);
        }
    // Anything other than claimable gets the "already_get" text and a disabled button.
    const bool claimable = state == purchase::CardState::Claimable;
    if (!btnGet) return;
    setText(*btnGet, "lab_buy", langtool::getStr(Value(claimable ? "can_get" : "already_get")));
    btnGet->setEnabled(claimable);
    btnGet->setBright(claimable);
    if (claimable)
        widgetex::onClick(*btnGet, [this, position, cardId](const widgetex::ClickPayload&) {
            claim(position, cardId);
        });
}

void Activity83::rearrangeItems() {
    double width = 0;
    const std::vector<engine::Widget*> items = list_->getItems();
    for (engine::Widget* item : items)
        width += item->getContentSize().width;
    // Only the left padding is worked out, from the list width, the summed panel widths and their
    // number; the other three are passed back as they were. Must run after each change in the
    // number of panels.
    list_->setPadding(purchase::centringPadding(list_->getContentSize().width, width, items.size()),
                      list_->getTopPadding(), list_->getRightPadding(), list_->getBottomPadding());
    list_->forceDoLayout();
}

// A real-money card goes to the recharge flow with the card id attached; otherwise the currency is
// checked before the server is asked.
void Activity83::buy(int64_t cardId) {
    const Value card = rows_.get(cardId);
    if (numberOf(card.get("priceType")) == 1.0) {
        const uieasy::ScreenHost& h = uieasy::screenHost();
        if (h.recharge)
            h.recharge(Value(kMonthCardProduct), card.get("price"),
                       makeMap({{"monthCardId", cardId}}),
                       langtool::getStr(Value(uieasy::kRechargeConfirmKey)), [](const Value&) {});
        return;
    }
    const Value price = card.get("price");
    // Without a price table there is no item or amount to check, so nothing is sent.
    if (!price.isTable()) return;
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(
        price.get(int64_t{1}), price.get(int64_t{2}), [self, this, cardId] {
            // The currency check may finish later, so both the view and the network object are
            // tested before the request goes out.
            if (!self.get() || !gGameNet) return;
            // The reply handler is empty: this path does not change the page, which is rebuilt by
            // onDelivered when a push brings the card's reward.
            gGameNet->doServerLogic(
                "monthCard/buy", [](const Value&) {}, {Value(cardId)}, ReplyOwner(this));
        });
}

void Activity83::claim(int64_t position, int64_t cardId) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "monthCard/getCardDailyReward",
        [this, position](const Value& reply) {
            // Updates the button before the awards open, so the panel behind them already shows
            // the new state. A reply without a reward still refreshes the panel.
            setBtnState(position);
            const Value reward = reply.get("data").get("reward");
            if (!reward.isNil()) uieasy::showAwards(reward);
        },
        {Value(cardId)}, ReplyOwner(this));
}

// Waits in two steps, kPushDelay before looking at the reward and kRebuildDelay before rebuilding.
// Push data and reward are captured by value, so they outlive this call.
void Activity83::onDelivered(const Value& push) {
    const Value part = push.isTable() ? push.get("monthCard") : Value();
    if (!part.isTable()) return;
    engine::performWithDelay(
        *this,
        [this, part] {
            const Value reward = part.get("buyMonthCardReward");
            // With no reward, or an empty one, the second delay is never started and the panels
            // stay as they are.
            if (!reward.isTable() || reward.asTable().empty()) return;
            engine::performWithDelay(
                *this,
                [this, reward] {
                    // Rebuilds all panels first, so the award display opens over a page that
                    // already shows the bought card.
                    initView();
                    uieasy::showAwards(reward);
                },
                kRebuildDelay);
        },
        kPushDelay);
}
