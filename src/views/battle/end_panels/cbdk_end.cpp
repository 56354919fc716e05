/*
 * Turns the battle result, the battle record and the server's reply into four label texts, then
 * shows them on a result panel. The texts are worked out once, in onCreate, by coinTexts, which
 * touches no node. bindNodes has to run before onCreate, which uses the bound buttons and labels
 * without a null check. The four arguments are kept because the statistics overlay is opened with
 * them later. Once leaving_ is set, both buttons do nothing.
 */
#include "views/battle/end_panels/cbdk_end.h"

#include <cmath>

#include "app/game_ui.h"
#include "base/number.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "utils/easy/config.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/battle/end_panels/guild_boss_end.h"
#include "views/battle/end_panels/panel_leave.h"
#include "views/battle/module/battle_module.h"

namespace endpanel {

namespace {

// The count of the reward map's entry (its first in walk order); 0 for anything else.
double rewardCount(const Value& map) {
    const Table* t = map.tablePtr();
    if (!t) return 0;
    double count = 0;
    bool seen = false;
    // The walk has no early exit, so seen skips what follows the first entry. That entry decides
    // alone: if its value is no number, the count stays 0 even when a later one holds a number.
    t->forEach([&](const Value&, const Value& n) {
        if (seen) return;
        seen = true;
        if (const std::optional<double> d = numberOrNumericText(n)) count = *d;
    });
    return count;
}

double starSum(const Value& battleData) {
    const Value cards = battleData.isTable() ? battleData.getPath({"roleData", "cards"}) : Value();
    // Wave 1, keyed by the number or, in data read without number keys, by its text.
    Value wave = cards.isTable() ? cards.get(int64_t{1}) : Value();
    if (wave.isNil() && cards.isTable()) wave = cards.get("1");
    const Table* units = wave.tablePtr();
    if (!units) return 0;
    double sum = 0;
    units->forEach([&](const Value&, const Value& unit) {
        const Value star = unit.isTable() ? unit.get("star") : Value();
        // A star that is infinite or not a number is passed over, because one such value would
        // spoil the whole sum.
        if (star.isNumber() && std::isfinite(star.toNumber(0))) sum += star.toNumber(0);
    });
    return sum;
}

}  // namespace

CoinTexts coinTexts(const Value& resultData, const Value& battleData, const Value& reply,
                    const Value& starRate) {
    const Value data = reply.isTable() ? reply.get("data") : Value();
    const double rate = starRate.isNumber() ? starRate.toNumber(0) : 0;
    // The rate is a fraction per star, shown as a percentage: 6 stars at a rate of 0.25 give 6 *
    // 0.25 * 100 = 150, so "150%". The bonus is for display; the total reward below is read from
    // the reply, not computed from it.
    const double bonus = starSum(battleData) * rate * 100;
    return {numberToText(sideOneDamage(resultData)),
            numberToText(rewardCount(data.isTable() ? data.get("baseDamageReward") : Value())),
            numberToText(bonus) + "%",
            numberToText(rewardCount(data.isTable() ? data.get("damageReward") : Value()))};
}

}  // namespace endpanel

namespace {
const mvc::ViewRegistration<CbdkEndPanel> kRegistration{CbdkEndPanel::kViewName};
}

void CbdkEndPanel::bindNodes() {
    // The buttons have children, so they are reached by their paths.
    back_ = bind<engine::Widget>("panel_box.btn_back");
    stats_ = bind<engine::Widget>("panel_box.btn_hurt_preview");
    totalDamage_ = bind<engine::Text>("panel_box.lab_total_damage");
    baseReward_ = bind<engine::Text>("panel_box.lab_base_reward");
    starBonus_ = bind<engine::Text>("panel_box.lab_star_add");
    totalReward_ = bind<engine::TextBMFont>("panel_box.fnt_total_reward");
}

void CbdkEndPanel::onCreate(Args args) {
    resultData_ = battleview::argAt(args, 0);
    battleData_ = battleview::argAt(args, 1);
    preData_ = battleview::argAt(args, 2);
    reply_ = battleview::argAt(args, 3);
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*back_, [this](const widgetex::ClickPayload&) { backToCity(); });
    widgetex::onClick(*stats_, [this](const widgetex::ClickPayload&) { openStats(); });
    const endpanel::CoinTexts texts = endpanel::coinTexts(resultData_, battleData_, reply_,
                                                          easy::settingInForce(kStarRateSetting));
    totalDamage_->setString(texts.totalDamage);
    baseReward_->setString(texts.baseReward);
    starBonus_->setString(texts.starBonus);
    totalReward_->setString(texts.totalReward);
}

void CbdkEndPanel::openStats() {
    if (leaving_) return;
    endpanel::openStatsOverlay({resultData_, battleData_, preData_, reply_});
}

void CbdkEndPanel::backToCity() {
    if (leaving_) return;
    // Set before the panel starts to leave, so a second tap cannot start the way back twice.
    leaving_ = true;
    endpanel::leavePanel(*this, [] {});
}
