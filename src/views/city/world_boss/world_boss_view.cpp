/*
 * Runs the lobby of a boss event: boss health, the player's own avatar, a weather backdrop, a
 * sliding rank panel and the way into the fight. onCreate takes the lobby data, wires the buttons,
 * builds the avatar and starts a two-state machine. After that a repeating schedule and two server
 * pushes keep the screen current. The event's status selects the machine's state through
 * checkCurrStateAccData, while the player's own state sits on nodeMy_ and follows fightCool in the
 * host's module data. A fight passes from goToFight, which walks the avatar and locks the button,
 * to launchFight, which collects bonuses and team and unlocks it again.
 */
#include "views/city/world_boss/world_boss_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/battle/module/map_placement.h"
#include "views/city/world_boss/world_boss_config.h"
#include "views/city/world_boss/world_boss_states.h"
#include "views/common/red_dot_manager.h"
#include "views/common/select_heros/select_heros_battle.h"
#include "views/common/select_heros/select_heros_data.h"

namespace wbc = world_boss_config;

namespace {

// Constructing this object during static initialisation registers the view under kViewName;
// nothing else here refers to it.
const mvc::ViewRegistration<WorldBossView> kRegistration{WorldBossView::kViewName};

constexpr std::string_view kTag = "[WorldBoss]";
constexpr std::string_view kGet = "worldBoss/get";
constexpr std::string_view kBuyDamageUp = "worldBoss/buyDamageUp";
constexpr std::string_view kClearFightCool = "worldBoss/clearFightCool";
constexpr std::string_view kClosePage = "worldBoss/closeWorldBossPage";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kHangUpView = "city.world_boss.world_boss_hang_up";
constexpr std::string_view kRuleView = "city.world_boss.world_boss_rule";
constexpr std::string_view kAwardView = "city.world_boss.world_boss_qxjj";
constexpr std::string_view kChatFloat = "city.chat.chat_float";
constexpr std::string_view kWeatherIcon = "pvp_yq/fyyw/tianqi_icon_%s.astc";
constexpr std::string_view kWeatherText = "ui_pvp_weather_label_%s";
// Module whose counters boughtBonuses reads, together with wbc::TimeID.
constexpr int64_t kTimesModule = 40;
// This value and the next limit how much of buildWeather runs per frame; setWeatherEffect hands
// both to asyncFor.
constexpr int kWeatherBudget = 10;
constexpr int kWeatherStepsPerFrame = 2;
constexpr engine::Vec2 kRedDotPos{129, 123};

// Keeps "not a number" apart from a real 0, so the caller can choose its own fallback with
// value_or.
std::optional<double> numberOf(const Value& v) {
    return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

// Turns anything that is not a table into nil, so callers need a single isTable test before
// reading fields.
Value worldBossModule() {
    const Value m = uieasy::hostModule(wbc::ModuleId);
    return m.isTable() ? m : Value();
}

// A missing host function, record or field counts as 0 kills. The result is clamped to
// 0..MaxKillTimes, so a count of -1 becomes 0 and one above the limit becomes the limit.
int64_t killTimes() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value daily = h.serverExInfo ? h.serverExInfo(wbc::ServerModuleId) : Value();
    const Value kills = daily.isTable() ? daily.get("dateKillBossTimes") : Value();
    const int64_t n = kills.isNumber() ? kills.toInt() : 0;
    return std::clamp<int64_t>(n, 0, wbc::MaxKillTimes);
}

// The fallback applies both when the setting is absent and when it holds something other than a
// number.
double settingNumber(std::string_view name, double fallback) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.asNumber() : fallback;
}

// Built anew for each opening of the selection screen, so the kill count is the one in force at
// that moment.
Value selectionOptions(const Value& data) {
    return makeMap({{"data", data.isTable() ? data.get("worldBossReward") : Value()},
                    {"killTimes", killTimes()}});
}

// The team is kept under wbc::instanceId, the id openSelection also gives the selection screen.
// The battle itself runs on an instance that depends on the weather, so one saved team serves all
// weathers. Without a store the result is nil, which hasHeroes and listOr accept.
Value savedTeam() {
    std::optional<select_heros_data::TeamStore> store =
        select_heros_data::reset(Value(wbc::instanceId), false);
    return store ? store->getSaveData() : Value();
}

// Just numeric entries count as heroes: {1: false, 2: 1001} is a team, while {1: false, 2: false}
// is treated like an empty one.
bool hasHeroes(const Value& team) {
    const Table* heros = team.isTable() ? team.get("heros").tablePtr() : nullptr;
    if (!heros) return false;
    bool any = false;
    heros->forEach([&](const Value&, const Value& v) { any = any || v.isNumber(); });
    return any;
}

// The result is a table in every case, so launchFight can iterate over it or pass it on without a
// check of its own.
Value listOr(const Value& team, std::string_view key) {
    const Value v = team.isTable() ? team.get(key) : Value();
    return v.isTable() ? v : makeTable();
}

}  // namespace

WorldBossView::WorldBossView() : crowd_(std::make_unique<WorldBossCrowd>(*this)) {}

// nodeMy_ is a counted reference, so the avatar node may live on after this destructor if
// something else holds it. It has to let go of its owner before the view is gone.
WorldBossView::~WorldBossView() {
    if (nodeMy_) nodeMy_->detachOwner();
}

