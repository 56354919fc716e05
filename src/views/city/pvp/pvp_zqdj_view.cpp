/*
 * Runs the ranked arena page from one server reply, pvpData_, which holds the player's rank, the
 * mail reward and the opponents. build draws the page from it and from the local counters and
 * lineup; replies to taps redraw just a part. Opponents are kept in slot order, so a tap on slot
 * n, counted from 1, resolves through opponentAt to the entry drawn there. Three pending flags
 * keep a second sweep, purchase or refresh from starting while one is under way. Opening the hero
 * selection hides the page until its callback calls showLayout.
 */
#include "views/city/pvp/pvp_zqdj_view.h"

#include <algorithm>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/help_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/arena_rules.h"
#include "views/city/pvp/arena_team.h"
#include "views/common/red_dot_manager.h"
#include "views/common/reward_row.h"

namespace {

const mvc::ViewRegistration<PVPZQDJView> kRegistration{PVPZQDJView::kViewName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kEnemyList = "pvp/clientGetEnemyList";
constexpr std::string_view kSweep = "pvp/swipe";
constexpr std::string_view kBuy = "buySomeThing/buyPvpFightTimes";
constexpr std::string_view kReplays = "replayList/getList";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kReplayView = "city.pvp.pvp_replay";
constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kShopView = "city.shop.shop";
constexpr std::string_view kMemoView = "city.pvp.pvp_change_memo";
constexpr std::string_view kHelpView = "common.help_view";
constexpr int64_t kTimesModule = 40;
constexpr int64_t kArenaTeam = 1;
constexpr int64_t kHelpStart = 2700;

using Screen = PVPZQDJView;

void send(Screen& screen, std::string_view name, std::vector<Value> args,
          std::function<void(Screen&, const Value& data)> onData,
          std::function<bool(Screen&)> onError) {
    arena_request::send(screen, name, std::move(args), std::move(onData), std::move(onError));
}

// Reads field 1 of a counter's record, the number used so far, and takes anything that is no
// number as 0. For btnAddNumhandler a fight counter of 0 means there is nothing to buy back.
double counterField(int64_t counter) {
    const Value v = uieasy::getModelModulesData(Value(kTimesModule), Value(counter), Value(1));
    return v.isNumber() ? v.asNumber() : 0;
}

Value defenceHeroes() {
    return arena_team::defenceHeroes(kArenaTeam);
}

}  // namespace

void PVPZQDJView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    labRank_ = bind<engine::Text>("panel_left.lab_rank");
    nodeReward_ = bind("panel_left.node_reward");
    labNum_ = bind<engine::Text>("panel_left.lab_num");
    btnAddNum_ = bind<engine::Button>("panel_left.btn_add_num");
    btnHyp_ = bind<engine::Button>("btn_hyp");
    btnChange_ = bind<engine::Button>("panel_my.btn_change");
    btnRecord_ = bind<engine::Button>("btn_record");
    btnRank_ = bind<engine::Button>("btn_rank");
    btnStore_ = bind<engine::Button>("btn_store");
    btnMemo_ = bind<engine::Button>("btn_memo");
    btnRule_ = bind<engine::Button>("panel_left.btn_rule");
    nodeMyTeam_ = bind("panel_my.node_my_team");
    labMyPower_ = bind<engine::Text>("panel_my.sm_zhan_dou_li");
    panelShowTeam_ = bind<engine::Widget>("panel_show_team");
    for (size_t i = 0; i < kSlots; ++i) {
        // Node names count from 1 while slots_ counts from 0: i = 0 gives "node_enemy_1.". The
        // first bind cuts off the last dot to name the slot itself, and the others append the
        // child's name.
        const std::string at = formatText("node_enemy_%s.", i + 1);
        Slot& s = slots_[i];
        s.node = bind<engine::Widget>(at.substr(0, at.size() - 1));
        s.name = bind<engine::Text>(at + "lab_name");
        s.rank = bind<engine::Text>(at + "lab_rank");
        s.power = bind<engine::Text>(at + "lab_power");
        s.figure = bind(at + "node_figure");
        s.showTeam = bind<engine::Widget>(at + "node_show_team");
        s.memo = bind(at + "img_memo");
        s.memoText = bind<engine::Text>(at + "img_memo.lab_memo");
        s.fight = bind<engine::Button>(at + "btn_fight");
        s.sweep = bind<engine::Button>(at + "btn_saodang");
    }
}

