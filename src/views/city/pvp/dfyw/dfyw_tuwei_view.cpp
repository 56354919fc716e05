/*
 * Runs the peak arena's main screen: the player's rank, the phase countdown, the matches left, the
 * defence teams and the buttons to the related screens. `onCreate` wires the taps, notes the
 * season status in `createdStatus_` and `roundRobin_`, and then draws; afterwards a schedule
 * redraws the phase and time alone. `refreshTeam` sums `allCp_`, which `fillStatistics` shows, so
 * it has to run first. `tapMatch` covers the screen with `shade_` while its request is out, then
 * either hands over to the match screen or uncovers this one.
 */
#include "views/city/pvp/dfyw/dfyw_tuwei_view.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/peak_arena.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/dfyw_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/help_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/arena_rules.h"
#include "views/city/pvp/dfyw/dfyw_rules.h"
#include "views/city/pvp/peak_season.h"

namespace {

const mvc::ViewRegistration<DFYWTuWeiView> kRegistration{DFYWTuWeiView::kViewName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kMatch = "pvpPeak/match";
constexpr std::string_view kReplays = "replayList/getList";
constexpr std::string_view kFinalRanks = "pvpPeak/getFinalRankList";
constexpr std::string_view kMatchView = "city.pvp.dfyw.dfyw_pipei";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kHelpView = "common.help_view";
constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kReplayView = "city.pvp.dfyw.dfyw_replay";
constexpr std::string_view kWaitView = "city.pvp.dfyw.dfyw_wait";
constexpr std::string_view kExchangeView = "city.pvp.dfyw.dfyw_exchange";
constexpr std::string_view kAwardsView = "city.pvp.dfyw.dfyw_awards";
constexpr int64_t kPeakArenaModule = 18;
constexpr int64_t kPeakTeamModule = 52;
constexpr int64_t kPeakDefenceEntry = 6;
// An allowance this high or higher hides the match counter in `refreshMatches`.
constexpr double kCountless = 9999;
constexpr int kShadeOpacity = 120;
constexpr int kShadeZ = 1000;
constexpr double kFigureScale = 0.6;

using Screen = DFYWTuWeiView;

// Asked of the host at each use and not kept, so each redraw works from what the host gives at
// that moment.
Value peakRecord() {
    return uieasy::hostModule(kPeakArenaModule);
}

Value peakTeams() {
    return uieasy::hostModule(kPeakTeamModule).get(kPeakDefenceEntry);
}

std::optional<Value> ownedHero(const Value& id) {
    const uieasy::Host& host = uieasy::host();
    // The host's `getCard` may be unset, which counts as not owning the hero. A value that is no
    // table is refused too, so callers can read fields as soon as the optional is set.
    std::optional<Value> kv = host.getCard ? host.getCard(id) : std::nullopt;
    if (kv && !kv->isTable()) return std::nullopt;
    return kv;
}

// Tolerates null, since a label lookup such as the `dynamic_cast` in `fillStatistics` can come
// back empty.
void setText(engine::Text* label, const std::string& text) {
    if (label) label->setString(text);
}

// Cuts the fraction toward zero: 12.9 shows as 12.
std::string whole(double v) {
    return formatText("%d", static_cast<int64_t>(v));
}

// Handlers are given the screen as an argument, so the lambdas passed in here capture nothing, not
// even `this`.
void send(Screen& screen, std::string_view name, std::function<void(Screen&, const Value&)> onData,
          std::function<bool(Screen&)> onError, std::vector<Value> args = {}) {
    arena_request::send(screen, name, std::move(args), std::move(onData), std::move(onError));
}

}  // namespace

// Has to run before `onCreate`, which dereferences the buttons and panels without checking them.
// The text labels go through `setText` and may be missing.
void DFYWTuWeiView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    panelRank_ = bind<engine::Widget>("panel_rank");
    bind("panel_rank.node_ani_rank");
    bind("panel_rank.img_rank");
    bind("panel_rank.node_star");
    bind("panel_rank.node_rank.lab_nb_rank");
    labPhase_ = bind<engine::Text>("lab_phase");
    labTime_ = bind<engine::Text>("lab_time");
    panelQualifier_ = bind("panel_qualifier");
    labTimes_ = bind<engine::Text>("panel_qualifier.lab_times");
    panelRoundRobin_ = bind("panel_xunhuan");
    labLeft_ = bind<engine::Text>("panel_xunhuan.lab_left");
    labPoints_ = bind<engine::Text>("panel_xunhuan.lab_points");
    // Node names count from 1 and the array from 0, so `places_[0]` is "node_card_1".
    for (size_t i = 0; i < kPlaces; ++i)
        places_[i] = bind(formatText("panel_team.node_card_%s", i + 1));
    labAllCp_ = bind<engine::Text>("panel_team.lab_all_cp");
    panelChangeCard_ = bind<engine::Widget>("panel_change_card");
    panelStat_ = bind<engine::Widget>("panel_stat");
    btnRule_ = bind<engine::Button>("btn_rule");
    btnBuzhen_ = bind<engine::Button>("btn_buzhen");
    btnPaiming_ = bind<engine::Button>("btn_paiming");
    btnZhanbao_ = bind<engine::Button>("btn_zhanbao");
    btnDuihuan_ = bind<engine::Button>("btn_duihuan");
    btnJiangli_ = bind<engine::Button>("btn_jiangli");
    btnPipei_ = bind<engine::Button>("btn_pipei");
}