// Nodes used repeatedly are kept in members, which later code dereferences without null checks.
// The calls further down drop their result and serve as a check of the layout.
void WorldBossView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnRule_ = bind<engine::Button>("btn_rule");
    btnAward_ = bind<engine::Button>("btn_award");
    panelSpine_ = bind("panel_spine");
    nodeHead_ = bind("node_boss_hp.node_head");
    barHp_ = bind<engine::LoadingBar>("node_boss_hp.bar_hp");
    labPercent_ = bind<engine::Text>("node_boss_hp.lab_percent");
    btnFight_ = bind<engine::Button>("node_fight_functions.btn_fight");
    panelBack_ = bind<engine::Widget>("node_fight_functions.btn_fight.panel_back");
    backCost_Node_ = bind("node_fight_functions.btn_fight.panel_back.node_cost");
    labBackTime_ = bind<engine::Text>("node_fight_functions.btn_fight.panel_back.lab_back_time");
    imgHangUp_ = bind<engine::Widget>("node_fight_functions.img_hang_up");
    imgHangUpBg_ = bind<engine::Widget>("node_fight_functions.img_hang_up_bg");
    panelGr_ = bind<engine::Widget>("node_fight_functions.panel_gr");
    grCost_ = bind("node_fight_functions.panel_gr.node_cost");
    labAddition_ = bind<engine::Text>("node_fight_functions.panel_gr.lab_addition");
    btnGj_ = bind<engine::Button>("node_fight_functions.btn_gj");
    btnArrange_ = bind<engine::Button>("node_fight_functions.btn_arrange");
    panelFightRank_ = bind<engine::Widget>("panel_fight_rank");
    rankBg_ = bind<engine::Widget>("panel_fight_rank.img_bg");
    btnRank_ = bind<engine::Button>("panel_fight_rank.btn_rank");
    imgArrow_ = bind<engine::Widget>("panel_fight_rank.btn_rank.img_arrow");
    panelBg_ = bind<engine::Widget>("panel_bg");
    // Layout names count from 1 and the array from 0: panel_bg_1 lands in slot 0 and panel_bg_3 in
    // slot 2. buildWeather picks its layers by these slots.
    for (int i = 0; i < 3; ++i)
        panelBgLayers_[i] = bind(formatText("panel_bg.panel_bg_%d", i + 1));
    panelWeather_ = bind<engine::Widget>("panel_weather");
    imgWeather_ = bind<engine::ImageView>("panel_weather.img_weather");
    labDetail_ = bind<engine::Text>("panel_weather.lab_detail");
    panelCantTouch_ = bind<engine::Widget>("panel_cant_touch");
    panelMsg_ = bind("panel_info.panel_msg");
    templateHead_ = bind("template_head");
    nodeTest_ = bind("node_test");
    // The states' parts, bound here so a renamed node fails at construction.
    bind<engine::Widget>("panel_up.img_title");
    bind<engine::ImageView>("panel_title.img_title");
    bind<engine::Text>("panel_count_down.lab_count_down");
    bind<engine::ImageView>("panel_count_down.img_tip");
    bind<engine::Text>("panel_info.lab_count");
    bind<engine::Text>("node_boss_hp.img_crazy_bt.lab_crazy_time");
    bind<engine::Button>("panel_fight_rank.btn_jt_rank");
    bind<engine::Button>("panel_fight_rank.btn_gr_rank");
    bind("panel_fight_rank.node_awards");
    bind<engine::Widget>("node_fight_functions.panel_jt");
    bind<engine::Text>("node_fight_functions.panel_jt.lab_jt_addtion");
    bind<engine::Text>("node_fight_functions.panel_jt.lab_count");
    bind<engine::ImageView>("img_rank");
    for (int i = 1; i <= 3; ++i)
        bind(formatText("img_rank.img_rank_%d", i));
    for (int i = 1; i <= wbc::MaxRankCount; ++i) {
        const std::string row = formatText("panel_fight_rank.panel_rank.rank_%d", i);
        bind<engine::Text>(row + ".lab_no");
        bind<engine::Text>(row + ".lab_name");
        bind<engine::Text>(row + ".lab_damage");
    }
    bind("img_bg");
}

void WorldBossView::onBeforeInit() {
    useParentAsBg_ = 3;
}

