/*
 * Runs the exchange screen, where gold buys silver, hero experience or stamina. Choosing a tab
 * sets tab_ and calls refresh, which gathers the inputs from host data, computes state_ and fills
 * the labels from it. A tap checks the conditions again and passes the price to the gold check,
 * whose callback leads to one of the buy methods. Those send the request, and their reply handlers
 * refresh the screen and fly icons to the top bar. The callbacks hold weak references, because the
 * screen may be closed before they run.
 */
#include "views/city/chongzhi/deal_view.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/chongzhi/deal_panels.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<DealView> kRegistration{DealView::kViewName};

constexpr int64_t kTimesRecord = 40;
constexpr int64_t kStaminaDeals = 20;
// The level cap used when the PLAYER_MAX_LEVEL setting gives no number.
constexpr int64_t kDefaultMaxLevel = 80;
constexpr int kChosenColour = 14;
constexpr int kPlainColour = 25;
constexpr double kRowGap = 4;
// Seconds between two history lines of one reply.
constexpr double kLineDelay = 0.1;
constexpr int kMostCoins = 10;

// Id 0 means the tab has no such counter, as with free stamina buys, and counts as none used; a
// missing row does too.
int64_t usedOf(int64_t timesId) {
    if (timesId == 0) return 0;
    const Value v = uieasy::hostModule(kTimesRecord).get(timesId).get(1);
    return v.isNumber() ? v.toInt() : 0;
}

int64_t setting(std::string_view name, int64_t fallback) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.toInt() : fallback;
}

const char* receivedIcon(int tab) {
    switch (tab) {
        case 2:
            return "5_xiaotubiao_yq/card_exp.astc";
        case 3:
            return "5_xiaotubiao_yq/tili.astc";
        default:
            return "5_xiaotubiao_yq/yinliang.astc";
    }
}

std::string poolTip(const deal::Tab& tab) {
    switch (tab.number) {
        case 2:
            return "ui_exp_pool_tips_5";
        case 3:
            return "ui_tili_pool_tip";
        default:
            return "ui_silver_pool_tip";
    }
}

void vipPrompt(std::string_view tip) {
    uieasy::showTimesNotEnough(makeMap({{"tip", langtool::getStr(Value(tip))},
                                        {"yes", langtool::getStr(Value("ui_vip_check_vip"))}}));
}

}  // namespace

void DealView::bindNodes() {
    imgBg_ = bind<engine::ImageView>("panel_box.img_bg");
    for (int i = 0; i < 3; ++i) {
        // Layout names count from 1, the arrays from 0.
        const std::string n = std::to_string(i + 1);
        btnTabs_[i] = bind<engine::Button>("panel_box.btn_tab_" + n);
        labTabs_[i] = bind<engine::Text>("panel_box.btn_tab_" + n + ".lab_tab_" + n);
    }
    labDesc_ = bind<engine::Text>("panel_box.lab_desc");
    listHistory_ = bind<engine::ListView>("panel_box.list_history");
    historyItem_ = bind<engine::Widget>("panel_box.panel_history_item");
    labCountTitle_ = bind<engine::Text>("panel_box.lab_count_title");
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    imgPriceGold_ = bind<engine::ImageView>("panel_box.node_price.img_price_gold");
    labPrice_ = bind<engine::Text>("panel_box.node_price.lab_price");
    imgPriceArrow_ = bind<engine::ImageView>("panel_box.node_price.img_price_arrow");
    imgPriceCurrency_ = bind<engine::ImageView>("panel_box.node_price.img_price_currency");
    labAmount_ = bind<engine::Text>("panel_box.node_price.lab_amount");
    btnLeft_ = bind<engine::Button>("panel_box.btn_left");
    labLeft_ = bind<engine::Text>("panel_box.btn_left.lab_left");
    btnRight_ = bind<engine::Button>("panel_box.btn_right");
    labRight_ = bind<engine::Text>("panel_box.btn_right.lab_right");
}

void DealView::onCreate(Args args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        doEnterAni();
        // Remembered once, before the first refresh. Every refresh centres the price row on this
        // point, not on wherever an earlier one left the arrow.
        arrowPlace_ = imgPriceArrow_->getPosition();
        for (int i = 0; i < 3; ++i) {
            // The listener may keep this reference, and tab_ a pointer to it, because the tab list
            // is a constant that lives as long as the program.
            const deal::Tab& t = deal::tabs()[static_cast<size_t>(i)];
            labTabs_[i]->setString(
                langtool::getStr(Value("jiaoyisuo_tab_" + std::to_string(i + 1))));
            widgetex::onClick(*btnTabs_[i],
                              [this, &t](const widgetex::ClickPayload&) { chooseTab(t); });
        }
        widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { tapLeft(); });
        widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { tapRight(); });
    }
    // The opening argument is a currency id; a missing, non-numeric or unknown one opens the
    // silver tab.
    const Value currency = args.empty() ? Value() : args[0];
    chooseTab(
        deal::tabOf(currency.isNumber() ? std::optional<int64_t>(currency.toInt()) : std::nullopt));
}

