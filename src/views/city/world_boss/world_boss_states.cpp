/*
 * Drives the world boss lobby by writing to named parts of WorldBossView, one state object per
 * phase. The wait state reads the current event, where `nextId` takes precedence over `id`, and
 * once the end time has passed it reloads the view's data and switches or re-enters the state, or
 * closes the view. The battle state fetches the personal and then the guild ranking into dRank,
 * cuts both with world_boss_rank::window, and refreshRankUI draws the chosen page from there. Both
 * states keep tick counters that decide when the crowd gets a new random target. Delayed actions
 * and ranking replies find the view again through a weak reference, since it may be gone by then.
 */
#include "views/city/world_boss/world_boss_states.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/world_boss/world_boss_config.h"
#include "views/city/world_boss/world_boss_view.h"

namespace wbc = world_boss_config;
using NPC = WorldBossNPC;

namespace {

constexpr std::string_view kRankList = "rankList/clientGetRankList";
constexpr std::string_view kGuildFighters = "worldBoss/getGuildFightMember";
constexpr std::string_view kGuildListView = "city.world_boss.world_boss_guild_list";
// Both states move the same panel_info, so each sets its own height on entry.
constexpr double kWaitInfoY = 920;
constexpr double kBattleInfoY = 560;
constexpr double kAwardScale = 0.5;
constexpr double kAwardGap = 10;
constexpr double kPodiumScale = 0.7;
constexpr double kPodiumLift = 30;

// A missing or non-numeric end time becomes the fallback 0, which the clocks treat as no end time
// at all.
double numberOr(const Value& v, double fallback) {
    return v.isNumber() ? v.asNumber() : fallback;
}

std::string textOf(const Value& v) {
    if (v.isNumber()) return formatText("%d", v.toInt());
    return v.isNil() ? std::string() : v.describe();
}

// Gives null for a null view, an unknown path or a node of another type. Callers test the result,
// so a part absent from the layout is skipped rather than fatal.
template <class T = engine::Node>
T* partOf(WorldBossView* view, std::string_view path) {
    return view ? dynamic_cast<T*>(view->part(path)) : nullptr;
}

void setShown(WorldBossView* view, std::string_view path, bool shown) {
    if (engine::Node* n = partOf(view, path)) n->setVisible(shown);
}

void placeInfo(WorldBossView* view, double y) {
    if (engine::Node* info = partOf(view, "panel_info")) {
        info->setPositionY(y);
        info->setVisible(true);
    }
}

void setBg(WorldBossView* view, std::string_view picture) {
    if (auto* bg = partOf<engine::ImageView>(view, "img_bg")) bg->loadTexture(picture);
}

// Every crowd avatar in none of the kept codes changes to the code (with the argument).
void steerCrowd(WorldBossView* view, std::initializer_list<int64_t> keep, int64_t to,
                Value arg = Value()) {
    // The loop runs over a copy whose Refs hold the avatars, so a state change that alters the
    // crowd's own list can neither break the iteration nor free the avatar in use.
    if (!view) return;
    const std::vector<Ref<NPC>> list = view->crowd().NPCList;
    for (const Ref<NPC>& npc : list) {
        if (!npc) continue;
        const Value code = npc->stateCode();
        bool kept = false;
        for (int64_t k : keep)
            kept = kept || code == Value(k);
        if (!kept) npc->changeState(to, arg);
    }
}

size_t crowdSize(WorldBossView* view) {
    return view ? view->crowd().NPCList.size() : 0;
}

double now() {
    return timetool::getTime();
}

}  // namespace