// The exit button is wired before the data is checked, and everything else after it, because the
// failure branch closes the view and returns early. The order below matters: settings and boss
// rows first, then the avatar, then the refresh calls that read them, and the state machine last.
void WorldBossView::onCreate(Args args) {
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Closing may drop the last outside reference to the view while this handler is still
        // running, so a local reference keeps it alive until the handler ends. The failure branch
        // below does the same.
        Ref<ViewBase> keep(this);
        onClose();
    });
    const Value data = args.empty() ? Value() : args[0];
    const uieasy::ScreenHost& host = uieasy::screenHost();
    const Value rows = host.serverTsv ? host.serverTsv("worldBoss") : Value();
    if (!data.isTable() || !rows.isTable()) {
        logf(LogLevel::Warn, kTag, "no lobby data or worldBoss rows: the lobby closes");
        Ref<ViewBase> keep(this);
        onClose();
        return;
    }
    data_ = data;
    // Difference between the local clock and the time stamped in the data: a stamp of 1000 read at
    // 1005 gives 5. Without a stamp the clock is subtracted from itself, which gives about 0. The
    // hang-up view receives this value.
    subTime_ = timetool::getTime() - numberOf(data_.get("time")).value_or(timetool::getTime());
    // Fallbacks apply if the settings are missing. attackAdd_ is in percentage points per bought
    // bonus and guildAdd_ in percentage points per fighting guild member; launchFight divides by
    // 100 to get fractions.
    backCost_ = settingNumber("WORLD_BOSS_CLEAR_COOL_COST_GOLD", 20);
    attackAdd_ = settingNumber("WORLD_BOSS_ATTACK_UP", 5);
    guildAdd_ = settingNumber("WORLD_BOSS_GUILD_MEMBER_ATTACK_UP", 1);
    dWorldBoss_ = rows;

    // Hidden before the state machine starts further down, so that a state entered there has the
    // last word on what is visible.
    for (std::string_view p : {"panel_info", "panel_title", "panel_fight_rank",
                               "node_fight_functions", "node_boss_hp", "panel_count_down"})
        if (engine::Node* n = part(p)) n->setVisible(false);
    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { goToFight(); });
    widgetex::onClick(*panelBack_, [this](const widgetex::ClickPayload&) { tapRevive(); });
    widgetex::onClick(*panelGr_, [this](const widgetex::ClickPayload&) { tapBonus(); });
    widgetex::onClick(*btnRank_, [this](const widgetex::ClickPayload&) { tapRankSlide(); });
    widgetex::onClick(*btnArrange_, [this](const widgetex::ClickPayload&) { tapArrange(); });
    const WeakRef<ViewBase> weak = weakSelf();
    widgetex::onClick(*btnGj_, [this, weak](const widgetex::ClickPayload&) {
        // The offset is read at the tap, but the view is opened through a zero delay, outside the
        // click handler. The weak reference is tested first because the callback writes to the
        // member hangUpView.
        const double sub = subTime_;
        engine::performWithDelay(
            *this,
            [this, weak, sub] {
                if (!weak.get()) return;
                hangUpView =
                    WeakRef<ViewBase>(stackFromControl("btn_gj", kHangUpView, {Value(sub)}).get());
            },
            0);
    });
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
        const Value reward = data_.get("worldBossReward");
        engine::performWithDelay(
            *this, [reward] { stackFromControl("btn_rule", kRuleView, {reward}); }, 0);
    });
    widgetex::onClick(*btnAward_, [this](const widgetex::ClickPayload&) {
        const Value reward = data_.get("worldBossReward");
        // Without reward data the award view stays shut, whereas the rule view above is opened
        // with whatever value is there, nil included.
        if (reward.isNil()) return;
        engine::performWithDelay(
            *this,
            [reward] {
                stackFromControl("btn_award", kAwardView, {reward, Value(killTimes())});
            },
            0);
    });
    if (gGameUI)
        if (Ref<ViewBase> chat = gGameUI->createView(kChatFloat, this)) chat->init({Value(true)});
    labDetail_->setTextAreaSize({kDetailWrap, 0});
    nodeTest_->setVisible(developerAids());
    if (developerAids()) {
        // These buttons force a lobby state directly, past the event's status. The next
        // checkCurrStateAccData moves the machine again if the status asks for another state. The
        // capture "code = code" makes a copy, since the name comes from a structured binding.
        for (const auto& [name, code] :
             {std::pair{"node_test.btn_test_wait", world_boss_lobby::Wait},
              std::pair{"node_test.btn_test_battle", world_boss_lobby::Battle}})
            if (auto* b = dynamic_cast<engine::Widget*>(part(name)))
                widgetex::onClick(*b, [this, code = code](const widgetex::ClickPayload&) {
                    fsm.changeState(Value(code));
                });
        if (auto* b = dynamic_cast<engine::Widget*>(part("node_test.btn_test_fight")))
            widgetex::onClick(*b, [this](const widgetex::ClickPayload&) { goToFight(); });
    }

    // Both push handlers get the first argument, or nil if there is none, and turn nil away
    // themselves.
    regMsg(wbc::PushEventName1,
           [this](std::string_view, Args a) { onStatusPush(a.empty() ? Value() : a[0]); });
    regMsg(wbc::PushEventName6,
           [this](std::string_view, Args a) { onRoomPush(a.empty() ? Value() : a[0]); });
    regMsg("world_boss_refresh_my_state", [this](std::string_view, Args) { refreshMyState(); });
    regMsg("world_boss_show_view", [this](std::string_view, Args) { showResourceNode(true); });

    // crowd_ is made once in the constructor, so a repeated onCreate would meet the old lists. The
    // figures are detached before the list is cleared, because clearing drops the references
    // needed to reach them.
    for (const Ref<WorldBossNPC>& npc : crowd_->NPCList)
        if (npc) npc->detachOwner();
    crowd_->NPCList.clear();
    crowd_->NPCUsed.clear();
    crowd_->NPCZOrderChange.clear();
    crowd_->ComeGo.clear();
    crowd_->ComeGoUI.clear();
    crowd_->pushPlayer = makeTable();
    crowd_->dropLoad();

    // An avatar left from an earlier run is taken off the panel first; otherwise two would stand
    // there after the addChild below.
    if (nodeMy_) {
        nodeMy_->detachOwner();
        nodeMy_->removeFromParent();
    }
    const Value player = uieasy::hostPlayer();
    const Value guild = host.guildInfo ? host.guildInfo() : Value();
    const Value avatar = player.get("avatar");
    const Value name = player.get("name");
    const Value guildName = guild.isTable() ? guild.get("name") : Value();
    // Each field has a default, so the avatar gets a complete record: picture 1, an empty name,
    // and a guild name only if the host also says the player is in a guild.
    const Value record = makeMap(
        {{"avatar", avatar.isNumber() ? avatar : Value(1)},
         {"name", name.isString() ? name : Value("")},
         {"guildName", guildName.isString() && uieasy::hostInGuild() ? guildName : Value("")}});
    // The avatar starts as Wait, and refreshMyState below turns it into a Ghost if a cooldown is
    // running. It must exist by then, since refreshMyState returns at once without it.
    nodeMy_ = WorldBossNPC::create(this, record, Value(WorldBossNPC::MyState::Wait));
    panelSpine_->addChild(nodeMy_);
    // The cost widget of the revive panel.
    backCost_Node_->removeAllChildren();
    if (Ref<engine::Node> cost = uieasy::createCYNCommonUI(
            Value(kGold), Value(backCost_),
            makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(backCost_Node_))},
                     {"scale", 0.5}})))
        backCost_Node_->addChild(cost);
    refreshGRAddition();
    refreshMyState();
    resetBoss();

    // The machine starts afresh, and both states must be added before checkCurrStateAccData, which
    // may switch to one of them at once. If the event has no usable status yet, no state is
    // entered here and a later status push does it.
    fsm = StateMachine();
    waitState = Ref<State>(new WordBossWaitState(this, world_boss_lobby::Wait));
    battleState = Ref<State>(new WordBossBattleState(this, world_boss_lobby::Battle));
    fsm.addState(waitState);
    fsm.addState(battleState);
    checkCurrStateAccData();

    viewSchedule(
        [this] {
            updatePerSecond();
            return true;
        },
        1, 0);
    panelCantTouch_->setVisible(false);
    // Makes isOpening report true until the timer below clears it after kEntranceSeconds.
    opening_ = true;
    engine::performWithDelay(
        *this, [this] { opening_ = false; }, kEntranceSeconds);
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    // The dot starts out lit only if a red dot manager exists and reports this type; with no
    // manager it starts dark.
    uieasy::addRedDot(
        btnAward_, kRedDotPos,
        manager && manager->isShowRedDot(Value(game::RED_DOT_TYPE["worldBossReward"])));
    // When the first-init flag is not set, fresh data is requested and the health bar is redrawn
    // once it has arrived.
    if (!onFirstInitFlag()) refreshViewData([this] { refreshBossHP(); });
}