void PVPZQDJView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void PVPZQDJView::onCreate(Args args) {
    pvpData_ = args.empty() ? Value() : args[0];
    // A build starts with no request counted as under way, so one that got no answer under an
    // earlier layout does not keep its button blocked.
    sweepPending_ = buyPending_ = refreshPending_ = false;
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Closing may drop the last other reference to the view, so this one holds it until the
        // handler returns.
        Ref<ViewBase> keep(this);
        onClose();
    });
    // The handlers hold i by value and pass i + 1, since the tap methods count slots from 1. They
    // look the opponent up at the moment of the tap, so a refreshed list needs no new handlers.
    for (size_t i = 0; i < kSlots; ++i) {
        Slot& s = slots_[i];
        widgetex::onClick(*s.fight, [this, i](const widgetex::ClickPayload&) { tapFight(i + 1); });
        widgetex::onClick(*s.sweep, [this, i](const widgetex::ClickPayload&) { tapSweep(i + 1); });
        widgetex::onClick(*s.showTeam,
                          [this, i](const widgetex::ClickPayload&) { showTeam(i + 1); });
    }
    panelShowTeam_->setVisible(false);
    widgetex::onClick(*panelShowTeam_,
                      [this](const widgetex::ClickPayload&) { panelShowTeam_->setVisible(false); });
    widgetex::onClick(*btnHyp_, [this](const widgetex::ClickPayload&) { tapNewOpponents(); });
    widgetex::onClick(*btnAddNum_, [this](const widgetex::ClickPayload&) { btnAddNumhandler(); });
    widgetex::onClick(*btnChange_, [this](const widgetex::ClickPayload&) { tapChangeTeam(); });
    widgetex::onClick(*btnRecord_, [this](const widgetex::ClickPayload&) { tapRecord(); });
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) { tapRule(); });
    widgetex::onClick(*btnRank_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rank", kRankView, {Value(game::RANK_TYPE["PVP"])});
    });
    widgetex::onClick(*btnStore_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_store", kShopView, {Value(game::SHOP_ID["jingJiChang"])});
    });
    widgetex::onClick(*btnMemo_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_memo", kMemoView, {Value(game::MEMO_TYPE["pvp"])});
    });
    regMsg("red_dot_update", [this](std::string_view, Args) { updateRedDot(); });
    build();
}

// Asks for the list again, because a battle can have changed the rank and the opponents, and draws
// once the reply is in.
void PVPZQDJView::onRebuild() {
    send(
        *this, kEnemyList, {},
        [](Screen& s, const Value& data) {
            const ::Table* t = data.tablePtr();
            if (!t || t->empty()) {
                // Without a list there is nothing to show, so the page closes, but from a
                // scheduled callback and not from inside the reply's handler. The callback locks
                // the weak reference, which skips a view already gone and holds a live one through
                // onClose; false ends it after one run.
                const WeakRef<ViewBase> weak = s.weakSelf();
                s.viewSchedule(
                    [weak] {
                        if (Ref<ViewBase> self = weak.lock()) self->onClose();
                        return false;
                    },
                    0, 0);
                return;
            }
            s.pvpData_ = data;
            s.build();
        },
        [](Screen&) { return true; });
}

// refreshRank and refreshEnemy read pvpData_, so it must be set before this runs; the counter, the
// own team and the badge come from other sources.
void PVPZQDJView::build() {
    refreshRank();
    refreshCounter();
    refreshEnemy();
    refreshMy();
    updateRedDot();
}

