/*
 * Draws the guild boss screen from the cached event records and keeps it in step with them.
 * onCreate wires the buttons, calls readData, then builds the slots and runs the refresh methods,
 * which draw from round_, data_ and bosses_ together with the live records. After that, a timer
 * and the "guild_fb_data_update" message drive the same refreshes, so readData has to come first
 * whenever the round or the cache has changed. The battle list follows its own path: checkRecord
 * compares log times and rebuilds the rows only when there is something newer.
 */
#include "views/city/guild/guild_fb/guild_fb_view.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_fb/guild_fb_parts.h"

namespace {

const mvc::ViewRegistration<GuildFBView> kRegistration{GuildFBView::kViewName};

constexpr std::string_view kBossView = "city.guild.guild_fb.guild_fb_boss";
constexpr std::string_view kKillLogView = "city.guild.guild_fb.guild_fb_crusade_info";
constexpr std::string_view kRewardView = "city.guild.guild_fb.guild_fb_reward";
constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kHelpView = "common.help_view";
constexpr int64_t kHelpStart = 5300;
// Completes the message name subscribed to in onCreate, giving "push_functionType_1".
constexpr int64_t kStatusPush = 1;
constexpr double kFigureStep = 0.2;
constexpr double kFadeIn = 0.3;
constexpr int kTickTag = 1351;
// figure and addFigure find a slot's figure by this name, so a figure added under another name
// would be taken as missing and added twice.
constexpr std::string_view kFigureName = "boss_figure";

// Gives null when the node is missing or of another type, so callers test the result and skip that
// piece of the row.
template <class T>
T* child(engine::Node& parent, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(parent, name));
}

// Slots count from 0 in the code and from 1 in the layout: slot 0 is "panel_bg.node_boss_1".
std::string slotPath(int slot) {
    return formatText("panel_bg.node_boss_%s", slot + 1);
}

}  // namespace

void GuildFBView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_up.btn_end");
    btnRule_ = bind<engine::Button>("panel_up.btn_rule");
    labTime_ = bind<engine::Text>("panel_up.lab_time");
    btnRank_ = bind<engine::Button>("btn_paiming");
    btnKillLog_ = bind<engine::Button>("btn_tfxx");
    btnReward_ = bind<engine::Button>("btn_jlyl");
    labCrusadeTip_ = bind<engine::Text>("lab_crusade_tip");
    labMyRank_ = bind<engine::Text>("panel_rank.lab_my_rank");
    imgNoRank_ = bind<engine::ImageView>("panel_rank.img_no_rank");
    panelRecord_ = bind<engine::Widget>("panel_record");
    listRecord_ = bind<engine::ListView>("panel_record.li_record");
    panelTouch_ = bind<engine::Widget>("panel_record.panel_touch");
    recordTitle_ = bind<engine::Text>("panel_record.sm_fight_record");
    btnExtend_ = bind<engine::Button>("panel_record.btn_extend");
    templateRecord_ = bind<engine::Widget>("template_record");
    bottom_ = bind<engine::Node>("panel_bottom");
    for (int i = 0; i < guild_fb::kCount; ++i) {
        const std::string path = slotPath(i);
        slots_[static_cast<size_t>(i)] = {bind<engine::Widget>(path),
                                          bind<engine::ImageView>(path + ".img_name"),
                                          bind<engine::LoadingBar>(path + ".bar_schedule"),
                                          bind<engine::ImageView>(path + ".img_fucked")};
    }
}