// Forgetting the built weather matters: otherwise the next setWeatherEffect could take its
// "unchanged" path and skip building the decorations. The cast yields null if the wait state was
// never made, as when onCreate returned early.
void WorldBossView::onViewCleanup() {
    builtWeather_.reset();
    weatherBuiltOnce_ = false;
    crowd_->dropLoad();
    if (nodeMy_) nodeMy_->detachOwner();
    if (auto* wait = dynamic_cast<WordBossWaitState*>(waitState.get())) wait->removeRank3();
}

// Three things count as opening: the entrance timer, a refreshViewData request in flight, and a
// request the battle state has marked as pending.
bool WorldBossView::isOpening() const {
    const auto* battle = dynamic_cast<const WordBossBattleState*>(battleState.get());
    return opening_ || request_ || (battle && battle->request);
}

// The server is told that the page is closing before the base class closes it. No reply handler is
// passed, so nothing here waits for an answer.
void WorldBossView::onClose() {
    if (gGameNet) gGameNet->doServerLogic(kClosePage, nullptr, {});
    ViewBase::onClose();
}

// The host's live record comes first, with the event in its entry 1; the copy in data_ is used if
// that is missing. The result is either a table or nil, so isTable is the one check callers need.
Value WorldBossView::getCurrWorldBossStatus() const {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value record = h.serverExInfo ? h.serverExInfo(wbc::WBStatusServerModuleID) : Value();
    const Value event = record.isTable() ? record.get(1) : Value();
    if (event.isTable()) return event;
    const Value copy = data_.isTable() ? data_.get("worldBossStatus") : Value();
    return copy.isTable() ? copy : Value();
}

// Finds the boss for the event, preferring nextId over id: an event with id 3 and nextId 4 leads
// to row 4. The empty result means that the event, its row or the row's number is missing;
// resetBoss then does nothing and launchFight sends a nil bossId.
std::optional<int64_t> WorldBossView::getCurrBossId() const {
    const Value event = getCurrWorldBossStatus();
    if (!event.isTable() || !dWorldBoss_.isTable()) return std::nullopt;
    const Value key = event.get("nextId").isNil() ? event.get("id") : event.get("nextId");
    if (key.isNil()) return std::nullopt;
    Value row = dWorldBoss_.get(key);
    // If the rows are not keyed by this value, they are searched for a matching id field. The
    // isTable test on row keeps the first match, as the loop runs on over the remaining rows.
    if (!row.isTable())
        dWorldBoss_.asTable().forEach([&](const Value&, const Value& r) {
            if (!row.isTable() && r.isTable() && r.get("id") == key) row = r;
        });
    const Value card = row.isTable() ? row.get(4) : Value();
    if (!card.isNumber()) return std::nullopt;
    return card.toInt();
}

// Returns the guild bonus in percentage points and the number of fighters behind it. With
// guildAdd_ at 1, seven fighters give {7, 7}. A player without a guild id, or a guild without an
// entry, gives {0, 0}.
std::pair<double, int64_t> WorldBossView::getGuildAddAndLen() const {
    const Value player = uieasy::hostPlayer();
    const Value guildId = player.isTable() ? player.get("guildId") : Value();
    const Value fighters = data_.isTable() ? data_.get("guildFightMumber") : Value();
    int64_t n = 0;
    if (fighters.isTable() && !guildId.isNil()) {
        Value list = fighters.get(guildId);
        // Map keys come as texts from the server.
        if (!list.isTable() && guildId.isNumber())
            list = fighters.get(formatText("%d", guildId.toInt()));
        if (const Table* t = list.tablePtr()) n = static_cast<int64_t>(t->length());
    }
    return {static_cast<double>(n) * guildAdd_, n};
}

// How many damage bonuses the player has bought, 0 if the counter is absent. It sets both the
// bonus and the price of the next purchase.
double WorldBossView::boughtBonuses() const {
    const Value v = uieasy::getModelModulesData(Value(kTimesModule), Value(wbc::TimeID), Value(1));
    return v.isNumber() ? v.asNumber() : 0;
}

