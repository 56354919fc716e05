/*
 * Shows one boss and starts its fights. onCreate() fixes heroId_ and bossId_, while readData()
 * caches round_ and boss_ and has to run before refreshBottom(), which uses round_. HP is not
 * cached: refreshBossInfo() reads it from the shared event state on each call. Refreshes come from
 * onCreate(), from a repeating timer through tick() and from the "guild_fb_data_update" message.
 * The figure joins after the first refresh, so refreshBossInfo() has to cope without one.
 */
#include "views/city/guild/guild_fb/guild_fb_boss_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/guild/guild_fb/guild_fb_parts.h"
#include "views/city/guild/guild_fb/guild_fb_rules.h"

namespace {

const mvc::ViewRegistration<GuildFBBossView> kRegistration{GuildFBBossView::kViewName};

constexpr std::string_view kDetailView = "city.guild.guild_fb.guild_fb_boss_detail";
constexpr std::string_view kReportView = "city.guild.guild_fb.guild_fb_damage_report";
constexpr std::string_view kRewardView = "city.guild.guild_fb.guild_fb_reward";
constexpr int64_t kDamageRank = 22;
constexpr double kHeadScale = 0.9;
constexpr double kRewardScale = 0.65;
constexpr int kTickTag = 1352;
constexpr std::string_view kFigureName = "boss_figure";

// Reads an argument by position. One that is absent or no number gives def, so a view stacked
// without arguments gets hero -1 and boss 0.
int64_t argInt(Args args, size_t i, int64_t def) {
    return args.size() > i && args[i].isNumber() ? args[i].toInt() : def;
}

// Shows the tip itself, so fight() and simulate() need only return on false.
bool eventOpen() {
    if (uieasy::checkCityJTFBIsOpen()) return true;
    uieasy::showTip(langtool::getStr("guild_is_not_open_tip"));
    return false;
}

}  // namespace

void GuildFBBossView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_up.btn_end");
    imgName_ = bind<engine::ImageView>("panel_up.img_name");
    imgBg_ = bind<engine::ImageView>("img_bg");
    panelSpine_ = bind<engine::Widget>("panel_spine");
    nodeIcon_ = bind<engine::Node>("panel_boss_info.node_icon");
    labHp_ = bind<engine::Text>("panel_boss_info.lab_hp");
    barHp_ = bind<engine::LoadingBar>("panel_boss_info.bar_hp");
    labScore_ = bind<engine::Text>("panel_boss_info.lab_score");
    nodeAllReward_ = bind<engine::Node>("panel_boss_info.node_cursade_reward");
    nodeKillReward_ = bind<engine::Node>("panel_boss_info.node_kill_reward");
    labTip_ = bind<engine::Text>("lab_tip");
    btnBossDetail_ = bind<engine::Button>("btn_boss_detail");
    btnReport_ = bind<engine::Button>("btn_report");
    btnReward_ = bind<engine::Button>("btn_reward");
    btnSimulate_ = bind<engine::Button>("btn_simulate");
    btnFight_ = bind<engine::Button>("btn_fight");
    panelTest_ = bind<engine::Widget>("panel_test");
    btnFastFight_ = bind<engine::Button>("panel_test.btn_fast_fight");
    inputDamage_ = bind<engine::TextField>("panel_test.input_damage");
    bottom_ = bind<engine::Node>("panel_bottom");
}

void GuildFBBossView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void GuildFBBossView::onCreate(Args args) {
    if (onFirstInitFlag()) addSwallowTouchLayer(SwallowTap::ignore());
    heroId_ = argInt(args, 0, -1);
    bossId_ = argInt(args, 1, 0);
    // Has to precede the reads below, so that they already see event data passed from argument 2
    // on.
    guild_fb::adoptEventData(args, 2);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnReward_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_reward", kRewardView, {Value(false)});
    });
    widgetex::onClick(*btnBossDetail_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_boss_detail", kDetailView, {Value(heroId_)});
    });
    widgetex::onClick(*btnReport_, [this](const widgetex::ClickPayload&) { report(); });
    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { fight(); });
    widgetex::onClick(*btnSimulate_, [this](const widgetex::ClickPayload&) { simulate(); });
    panelTest_->setVisible(developerAids());
    // The handler is attached only with the developer aids on; otherwise no tap leads to
    // fastFight().
    if (developerAids())
        widgetex::onClick(*btnFastFight_, [this](const widgetex::ClickPayload&) { fastFight(); });

    const Value row = uieasy::guildFBBossDisplay(heroId_);
    // Emptied first, so a repeated onCreate() does not add a second head over the first.
    nodeIcon_->removeAllChildren();
    uieasy::HeroHeadShowOptions head;
    head.avatar = Value(uieasy::getAvatarID(heroId_, 1));
    if (Ref<engine::Widget> icon = uieasy::createHeroHeadShow(Value(heroId_), head)) {
        icon->setScale(kHeadScale);
        nodeIcon_->addChild(icon);
    }
    guild_fb::setPicture(*imgName_, row.getString("nameHorRes"));
    guild_fb::setPicture(*imgBg_, row.getString("bossBg"));
    // readData() goes first because it sets the round that refreshBottom() draws. On a first
    // opening there is no figure yet, so refreshBossInfo() updates just the HP text and bar here;
    // the state of the fight button follows from addFigure().
    readData();
    refreshBossInfo();
    refreshBottom();
    btnSimulate_->setEnabled(true);

    const WeakRef<ViewBase> weak = weakSelf();
    // The figure is added from a delayed call, after the rest of the view has been filled. The
    // weak reference makes the call do nothing if the view has closed by then.
    engine::performWithDelay(
        *this,
        [weak] {
            if (auto* self = dynamic_cast<GuildFBBossView*>(weak.get())) self->addFigure();
        },
        0);
    // Removing the timer by its tag first keeps a repeated onCreate() from leaving two of them
    // running.
    viewUnSchedule(kTickTag);
    viewSchedule([this] { tick(); }, 1, 1, kTickTag);
    // Unlike tick(), this reads the boss again even when the round is the same, since new event
    // data can change score or rewards within a round.
    regMsg("guild_fb_data_update", [this](std::string_view, Args) {
        readData();
        refreshBossInfo();
        refreshBottom();
    });
}