namespace world_boss_rank {

Value window(const Value& my, const Value& list) {
    const Value rank = my.isTable() ? my.get("rank") : Value();
    const int64_t r = rank.isNumber() ? rank.toInt() + 1 : 10000;
    const int64_t c = r >= 5 && r <= 20 ? r : 4;
    Value out = makeTable();
    const Table* t = list.tablePtr();
    if (!t) return out;
    for (int64_t i = c - 3; i <= c; ++i) {
        Value line = t->get(i);
        // Missing places are skipped and the rest appended, so the result has no gaps; `no` keeps
        // the true place even when the index in the window differs.
        if (!line.isTable()) continue;
        // The copy keeps `no` and `isMy` out of the caller's list, whose lines would otherwise be
        // changed by drawing them.
        line = Value(line.asTable().shallowCopy());
        line.set("no", Value(i));
        if (i == r) line.set("isMy", Value(true));
        out.asTable().append(line);
    }
    return out;
}

// A band is {first, last, rewards}, and a last place of 0 or less leaves it open at the end. With
// {1, 1, A}, {2, 3, B} and {11, 0, C}, place 3 gives B, place 50 gives C and place 5 gives nil.
Value bandReward(const Value& bands, int64_t place) {
    const Table* t = bands.tablePtr();
    if (!t) return Value();
    Value found;
    t->forEachIndex([&](int64_t, const Value& band) {
        // The walk goes on after a match, so this test is what makes the first matching band win.
        if (!found.isNil() || !band.isTable()) return;
        const Value first = band.get(1);
        const Value last = band.get(2);
        if (!first.isNumber() || !last.isNumber()) return;
        // A matching band without a reward table yields an empty table, not nil, so it still
        // counts as found and stops later bands from matching.
        if (first.asNumber() <= place && (last.asNumber() >= place || last.asNumber() <= 0))
            found = band.get(3).isTable() ? band.get(3) : makeTable();
    });
    return found;
}

}  // namespace world_boss_rank

// The limit rises as the end comes nearer: 700 seconds left gives MaxNPC - 15, 500 gives MaxNPC -
// 10, and 300 or less, including 0 and negative values, gives MaxNPC.
int64_t waitCrowdUpperBound(double r) {
    if (r <= 300) return wbc::MaxNPC;
    if (r <= 420) return wbc::MaxNPC - 5;
    if (r <= 600) return wbc::MaxNPC - 10;
    return wbc::MaxNPC - 15;
}

// ---- wait ----

WordBossWaitState::WordBossWaitState(WorldBossView* view, int64_t code)
    : State(Value(code)), view_(view) {
    if (!view_) logf(LogLevel::Debug, "[WorldBoss]", "[warn]:view state is nil");
}

// The podium avatars were created with this state as their owner and may outlive it in the scene
// tree, so they are detached before the state goes.
WordBossWaitState::~WordBossWaitState() {
    removeRank3();
}

Value WordBossWaitState::lobbyStateCode() const {
    return view_ ? view_->fsm.getCurrStateCode() : Value();
}

// The avatar is found by pointer, and one not on the podium is ignored. Erasing comes last because
// the Ref in podium_ keeps the avatar alive through the two calls before it; the iterator is
// invalid afterwards, hence the immediate return.
void WordBossWaitState::removeNPC(WorldBossNPC* npc) {
    for (auto it = podium_.begin(); it != podium_.end(); ++it)
        if (it->get() == npc) {
            npc->detachOwner();
            npc->removeFromParent();
            podium_.erase(it);
            return;
        }
}

// The optional first argument is true when onUpdate re-enters this state after the clock of an
// event with only an `id` ran out. resetForChange uses it to tell that case from an ordinary
// change of state.
void WordBossWaitState::onEnter(Args args) {
    if (!view_) return;
    const bool flag = !args.empty() && args[0].truthy();
    setShown(view_, "panel_up.img_title", true);
    if (view_->fsm.getLastState() == nullptr)
        reset(flag);
    else
        resetForChange(flag);
    setShown(view_, "panel_title", true);
    setShown(view_, "panel_count_down", true);
    placeInfo(view_, kWaitInfoY);
    refreshTitle();
    setRank3();
    setBg(view_, WorldBossView::kWaitBg);
    view_->hideWeatherEffect();
}

// First entry into the lobby: there is no earlier phase to animate away from, so the crowd goes
// straight to Wait. The boss is replaced only when a next one is announced.
void WordBossWaitState::reset(bool) {
    const Value event = view_->getCurrWorldBossStatus();
    if (event.isTable() && !event.get("nextId").isNil()) view_->resetBoss();
    steerCrowd(view_, {NPC::State::Ghost}, NPC::State::Wait);
    NPCChangeCD = wbc::NPCCountChange();
    view_->crowd().randomNPCRange(wbc::MaxNPC - 10);
}