void DFYWTuWeiView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void DFYWTuWeiView::onCreate(Args args) {
    // Falls back to an empty table, so the `get` calls on it need no check.
    enterData_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    // `tapMatch` does nothing while `shade_` is set, so each creation has to start without one.
    shade_ = nullptr;
    // The name check keeps a second layer from being stacked if the node already has one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Holds a reference across `onClose`, which may drop the others while this handler is
        // still running on the screen.
        Ref<ViewBase> keep(this);
        onClose();
    });
    const std::pair<engine::Widget*, void (Screen::*)()> taps[] = {
        {btnRule_, &Screen::tapRule},
        {btnBuzhen_, &Screen::tapDefence},
        {btnPaiming_, &Screen::tapRanking},
        {btnZhanbao_, &Screen::tapReports},
        {btnDuihuan_, &Screen::tapExchange},
        {btnJiangli_, &Screen::tapRewards},
        {panelChangeCard_, &Screen::tapNextTeam},
        {btnPipei_, &Screen::tapMatch},
    };
    // `tap` is captured by value because the `taps` array is gone once `onCreate` returns.
    for (const auto& [widget, tap] : taps)
        widgetex::onClick(*widget, [this, tap](const widgetex::ClickPayload&) { (this->*tap)(); });
    panelRank_->setTouchEnabled(true);
    // The statistics show only while the finger is down. `Canceled` must hide them as well, or a
    // touch that is broken off would leave the panel open.
    panelRank_->addTouchEventListener([this](engine::Widget&, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Began) holdRank(true);
        if (type == engine::TouchEventType::Ended || type == engine::TouchEventType::Canceled)
            holdRank(false);
    });
    regMsg("MsgResetTeamsDefenceCards", [this](std::string_view, Args) { refreshTeam(); });

    // Opening.
    panelStat_->setVisible(false);
    const Value season = arena_rules::peakSeason();
    // Without a readable status this is 0. The status is taken once for the screen's lifetime, so
    // the panels and checks built on it don't switch while the screen is open; `refreshTime` and
    // `tapReports` ask again.
    createdStatus_ = arena_rules::peakStatus(season).value_or(0);
    roundRobin_ = createdStatus_ == arena_rules::kPeakRoundRobin;
    const Value rank = enterData_.get("my").get("rank");
    // The server counts ranks from 0 and the screen from 1, so 0 becomes 1. A missing or negative
    // rank becomes -1, which `fillStatistics` shows as a text.
    myRank_ = rank.isNumber() && rank.asNumber() >= 0 ? rank.toInt() + 1 : -1;
    const ::Table* exchange = enterData_.get("exchangeTsvData").tablePtr();
    // Without exchange rows there is nothing to list, so the button is hidden.
    btnDuihuan_->setVisible(exchange && !exchange->empty());
    uieasy::setDFYWPlayerRankAni(
        panelRank_, static_cast<int64_t>(dfyw_rules::number(peakRecord(), "star")), myRank_);
    // Called once directly, so the labels are filled before the schedule first fires.
    refreshTime();
    viewSchedule([this] { refreshTime(); }, 1, 1);
    refreshMatches();
    teamIdx_ = 1;
    // Must come before `fillStatistics`, which reads the `allCp_` summed here.
    refreshTeam();
    // During the round robin `holdRank` never opens the panel, so filling it would be wasted.
    if (!roundRobin_) fillStatistics();
}