// Reads the host data anew on every call and stores nothing in the view, so each check that calls
// it sees the current counters, level and gold.
deal::Inputs DealView::inputs(const deal::Tab& tab) const {
    const Value player = uieasy::hostPlayer();
    deal::Inputs in;
    in.used = usedOf(tab.timesId);
    in.allowance = static_cast<int64_t>(uieasy::getFunctionTimesData(Value(tab.timesId)));
    if (tab.currency == deal::kStamina) {
        // The stamina deals of activity 20 add buys while it runs.
        const Value extra = uieasy::activityRows(Value(kStaminaDeals)).get(1).get(1);
        // The extra buys may arrive as text or as a number: "3" and 3 both add three, and text
        // that is no number adds none.
        in.allowance += static_cast<int64_t>(
            extra.isString() ? std::strtod(std::string(extra.asString()).c_str(), nullptr)
                             : extra.toNumber(0));
    }
    in.freeUsed = usedOf(tab.freeTimesId);
    // Outside a guild the free allowance stays 0 and silverBonus stays empty.
    const bool inGuild = uieasy::hostInGuild();
    // Free buys and the silver bonus come from the guild technology.
    if (inGuild && tab.currency == deal::kSilver)
        in.freeAllowance =
            static_cast<int64_t>(uieasy::getGuildTechnologValue(uieasy::guild::CXFL));
    else if (inGuild && tab.currency == deal::kHeroExp)
        in.freeAllowance =
            static_cast<int64_t>(uieasy::getGuildTechnologValue(uieasy::guild::LLFL));
    in.playerLevel = player.getInt("level", 1);
    in.gold = player.getNumber("gold", 0);
    if (tab.currency == deal::kHeroExp) {
        // Levels above the cap use the cap's row: with a cap of 80, a level 85 player gets the
        // amount of level 80.
        const int64_t level =
            std::min(in.playerLevel, setting("PLAYER_MAX_LEVEL", kDefaultMaxLevel));
        in.amountPerBuy = tsv::commonRow("buy_hero_exp", Value(level)).getInt("num", 0);
    } else if (tab.currency == deal::kStamina) {
        in.amountPerBuy = setting("BUY_PVE_STAMINA_NUM", 0);
    }
    // The id is copied so that the price function does not depend on the tab reference. Silver has
    // price id 0, but tabState takes its price from the tiers and does not call this function.
    const int64_t priceId = tab.priceId;
    in.price = [priceId](int64_t bought) -> std::optional<double> {
        const std::optional<uieasy::Price> p = uieasy::getPriceByID(Value(priceId), Value(bought));
        if (!p) return std::nullopt;
        return p->amount;
    };
    if (inGuild)
        in.silverBonus = [](double silver) {
            return uieasy::getGuildTechnologValue(uieasy::guild::TJHJ, silver);
        };
    return in;
}

// Sets tab_ first, because refresh works on whichever tab it points to.
void DealView::chooseTab(const deal::Tab& tab) {
    tab_ = &tab;
    for (int i = 0; i < 3; ++i) {
        const bool chosen = deal::tabs()[static_cast<size_t>(i)].number == tab.number;
        // The chosen tab's button is disabled, so it cannot be tapped again while its tab is
        // shown.
        btnTabs_[i]->setEnabled(!chosen);
        btnTabs_[i]->setBright(!chosen);
        if (chosen) {
            labTabs_[i]->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[kChosenColour]));
            labTabs_[i]->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[kChosenColour]), 2);
        } else {
            labTabs_[i]->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[kPlainColour]));
            // Takes away the outline this label may still have from when its tab was the chosen
            // one.
            labTabs_[i]->disableEffect(engine::LabelEffect::Outline);
        }
    }
    imgBg_->loadTexture(formatText("datu_yq/jiaoyisuo_%s.astc", tab.number));
    imgPriceCurrency_->loadTexture(receivedIcon(tab.number));
    labDesc_->setString(langtool::getUIStr("sm_desc_down" + std::to_string(tab.number)));
    // The history belongs to silver buys; on other tabs the list is hidden, not emptied, so its
    // lines are there again on return.
    listHistory_->setVisible(tab.currency == deal::kSilver);
    refresh();
}