// Round 1 is passed as the fallback. boss_ need not be a table afterwards, which is why fight()
// and simulate() test isTable() before they copy it.
void GuildFBBossView::readData() {
    round_ = guild_fb::guildRound(uieasy::guildFBBossState(), 1);
    boss_ = uieasy::guildFBBoss(round_, bossId_);
    const Value config = uieasy::getGuildFBData().get("instanceConfig");
    labScore_->setString(numberToText(boss_.getNumber("scoreC", 0)));
    labTip_->setString(
        langtool::formatStr(Value("guild_fb_reward_tip"), config.getInt("maxRewardRound", 0)));
    guild_fb::rewardIcons(*nodeAllReward_, boss_.get("allMemberReward"), kRewardScale);
    guild_fb::rewardIcons(*nodeKillReward_, boss_.get("killReward"), kRewardScale);
}

// Looked up by name each time instead of being kept in a field, so no pointer can outlast the
// node. Null until addFigure() has added it.
engine::SkeletonAnimation* GuildFBBossView::figure() const {
    return dynamic_cast<engine::SkeletonAnimation*>(panelSpine_->getChildByName(kFigureName));
}

// The first test keeps a repeated onCreate() from adding a second figure. The closing refresh is
// needed because earlier ones stopped at the missing figure and so never set its animation, its
// colour or the fight button.
void GuildFBBossView::addFigure() {
    if (figure()) return;
    Ref<engine::SkeletonAnimation> f =
        guild_fb::bossFigure(heroId_, "bossInfoScale", panelSpine_->getContentSize().width / 2);
    if (f) {
        f->setName(std::string(kFigureName));
        panelSpine_->addChild(f);
    }
    refreshBossInfo();
}

void GuildFBBossView::refreshBossInfo() {
    const Value state = uieasy::guildFBBossState();
    const double hp = uieasy::guildFBBossHp(state, bossId_);
    const double max = uieasy::guildFBBossHpMax(state, bossId_);
    labHp_->setString(numberToText(hp) + "/" + numberToText(max));
    // The test avoids a division by zero while no maximum is known. 250 of 1000 gives 25, and the
    // clamp keeps HP above the maximum at 100.
    barHp_->setPercent(max > 0 ? std::clamp(hp / max * 100, 0.0, 100.0) : 0);
    engine::SkeletonAnimation* f = figure();
    if (!f) return;
    // A dead boss ends here: the button goes off, and canFight() is not asked, as it could
    // otherwise switch the button on again.
    if (hp <= 0) {
        guild_fb::playOnce(*f, "die");
        btnFight_->setEnabled(false);
        return;
    }
    guild_fb::playOnce(*f, "stand");
    // A boss that cannot be fought yet still stands but is tinted grey. White has to be set
    // explicitly, because the same figure stays in place when the boss unlocks.
    const bool can = guild_fb::canFight(state, bossId_);
    f->setColor(can ? engine::Color3B{255, 255, 255} : engine::Color3B{100, 100, 100});
    btnFight_->setEnabled(can);
}

void GuildFBBossView::refreshBottom() {
    guild_fb::refreshBottom(*bottom_, round_, uieasy::guildFBPersonal(),
                            uieasy::getGuildFBData().get("instanceConfig"));
}

// The round can move on while the view is open. Score and rewards belong to a round, so they are
// read again only when it differs from the cached one; HP and the bottom bar are redrawn on each
// tick.
void GuildFBBossView::tick() {
    if (guild_fb::guildRound(uieasy::guildFBBossState(), 1) != round_) readData();
    refreshBossInfo();
    refreshBottom();
}