void PVPZQDJView::refreshRank() {
    const Value rank = pvpData_.isTable() ? pvpData_.get("rank") : Value();
    labRank_->setString(rank.isNumber() ? rank.describe() : std::string());
    const Value reward = pvpData_.isTable() ? pvpData_.get("mailReward") : Value();
    std::vector<std::pair<Value, Value>> items;
    if (const ::Table* t = reward.tablePtr())
        t->forEach(
            [&](const Value& itemId, const Value& count) { items.emplace_back(itemId, count); });
    reward_row::fill(*nodeReward_, items, {}, kRewardScale, kRewardGap);
}

void PVPZQDJView::refreshCounter() {
    labNum_->setString(
        formatText("%d/%d", static_cast<int64_t>(uieasy::getLastTimeById(Value(FightFTId))),
                   static_cast<int64_t>(uieasy::getFunctionTimesData(Value(FightFTId)))));
}

void PVPZQDJView::refreshEnemy() {
    opponents_ =
        arena_rules::sortedOpponents(pvpData_.isTable() ? pvpData_.get("pkData") : Value());
    // Trimming keeps opponents_ no longer than the slots, so each index in it has a node and
    // opponentAt cannot return an opponent that is not drawn.
    if (opponents_.size() > kSlots) opponents_.resize(kSlots);
    const Value myRank = pvpData_.isTable() ? pvpData_.get("rank") : Value();
    std::vector<engine::Node*> bubbles;
    for (size_t i = 0; i < kSlots; ++i) {
        Slot& s = slots_[i];
        if (i >= opponents_.size()) {
            s.node->setVisible(false);
            continue;
        }
        const Value& o = opponents_[i];
        s.node->setVisible(true);
        const Value name = o.get("name");
        s.name->setString(name.isNil() ? std::string() : name.describe());
        const std::optional<double> rank = arena_rules::opponentRank(o);
        s.rank->setString(rank ? o.get("rank").describe() : std::string());
        s.power->setString(formatText("%s %d", langtool::getStr("zhanli"),
                                      static_cast<int64_t>(arena_rules::opponentPower(o))));
        // The slot nodes are reused on each refresh, so the old figure has to go first. An avatar
        // without a figure, or a spine that cannot be made, leaves the place empty.
        s.figure->removeAllChildren();
        if (const std::optional<arena_rules::Figure> f =
                arena_rules::avatarFigure(o.get("avatar"))) {
            uieasy::SpineParams p;
            p.name = "spine_figure";
            p.scale = kFigureScale;
            if (f->skinId != 0) p.skinId = f->skinId;
            if (Ref<engine::SkeletonAnimation> spine = uieasy::createHeroSpine(Value(f->cardId), p))
                s.figure->addChild(spine);
        }
        // An animation from the previous list may still run on this bubble. It is stopped and the
        // bubble hidden before the new text goes in; the bubbles of filled slots are then handed
        // to showMemoAnim together, after the loop.
        s.memo->stopActionsByTag(uieasy::kMemoAnimTag);
        s.memo->setVisible(false);
        s.memoText->setString(uieasy::getRealMemo(o.get("memo")));
        bubbles.push_back(s.memo);
        // One flag drives both buttons, so a filled slot offers either a fight or a sweep, never
        // both.
        const bool fight = arena_rules::offersFight(o, myRank);
        s.fight->setVisible(fight);
        s.sweep->setVisible(!fight);
    }
    uieasy::showMemoAnim(this, bubbles);
}

void PVPZQDJView::refreshMy() {
    const Value heros = defenceHeroes();
    // With no defence lineup the team row and the power text are left as they were.
    if (!heros.isTable() || heros.asTable().length() == 0) return;
    const double power = arena_team::layHeads(*nodeMyTeam_, heros, kHeadScale, kHeadGap);
    labMyPower_->setString(formatText("%d", static_cast<int64_t>(power)));
}

void PVPZQDJView::updateRedDot() {
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    const bool shows = manager && manager->isShowRedDot(Value(game::RED_DOT_TYPE["pvpReplay"]));
    uieasy::addRedDot(btnRecord_, std::nullopt, shows);
}

void PVPZQDJView::showLayout() {
    showResourceNode(true);
}