void DFYWTuWeiView::refreshTime() {
    // The season is read again on each run, so the phase text follows a status change while the
    // screen stays open.
    const Value season = arena_rules::peakSeason();
    const std::string key = dfyw_rules::phaseKey(season.get("status"));
    setText(labPhase_, key.empty() ? std::string() : langtool::getStr(key));
    setText(labTime_, arena_rules::peakTimeLeft(arena_rules::secondsLeft(
                          season.get("endStatusTimer"), timetool::getTime())));
}

// Counted anew from the record at each call; the label and the check in `tapMatch` share it and so
// can't disagree on the rule.
int64_t DFYWTuWeiView::matchesLeft() const {
    return dfyw_rules::matchesLeft(peakRecord(), uieasy::hostPlayer().get("playerId"));
}

void DFYWTuWeiView::refreshMatches() {
    // At most one of the two panels shows: the round robin's, or the qualifier's when its matches
    // are limited.
    panelRoundRobin_->setVisible(roundRobin_);
    if (roundRobin_) {
        panelQualifier_->setVisible(false);
        setText(labLeft_, std::to_string(matchesLeft()));
        setText(labPoints_, whole(dfyw_rules::number(peakRecord(), "finalScore")));
        return;
    }
    const double allowance = uieasy::getFunctionTimesData(Value(kMatchTimesId));
    // Only a limited allowance gets a counter: 3 left of 5 shows "3/5", while 9999 or more hides
    // the panel.
    const bool counted = allowance < kCountless;
    panelQualifier_->setVisible(counted);
    if (counted)
        setText(labTimes_, formatText("%s/%s", whole(uieasy::getLastTimeById(Value(kMatchTimesId))),
                                      whole(allowance)));
}

void DFYWTuWeiView::refreshTeam() {
    const Value teams = peakTeams();
    // The sum starts over on each call; without this, every switch of team would add to it.
    allCp_ = 0;
    // Power is summed over all the defence teams, though only team `teamIdx_` is drawn below, so
    // tapping through the teams leaves the total alone.
    for (int64_t t = 1; t <= dfyw_rules::kTeams; ++t) {
        const Value ids = dfyw_rules::defenceTeam(teams, t).get("heros");
        if (const ::Table* list = ids.tablePtr())
            list->forEachIndex([&](int64_t, const Value& id) {
                // Heroes the host doesn't know add nothing, and one without "cp" adds 0.
                if (const std::optional<Value> kv = ownedHero(id)) allCp_ += kv->getNumber("cp", 0);
            });
    }
    setText(labAllCp_, whole(allCp_));
    const Value ids = dfyw_rules::defenceTeam(teams, teamIdx_).get("heros");
    const ::Table* list = ids.tablePtr();
    for (size_t i = 0; i < kPlaces; ++i) {
        // Cleared before the checks, so a place the new team leaves empty doesn't keep the last
        // team's figure.
        places_[i]->removeAllChildren();
        // List positions count from 1. A nil id, an unowned hero or a figure that can't be made
        // leaves the place empty.
        const Value id = list ? list->get(Value(static_cast<int64_t>(i + 1))) : Value();
        const std::optional<Value> kv = id.isNil() ? std::nullopt : ownedHero(id);
        if (!kv) continue;
        if (Ref<engine::SkeletonAnimation> figure =
                uieasy::createCardSpine(id, kv->get("skin"), kv->get("weapon"))) {
            figure->setName("figure");
            figure->setScale(kFigureScale);
            places_[i]->addChild(figure);
        }
    }
}