// Tests the event first and the challenges left second, so a closed event is the reason shown when
// both apply. The fight itself is not started here: the hero selection receives the boss's
// instance id and the parameters.
void GuildFBBossView::fight() {
    if (!eventOpen()) return;
    if (guild_fb::noChallengesLeft(uieasy::guildFBPersonal())) {
        uieasy::showTip(langtool::getStr("guild_fb_no_times_tip"));
        return;
    }
    const Value state = uieasy::guildFBBossState();
    // The copy keeps the added "round" field out of the cached boss_. Without a boss record an
    // empty table takes its place, so the set still has a target.
    Value record = boss_.isTable() ? boss_.deepCopy() : makeTable();
    record.set("round", Value(round_));
    const Value params = makeMap({{"fight", true},
                                  {"hpNow", uieasy::guildFBBossHp(state, bossId_)},
                                  {"hp", uieasy::guildFBBossHpMax(state, bossId_)},
                                  {"guild_instance", record}});
    stackFromControl("btn_fight", kSelectView, {boss_.get("instanceId"), params});
}

// Needs the event open but no challenge left, and marks the parameters with isTest. Both HP values
// are the maximum: a boss at 200 of 1000 is simulated with 1000 of 1000.
void GuildFBBossView::simulate() {
    if (!eventOpen()) return;
    const Value state = uieasy::guildFBBossState();
    const double max = uieasy::guildFBBossHpMax(state, bossId_);
    const Value params =
        makeMap({{"fight", true},
                 {"isTest", true},
                 {"hpNow", max},
                 {"hp", max},
                 {"guild_instance", boss_.isTable() ? boss_.deepCopy() : makeTable()}});
    stackFromControl("btn_simulate", kSelectView, {boss_.get("instanceId"), params});
}

// The view test comes before the request, so no ranking is fetched for a report that cannot be
// opened.
void GuildFBBossView::report() {
    if (!viewBuilt(kReportView, "btn_report", MissingView::Tip) || !gGameNet) return;
    const Value personal = uieasy::guildFBPersonal();
    const Value guild = uieasy::screenHost().guildInfo ? uieasy::screenHost().guildInfo() : Value();
    // Takes an id as text or as a number, so both forms give the same key: configId 7 and guildId
    // "12" make "7_12". The second key joins round and boss, "2_3" for boss 3 of round 2.
    auto text = [](const Value& v) {
        return v.isString() ? std::string(v.asString()) : numberToText(v.toNumber());
    };
    const std::string arg1 = text(personal.get("configId")) + "_" + text(guild.get("guildId"));
    const std::string arg2 = std::to_string(round_) + "_" + std::to_string(bossId_);
    // Copied into locals so that the reply does not touch the view, and the report names the round
    // that was asked for even if tick() has moved on since.
    const int64_t hero = heroId_, boss = bossId_, round = round_;
    gGameNet->doServerLogic(
        "rankList/clientGetRankList",
        [hero, boss, round](const Value& reply) {
            // A reply without data ends silently, while one with a missing or empty list tells the
            // player through a tip.
            const Value data = reply.get("data");
            if (data.isNil()) return;
            const ::Table* list = data.get("list").tablePtr();
            if (!list || list->length() == 0) {
                uieasy::showTip(langtool::getStr("guild_fb_tip_2"));
                return;
            }
            stackFromControl("btn_report", kReportView,
                             {Value(hero), Value(boss), Value(round), data});
        },
        {Value(kDamageRank), Value(arg1), Value(arg2)}, ReplyOwner(this));
}

// Plays a whole fight as two requests: start, and from its reply end, with the same boss, round
// and hero plus the typed damage.
void GuildFBBossView::fastFight() {
    if (!gGameNet) return;
    const Value used = uieasy::guildFBPersonal().get("heros");
    const std::vector<int64_t> owned = guild_fb::ownedHeroIds();
    std::optional<int64_t> hero;
    // Picks the first owned hero not yet used: with 5, 8 and 9 owned and 5 used it takes 8. If all
    // are used, nothing is sent.
    for (int64_t id : owned) {
        bool taken = false;
        if (const ::Table* t = used.tablePtr())
            t->forEachIndex([&](int64_t, const Value& h) { taken = taken || h.toNumber() == id; });
        if (!taken) {
            hero = id;
            break;
        }
    }
    if (!hero) return;
    const Value heros = makeList({*hero});
    // Damage, boss and round are read once, before the first request, so typing or a round change
    // in between cannot make end differ from start.
    const Value damage(uieasy::margs::dataNumber(Value(inputDamage_->getString()), 0));
    const Value boss(bossId_), round(round_);
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogic(
        "guildInstance/start",
        [weak, boss, round, heros, damage](const Value&) {
            // The second request needs the view as its reply owner, so it goes out only while the
            // view still exists.
            Ref<ViewBase> self = weak.lock();
            if (!self || !gGameNet) return;
            gGameNet->doServerLogic(
                "guildInstance/end",
                [weak](const Value&) {
                    if (auto* v = dynamic_cast<GuildFBBossView*>(weak.get())) v->refreshBottom();
                },
                {boss, round, heros, damage}, ReplyOwner(self.get()));
        },
        {boss, round, heros}, ReplyOwner(this));
}