// Picks the crowd's reaction from the event. With `nextId` and the flag, the new boss appears at
// once and the crowd then goes looking for it; with `nextId` alone, the crowd dies first and the
// boss is replaced two seconds later. With only `id`, the crowd celebrates a dead boss or stands
// by. Ghosts are left alone in every case.
void WordBossWaitState::resetForChange(bool flag) {
    const Value event = view_->getCurrWorldBossStatus();
    const bool next = event.isTable() && !event.get("nextId").isNil();
    const bool id = event.isTable() && !event.get("id").isNil();
    const WeakRef<ViewBase> weak = view_->weakSelf();
    engine::Node* root = view_->getResourceNode();
    if (next && flag) {
        view_->resetBoss();
        // Without avatars there is nothing to animate, so this leaves before the touch-blocking
        // panel is shown.
        if (view_->crowd().NPCList.empty()) return;
        setShown(view_, "panel_cant_touch", true);
        if (root)
            engine::performWithDelay(
                *root,
                [weak] {
                    // The view may have closed during the delay; the weak reference then gives
                    // null and the cast passes it on.
                    auto* v = dynamic_cast<WorldBossView*>(weak.get());
                    if (!v) return;
                    // Avatars already waiting are kept as they are. The others enter Find with
                    // Wait as the argument.
                    steerCrowd(v, {NPC::State::Ghost, NPC::State::Wait}, NPC::State::Find,
                               Value(NPC::State::Wait));
                    setShown(v, "panel_cant_touch", false);
                },
                0.5);
    } else if (next) {
        steerCrowd(view_, {NPC::State::Ghost, NPC::State::Die}, NPC::State::Die);
        if (root)
            engine::performWithDelay(
                *root,
                [weak] {
                    auto* v = dynamic_cast<WorldBossView*>(weak.get());
                    if (!v) return;
                    v->resetBoss();
                    // The state is looked up through the view instead of capturing `this`, so the
                    // callback depends only on the view still being there. The title is redrawn
                    // here because the boss has just been replaced, after onEnter's own
                    // refreshTitle.
                    if (auto* s = dynamic_cast<WordBossWaitState*>(v->waitState.get()))
                        s->refreshTitle();
                    setShown(v, "panel_cant_touch", false);
                },
                2);
    } else if (id && event.get("bossDie").truthy()) {
        steerCrowd(view_, {NPC::State::Ghost, NPC::State::Die}, NPC::State::Celebrate);
    } else if (id) {
        steerCrowd(view_, {NPC::State::Ghost, NPC::State::Die}, NPC::State::StandBy);
    }
    NPCChangeCD = wbc::NPCCountChange();
}

void WordBossWaitState::refreshTitle() {
    if (!view_) return;
    if (auto* title = partOf<engine::ImageView>(view_, "panel_title.img_title")) {
        const std::optional<int64_t> boss = view_->getCurrBossId();
        const std::optional<std::string_view> picture =
            boss ? wbc::bossTitlePicture(Value(*boss)) : std::nullopt;
        // Without a current boss, or without a picture for it, the title is hidden rather than
        // left showing the previous boss.
        title->setVisible(picture.has_value());
        if (picture) title->loadTexture(*picture);
    }
    const Value event = view_->getCurrWorldBossStatus();
    // An event with neither id leaves the tip's picture unchanged.
    if (auto* tip = partOf<engine::ImageView>(view_, "panel_count_down.img_tip")) {
        if (event.isTable() && !event.get("nextId").isNil())
            tip->loadTexture(wbc::WaitCountDown);
        else if (event.isTable() && !event.get("id").isNil())
            tip->loadTexture(wbc::WaitAwardCountDown);
    }
}

// Detaching comes first so that no avatar can call back into this state while it is being taken
// off the podium or afterwards.
void WordBossWaitState::removeRank3() {
    for (const Ref<NPC>& npc : podium_) {
        if (!npc) continue;
        npc->detachOwner();
        npc->removeFromParent();
    }
    podium_.clear();
}