void DFYWTuWeiView::fillStatistics() {
    const Value record = peakRecord();
    const Value player = uieasy::hostPlayer();
    auto label = [this](std::string_view name) {
        // A missing node or one that is no text gives null, which `setText` passes over.
        return dynamic_cast<engine::Text*>(getResourceNode("panel_stat." + std::string(name)));
    };
    if (engine::Node* head = getResourceNode("panel_stat.node_head")) {
        head->removeAllChildren();
        if (Ref<engine::Widget> h = uieasy::createPlayerHead(player)) head->addChild(h);
    }
    const Value name = player.get("name");
    setText(label("lab_name"), name.isNil() ? std::string() : name.describe());
    setText(label("lab_cp"), whole(allCp_));
    const int64_t tier =
        config::peakStarShown(tsv::common("pvp_peak_star"),
                              static_cast<int64_t>(dfyw_rules::number(record, "star")))
            .tier;
    // The tier number completes the text key: tier 3 reads "dfyw_level3".
    setText(label("lab_level"), langtool::getStr("dfyw_level" + std::to_string(tier)));
    setText(label("lab_cur_win"), whole(dfyw_rules::pairEntry(record, "continueWinTimes", 1)));
    setText(label("lab_best_win"), whole(dfyw_rules::pairEntry(record, "bestContinueWinTimes", 1)));
    setText(label("lab_rank"),
            myRank_ < 0 ? langtool::getStr("dfyw_weijinji") : std::to_string(myRank_));
    // The counters are two-entry lists, and the entry number is also the suffix of the labels. The
    // first rate is wins over matches, the second defences held over defences: 3 of 4 shows 0.75.
    for (int64_t e = 1; e <= 2; ++e) {
        const double matches = dfyw_rules::pairEntry(record, "matchTimes", e);
        const double wins = dfyw_rules::pairEntry(record, "winTimes", e);
        const double defences = dfyw_rules::pairEntry(record, "beMatchTimes", e);
        const double held = dfyw_rules::pairEntry(record, "beMatchWinTimes", e);
        const std::string n = std::to_string(e);
        setText(label("lab_match_" + n), whole(matches));
        setText(label("lab_rate_" + n), dfyw_rules::rateText(wins, matches));
        setText(label("lab_be_match_" + n), whole(defences));
        setText(label("lab_be_rate_" + n), dfyw_rules::rateText(held, defences));
    }
}

void DFYWTuWeiView::holdRank(bool held) {
    // The statistics are filled only outside the round robin, so holding the rank does nothing
    // during it.
    if (roundRobin_) return;
    panelStat_->setVisible(held);
}

void DFYWTuWeiView::tapRule() {
    const Value brackets = uieasy::exchangeRewardTsvInHelpView(
        enterData_.get("rewardTsvData"), Value(game::DUNGEON_TYPE_NAME["dianfengPVP"]));
    stackFromControl("btn_rule", kHelpView,
                     {makeMap({{"startId", kHelpStart}, {"serverTsv", brackets}})});
}

void DFYWTuWeiView::tapDefence() {
    stackFromControl("btn_buzhen", kSelectHeros, {Value(instanceId)});
}

void DFYWTuWeiView::tapRanking() {
    stackFromControl("btn_paiming", kRankView, {Value(game::RANK_TYPE["DFJJ"])});
}

void DFYWTuWeiView::tapReports() {
    // Asked again instead of using `createdStatus_`, as the phase may have moved on since the
    // screen opened. In any other status the tap does nothing.
    const std::optional<int64_t> status = arena_rules::peakStatus(arena_rules::peakSeason());
    if (status == arena_rules::kPeakQualifier) {
        // Checked before sending, so no request goes out for a screen that can't be opened.
        if (!viewBuilt(kReplayView, "btn_zhanbao", MissingView::Tip)) return;
        send(
            *this, kReplays,
            [](Screen&, const Value& data) {
                if (gGameUI) gGameUI->stackUI(kReplayView, {data});
            },
            [](Screen&) { return true; }, {Value(game::REPLAY_TYPE["dfjj"])});
    } else if (status == arena_rules::kPeakRoundRobin) {
        // The round robin opens the waiting screen instead of the reports. That one needs the
        // final ranks from the reply along with the data this screen was opened with.
        if (!viewBuilt(kWaitView, "btn_zhanbao", MissingView::Tip)) return;
        send(
            *this, kFinalRanks,
            [](Screen& s, const Value& data) {
                if (gGameUI) gGameUI->stackUI(kWaitView, {s.enterData(), data});
            },
            [](Screen&) { return true; });
    }
}

