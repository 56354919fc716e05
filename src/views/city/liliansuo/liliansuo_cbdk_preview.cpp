/*
 * Picks the weekday's stage of the coin trial, fills the popup from config tables and the host's
 * records, and starts a fight or a sweep. initUI does all the filling and keeps the stage id, its
 * row and the battles left; both taps check these kept values, so it has to run before a tap and
 * again after a sweep. A sweep passes a message box and a server request, and its reply refills
 * the popup before the awards appear.
 */
#include "views/city/liliansuo/liliansuo_cbdk_preview.h"

#include <algorithm>
#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/trial.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/zone_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/host_request.h"

namespace liliansuo {

// The calendar counts weekdays from Sunday as 1 while chapters count from Monday as 1, so Sunday
// has to wrap: wday 1 gives 7, wday 2 (Monday) gives 1 and wday 7 (Saturday) gives 6.
int64_t coinChapter(double serverTime) {
    const int64_t wday = timetool::getDate(static_cast<int64_t>(serverTime)).wday;
    return wday == 1 ? 7 : wday - 1;
}

}  // namespace liliansuo

namespace {

const mvc::ViewRegistration<MoneyEnemyPanel> kRegistration{"city.liliansuo.liliansuo_cbdk_preview"};

constexpr std::string_view kLogTag = "liliansuo";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr double kHeadScale = 0.85;

// Field 1 (used today) of the coin trial's entry of record 40; 0 when missing.
double usedToday() {
    const Value entry =
        uieasy::hostModule(recordNumber(ModulesRecord::timesModule)).get(MoneyEnemyPanel::kTimesId);
    return entry.isTable() ? entry.getNumber(1, 0) : 0;
}

Value dungeonRecord() {
    return uieasy::hostModule(recordNumber(ModulesRecord::dungeonModule));
}

}  // namespace

void MoneyEnemyPanel::bindNodes() {
    smTitle_ = bind<engine::Text>("panel_box.sm_title");
    labDesc_ = bind<engine::Text>("panel_box.lab_desc");
    imgIcon_ = bind<engine::ImageView>("panel_box.img_icon");
    liHeros_ = bind<engine::ListView>("panel_box.li_heros");
    labTili_ = bind<engine::Text>("panel_box.lab_tili");
    labLastNum_ = bind<engine::Text>("panel_box.lab_last_num");
    labMaxHurt_ = bind<engine::Text>("panel_box.lab_max_hurt");
    labHurtTupo_ = bind<engine::Text>("panel_box.lab_hurt_tupo");
    labRewardGold_ = bind<engine::Text>("panel_box.lab_reward_gold");
    btnFight_ = bind<engine::Button>("panel_box.btn_fight");
    btnSaodang_ = bind<engine::Button>("panel_box.btn_saodang");
}

void MoneyEnemyPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void MoneyEnemyPanel::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { tapFight(); });
    widgetex::onClick(*btnSaodang_, [this](const widgetex::ClickPayload&) { tapSweep(); });
    initUI();
    doEnterAni();
}