// Rebuilds the podium from the first three records of the view's `list`. The podium is hidden up
// front, so when there is no list it stays hidden. A missing record leaves its place empty without
// shifting the others.
void WordBossWaitState::setRank3() {
    auto* podium = partOf<engine::Widget>(view_, "img_rank");
    if (!podium) return;
    podium->setVisible(false);
    const Value data = view_->data();
    const Value list = data.isTable() ? data.get("list") : Value();
    if (!list.isTable()) return;
    removeRank3();
    for (int64_t i = 1; i <= 3; ++i) {
        const Value record = list.get(i);
        if (!record.isTable()) continue;
        Ref<NPC> npc = NPC::create(this, record, Value(NPC::State::StandBy));
        engine::Node* mark = partOf(view_, formatText("img_rank.img_rank_%d", i));
        // The mark gives the avatar's place, raised by kPodiumLift: a mark at (100, 40) puts it at
        // (100, 70).
        const engine::Vec2 at = mark ? mark->getPosition() : engine::Vec2{};
        npc->setPosition({at.x, at.y + kPodiumLift});
        npc->setScale(kPodiumScale);
        npc->setName(formatText("rank3_%d", i));
        podium->addChild(npc);
        // podium_ keeps a second reference beside the parent's, which removeRank3 and removeNPC
        // need to find the avatar again.
        podium_.push_back(npc);
    }
    podium->setVisible(true);
}

// One tick: crowd count, clock, phase change, then the crowd target. With an end time of 1000 and
// a time of 990, r is 10 and the clock shows ten seconds; at 1005, r is -5 and the clock stays at
// zero while the end is handled.
void WordBossWaitState::onUpdate() {
    if (!view_) return;
    if (auto* count = partOf<engine::Text>(view_, "panel_info.lab_count"))
        count->setString(formatText(": %d", static_cast<int64_t>(crowdSize(view_))));
    const Value event = view_->getCurrWorldBossStatus();
    double r = 0;
    if (event.isTable()) {
        const double e = numberOr(event.get("endTimer"), 0);
        r = e - now();
        auto* clock = partOf<engine::Text>(view_, "panel_count_down.lab_count_down");
        // The test e > 0 keeps an event without an end time from counting as expired; its clock
        // just shows zeros.
        if (r < 0 && e > 0) {
            if (clock) clock->setString("00:00:00");
            WorldBossView* v = view_;
            if (!event.get("nextId").isNil()) {
                // The fight is entered only once the end lies more than ten seconds back, so at r
                // = -5 the lobby still waits. The state changes in the callback of the data
                // refresh, so that onEnter of the battle state reads the new data.
                if (r < -10)
                    v->refreshViewData(
                        [v] { v->fsm.changeState(Value(world_boss_lobby::Battle)); });
            } else if (!event.get("id").isNil()) {
                // Re-enters the wait state with the flag set, which lets resetForChange bring in
                // the next boss without the dying scene.
                v->refreshViewData(
                    [v] { v->fsm.changeState(Value(world_boss_lobby::Wait), true); });
            } else {
                // The event names no boss at all, so the lobby closes. The Ref holds the view
                // until this method has returned, and the return skips the crowd step, which would
                // work on a closed view.
                Ref<ViewBase> keep(v);
                v->onClose();
                return;
            }
        } else if (clock) {
            clock->setString(r < 0 ? std::string("00:00:00")
                                   : timetool::number2FormatClock(Value(r)));
        }
    }
    // The cooldown counts ticks, not seconds as such: a value of 3 is counted down over three
    // ticks and the fourth draws a new target. Without an event r is still 0, so the limit is
    // MaxNPC.
    if (NPCChangeCD > 0) {
        --NPCChangeCD;
    } else {
        NPCChangeCD = wbc::NPCCountChange();
        view_->crowd().randomNPCRange(waitCrowdUpperBound(r));
    }
}

// img_rank isn't hidden here; the battle state hides it on entry.
void WordBossWaitState::onExit(Args) {
    if (!view_) return;
    setShown(view_, "panel_info", false);
    setShown(view_, "panel_title", false);
    setShown(view_, "panel_count_down", false);
    removeRank3();
}

// ---- battle ----

