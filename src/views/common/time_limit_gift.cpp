/*
 * Sells the packs of one timed gift, one tab per pack, in a fixed order: a pack opens only after
 * the one before it is bought. choose shows a pack's reason, rewards and price, and buy pays
 * either through a recharge or with an in-game currency. The module record is read again for each
 * action, so replies and the delivery push only need refreshBuyButton to show the new state. A
 * tick each second updates the countdown and closes the panel when the time is up.
 */
#include "views/common/time_limit_gift.h"

#include <utility>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/time_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/host_request.h"
#include "views/common/time_limit_gift_data.h"

namespace {

const mvc::ViewRegistration<LimitTimeGiftPanel> kRegistration{"common.time_limit_gift"};

constexpr std::string_view kTag = "[gift]";
constexpr std::string_view kBackground = "xianshilibao_yq/xslb_%s.astc";
constexpr double kPriceFontSize = 50;
constexpr double kIconScale = 0.9;

void toast(std::string_view key) {
    uieasy::showTip(langtool::getStr(Value(key)));
}

// Fills one value into a language text; showReason joins such pieces into its sentence.
std::string piece(std::string_view key, const Value& arg) {
    Value args[] = {arg};
    return formatText(langtool::getStr(Value(key)), Args(args, 1), MissingArg::Empty);
}

}  // namespace

void LimitTimeGiftPanel::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    panelTabs_ = bind<engine::Layout>("panel_box.panel_tabs");
    tabTemplate_ = bind<engine::Button>("panel_box.panel_tabs.btn_tab");
    panelRewards_ = bind<engine::Layout>("panel_rewards");
    labReason_ = bind<engine::Text>("lab_reason");
    labCountdown_ = bind<engine::Text>("lab_countdown");
    btnBuy_ = bind<engine::Button>("btn_buy");
    imgSoldOut_ = bind<engine::ImageView>("img_sold_out");
}

Value LimitTimeGiftPanel::record() const {
    // Not cached in a field: after a purchase the next call has to see the changed record.
    return uieasy::hostModule(recordNumber(ModulesRecord::timedGiftModule));
}

void LimitTimeGiftPanel::onCreate(Args args) {
    const bool first = onFirstInitFlag();
    const Value id = args.empty() ? Value() : args[0];
    // An argument that is no number becomes gift 0, and if that has no packs the panel closes
    // below.
    giftId_ = id.isNumber() ? static_cast<int64_t>(id.asNumber()) : 0;
    const Value data = record();
    tabTemplate_->setVisible(false);
    // The tabs of an earlier creation, by name: a rebuild's tear-down may have taken them.
    for (const std::string& key : packs_)
        if (engine::Node* tab = panelTabs_->getChildByName(key)) tab->removeFromParent();
    // These are plain pointers to the tabs just removed, so they go before anything can use them.
    tabs_.clear();
    // Replaced only now, since the loop above finds the old tabs by the old keys.
    packs_ = gift::packKeys(data, giftId_);
    // The layer comes back with a rebuild, whose tear-down takes it.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (first && gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    if (packs_.empty()) {
        logf(LogLevel::Warn, kTag, "gift {} has no packs: closed", giftId_);
        // Closes through a zero delay and not directly, so onCreate returns before the panel is
        // torn down.
        engine::performWithDelay(
            *this, [this] { onClose(); }, 0);
        return;
    }
    // The first pack's end time serves for the whole panel.
    endTime_ = gift::endTimeOf(data, packs_.front());
    // The pack's page picks the background; without a number it is page 1, giving xslb_1.astc.
    const Value page = gift::packOf(data, packs_.front()).get("page");
    imgBg_->loadTexture(formatText(kBackground, page.isNumber() ? page : Value(1)));

    const double step = tabTemplate_->getContentSize().height + kTabGap;
    for (size_t i = 0; i < packs_.size(); ++i) {
        Ref<engine::Node> copy = tabTemplate_->clone();
        auto* tab = dynamic_cast<engine::Button*>(copy.get());
        if (!tab) continue;
        tab->setName(packs_[i]);
        tab->setVisible(true);
        // Tabs go downwards from the template: with a step of 100 and the template at 400 they
        // stand at 400, 300 and 200.
        tab->setPositionY(tabTemplate_->getPositionY() - step * static_cast<double>(i));
        const Value name = gift::packOf(data, packs_[i]).get("name");
        tab->setTitleText(name.isString() ? std::string(name.asString()) : std::string());
        widgetex::onClick(*tab, [this, i](const widgetex::ClickPayload&) { choose(i); });
        panelTabs_->addChild(copy);
        tabs_.push_back(tab);
    }
    chosen_ = 0;
    // Index 0 has no pack before it, so this call passes the purchase test and fills the panel.
    choose(0);
    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) { buy(); });
    regMsg("push_functionType_13",
           [this](std::string_view, Args a) { onDelivered(a.empty() ? Value() : a[0]); });
    // Called once by hand, so the label has its text before the first scheduled tick.
    tick();
    viewSchedule([this] { tick(); }, 1, 1);
    if (first) doEnterAni();
}