// Maps the event to a lobby state. Open with bossDie false means Battle, Open with bossDie true
// means Wait, and Close means Wait. Open without a boolean bossDie, or another status, leaves the
// machine as it is.
void WorldBossView::checkCurrStateAccData() {
    if (!data_.isTable()) return;
    const Value event = getCurrWorldBossStatus();
    if (!event.isTable() || event.get("status").isNil()) return;
    const Value status = event.get("status");
    const Value die = event.get("bossDie");
    const Value current = fsm.getCurrStateCode();
    std::optional<int64_t> to;
    if (status == Value(wbc::Status::Open)) {
        if (die.isBool()) to = die.truthy() ? world_boss_lobby::Wait : world_boss_lobby::Battle;
    } else if (status == Value(wbc::Status::Close)) {
        to = world_boss_lobby::Wait;
    }
    // Asking for the state already active is skipped, so repeated pushes do not enter it again.
    if (!to || current == Value(*to)) return;
    fsm.changeState(Value(*to));
}

// Answers from the status alone, without reading bossDie or the machine's current state. For
// another status it returns empty, which tapBonus and goToFight treat as not in battle because an
// empty optional differs from Battle.
std::optional<int64_t> WorldBossView::getCurrStateCodeAccData() {
    const Value event = getCurrWorldBossStatus();
    const Value status = event.isTable() ? event.get("status") : Value();
    if (status == Value(wbc::Status::Open)) return world_boss_lobby::Battle;
    if (status == Value(wbc::Status::Close)) return world_boss_lobby::Wait;
    checkCurrStateAccData();
    return std::nullopt;
}

// The push acts as a signal: its content is not read beyond the nil test. The status is fetched
// again through getCurrWorldBossStatus and copied into data_, which serves as the fallback when
// the host has no record.
void WorldBossView::onStatusPush(const Value& push) {
    if (push.isNil() || !data_.isTable()) return;
    data_.set("worldBossStatus", getCurrWorldBossStatus());
    checkCurrStateAccData();
}

// Pushes are dropped until the lobby data holds a bossInfo table. InType0 updates health and guild
// fighters: bossInfo is replaced only by a table, but the fighter list is overwritten with
// whatever came, nil included. InType1 and InType2 go to the crowd, and other types are ignored.
void WorldBossView::onRoomPush(const Value& push) {
    if (!data_.isTable() || !data_.get("bossInfo").isTable() || !push.isTable()) return;
    const Value in = push.get("functionInType");
    if (in == Value(wbc::PushEventName6_InType0)) {
        if (push.get("bossInfo").isTable()) data_.set("bossInfo", push.get("bossInfo"));
        data_.set("guildFightMumber", push.get("guildFightMumber"));
        refreshBossHP();
    } else if (in == Value(wbc::PushEventName6_InType1) ||
               in == Value(wbc::PushEventName6_InType2)) {
        crowd_->onRoomPush(push);
    }
}

void WorldBossView::updatePerSecond() {
    fsm.onUpdate();
    crowd_->tick();
    updateMyBackTime();
}

// Derives the avatar's state from fightCool, the time at which the cooldown ends. With fightCool
// 1030 at time 1000 the player is a Ghost; at 1030 or later, or with 0, the state is Wait. If
// fightCool is not a number, the avatar keeps its state. The state is compared before each change
// so that it is not entered twice.
void WorldBossView::refreshMyState() {
    if (!nodeMy_) return;
    const Value m = worldBossModule();
    bool ghost = nodeMy_->stateCode() == Value(WorldBossNPC::MyState::Ghost);
    const Value cool = m.isTable() ? m.get("fightCool") : Value();
    if (cool.isNumber()) {
        if (cool.asNumber() == 0 || cool.asNumber() <= timetool::getTime()) {
            if (nodeMy_->stateCode() != Value(WorldBossNPC::MyState::Wait))
                nodeMy_->changeState(WorldBossNPC::MyState::Wait);
            beginCountDown_ = false;
            ghost = false;
        } else {
            if (nodeMy_->stateCode() != Value(WorldBossNPC::MyState::Ghost))
                nodeMy_->changeState(WorldBossNPC::MyState::Ghost);
            // Lets updateMyBackTime run; while the flag is off, that method returns at once.
            beginCountDown_ = true;
            ghost = true;
        }
    }
    // While hook is set, the hang-up pictures take the place of the fight button. The revive panel
    // is hidden too, even for a Ghost.
    const bool hook = m.isTable() && m.get("hook").truthy();
    btnFight_->setVisible(!hook);
    btnFight_->setBright(!hook);
    imgHangUp_->setVisible(hook);
    imgHangUpBg_->setVisible(hook);
    panelBack_->setVisible(!hook && ghost);
    updateMyBackTime();
}

// Called on each tick and at the end of refreshMyState. It may call refreshMyState in turn, so it
// clears beginCountDown_ first; by then the cooldown is 0 or past, the flag stays off and the two
// methods do not go round in circles.
void WorldBossView::updateMyBackTime() {
    if (!beginCountDown_) return;
    const Value m = worldBossModule();
    const Value cool = m.isTable() ? m.get("fightCool") : Value();
    if (!cool.isNumber()) return;
    if (cool.asNumber() == 0) {
        beginCountDown_ = false;
        refreshMyState();
        return;
    }
    // Rounded up, so 29.2 seconds left shows as 30s.
    const int64_t left = static_cast<int64_t>(std::ceil(cool.asNumber() - timetool::getTime()));
    labBackTime_->setString(formatText("%ds", left));
    // Not reached the moment the time is up: 0.4 seconds past the end still rounds up to 0. A
    // value below 0 means at least a full second has passed, so refreshMyState is sure to find the
    // cooldown over.
    if (left < 0) {
        beginCountDown_ = false;
        refreshMyState();
    }
}