WordBossBattleState::WordBossBattleState(WorldBossView* view, int64_t code)
    : State(Value(code)), view_(view) {
    if (!view_) {
        logf(LogLevel::Debug, "[WorldBoss]", "[warn]:view state is nil");
        return;
    }
    // The handlers keep `this`, so the state has to exist for as long as the buttons can be
    // tapped.
    for (bool guild : {true, false})
        if (auto* b = partOf<engine::Button>(
                view_, guild ? "panel_fight_rank.btn_jt_rank" : "panel_fight_rank.btn_gr_rank"))
            widgetex::onClick(
                *b, [this, guild](const widgetex::ClickPayload&) { changeRankPage(guild); });
    // Starts on the personal page and puts both buttons into matching states before the first
    // ranking has arrived.
    changeRankPage(false);
    if (auto* clock = partOf<engine::Text>(view_, "node_boss_hp.img_crazy_bt.lab_crazy_time"))
        clock->setString("0");
    if (auto* jt = partOf<engine::Widget>(view_, "node_fight_functions.panel_jt"))
        widgetex::onClick(*jt, [this](const widgetex::ClickPayload&) { tapGuildFighters(); });
}

// Membership is checked before the request, so a player without a guild gets a tip and no server
// call is made. A reply without data opens nothing.
void WordBossBattleState::tapGuildFighters() {
    if (!uieasy::hostInGuild()) {
        uieasy::showTip(langtool::getStr("tip_player_not_in_guild"));
        return;
    }
    if (!gGameNet || !view_) return;
    gGameNet->doServerLogic(
        kGuildFighters,
        [](const Value& reply) {
            const Value data = reply.get("data");
            if (data.isNil()) return;
            stackFromControl("panel_jt", kGuildListView, {data});
        },
        {}, ReplyOwner(view_));
}

void WordBossBattleState::onEnter(Args) {
    if (!view_) return;
    setShown(view_, "panel_up.img_title", false);
    if (view_->fsm.getLastState() == nullptr)
        reset();
    else
        resetForChange();
    setShown(view_, "panel_fight_rank", true);
    setShown(view_, "node_fight_functions", true);
    setShown(view_, "node_boss_hp", true);
    setShown(view_, "img_rank", false);
    placeInfo(view_, kBattleInfoY);
    view_->refreshMyState();
    view_->refreshBossHP();
    // Set together with the immediate refresh so that the first periodic one comes a full interval
    // later.
    RankUpdateCD = wbc::RankUpdateCD;
    refreshRank();
    setBg(view_, WorldBossView::kBattleBg);
    const WeakRef<ViewBase> weak = view_->weakSelf();
    engine::performWithDelay(
        *view_,
        [weak] {
            // The lobby may have left the battle within the delay. Without the state check, the
            // weather could start after the wait state had hidden it.
            auto* v = dynamic_cast<WorldBossView*>(weak.get());
            if (v && v->fsm.getCurrStateCode() == Value(world_boss_lobby::Battle))
                v->setWeatherEffect();
        },
        0.1);
}

void WordBossBattleState::reset() {
    NPCChangeCD = wbc::NPCCountChange();
    view_->crowd().randomNPCRange(wbc::MaxNPC, wbc::MinNPC);
}

// Does the same as a first entry, then sends all avatars that are neither ghosts nor already
// fighting into Find with Battle as the argument.
void WordBossBattleState::resetForChange() {
    reset();
    steerCrowd(view_, {NPC::State::Ghost, NPC::State::Battle}, NPC::State::Find,
               Value(NPC::State::Battle));
}

// Each new avatar has an even chance of starting as a ghost or in Wait.
std::optional<int64_t> WordBossBattleState::getNPCInitState() {
    return NPC::evenChance() ? NPC::State::Ghost : NPC::State::Wait;
}

void WordBossBattleState::refreshJTAddition() {
    const auto [bonus, n] = view_->getGuildAddAndLen();
    if (auto* t = partOf<engine::Text>(view_, "node_fight_functions.panel_jt.lab_jt_addtion"))
        t->setString(formatText("%s%%", Value(bonus).describe()));
    if (auto* t = partOf<engine::Text>(view_, "node_fight_functions.panel_jt.lab_count"))
        t->setString(formatText("%d%s", n, langtool::getStr("people")));
}