// Recomputes state_ before touching any label, so the counts, price and button texts all come from
// one reading of the host data.
void DealView::refresh() {
    state_ = deal::tabState(*tab_, inputs(*tab_));
    const bool stamina = tab_->currency == deal::kStamina;
    labLeft_->setString(stamina ? langtool::getStr(Value("btn_prop_convert"))
                                : langtool::getUIStr("sm_buy_1"));
    if (tab_->currency == deal::kSilver) {
        labRight_->setString(langtool::getStr(Value("btn_lianxu_buy")));
    } else if (tab_->currency == deal::kHeroExp) {
        // Shows the number tapRight will offer: 14 affordable buys show as 10, and 0 gives the
        // text for no possible buy.
        const int64_t n = std::min(deal::kMostHeroExpBuys, state_.affordable);
        labRight_->setString(n > 0 ? langtool::formatStr("ui_expitem_buytimes", n)
                                   : langtool::getStr(Value("ui_expitem_cantbuy")));
    } else {
        labRight_->setString(langtool::getUIStr("sm_buy_1"));
    }
    // Free buys take over both the count and the price label. With three allowed and one used the
    // count reads 2/3, and the daily count returns once they are gone.
    if (state_.freeLeftOver()) {
        labCountTitle_->setString(langtool::getUIStr("sm_free"));
        labPrice_->setString(langtool::getUIStr("sm_free"));
        labCount_->setString(formatText("%s/%s", state_.freeLeft, state_.freeAllowance));
    } else {
        labCountTitle_->setString(langtool::getUIStr("sm_today_num"));
        // Used buys can exceed the allowance, for instance when the activity's extra buys end; 6
        // used of 5 then shows 0/5, not a negative number.
        labCount_->setString(formatText(
            "%s/%s", std::max<int64_t>(0, state_.allowance - state_.used), state_.allowance));
        labPrice_->setString(state_.priced ? uieasy::getCommaNumber(Value(state_.price)) : "?");
    }
    labAmount_->setString(uieasy::getCommaNumber(Value(state_.amount)));
    if (arrowPlace_)
        uieasy::nodesCenter(
            {imgPriceGold_, labPrice_, imgPriceArrow_, imgPriceCurrency_, labAmount_}, *arrowPlace_,
            kRowGap);
}

// Besides answering whether a buy is left, it renews state_, and callers read the price from there
// right afterwards. When the allowance is used up it shows the VIP prompt itself, so a caller just
// returns.
bool DealView::buyCheck() {
    state_ = deal::tabState(*tab_, inputs(*tab_));
    if (!state_.usedUp()) return true;
    vipPrompt(poolTip(*tab_));
    return false;
}

void DealView::tapLeft() {
    if (tab_->currency == deal::kStamina) {
        const Value& lookup = alterConfigs ? alterConfigs->item.get(deal::kStamina) : Value();
        // The convert panel opens if at least one stamina item is held; otherwise a tip is shown
        // in place of an empty list.
        bool holds = false;
        if (const Table* t = lookup.tablePtr())
            t->forEachIndex([&](int64_t, const Value& id) {
                if (uieasy::hostItemCount(id) > 0) holds = true;
            });
        if (!holds) {
            uieasy::showTip(langtool::getStr(Value("ui_haveno_tili_convert_prop")));
            return;
        }
        if (gGameUI) gGameUI->stackUI(StaminaConvertPanel::kViewName, {Value(deal::kStamina)});
        return;
    }
    if (tab_->currency == deal::kSilver &&
        !uieasy::functionOn(Value(kSilverFeature), uieasy::ShowTip::Yes).open)
        return;
    if (!buyCheck()) return;
    // Without a known price there is nothing to check the gold against, so the tap ends with a log
    // entry and no request.
    if (!state_.priced) {
        logWarn("deal", formatText("no price for buy %s of tab %s", state_.used + 1, tab_->number));
        return;
    }
    WeakRef<ViewBase> weak = weakSelf();
    // Fixed at the tap, so the callback buys what was priced even if another tab has been chosen
    // by then.
    const bool silver = tab_->currency == deal::kSilver;
    uieasy::checkGoldEnoughAndCall(Value(state_.price), [weak, silver] {
        Ref<ViewBase> self = weak.lock();
        // A view that still exists but has left the scene counts as closed. The same test guards
        // the other purchase callbacks.
        if (!self || !self->getParent()) return;
        auto& view = static_cast<DealView&>(*self);
        if (silver)
            view.buySilver(1);
        else
            view.buyHeroExp(1);
    });
}