// Only a Ghost can be revived. The path is confirm box, currency check, server call and then
// refreshMyState, which reads the new cooldown. The cost is captured at the tap, so the amount
// shown and the amount checked are the same. Each later step looks the view up again, as it may
// have closed meanwhile.
void WorldBossView::tapRevive() {
    if (!nodeMy_ || nodeMy_->stateCode() != Value(WorldBossNPC::MyState::Ghost)) return;
    const WeakRef<ViewBase> weak = weakSelf();
    const double cost = backCost_;
    uieasy::showMessageBox(makeMap(
        {{"content", langtool::formatStr(Value("tip_player_reborn"), static_cast<int64_t>(cost))},
         {"yesText", "sm_confirm"},
         {"noText", "sm_cancel"},
         {"autoClose", true},
         {"yesCb", Value::function([weak, cost](Args) {
              uieasy::checkCurrencyEnoughAndCall(Value(kGold), Value(cost), [weak] {
                  auto* self = dynamic_cast<WorldBossView*>(weak.get());
                  if (!self || !gGameNet) return;
                  gGameNet->doServerLogic(
                      kClearFightCool,
                      [weak](const Value&) {
                          if (auto* s = dynamic_cast<WorldBossView*>(weak.get()))
                              s->refreshMyState();
                      },
                      {}, ReplyOwner(self));
              });
              return Value();
          })},
         {"noCb", true}}));
}

// The price depends on how many bonuses are already bought, so it is looked up again after each
// purchase. If there is no price for that count, the cost node stays empty. Three bonuses at 5
// points each make 15 percent in the label.
void WorldBossView::refreshGRAddition() {
    const double bought = boughtBonuses();
    grCost_->removeAllChildren();
    if (const std::optional<uieasy::Price> price =
            uieasy::getPriceByID(Value(wbc::PriceID), Value(bought)))
        if (Ref<engine::Node> cost = uieasy::createCYNCommonUI(
                price->currency, Value(price->amount),
                makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(grCost_))},
                         {"fontSize", 27},
                         {"scale", 0.5},
                         {"color", uieasy::parts::colorList(ui::TEXT_COLOR[14])},
                         {"offset", 5}})))
            grCost_->addChild(cost);
    labAddition_->setString(formatText(":%s%%", Value(bought * attackAdd_).describe()));
}

void WorldBossView::tapBonus() {
    // Bonuses are sold only while the event is open; otherwise a tip is shown and no purchase
    // starts.
    if (getCurrStateCodeAccData() != world_boss_lobby::Battle) {
        uieasy::showTip(langtool::getStr("world_boss_tip_is_not_in_battle"));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // The first callback runs after the purchase check and does nothing unless pay is true. The
    // effect and the new price wait for the server's reply, because the bought count comes from
    // module data and not from a local counter.
    uieasy::buySomethingTimesCheck(
        Value(wbc::TimeID), Value(wbc::PriceID), makeTable(),
        [weak](bool pay) {
            auto* self = dynamic_cast<WorldBossView*>(weak.get());
            if (!pay || !self || !gGameNet) return;
            gGameNet->doServerLogic(
                kBuyDamageUp,
                [weak](const Value&) {
                    auto* s = dynamic_cast<WorldBossView*>(weak.get());
                    if (!s) return;
                    if (s->nodeMy()) s->nodeMy()->playAdditionEff();
                    s->refreshGRAddition();
                },
                {}, ReplyOwner(self));
        },
        [](double, double) { return langtool::getStr("world_boss_gr_addition_tip"); },
        [](double amount, const std::string&, double, double) {
            return langtool::formatStr(Value("tip_person_add"), static_cast<int64_t>(amount));
        });
}

// The options are put together now, while the screen itself is opened through a zero delay. By
// then the view may be gone, hence the weak lookup before selectHerosView is written.
void WorldBossView::openSelection() {
    const WeakRef<ViewBase> weak = weakSelf();
    const Value options = selectionOptions(data_);
    engine::performWithDelay(
        *this,
        [weak, options] {
            auto* self = dynamic_cast<WorldBossView*>(weak.get());
            if (!self || !gGameUI) return;
            self->selectHerosView = WeakRef<ViewBase>(
                gGameUI->stackUI(kSelectHeros, {Value(wbc::instanceId), options}).get());
        },
        0);
}

// Needs boss data but no running battle, so the team can be arranged while the lobby is waiting.
void WorldBossView::tapArrange() {
    if (!data_.isTable() || !data_.get("bossInfo").isTable()) return;
    openSelection();
}

// Checks come in this order: no fight already under way, event open, player not a Ghost, and a
// saved team with heroes. A closed event gives a tip, a Ghost's tap is ignored silently, and a
// missing team gives a tip and opens the selection.
void WorldBossView::goToFight() {
    if (!nodeMy_ || fightLocked_) return;
    if (getCurrStateCodeAccData() != world_boss_lobby::Battle) {
        uieasy::showTip(langtool::getStr("world_boss_tip_is_not_in_battle"));
        return;
    }
    if (nodeMy_->stateCode() == Value(WorldBossNPC::MyState::Ghost)) return;
    if (!hasHeroes(savedTeam())) {
        uieasy::showTip(langtool::getStr("need_heros_2_fight"));
        openSelection();
        return;
    }
    nodeMy_->changeState(WorldBossNPC::State::Find, Value(WorldBossNPC::MyState::Battle));
    // Walking time is distance divided by speed: 200 units at a speed of 100 take 2 seconds. If
    // the avatar is already at or beyond the target height, max turns the negative result into 0
    // and the fight starts without a wait.
    const double t = std::max(0.0, (wbc::MyBattlePos.y - nodeMy_->getPosition().y) / wbc::MySpeed);
    // Both the flag and the button stay locked during the walk, so a second tap cannot schedule
    // another fight; launchFight undoes both.
    fightLocked_ = true;
    btnFight_->setTouchEnabled(false);
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak] {
            if (auto* s = dynamic_cast<WorldBossView*>(weak.get())) s->launchFight();
        },
        t);
}