// Unlike the wait state's tick, this one doesn't change the lobby's state when time runs out; the
// clock just stays at zero. The guild bonus is redrawn on each tick, while the ranking and the
// crowd follow their own cooldowns.
void WordBossBattleState::onUpdate() {
    if (!view_) return;
    refreshJTAddition();
    if (auto* count = partOf<engine::Text>(view_, "panel_info.lab_count"))
        count->setString(formatText(":%d", static_cast<int64_t>(crowdSize(view_))));
    const Value event = view_->getCurrWorldBossStatus();
    if (view_->data().isTable() && event.isTable())
        if (auto* clock = partOf<engine::Text>(view_, "node_boss_hp.img_crazy_bt.lab_crazy_time")) {
            const double e = numberOr(event.get("endTimer"), 0);
            const double r = e - now();
            clock->setString(r < 0 || e <= 0 ? std::string("00:00:00")
                                             : timetool::number2FormatClock(Value(r)));
        }
    if (RankUpdateCD > 0) {
        --RankUpdateCD;
    } else {
        RankUpdateCD = wbc::RankUpdateCD;
        refreshRank();
    }
    if (NPCChangeCD > 0) {
        --NPCChangeCD;
    } else {
        NPCChangeCD = wbc::NPCCountChange();
        view_->crowd().randomNPCRange(wbc::MaxNPC, wbc::MinNPC);
    }
}

// Fetches the personal ranking and, from its reply, the guild ranking. `request` stays true across
// both calls, so a periodic refresh that falls due meanwhile does nothing.
void WordBossBattleState::refreshRank() {
    if (request || !gGameNet || !view_) return;
    request = true;
    const uint64_t serial = ++serial_;
    const WeakRef<ViewBase> weak = view_->weakSelf();
    // Gives the state only if the view still exists and this request is the latest one. If request
    // 3 is under way and onExit raises the serial to 4, the next entry sends request 5; a late
    // reply to 3 then finds no state and can't clear the flag that belongs to 5.
    auto state = [weak, serial]() -> WordBossBattleState* {
        auto* v = dynamic_cast<WorldBossView*>(weak.get());
        auto* s = v ? dynamic_cast<WordBossBattleState*>(v->battleState.get()) : nullptr;
        return s && s->serial_ == serial && s->request ? s : nullptr;
    };
    // Shared by both calls. Releasing the flag lets the next periodic refresh try again; otherwise
    // the ranking would stand still until the state is left.
    auto fail = [state](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
        if (WordBossBattleState* s = state()) s->request = false;
        return false;
    };
    gGameNet->doServerLogicWithErrorHandle(
        kRankList,
        [state, fail, weak](const Value& reply) {
            WordBossBattleState* s = state();
            if (!s) return;
            const Value data = reply.get("data");
            if (!data.isTable() || !data.get("my").isTable() || !data.get("list").isTable()) {
                s->request = false;
                return;
            }
            // The personal lines are stored now but drawn only after a valid guild reply, or
            // earlier if the player changes the page.
            s->dRank.set("my", data.get("my"));
            s->dRank.set("person", world_boss_rank::window(data.get("my"), data.get("list")));
            // state() has just confirmed that the view exists, so weak.get() gives a live owner
            // for the second call.
            gGameNet->doServerLogicWithErrorHandle(
                kRankList,
                [state](const Value& reply2) {
                    WordBossBattleState* s2 = state();
                    if (!s2) return;
                    const Value d = reply2.get("data");
                    if (d.isTable() && d.get("my").isTable() && d.get("list").isTable()) {
                        s2->dRank.set("myGuild", d.get("my"));
                        s2->dRank.set("guild", world_boss_rank::window(d.get("my"), d.get("list")));
                        s2->refreshRankUI();
                    }
                    // Released even when the guild reply is malformed; dRank then keeps its
                    // previous guild lines.
                    s2->request = false;
                },
                fail, {Value(wbc::RankType2), Value(0), Value(0)}, ReplyOwner(weak.get()));
        },
        fail, {Value(wbc::RankType1), Value(0), Value(0)}, ReplyOwner(view_));
}

void WordBossBattleState::changeRankPage(bool guild) {
    guildPage_ = guild;
    for (bool g : {true, false}) {
        auto* b = partOf<engine::Button>(
            view_, g ? "panel_fight_rank.btn_jt_rank" : "panel_fight_rank.btn_gr_rank");
        if (!b) continue;
        const bool selected = g == guild;
        // The chosen page's button is disabled, so tapping it again can't trigger another redraw.
        // The label is expected to be the button's first child and is left uncoloured if it isn't
        // a text.
        b->setEnabled(!selected);
        b->setBright(!selected);
        if (!b->getChildren().empty())
            if (auto* label = dynamic_cast<engine::Text*>(b->getChildren().front().get())) {
                label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[selected ? 24 : 8]));
                label->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[12]), 2);
            }
    }
    refreshRankUI();
}