void GuildFBView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void GuildFBView::onCreate(Args args) {
    // Comes before readData, so that an event record passed as the first argument is already in
    // place when the cache is read.
    guild_fb::adoptEventData(args, 0);
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        // toggleRecord moves both of these nodes, so their layout positions are saved before its
        // first call.
        touchLayoutY_ = panelTouch_->getPositionY();
        titleLayoutY_ = recordTitle_->getPositionY();
        templateRecord_->setVisible(false);
    }
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnRule_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rule", kHelpView, {makeMap({{"startId", kHelpStart}})});
    });
    widgetex::onClick(*btnRank_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_paiming", kRankView, {Value(game::RANK_TYPE["GuildInstanceGuild"])});
    });
    widgetex::onClick(*btnKillLog_, [this](const widgetex::ClickPayload&) { openKillLog(); });
    widgetex::onClick(*btnReward_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_jlyl", kRewardView, {Value(true)});
    });
    panelTouch_->setTouchEnabled(true);
    widgetex::onClick(*panelTouch_, [this](const widgetex::ClickPayload&) { toggleRecord(); });
    widgetex::onClick(*btnExtend_, [this](const widgetex::ClickPayload&) { toggleRecord(); });

    readData();
    buildSlots();
    refreshBossStates();
    refreshRank();
    refreshBottom();
    // The screen opens collapsed.
    expanded_ = true;
    // Flipping from true lands on collapsed and applies that geometry to the panel, the list, the
    // title and the button in one go.
    toggleRecord();
    // With no stored time, checkRecord fills the list at once, whatever the log holds.
    recordTime_.reset();
    checkRecord();

    // Drops a timer left by an earlier onCreate, which would otherwise tick alongside the new one.
    viewUnSchedule(kTickTag);
    viewSchedule([this] { tick(); }, 1, 1, kTickTag);
    // The battle list is not touched here; the next tick's checkRecord picks up new entries.
    regMsg("guild_fb_data_update", [this](std::string_view, Args) {
        readData();
        refreshBossStates();
        refreshRank();
        refreshBottom();
    });
    regMsg(formatText("push_functionType_%s", kStatusPush),
           [this](std::string_view, Args) { onStatusPush(); });
}

void GuildFBView::onRebuild() {
    // The view may be gone by the time the delayed callback runs, so it holds a weak handle and
    // locks it before use.
    engine::performWithDelay(
        *this,
        [weak = weakSelf()] {
            Ref<ViewBase> self = weak.lock();
            if (!self || !gGameNet) return;
            gGameNet->doServerLogic(
                "guildInstance/clientEnter",
                [](const Value& reply) {
                    const Value data = reply.get("data");
                    // A reply without data leaves the cache and the screen as they are.
                    if (data.isNil()) return;
                    // The cache is written before the message is posted, because the handler in
                    // onCreate reads it again through readData.
                    uieasy::setGuildFBServerData(data);
                    message::postMessage("guild_fb_data_update");
                },
                {}, ReplyOwner(self.get()));
        },
        0);
}

void GuildFBView::readData() {
    // The round is read first because the boss lookup below takes it. tick uses the same fallback
    // of 0, so a record without a round compares equal to round_ and does not look like a change
    // every second.
    round_ = guild_fb::guildRound(uieasy::guildFBBossState(), 0);
    data_ = uieasy::getGuildFBData();
    bosses_ = uieasy::guildFBRoundBosses(round_);
    const Value config = data_.get("instanceConfig");
    labCrusadeTip_->setString(
        langtool::formatStr(Value("guild_fb_reward_tip"), config.getInt("maxRewardRound", 0)));
    const Value begin = config.get("beginTimer");
    const Value end = config.get("endTimer");
    const std::string span = guild_fb::deviceTimeText(begin.toNumber()) + " - " +
                             guild_fb::deviceTimeText(end.toNumber());
    labTime_->setString(langtool::formatStr(Value("activity_duration"), span));
}

void GuildFBView::buildSlots() {
    for (int i = 0; i < guild_fb::kCount; ++i) {
        const Slot& s = slots_[static_cast<size_t>(i)];
        // The boss table is keyed from 1, so slot 0 reads key 1.
        const Value boss = bosses_.get(Value(int64_t{i + 1}));
        s.node->setVisible(boss.isTable());
        // A slot without a boss stays hidden and gets neither a tap handler nor a figure.
        if (!boss.isTable()) continue;
        const int64_t hero = uieasy::guildFBBossHeroId(boss);
        guild_fb::setPicture(*s.name, uieasy::guildFBBossDisplay(hero).getString("nameVerRes"));
        s.node->setTouchEnabled(true);
        const int64_t bossId = i + 1;
        widgetex::onClick(*s.node, [hero, bossId](const widgetex::ClickPayload&) {
            stackFromControl(formatText("node_boss_%s", bossId), kBossView,
                             {Value(hero), Value(bossId)});
        });
        // A rebuild after a battle strips the figures; a slot that still has one keeps it.
        if (figure(i)) continue;
        const WeakRef<ViewBase> weak = weakSelf();
        // The figures arrive one after another: slot 0 after 0.2 s, slot 4 after 1.0 s.
        engine::performWithDelay(
            *this,
            [weak, i] {
                if (auto* self = dynamic_cast<GuildFBView*>(weak.get())) self->addFigure(i);
            },
            kFigureStep * (i + 1));
    }
}