// Runs from onCreate and again after each answered sweep, so every step must replace what an
// earlier run left. It uses the bound nodes without null checks, so bindNodes has to come first.
void MoneyEnemyPanel::initUI() {
    const int64_t chapter = liliansuo::coinChapter(timetool::getTime());
    const uieasy::StageInfo stage =
        uieasy::getBattleInfoByChapterIdx(Value(kCoinType), Value(chapter), Value(1));
    instanceId_ = stage.id;
    instanceCfg_ = stage.row;
    // Battles left are the times allowed less those used, never below 0: 2 allowed and 3 used
    // gives 0, not -1.
    battleTimes_ = std::max<int64_t>(
        static_cast<int64_t>(uieasy::getFunctionTimesData(Value(kTimesId)) - usedToday()), 0);

    const Value info = tsv::dataRow("instance_info", instanceId_);
    smTitle_->setString(langtool::getStr(info.get("guanqia_name")));
    const Value desc = info.get("guanqia_desc");
    labDesc_->setString(desc.isString() ? langtool::getStr(desc) : "");
    if (const Value icon = info.get("guanqia_icon"); icon.isString())
        imgIcon_->loadTexture(formatText("junjichu_yq/%s.astc", icon));

    // Without this a refill after a sweep would append the same heads a second time.
    liHeros_->removeAllItems();
    size_t heads = 0;
    if (const Value ids = info.get("guanqia_xpos"); ids.isTable()) {
        ids.asTable().forEachIndex([&](int64_t, const Value& id) {
            // Fractional or non-numeric ids are passed over; the return leaves the lambda for this
            // entry, and the loop goes on with the next.
            if (!id.isNumber() || id.asNumber() != static_cast<double>(id.toInt())) return;
            Ref<engine::Widget> head = uieasy::createOtherHeroHead(
                id, makeMap({{"cardId", id}, {"quality", 1}, {"star", 1}}));
            // A hero without a head is not counted, so the bounce below depends on the heads
            // really in the list.
            if (!head) return;
            head->setScale(kHeadScale);
            head->setName("head_" + id.describe());
            liHeros_->pushBackCustomItem(head);
            ++heads;
        });
    }
    liHeros_->setBounceEnabled(heads >= kBouncingHeads);

    labTili_->setString(formatText("%s", instanceCfg_.getInt("cost", 0)));
    labLastNum_->setString(formatText("%s", battleTimes_));
    // The label cuts the best damage to a whole number, but the goal is looked up with the uncut
    // value. A missing record counts as 0 damage.
    const double best = dungeonRecord().getNumber("silverDamage", 0);
    labMaxHurt_->setString(formatText("%s", static_cast<int64_t>(best)));
    const config::DamageGoal goal = config::nextDamageGoal(tsv::common("damage_reward"), best);
    labHurtTupo_->setString(formatText("%s", goal.hurt));
    labRewardGold_->setString(formatText("%s", goal.gold));
}

// Shared gate of both taps; the first failed check shows its tip and ends it, so missing stamina
// hides the tip about times. Stamina equal to the cost passes. The cost comes from the row initUI
// kept, the stamina from the player at the moment of the tap.
bool MoneyEnemyPanel::staminaAndTimesMet() const {
    if (instanceCfg_.getNumber("cost", 0) > uieasy::hostPlayer().getNumber("pveStamina", 0)) {
        uieasy::showTip(langtool::getStr("have_no_cost"));
        return false;
    }
    if (battleTimes_ <= 0) {
        uieasy::showTip(langtool::getStr("dfyw_tip3"));
        return false;
    }
    return true;
}

void MoneyEnemyPanel::tapFight() {
    if (!staminaAndTimesMet()) return;
    stackFromControl("btn_fight", kSelectHeros, {instanceId_, makeMap({{"fight", true}})});
}

// On top of the shared gate, a sweep needs at least one time used today, read anew from the
// record. Nothing is sent here: the request waits for the message box's yes.
void MoneyEnemyPanel::tapSweep() {
    if (!staminaAndTimesMet()) return;
    if (usedToday() == 0) {
        uieasy::showTip(langtool::getStr("tip_cbdk_tip2"));
        return;
    }
    // The message box may still be open when this panel is gone, so its callback holds a weak
    // reference and does nothing once that fails to lock.
    const auto weak = weakSelf();
    const int64_t daily = static_cast<int64_t>(dungeonRecord().getNumber("silverDaily", 0));
    uieasy::showMessageBox(makeMap({{"content", langtool::formatStr("tip_cbdk_tip3", daily)},
                                    {"yesCb", Value::function([weak](Args) -> Value {
                                         if (Ref<ViewBase> self = weak.lock())
                                             static_cast<MoneyEnemyPanel&>(*self).confirmSweep();
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

void MoneyEnemyPanel::confirmSweep() {
    views::sendFromScreen<MoneyEnemyPanel>(
        weakSelf(), "instance/silverSwipe", {instanceId_, Value(1)},
        [](MoneyEnemyPanel& panel, const Value& reply) {
            // Refills first, so the times and damage behind the awards are current; this also
            // happens when the reply carries no reward.
            panel.initUI();
            const Value reward = reply.get("data").get("reward");
            if (reward.isNil()) return;
            // A reward of another shape is logged and not shown, while the refill above stands.
            if (!uieasy::isRewardSet(reward)) {
                logf(LogLevel::Warn, kLogTag, "silver sweep: reward is no reward set: {}",
                     reward.describe());
                return;
            }
            uieasy::showAwards(reward);
        });
}