void DealView::tapRight() {
    // The counters or gold may have changed since the labels were drawn, so state and labels are
    // renewed before deciding.
    refresh();
    // Several buys at once wait until the free ones are spent through the left button. Stamina has
    // no free counter, so this does not stop it.
    if (state_.freeLeftOver()) {
        uieasy::showTip(langtool::getStr(Value("please_use_free_times")));
        return;
    }
    WeakRef<ViewBase> weak = weakSelf();
    if (tab_->currency == deal::kSilver) {
        if (!uieasy::functionOn(Value(kSilverFeature), uieasy::ShowTip::Yes).open) return;
        if (!buyCheck()) return;
        // The silver panel calls this after closing itself, with the count and the gold it
        // displayed.
        const Value onConfirm = Value::function([weak](Args a) {
            Ref<ViewBase> self = weak.lock();
            if (!self || !self->getParent()) return Value();
            auto& view = static_cast<DealView&>(*self);
            const int64_t count = a.empty() ? 0 : a[0].toInt(0);
            const Value gold = a.size() > 1 ? a[1] : Value(0);
            // Time may have passed while the panel was open, so the allowance is tested again
            // before the gold check; a missing or zero count ends here.
            if (count <= 0 || !view.buyCheck()) return Value();
            uieasy::checkGoldEnoughAndCall(gold, [weak, count] {
                Ref<ViewBase> again = weak.lock();
                if (again && again->getParent()) static_cast<DealView&>(*again).buySilver(count);
            });
            return Value();
        });
        if (gGameUI) gGameUI->stackUI(DealSilverPanel::kViewName, {onConfirm});
        return;
    }
    if (tab_->currency == deal::kHeroExp) {
        // The same formula as the button's label, so the number offered is the number bought.
        const int64_t n = std::min(deal::kMostHeroExpBuys, state_.affordable);
        // Reached when the allowance is used up or when the gold does not cover even the next buy;
        // both lead to the VIP prompt.
        if (state_.usedUp() || n == 0) {
            vipPrompt("ui_buy_expitem_updatevip");
            return;
        }
        const deal::Inputs in = inputs(*tab_);
        // Prices can differ from buy to buy, so the total is summed one by one and not multiplied;
        // if one price is unknown nothing is offered.
        const std::optional<double> total = deal::heroExpTotal(in, state_.used, n);
        if (!total) return;
        const int64_t amount = n * in.amountPerBuy;
        // The confirmation box opens from the gold check's callback. The count, amount and total
        // are captured by value, so accepting buys exactly the n named in the text.
        uieasy::checkGoldEnoughAndCall(Value(*total), [weak, n, amount, total] {
            Ref<ViewBase> self = weak.lock();
            if (!self || !self->getParent()) return;
            Value params =
                makeMap({{"content", langtool::formatStr("ui_expitem_tips", n, amount, *total)}});
            params.set("yesCb", Value::function([weak, n](Args) {
                           Ref<ViewBase> v = weak.lock();
                           if (v && v->getParent()) static_cast<DealView&>(*v).buyHeroExp(n);
                           return Value();
                       }));
            params.set("noCb", Value::function([](Args) { return Value(); }));
            uieasy::showMessageBox(params);
        });
        return;
    }
    // Refuses a buy that would pass the ceiling: with 60 per buy, 450 stamina would become 510 and
    // is turned away, while 440 reaches exactly 500 and is allowed. This comes before the
    // allowance check, so a player near the ceiling gets this tip and not the VIP prompt.
    const double stamina = uieasy::hostPlayer().getNumber("pveStamina", 0);
    if (stamina + static_cast<double>(setting("BUY_PVE_STAMINA_NUM", 0)) >
        static_cast<double>(deal::kStaminaCeiling)) {
        uieasy::showTip(langtool::getStr(Value("ui_pve_tili_buy_max")));
        return;
    }
    if (!buyCheck()) return;
    if (!state_.priced) return;
    uieasy::checkGoldEnoughAndCall(Value(state_.price), [weak] {
        Ref<ViewBase> self = weak.lock();
        if (self && self->getParent()) static_cast<DealView&>(*self).buyStamina();
    });
}