void LimitTimeGiftPanel::choose(size_t index) {
    if (index >= packs_.size()) return;
    const Value data = record();
    // With only the first of three packs bought, index 1 opens, while index 2 shows the hint and
    // leaves the current choice as it was.
    if (index > 0 && !gift::bought(data, packs_[index - 1])) {
        toast("time_limit_must_buy_before");
        return;
    }
    chosen_ = index;
    // The chosen tab is disabled, which marks it and stops a second tap on it.
    for (size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i]->setEnabled(i != chosen_);
    refreshBuyButton();
    const Value pack = gift::packOf(data, packs_[chosen_]);
    showReason(pack);
    showRewards(pack);
}

void LimitTimeGiftPanel::refreshBuyButton() {
    if (chosen_ >= packs_.size()) return;
    const Value data = record();
    const bool sold = gift::bought(data, packs_[chosen_]);
    btnBuy_->setEnabled(!sold);
    btnBuy_->setVisible(!sold);
    imgSoldOut_->setVisible(sold);
    // The button shows its price either as title or as a child node. Both are cleared first, or
    // the price of the previous pack would stay under the new one.
    if (engine::Node* old = btnBuy_->getChildByName("node_currency")) old->removeFromParent();
    btnBuy_->setTitleText("");
    if (sold) return;
    const Value cost = gift::packOf(data, packs_[chosen_]).get("cost");
    // A numeric cost is not an amount but the id of a recharge row, whose price is shown. Any
    // other cost has to parse as currency and amount; if it does not, the button stays without a
    // price and buy answers with a hint.
    if (cost.isNumber()) {
        const Value price = tsv::commonRow("recharge", cost).get("price");
        btnBuy_->setTitleFontSize(kPriceFontSize);
        btnBuy_->setTitleText((price.isNil() ? std::string() : price.describe()) +
                              langtool::getStr(Value("yuan")));
    } else if (std::optional<gift::TextCost> c = gift::textCost(cost)) {
        Ref<engine::Node> price = uieasy::createCYNCommonUI(
            Value(c->currency), Value(c->amount),
            makeMap({{"fontSize", kPriceFontSize}, {"outline", 3}, {"scale", 0.8}}));
        if (price) {
            // Centred on the button.
            const engine::Size button = btnBuy_->getContentSize();
            price->setPosition(button.width / 2 - price->getContentSize().width / 2,
                               button.height / 2);
            btnBuy_->addChild(price);
        }
    }
}

void LimitTimeGiftPanel::showReason(const Value& pack) {
    std::string pieces;
    if (gift::counts(pack.get("openHero"))) {
        const Value hero = tsv::commonRow("card", pack.get("openHero"));
        pieces += piece("time_limit_condition_card", langtool::getStr(hero.get("cardName")));
    }
    if (gift::counts(pack.get("openLevel")))
        pieces += piece("time_limit_condition_level", pack.get("openLevel"));
    const Value stage = pack.get("openInstance");
    // The stage condition needs exactly three entries, which are resolved to a level id and then
    // to that level's name; a table of another size is passed over.
    if (const ::Table* t = stage.tablePtr(); t && t->size() == 3) {
        const uieasy::StageInfo info =
            uieasy::getBattleInfoByChapterIdx(stage.get(1), stage.get(2), stage.get(3));
        const Value row = tsv::dataRow("instance_info", info.id);
        pieces += piece("time_limit_condition_instance", langtool::getStr(row.get("guanqia_name")));
    }
    for (const auto& [field, key] :
         {std::pair{"openDrawCard", "time_limit_condition_draw_card"},
          std::pair{"openDrawCardUp", "time_limit_condition_draw_card_up"},
          std::pair{"openDrawCardUpWeapon", "time_limit_condition_draw_card_up_weapon"}}) {
        if (gift::counts(pack.get(field))) pieces += piece(key, pack.get(field));
    }
    // A pack without conditions still gets the sentence, with an empty middle.
    labReason_->setString(piece("time_limit_condition_desc", Value(pieces)));
}