void DFYWTuWeiView::tapExchange() {
    stackFromControl("btn_duihuan", kExchangeView, {enterData_.get("exchangeTsvData")});
}

void DFYWTuWeiView::tapRewards() {
    // Judged by the status at opening, unlike `tapReports`.
    if (createdStatus_ != arena_rules::kPeakQualifier) {
        uieasy::showTip(langtool::getStr("dfyw_tip1"));
        return;
    }
    stackFromControl("btn_jiangli", kAwardsView, {});
}

void DFYWTuWeiView::tapNextTeam() {
    // Steps 1, 2, 3 and back to 1: 3 % 3 + 1 = 1.
    teamIdx_ = teamIdx_ % dfyw_rules::kTeams + 1;
    refreshTeam();
}

void DFYWTuWeiView::tapMatch() {
    // A shade means a match request is still out, so a second tap can't send another.
    if (shade_) return;
    // The defence is checked first, so a player without one gets that tip even when no matches are
    // left either.
    if (!dfyw_rules::hasDefence(peakTeams())) {
        uieasy::showTip(langtool::getStr("dfyw_tip2"));
        return;
    }
    // The round-robin count is read at the tap, not from the label, which was filled when the
    // screen opened.
    if (roundRobin_ && matchesLeft() <= 0) {
        uieasy::showTip(langtool::getStr("dfyw_tip3"));
        return;
    }
    if (!viewBuilt(kMatchView, "btn_pipei", MissingView::Tip)) return;
    Ref<engine::Layout> shade = engine::Layout::create();
    shade->setName("layer_matching");
    shade->setPosition({gDisplay.border_left, gDisplay.border_down});
    // The size spans the display borders, starting from the left and lower border set as the
    // position above.
    shade->setContentSize(
        {gDisplay.border_right - gDisplay.border_left, gDisplay.border_up - gDisplay.border_down});
    shade->setBackGroundColorType(engine::BackGroundColorType::Solid);
    shade->setBackGroundColor(engine::Color3B{0, 0, 0});
    shade->setBackGroundColorOpacity(kShadeOpacity);
    shade->setTouchEnabled(true);
    // Touches stop at the shade, so the buttons under it can't be used until the reply is in.
    shade->setSwallowTouches(true);
    addChild(shade, kShadeZ);
    uieasy::showLoadingAni(shade.get(), langtool::getStr("dfyw_pipeizhong"),
                           langtool::getStr("dfyw_pipeizhong_tip"));
    // A plain pointer is enough, since the parent holds the node after `addChild`. It has to be
    // set before `send`, because both handlers go through `shade_`.
    shade_ = shade.get();
    send(
        *this, kMatch,
        [](Screen& s, const Value&) {
            s.shade_->removeFromParent();
            // Cleared along with the removal, as the pointer would otherwise outlive the node.
            s.shade_ = nullptr;
            // Dropped before the copy is made, so the match screen gets the opening data without
            // the exchange rows.
            s.enterData_.set("exchangeTsvData", Value());
            const Value copy = s.enterData_.deepCopy();
            // Keeps the screen alive through `onClose` until the handler ends. The copy is taken
            // first and the match screen stacked last, so it takes this screen's place instead of
            // lying on top of it.
            Ref<ViewBase> keep(&s);
            s.onClose();
            if (gGameUI) gGameUI->stackUI(kMatchView, {copy});
        },
        [](Screen& s) {
            // On failure the screen stays open and uncovered, and with `shade_` cleared the player
            // can tap for a match again.
            s.shade_->removeFromParent();
            s.shade_ = nullptr;
            uieasy::showTip(langtool::getStr("dfyw_tip14"));
            return false;
        });
}