// Names the silver tab explicitly and ignores tab_, because the gold check's callback may run
// after the player has moved to another tab.
void DealView::buySilver(int64_t count) {
    if (!uieasy::functionOn(Value(kSilverFeature), uieasy::ShowTip::Yes).open) return;
    const deal::TabState before =
        deal::tabState(deal::tabOf(deal::kSilver), inputs(deal::tabOf(deal::kSilver)));
    // Counter and free flag are read before sending, since after the reply the counters may
    // already include the new buys. The history needs the state from before them.
    const int64_t used = before.used;
    const bool free = before.freeLeftOver();
    views::sendFromScreen<DealView>(weakSelf(), kSilverRequest, {Value(count)},
                                    [used, free](DealView& view, const Value& reply) {
                                        const Value shown = reply.get("data").get("rewardShow");
                                        const Table* list = shown.tablePtr();
                                        if (!list) return;
                                        view.refresh();
                                        WeakRef<ViewBase> weak = view.weakSelf();
                                        list->forEachIndex([&](int64_t i, const Value& entry) {
                                            // An entry is either a table keyed by currency id or
                                            // the silver amount itself.
                                            const Value silver =
                                                entry.isTable() ? entry.get(deal::kSilver) : entry;
                                            view.viewSchedule(
                                                [weak, free, used, i, silver] {
                                                    Ref<ViewBase> self = weak.lock();
                                                    if (!self) return false;
                                                    auto& v = static_cast<DealView&>(*self);
                                                    // List positions start at 1, so with 4 buys used
                                                    // before, a reply of three entries adds lines for
                                                    // buys 5, 6 and 7. They appear after 0, 0.1 and 0.2
                                                    // s.
                                                    v.addHistoryLine(free, used + i, silver);
                                                    v.coinShower("yinliang", 3);
                                                    return false;
                                                },
                                                0, kLineDelay * static_cast<double>(i - 1));
                                        });
                                    });
}

// Serves both the single buy and the confirmed several. The reply's content is not used: refresh
// reads the new state from the host data, which must be up to date by the time the handler runs.
void DealView::buyHeroExp(int64_t count) {
    views::sendFromScreen<DealView>(weakSelf(), kHeroExpRequest, {Value(count)},
                                    [](DealView& view, const Value&) {
                                        view.refresh();
                                        view.coinShower("card_exp", 3);
                                    });
}

// Sends no count: each request stands for one buy, priced and checked in tapRight.
void DealView::buyStamina() {
    views::sendFromScreen<DealView>(weakSelf(), kStaminaRequest, {},
                                    [](DealView& view, const Value&) {
                                        view.refresh();
                                        view.coinShower("tili", 1);
                                    });
}

// Builds a line from a copy of the layout's template, so the template itself stays unchanged for
// the next one. A label missing from the copy is skipped and the line is still added.
void DealView::addHistoryLine(bool free, int64_t buyNumber, const Value& silver) {
    Ref<engine::Node> copy = historyItem_->clone();
    auto line = dynamic_cast<engine::Widget*>(copy.get());
    if (!line) return;
    Ref<engine::Widget> row(line);
    // The copy takes over the template's visibility, so it is switched on explicitly.
    row->setVisible(true);
    auto* price = dynamic_cast<engine::Text*>(row->getChildByName("lab_price"));
    auto* amount = dynamic_cast<engine::Text*>(row->getChildByName("lab_amount"));
    if (price) {
        // Only the gold price is used here and it does not depend on the level, so level 1 will
        // do; the silver shown comes from the reply. A buy number without a tier shows 0.
        const std::optional<deal::Money> m = deal::calculateMoney(buyNumber, 1);
        price->setString(free ? langtool::getUIStr("sm_free")
                              : uieasy::getCommaNumber(Value(m ? m->gold : 0)));
    }
    if (amount) amount->setString(uieasy::getCommaNumber(silver.isNumber() ? silver : Value(0)));
    listHistory_->pushBackCustomItem(row);
    // Keeps the newest line in view as lines arrive one after another.
    listHistory_->jumpToBottom();
}

int DealView::historyLines() const {
    return static_cast<int>(listHistory_->getItems().size());
}

// Flies icons from the received currency's picture to the given panel of the top bar. Without a
// top bar or that panel nothing is played, and the purchase is unaffected.
void DealView::coinShower(std::string_view icon, int panel) {
    TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr;
    engine::Node* target = bar ? bar->getPanelByIdx(CurrencyPanel{panel}) : nullptr;
    if (!target) return;
    // Picture and panel sit in different parents, so both points go through world space into this
    // view's space, where the icons are added.
    const engine::Vec2 from =
        convertToNodeSpace(imgPriceCurrency_->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    const engine::Vec2 to = convertToNodeSpace(target->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    const int count = static_cast<int>(generalRandom().nextInt(8, 10));
    uieasy::playCoinIconFlyAnimate(this, icon, count, kMostCoins, 0.5, from, to);
}