void LimitTimeGiftPanel::showRewards(const Value& pack) {
    panelRewards_->removeAllChildren();
    const Value rewards = pack.get("reward");
    if (!rewards.isTable()) return;
    const std::vector<std::pair<Value, Value>> items = uieasy::rewardItems(rewards);
    const engine::Size area = panelRewards_->getContentSize();
    // Centres the row of icons: for an area 600 wide, a step of 150 and 3 items, the first stands
    // at 300 - 150 = 150, the others at 300 and 450. The size becomes a double before 1 is taken
    // off, so an empty list does not wrap around.
    const double first = area.width / 2 - kRewardStep * (static_cast<double>(items.size()) - 1) / 2;
    for (size_t i = 0; i < items.size(); ++i) {
        uieasy::ItemIconParams p;
        p.iconScale = kIconScale;
        Ref<engine::Node> icon = uieasy::createItem(items[i].first, items[i].second, Value(0), p);
        // Positions follow the index, so an icon that could not be made leaves its place empty.
        if (!icon) continue;
        icon->setName("item_" + items[i].first.describe());
        icon->setPosition({first + kRewardStep * static_cast<double>(i), area.height / 2});
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            // Copied for the handler, as the items vector ends with this function.
            const Value itemId = items[i].first;
            const Value count = items[i].second;
            widgetex::onClick(*w, [itemId, count, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value("item"), makeMap({{"id", itemId}, {"count", count}}), w);
            });
        }
        panelRewards_->addChild(icon);
    }
}

void LimitTimeGiftPanel::tick() {
    // A gift without an end time shows no countdown and is not closed by the tick.
    if (!endTime_) {
        labCountdown_->setString("");
        return;
    }
    const double left = *endTime_ - timetool::getTime();
    if (left <= 0) {
        onClose();
        return;
    }
    // The cast drops the fraction: 59.9 seconds left are shown as 59.
    const Value clock =
        uieasy::getDayOrTimeAccStamp(Value(static_cast<int64_t>(left)), uieasy::WithUnit::Yes);
    labCountdown_->setString(piece("time_limit_count_down", clock));
}

void LimitTimeGiftPanel::buy() {
    if (chosen_ >= packs_.size()) return;
    const Value data = record();
    const std::string key = packs_[chosen_];
    const Value cost = gift::packOf(data, key).get("cost");
    const std::optional<gift::TextCost> text = gift::textCost(cost);
    if (!cost.isNumber() && !text) {
        toast("time_limit_mei_you_gai_jiage");
        return;
    }
    // The same order rule as in choose, tested against the record as it is at the moment of
    // paying.
    if (chosen_ > 0 && !gift::bought(data, packs_[chosen_ - 1])) {
        toast("time_limit_must_buy_before");
        return;
    }
    if (text) {
        buyWithCurrency(text->currency, text->amount);
        return;
    }
    // The recharge gets the cost as its row id, and the pack's key travels along to say which pack
    // it is for.
    uieasy::recharge(Value(kProductType), cost, makeMap({{"timeLimitGiftSignId", key}}),
                     langtool::getStr("chongzhi_tip_check_buy"),
                     [weak = weakSelf()](const Value& reply) {
                         // The reply can come after the panel has closed. A panel that is gone or
                         // has no parent is left alone, and then no award window opens from here
                         // either.
                         Ref<ViewBase> self = weak.lock();
                         if (!self || !self->getParent()) return;
                         const Value reward = reply.get("data").get("reward");
                         if (uieasy::isRewardSet(reward)) uieasy::showAwards(reward);
                         // Refreshes the pack chosen now, which need not be the one paid for if
                         // the player switched tabs meanwhile.
                         static_cast<LimitTimeGiftPanel&>(*self).refreshBuyButton();
                     });
}

void LimitTimeGiftPanel::buyWithCurrency(int64_t currency, int64_t amount) {
    // Copied before the currency check, because chosen_ may change before the callback runs. The
    // index is not tested here; buy has done that.
    const std::string key = packs_[chosen_];
    uieasy::checkCurrencyEnoughAndCall(Value(currency), Value(amount), [weak = weakSelf(), key] {
        views::sendFromScreen<LimitTimeGiftPanel>(
            weak, "timeLimitGift/buy", {Value(key)},
            [](LimitTimeGiftPanel& panel, const Value& reply) {
                const Value reward = reply.get("data").get("reward");
                if (uieasy::isRewardSet(reward)) uieasy::showAwards(reward);
                panel.refreshBuyButton();
            });
    });
}

void LimitTimeGiftPanel::onDelivered(const Value& push) {
    // Both levels are tested for a table first, so a push without this gift gives a nil reward.
    const Value delivered = push.isTable() ? push.get("timeLimitGift") : Value();
    const Value reward = delivered.isTable() ? delivered.get("reward") : Value();
    if (uieasy::isRewardSet(reward)) {
        // The reward is captured by value, as the push is only a reference and the window opens
        // later.
        engine::performWithDelay(
            *this, [reward] { uieasy::showAwards(reward); }, kPushRewardDelay);
    }
    // Runs at once and also without a reward, so the button does not wait for the award window.
    refreshBuyButton();
}