// Runs some time after buildSlots, so it checks everything again: another pending call may have
// added the figure already, and readData may have replaced bosses_ in between.
void GuildFBView::addFigure(int slot) {
    const Slot& s = slots_[static_cast<size_t>(slot)];
    if (nodetool::get(*s.node, kFigureName)) return;
    const Value boss = bosses_.get(Value(int64_t{slot + 1}));
    if (!boss.isTable()) return;
    Ref<engine::SkeletonAnimation> figure = guild_fb::bossFigure(
        uieasy::guildFBBossHeroId(boss), "scale", s.node->getContentSize().width / 2);
    if (!figure) return;
    figure->setName(std::string(kFigureName));
    // Starts invisible and fades in over 0.3 s.
    figure->setOpacity(0);
    figure->runAction(engine::actions::fadeIn(kFadeIn));
    s.node->addChild(figure);
    // Refreshes that ran before the figure existed skipped its tint and animation, so they are
    // applied now that it can be found by name.
    refreshBossStates();
}

// Null for a slot outside 0 to 4, and also for a valid slot whose figure has not been added yet.
engine::SkeletonAnimation* GuildFBView::figure(int slot) const {
    if (slot < 0 || slot >= guild_fb::kCount) return nullptr;
    return dynamic_cast<engine::SkeletonAnimation*>(
        nodetool::get(*slots_[static_cast<size_t>(slot)].node, kFigureName));
}

void GuildFBView::refreshBossStates() {
    const auto states = guild_fb::slotStates(bosses_, uieasy::guildFBBossState());
    for (int i = 0; i < guild_fb::kCount; ++i) {
        const Slot& s = slots_[static_cast<size_t>(i)];
        const guild_fb::SlotState& st = states[static_cast<size_t>(i)];
        s.bar->setPercent(st.percent);
        s.fucked->setVisible(!st.alive);
        // Only a living boss gets its opacity set; one that dies keeps the opacity it last had.
        if (st.alive) s.name->setOpacity(static_cast<uint8_t>(st.nameOpacity));
        engine::SkeletonAnimation* f = figure(i);
        // The bar and the defeat mark above are updated even while the figure is still to come.
        if (!f) continue;
        if (st.alive)
            f->setColor(st.grey ? engine::Color3B{100, 100, 100} : engine::Color3B{255, 255, 255});
        guild_fb::playOnce(*f, st.animation);
    }
}

void GuildFBView::refreshRank() {
    const Value rank = data_.get("rank");
    // The stored rank counts from 0, so 0 is shown as "1". Anything that is not a number becomes
    // -1, which hides the label and shows the no-rank picture.
    const int64_t r = rank.isNumber() ? rank.toInt() : -1;
    labMyRank_->setVisible(r >= 0);
    imgNoRank_->setVisible(r < 0);
    if (r >= 0) labMyRank_->setString(std::to_string(r + 1));
}

void GuildFBView::refreshBottom() {
    // The namespace is needed here: inside the method the bare name would find the method itself
    // instead of the shared helper.
    guild_fb::refreshBottom(*bottom_, round_, uieasy::guildFBPersonal(),
                            data_.get("instanceConfig"));
}

void GuildFBView::checkRecord() {
    const std::optional<double> newest = guild_fb::newestLogTime(uieasy::guildFBBattleLog());
    // Rebuilds when no time is stored yet or the log has a newer one. An empty log stores 0, so it
    // is not rebuilt on every tick, and a first entry at time 500 still passes as 500 > 0.
    if (!recordTime_ || (newest && *newest > *recordTime_)) {
        rebuildRecord();
        recordTime_ = newest ? *newest : 0;
    }
}