// Draws the selected page from dRank and the view's reward tables without asking the server, which
// is why changing pages is immediate. Before the first reply dRank is empty, and all rows are
// hidden.
void WordBossBattleState::refreshRankUI() {
    if (!view_ || !view_->data().isTable()) return;
    const Value reward = view_->data().get("worldBossReward");
    const Value lines = dRank.get(guildPage_ ? "guild" : "person");
    const Value bands =
        reward.isTable() ? reward.get(guildPage_ ? wbc::AwardType::JunTuan : wbc::AwardType::Person)
                         : Value();
    const Value own = dRank.get(guildPage_ ? "myGuild" : "my");
    for (int64_t i = 1; i <= wbc::MaxRankCount; ++i) {
        const std::string at = formatText("panel_fight_rank.panel_rank.rank_%d", i);
        engine::Node* row = partOf(view_, at);
        if (!row) continue;
        const Value line = lines.isTable() ? lines.get(i) : Value();
        // Rows are reused between pages, so one without a line must be hidden or it would keep the
        // other page's text.
        row->setVisible(line.isTable());
        if (!line.isTable()) continue;
        const ui::Color colour = ui::TEXT_COLOR[line.get("isMy").truthy() ? 11 : 1];
        const std::pair<std::string_view, std::string> texts[] = {
            {"lab_no", line.get("no").isNil() ? "0" : textOf(line.get("no"))},
            {"lab_name", line.get("name").isNil() ? "???" : textOf(line.get("name"))},
            {"lab_damage", line.get("score").isNil() ? "0" : textOf(line.get("score"))}};
        for (const auto& [name, text] : texts)
            if (auto* t = partOf<engine::Text>(view_, at + "." + std::string(name))) {
                t->setString(text);
                t->setTextColor(uieasy::parts::color4(colour));
            }
    }
    engine::Node* awards = partOf(view_, "panel_fight_rank.node_awards");
    if (!awards) return;
    // Old icons go before the checks below, so an unranked player or a missing reward table leaves
    // the area empty instead of showing the previous page's rewards.
    awards->removeAllChildren();
    const Value rank = own.isTable() ? own.get("rank") : Value();
    if (!bands.isTable() || !rank.isNumber()) return;
    // The stored rank counts from 0 and the bands from 1: rank 0 looks up place 1.
    const Value map = world_boss_rank::bandReward(bands, rank.toInt() + 1);
    if (!map.isTable()) return;
    double x = 0;
    map.asTable().forEach([&](const Value& item, const Value& count) {
        Ref<engine::Node> icon = uieasy::createItem(item, count);
        if (!icon) return;
        icon->setName(formatText("award_%s", textOf(item)));
        icon->setScale(kAwardScale);
        const double w = icon->getContentSize().width * kAwardScale;
        // x is the left edge of the next icon. An icon 100 wide scales to w = 50 and is placed at
        // 25, and the next one starts at 60. An icon that couldn't be created takes up no room.
        icon->setPosition({x + w / 2, 0});
        x += w + kAwardGap;
        if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
            widget->setTouchEnabled(true);
            widgetex::onClick(*widget, [item, widget](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", item}}),
                                     widget);
            });
        }
        awards->addChild(icon);
    });
}

// Raising the serial makes replies still under way drop out, and clearing `request` lets the next
// entry fetch at once. dRank is emptied so that a later fight doesn't open with this one's
// ranking. These steps come before the view check because they need no view.
void WordBossBattleState::onExit(Args) {
    request = false;
    ++serial_;
    dRank = makeTable();
    if (!view_) return;
    setShown(view_, "panel_fight_rank", false);
    setShown(view_, "node_fight_functions", false);
    setShown(view_, "node_boss_hp", false);
    // These two views belong to the fight, so they are closed along with it if they are open.
    if (ViewBase* hang = view_->hangUpView.get()) hang->onClose();
    if (ViewBase* sel = view_->selectHerosView.get()) sel->onClose();
}