// Runs after the walk and reads boss, team and bonuses again, since they may have changed since
// the tap. Each way out must call release, or the fight button would stay dead.
void WorldBossView::launchFight() {
    auto release = [this] {
        fightLocked_ = false;
        btnFight_->setTouchEnabled(true);
    };
    const Value boss = data_.isTable() ? data_.get("bossInfo") : Value();
    if (!boss.isTable()) {
        release();
        return;
    }
    const auto [guildBonus, fighters] = getGuildAddAndLen();
    (void)fighters;
    // Percentage points become fractions here: three bonuses at 5 points give 0.15, and a guild
    // bonus of 7 gives 0.07. Both travel separately in addData, own bonus first.
    const double oneAdd = boughtBonuses() * attackAdd_ / 100;
    const double jtAdd = guildBonus / 100;
    const Value team = savedTeam();
    if (!hasHeroes(team)) {
        uieasy::showTip(langtool::getStr("need_heros_2_fight"));
        release();
        return;
    }
    // Missing weather counts as 1, the same default that setWeatherEffect uses for the backdrop.
    const Value weather = boss.get("weather").isNil() ? Value(1) : boss.get("weather");
    const std::optional<int64_t> bossId = getCurrBossId();
    FightLaunchContext context;
    context.params = makeMap({{"bossId", bossId ? Value(*bossId) : Value()},
                              {"hp", boss.get("hpMax")},
                              {"hpNow", boss.get("hp")},
                              {"addData", makeList({Value(oneAdd), Value(jtAdd)})},
                              {"level", boss.get("level")},
                              {"weather", weather},
                              {"killTimes", killTimes()}});
    // The weather chooses the battle's instance, while the team still comes from the store under
    // wbc::instanceId.
    context.instanceId = Value(wbc::instanceOfWeather(weather));
    context.choiceTeam = listOr(team, "heros");
    // Turns the list of ids into a set keyed by id: [11, 12] becomes {11: true, 12: true}. Empty
    // slots are skipped.
    Value reinforcements = makeTable();
    listOr(team, "reinforcements").asTable().forEachIndex([&](int64_t, const Value& id) {
        if (!id.isNil()) reinforcements.set(id, Value(true));
    });
    context.reinforcements = reinforcements;
    context.choosePlan = listOr(team, "plan");
    context.chioceZJTeam = listOr(team, "extra");
    context.onClose2 = [] {};
    uieasy::playSound(ui::SOUND_NAME["battle_start"]);
    // The context is moved away here and must not be read afterwards.
    select_heros_battle::goFight(std::move(context));
    release();
}

// One request runs at a time; a call made meanwhile returns at once and its done callback is
// dropped. A reply without a data table keeps the old data_ but still runs done. Since request_ is
// cleared after done, a refresh started from inside done is turned away.
void WorldBossView::refreshViewData(std::function<void()> done) {
    if (request_ || !gGameNet) return;
    request_ = true;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        kGet,
        [weak, done](const Value& reply) {
            auto* s = dynamic_cast<WorldBossView*>(weak.get());
            if (!s) return;
            if (reply.get("data").isTable()) s->data_ = reply.get("data");
            if (done) done();
            s->request_ = false;
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // A failed request must clear the flag as well, or later refreshes would be refused.
            if (auto* s = dynamic_cast<WorldBossView*>(weak.get())) s->request_ = false;
            return false;
        },
        {}, ReplyOwner(this));
}

// Without a boss id the head already shown stays. With an id but no bossInfo the old head is
// removed and none replaces it.
void WorldBossView::resetBoss() {
    const std::optional<int64_t> id = getCurrBossId();
    if (!id) return;
    nodeHead_->removeAllChildren();
    if (!data_.get("bossInfo").isTable()) return;
    uieasy::HeroHeadShowOptions options;
    // The portrait number is derived from the boss id: id 1234 gives 101234.
    options.avatar = Value(*id + 100000);
    if (Ref<engine::Widget> head = uieasy::createHeroHeadShow(Value(*id), options)) {
        head->setName("boss_head");
        head->setScale(kHeadScale);
        nodeHead_->addChild(head);
    }
}

// Health of 4500 out of 18000 gives 25 and the text 25.00%. Missing numbers or a maximum of 0,
// which would divide by zero, leave the bar as it was.
void WorldBossView::refreshBossHP() {
    const Value boss = data_.isTable() ? data_.get("bossInfo") : Value();
    if (!boss.isTable()) return;
    const Value hp = boss.get("hp");
    const Value max = boss.get("hpMax");
    if (!hp.isNumber() || !max.isNumber() || max.asNumber() == 0) return;
    const double p = hp.asNumber() / max.asNumber() * 100;
    barHp_->setPercent(p);
    labPercent_->setString(formatText("%.2f%%", p));
}