void GuildFBView::rebuildRecord() {
    double percent = listRecord_->getScrolledPercentVertical();
    // Only NaN differs from itself. A list with no scroll range can yield it through 0 / 0, and
    // jumping to NaN would misplace the content, so it becomes 0.
    if (percent != percent) percent = 0;
    listRecord_->removeAllItems();
    const auto rows =
        guild_fb::battleRecord(uieasy::guildFBBattleLog(), uieasy::guildFBBossState());
    for (const Value& entry : rows) {
        Ref<engine::Widget> row = nodetool::cloneShown(*templateRecord_);
        if (!row) continue;
        if (auto* lab = child<engine::Text>(*row, "lab_name"))
            lab->setString(entry.getString("playerName"));
        if (auto* lab = child<engine::Text>(*row, "lab_damage"))
            lab->setString(numberToText(entry.getNumber("damage", 0)));
        // The log entry holds just the boss id; the hero comes from bosses_, so the names are
        // right only if readData has loaded the round's bosses.
        const Value boss = bosses_.get(entry.get("bossId"));
        const int64_t hero = uieasy::guildFBBossHeroId(boss);
        const std::string bossName =
            langtool::getStr(tsv::commonRow("card", Value(hero)).getString("cardName"));
        if (auto* lab = child<engine::Text>(*row, "lab_desc"))
            lab->setString(langtool::formatStr(Value("guild_fb_to_boss_make_damage"), bossName));
        const Value at = entry.get("logEndTimer");
        if (auto* lab = child<engine::Text>(*row, "lab_time"))
            lab->setString(at.isNil() || (at.isString() && at.asString().empty())
                               ? std::string("???")
                               : uieasy::getTimeAgoStr(at));
        if (auto* button = child<engine::Button>(*row, "btn_detail")) {
            const Value heros = entry.get("pkData").get("heros");
            widgetex::onClick(*button, [heros, button](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["team"]), makeMap({{"heros", heros}}),
                                     button);
            });
        }
        listRecord_->pushBackCustomItem(row);
    }
    // The rows need their positions before the jump, since the percentage refers to the height of
    // the laid-out content.
    listRecord_->forceDoLayout();
    listRecord_->jumpToPercentVertical(percent);
}

void GuildFBView::toggleRecord() {
    double percent = listRecord_->getScrolledPercentVertical();
    if (percent != percent) percent = 0;
    expanded_ = !expanded_;
    // Works from the saved layout positions and not from the nodes' current ones, so repeated
    // toggling does not add up shifts.
    const guild_fb::RecordGeometry g =
        guild_fb::recordGeometry(expanded_, touchLayoutY_, titleLayoutY_);
    const double width = panelRecord_->getContentSize().width;
    panelRecord_->setContentSize({width, g.panelHeight});
    listRecord_->setContentSize({listRecord_->getContentSize().width, g.listHeight});
    panelTouch_->setPositionY(g.touchY);
    recordTitle_->setPositionY(g.titleY);
    btnExtend_->setPositionY(g.extendY);
    btnExtend_->setRotation(g.extendRotation);
    listRecord_->forceDoLayout();
    listRecord_->jumpToPercentVertical(percent);
}

void GuildFBView::tick() {
    // Boss states and personal counters are read live on every tick, but bosses_ and data_ change
    // only through readData. When the round moves they are loaded again before anything is drawn.
    if (guild_fb::guildRound(uieasy::guildFBBossState(), 0) != round_) readData();
    refreshBossStates();
    refreshRank();
    refreshBottom();
    checkRecord();
}

void GuildFBView::openKillLog() {
    // Checked before the request, so nothing is sent when the log screen cannot open.
    if (!viewBuilt(kKillLogView, "btn_tfxx", MissingView::Tip) || !gGameNet) return;
    gGameNet->doServerLogic(
        "guildInstance/clientGetBossDieLog",
        [](const Value& reply) {
            const Value data = reply.get("data");
            if (data.isNil()) return;
            // A missing "logs" table is treated like an empty one: the player gets a tip and no
            // empty screen.
            const ::Table* logs = data.get("logs").tablePtr();
            if (!logs || logs->length() == 0) {
                uieasy::showTip(langtool::getStr("guild_fb_tip_1"));
                return;
            }
            stackFromControl("btn_tfxx", kKillLogView, {data});
        },
        {}, ReplyOwner(this));
}

void GuildFBView::onStatusPush() {
    // The push by itself does not mean the player has left; while the host still reports a guild,
    // it is ignored.
    if (uieasy::hostInGuild()) return;
    // This view is on the stack being closed and may be gone after the call, so the code below
    // uses none of its members.
    if (gGameUI) gGameUI->closeAllStackUI();
    uieasy::showTip(langtool::getStr("guild_be_removed_guild"));
}