// Slots count from 1: with three opponents slot 3 gives opponents_[2], and slot 4 gives nil. The
// lower bound also keeps slot 0 from wrapping around in the unsigned slot - 1.
Value PVPZQDJView::opponentAt(size_t slot) const {
    return slot >= 1 && slot <= opponents_.size() ? opponents_[slot - 1] : Value();
}

// Nil tells the caller to stop; the log line is already written by then. tapSweep sends the id,
// while tapFight uses the call as a check and passes the whole opponent on.
Value PVPZQDJView::enemyPlayerId(const Value& opponent) const {
    const Value id = opponent.isTable() ? opponent.get("playerId") : Value();
    if (id.isNumber()) return id;
    logf(LogLevel::Warn, kTag, "opponent without a numeric playerId ({}): nothing sent",
         id.kindName());
    return Value();
}

// Shows the tip itself, so a caller just returns on false. Both callers test the opponent first,
// which keeps a tap on an empty slot silent.
bool PVPZQDJView::challengeLeft() const {
    if (uieasy::getLastTimeById(Value(FightFTId)) > 0) return true;
    uieasy::showTip(langtool::getStr("dfyw_tip3"));
    return false;
}

void PVPZQDJView::tapFight(size_t slot) {
    const Value opponent = opponentAt(slot);
    if (!opponent.isTable() || !challengeLeft()) return;
    const Value heros = defenceHeroes();
    if (!heros.isTable() || heros.asTable().length() == 0) {
        uieasy::showTip(langtool::getStr("ui_military_set_defense_lineup"));
        return;
    }
    if (enemyPlayerId(opponent).isNil()) return;
    const WeakRef<ViewBase> weak = weakSelf();
    // func1 brings the layout back. It holds a weak reference because the hero selection may call
    // it after this page is gone.
    const Value params = makeMap({{"fight", true},
                                  {"rank", pvpData_.get("rank")},
                                  {"enemyData", opponent},
                                  {"func1", Value::function([weak](Args) -> Value {
                                       if (auto* s = dynamic_cast<Screen*>(weak.get()))
                                           s->showLayout();
                                       return Value();
                                   })}});
    // The page hides itself only once the selection view has been opened; hiding it after a
    // refusal would leave no callback to show it again.
    if (stackFromControl("btn_fight", kSelectHeros, {Value(instanceId), params}))
        showResourceNode(false);
}

void PVPZQDJView::tapSweep(size_t slot) {
    const Value opponent = opponentAt(slot);
    if (sweepPending_ || !opponent.isTable() || !challengeLeft()) return;
    const Value enemy = enemyPlayerId(opponent);
    if (enemy.isNil()) return;
    // Set before the request goes out, so a second tap returns at the top. Both handlers below
    // must clear it, or sweeping would stay blocked until the next build.
    sweepPending_ = true;
    send(
        *this, kSweep, {enemy, Value(1)},
        [](Screen& s, const Value& data) {
            s.sweepPending_ = false;
            // The counter is redrawn before the reward is looked at, so it moves on even when the
            // reply brings no reward or one that cannot be shown.
            s.refreshCounter();
            const Value reward = data.isTable() ? data.get("reward") : Value();
            if (reward.isNil()) return;
            if (uieasy::isRewardSet(reward))
                uieasy::showAwards(reward);
            else
                logf(LogLevel::Warn, kTag, "sweep reward is no reward set ({}): not shown",
                     reward.kindName());
        },
        [](Screen& s) {
            s.sweepPending_ = false;
            return true;
        });
}

// Sends true with the request, unlike onRebuild, and redraws the opponents alone. The whole reply
// still replaces pvpData_, so its rank is the one used to choose between fight and sweep.
void PVPZQDJView::tapNewOpponents() {
    if (refreshPending_) return;
    refreshPending_ = true;
    send(
        *this, kEnemyList, {Value(true)},
        [](Screen& s, const Value& data) {
            s.refreshPending_ = false;
            if (!data.isTable()) {
                logf(LogLevel::Warn, kTag, "new opponents without data: the list stays");
                return;
            }
            s.pvpData_ = data;
            s.refreshEnemy();
        },
        [](Screen& s) {
            s.refreshPending_ = false;
            return true;
        });
}