// Stops a slide still in progress, so quick taps do not leave two moves competing. The targets are
// absolute, so an interrupted slide still ends in the right place. With a background 400 wide and
// a margin of 20, x goes between -20 and -410, a shift of the width less 10.
void WorldBossView::tapRankSlide() {
    panelFightRank_->stopAllActions();
    const double m = wbc::margin();
    const double y = panelFightRank_->getPosition().y;
    rankOut_ = !rankOut_;
    const double x = rankOut_ ? 10 - rankBg_->getContentSize().width - m : -m;
    panelFightRank_->runAction(engine::actions::moveTo(kSlideSeconds, {x, y}));
    imgArrow_->setRotation(rankOut_ ? 270 : 90);
}

void WorldBossView::hideWeatherEffect() {
    panelBg_->setVisible(false);
    panelWeather_->setVisible(false);
}

void WorldBossView::setWeatherEffect() {
    labDetail_->setString("");
    const Value boss = data_.isTable() ? data_.get("bossInfo") : Value();
    const Value sent = boss.isTable() ? boss.get("weather") : Value();
    const int64_t w = sent.isNumber() ? sent.toInt() : 1;
    // Must be worked out before builtWeather_ is overwritten below. The separate flag tells
    // "nothing built yet" from a remembered weather.
    const bool unchanged = weatherBuiltOnce_ && builtWeather_ == std::optional<int64_t>(w);
    // Weather numbers start at 1 and index Weather2INSID after subtracting 1, so the valid range
    // runs from 1 to the table's size.
    const bool known = w >= 1 && w <= static_cast<int64_t>(wbc::Weather2INSID.size());
    if (!known) {
        // The unknown weather is remembered too, so a later return to a known one counts as a
        // change and rebuilds the layers emptied here.
        builtWeather_ = w;
        weatherBuiltOnce_ = true;
        hideWeatherEffect();
        for (engine::Node* layer : panelBgLayers_)
            layer->removeAllChildren();
        return;
    }
    labDetail_->setString(langtool::getStr(formatText(kWeatherText, w)));
    imgWeather_->loadTexture(formatText(kWeatherIcon, w));
    // Done even when the weather is unchanged, because hideWeatherEffect may have hidden the
    // panels since.
    panelBg_->setVisible(true);
    panelWeather_->setVisible(true);
    // The same weather keeps its decorations; another one replaces them.
    if (unchanged) return;
    // Recorded before the build starts, so another call with the same weather during the build
    // does not start it a second time.
    builtWeather_ = w;
    weatherBuiltOnce_ = true;
    for (engine::Node* layer : panelBgLayers_)
        layer->removeAllChildren();
    const int64_t instance = wbc::Weather2INSID[static_cast<size_t>(w - 1)];
    const Value mapRes = tsv::commonRow("instance", Value(instance)).get("mapRes");
    const Value row = mapRes.isString() ? tsv::dataRow("map_info", mapRes) : Value();
    // Without a map row the layers stay empty and only the icon and text show the weather. Past
    // this line mapRes is known to be a string, which asString below relies on.
    if (!row.isTable()) return;
    std::string name(mapRes.asString());
    const WeakRef<ViewBase> weak = weakSelf();
    // Row and name are copied into the task, since it continues over later frames when the locals
    // here are gone.
    asyncFor([this, row, name]() { return buildWeather(row, name); },
             [weak](double, AsyncLoad::Reason) {
                 if (auto* s = dynamic_cast<WorldBossView*>(weak.get()))
                     s->panelBg_->setVisible(true);
             },
             kWeatherBudget, kWeatherStepsPerFrame);
}

// A coroutine, so its arguments are taken by value: references to the caller's locals would dangle
// after the first suspension.
engine::Task WorldBossView::buildWeather(Value row, std::string mapName) {
    const Value tile = row.get("tile");
    // Four kinds of pendant share three layers: longPendant and frontPendant both go into layer 2,
    // in that order.
    const std::pair<std::string_view, int> layers[] = {
        {"closePendant", 0}, {"midPendant", 1}, {"longPendant", 2}, {"frontPendant", 2}};
    for (const auto& [field, index] : layers) {
        map_placement::addPart(mapName, row.get(Value(field)), map_placement::PartKind::Decoration,
                               *panelBgLayers_[index], tile);
        // Gives control back after each part, so the decorations are not all built in one go.
        co_await asyncYeild();
    }
}

engine::Node* WorldBossView::avatarLayer() {
    return panelSpine_;
}

// Null when no state is active or when the active one is not a crowd state, so the caller has to
// check.
WorldBossCrowdState* WorldBossView::crowdState() {
    return dynamic_cast<WorldBossCrowdState*>(fsm.getCurrState());
}

// Runs the given task through this view's own asyncFor, the same way the weather is built.
void WorldBossView::startTask(AsyncLoad::Body body, AsyncLoad::DoneFn done, int budget,
                              int stepsPerFrame) {
    asyncFor(std::move(body), std::move(done), budget, stepsPerFrame);
}

engine::Node* WorldBossView::comeGoPanel() {
    return panelMsg_;
}

engine::Node* WorldBossView::comeGoTemplate() {
    return templateHead_;
}

// Nil until the host has a player table.
Value WorldBossView::ownPlayerId() {
    const Value player = uieasy::hostPlayer();
    return player.isTable() ? player.get("playerId") : Value();
}

// Acts only on the player's own avatar and ignores other figures. The node leaves its parent
// before the reference is dropped, as this may be the last one; npc must not be used afterwards.
// With nodeMy_ empty, goToFight, tapRevive and refreshMyState return early.
void WorldBossView::removeNPC(WorldBossNPC* npc) {
    if (npc == nodeMy_.get()) {
        nodeMy_->removeFromParent();
        nodeMy_ = nullptr;
    }
}
