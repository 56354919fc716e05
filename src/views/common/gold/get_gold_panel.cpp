/*
 * Lets the player pick an amount of recharged gold and shows what it yields before sending the
 * exchange. step() moves count_ and redraws everything that depends on it, so step(0) serves as a
 * plain redraw. checkEvent works beside it as a poll that sets itself up again, updates bonus_ and
 * redraws through step(0). Both share rate_, max_, count_ and bonus_, which onCreate has to set
 * before either runs.
 */
#include "views/common/gold/get_gold_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/gold/gold_exchange.h"

namespace {

const mvc::ViewRegistration<GetGoldPanel> kRegistration{"common.gold.get_gold"};

constexpr std::string_view kMinusLook = "2_anniusucai_ty_yq/button_js_1_%s.astc";
constexpr std::string_view kPlusLook = "2_anniusucai_ty_yq/button_tj_1_%s.astc";
constexpr std::string_view kMaxLook = "2_anniusucai_ty_yq/button_xiao_%s.astc";
constexpr double kLineGap = 10;

// Rounds down, so a share of 1234.5 is shown as 1234.
std::string whole(double n) {
    return numberToText(std::floor(n));
}

}  // namespace

void GetGoldPanel::bindNodes() {
    labActivityTip_ = bind<engine::Text>("panel_box.lab_activity_tip");
    btnJia_ = bind<engine::Button>("panel_box.btn_jia");
    btnJia2_ = bind<engine::Button>("panel_box.btn_jia2");
    btnJian_ = bind<engine::Button>("panel_box.btn_jian");
    btnZuida_ = bind<engine::Button>("panel_box.btn_zuida");
    btnOk_ = bind<engine::Button>("panel_box.btn_ok");
    labLingshi_ = bind<engine::Text>("panel_box.lab_lingshi");
    labLingshi2_ = bind<engine::Text>("panel_box.lab_lingshi2");
    labJia2_ = bind<engine::Text>("panel_box.btn_jia2.lab_jia2");
    labShuliang_ = bind<engine::Text>("panel_box.lab_shuliang");
    labZuanshi_ = bind<engine::Text>("panel_box.lab_zuanshi");
    imgLingshi_ = bind<engine::ImageView>("panel_box.img_lingshi");
    imgZuanshi_ = bind<engine::ImageView>("panel_box.img_zuanshi");
}

void GetGoldPanel::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();

    // The rate, maximum and count come before checkEvent, because that call already redraws with
    // them.
    rate_ = gold::exchangeRate();
    // The amount is recharged gold (the request's num); the gold received is the amount times
    // the rate.
    max_ = static_cast<int64_t>(std::floor(gold::playerRechargeGold()));
    count_ = 0;
    bonus_ = 0;
    labActivityTip_->setVisible(false);
    checkEvent();

    const auto wire = [this](engine::Button* button, int64_t delta) {
        widgetex::onClick(*button, [this, delta](const widgetex::ClickPayload&) { step(delta); });
    };
    wire(btnJia_, kSmallStep);
    wire(btnJia2_, kLargeStep);
    wire(btnJian_, -kSmallStep);
    widgetex::onClick(*btnZuida_, [this](const widgetex::ClickPayload&) { step(max_); });
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { confirm(); });

    labLingshi_->setString(std::to_string(max_));
    labJia2_->setString("+" + std::to_string(kLargeStep));
    step(0);
}

void GetGoldPanel::step(int64_t delta) {
    // With max_ 12500 and count_ 10000, a large step aims at 20000 and stops at 12500; a small
    // step back then gives 11500, so amounts need not be multiples of 1000. The same clamp lets
    // the jump button pass max_ from any count.
    count_ = std::clamp<int64_t>(count_ + delta, 0, max_);
    // Shows the amount to be spent as a deduction, such as (-3000).
    labLingshi2_->setString(formatText("(%s)", std::to_string(-count_)));
    labLingshi2_->setVisible(count_ > 0);
    labShuliang_->setString(std::to_string(count_));
    const double received = static_cast<double>(count_) * rate_;
    // The bonus is kept apart from the base sum: an amount of 1000 at rate 1 with bonus_ 0.25
    // shows 1000 and 250.
    if (bonus_ > 0 && count_ > 0)
        labZuanshi_->setString(whole(received) + " + " + whole(received * bonus_));
    else
        labZuanshi_->setString(whole(received));
    uieasy::setBtnStateND(btnJian_, kMinusLook, count_ > 0);
    uieasy::setBtnStateND(btnJia_, kPlusLook, count_ < max_);
    uieasy::setBtnStateND(btnZuida_, kMaxLook, count_ < max_);
    // Lined up after the texts are set, since their widths change with the amount.
    uieasy::setNodesInOneLine({imgLingshi_, labLingshi_, labLingshi2_}, kLineGap);
    uieasy::setNodesInOneLine({imgZuanshi_, labZuanshi_}, kLineGap);
}

void GetGoldPanel::confirm() {
    if (count_ <= 0) {
        uieasy::showTip(langtool::getStr(Value("not_choose_recharge_gold_tip")));
        return;
    }
    gold::sendExchange(weakSelf(), count_, [](ViewBase& panel) { panel.onClose(); });
}

void GetGoldPanel::noBonus() {
    bonus_ = 0;
    labActivityTip_->setVisible(false);
    step(0);
}

void GetGoldPanel::checkEvent() {
    // Drops any poll still running under the tag, so that at most one is active whichever branch
    // follows.
    viewUnSchedule(kPollTag);
    if (!gold::bonusEventShown()) {
        noBonus();
        viewSchedule(
            [this] {
                // True keeps the poll going while the event is hidden. Once it shows, checkEvent
                // replaces this poll with whatever the event needs, and false ends the old one.
                if (!gold::bonusEventShown()) return true;
                checkEvent();
                return false;
            },
            kPollSeconds, 0, kPollTag);
        return;
    }
    const gold::Bonus bonus = gold::bonusOfEvent();
    // An event already past its end gives no bonus and starts no new poll.
    if (bonus.endTime && *bonus.endTime <= timetool::getTime()) {
        noBonus();
        return;
    }
    bonus_ = bonus.fraction;
    labActivityTip_->setString(
        langtool::formatStr(Value("activity148_exchange_desc"), numberToText(bonus_ * 1000)));
    labActivityTip_->setVisible(true);
    step(0);
    // Without an end time there is nothing to wait for, so the bonus stays as set.
    if (!bonus.endTime) return;
    const double end = *bonus.endTime;
    viewSchedule(
        [this, end] {
            // At the end time checkEvent runs again and takes the bonus off the display.
            if (timetool::getTime() < end) return true;
            checkEvent();
            return false;
        },
        kPollSeconds, 0, kPollTag);
}