void PVPZQDJView::btnAddNumhandler() {
    if (buyPending_) return;
    if (counterField(FightFTId) <= 0) {
        uieasy::showTip(langtool::getStr("pvp_fight_times_is_Max"));
        return;
    }
    const double bought = counterField(BuyFTId);
    // Buying stops at the allowed number: 2 bought of 2 shows the tip, 1 of 2 goes on to the
    // purchase check.
    if (bought >= uieasy::getFunctionTimesData(Value(BuyFTId))) {
        uieasy::showTip(langtool::getStr("pvp_buy_times_is_Max"));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::buySomethingTimesCheck(
        Value(BuyFTId), Value(PriceId), makeTable(),
        [weak](bool ok) {
            auto* s = dynamic_cast<Screen*>(weak.get());
            // The answer can come later than the tap, so the view and the flag are checked again.
            // The flag is set at this point and not on the tap, so a cancelled purchase leaves the
            // button usable.
            if (!ok || !s || s->buyPending_) return;
            s->buyPending_ = true;
            send(
                *s, kBuy, {},
                [](Screen& screen, const Value&) {
                    screen.buyPending_ = false;
                    screen.refreshCounter();
                },
                [](Screen& screen) {
                    screen.buyPending_ = false;
                    logf(LogLevel::Warn, kTag, "challenge purchase refused: nothing shown");
                    return false;
                });
        },
        {},
        [](double amount, const std::string& currency, double boughtSoFar, double) {
            return langtool::formatStr("pvp_buy_fight_time_tip", static_cast<int64_t>(amount),
                                       currency, 1, static_cast<int64_t>(boughtSoFar));
        });
}

void PVPZQDJView::tapChangeTeam() {
    const WeakRef<ViewBase> weak = weakSelf();
    // Unlike the callback in tapFight, this one also redraws the own team, since the lineup may
    // have been changed in the selection view.
    const Value params = makeMap({{"func1", Value::function([weak](Args) -> Value {
                                       if (auto* s = dynamic_cast<Screen*>(weak.get())) {
                                           s->showLayout();
                                           s->refreshMy();
                                       }
                                       return Value();
                                   })}});
    postMsg("MsgGuideClick", Value("btn_change"));
    if (stackFromControl("btn_change", kSelectHeros, {Value(instanceId), params}))
        showResourceNode(false);
}

void PVPZQDJView::tapRecord() {
    // Checked before the request, so no list is fetched for a view that could not be opened.
    if (!viewBuilt(kReplayView, "btn_record", MissingView::Tip)) return;
    send(
        *this, kReplays, {Value(game::REPLAY_TYPE["pvp"])},
        [](Screen&, const Value& data) {
            // The list counts from 1, so a missing first entry means there are no replays; that
            // case ends with a tip and no view opens.
            if (!data.isTable() || data.get(1).isNil()) {
                uieasy::showTip(langtool::getStr("tip_no_replay"));
                return;
            }
            if (gGameUI) gGameUI->stackUI(kReplayView, {data, Value(1)});
        },
        [](Screen&) { return true; });
}

void PVPZQDJView::tapRule() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value table = h.serverTsv ? h.serverTsv("pvpRankReward") : Value();
    const Value brackets =
        uieasy::exchangeRewardTsvInHelpView(table, Value(game::DUNGEON_TYPE_NAME["PVP"]));
    stackFromControl("btn_rule", kHelpView,
                     {makeMap({{"startId", kHelpStart}, {"serverTsv", brackets}})});
}

// An empty slot changes nothing. Otherwise the panel is shown and handed on as the place for the
// tip; the handler set in onCreate hides it again when it is tapped.
void PVPZQDJView::showTeam(size_t slot) {
    const Value opponent = opponentAt(slot);
    if (!opponent.isTable()) return;
    panelShowTeam_->setVisible(true);
    uieasy::showTipsView(Value(ui::TIPS_TYPE["pvp"]), opponent, panelShowTeam_);
}
