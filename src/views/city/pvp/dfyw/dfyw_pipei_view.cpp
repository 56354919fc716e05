/*
 * Runs the screen on which the player pairs one of their teams with one of the opponent's, then
 * starts the round or concedes. readData has to run first, because drawing and selection work from
 * the teams, rounds and win counts it stores. Selection goes through tapTeam, which picks both
 * sides at once for a round already fought and passes on to showTeam and drawPlaces. A fight runs
 * from tapFight through the server's reply to startBattle, which assembles the input, has it
 * checked and enters the battle. Fight and concede share sending_, so only one of these requests
 * is under way at a time.
 */
#include "views/city/pvp/dfyw/dfyw_pipei_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "app/uieasy_net_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/peak_arena.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "models/card.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/dfyw_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/preload_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/city_view.h"
#include "views/city/pvp/arena_rules.h"
#include "views/city/pvp/dfyw/dfyw_rules.h"
#include "views/city/pvp/peak_season.h"
#include "views/city/pvp/pvp_view.h"

namespace {

// Constructed during static initialisation, which makes the view known under its name.
const mvc::ViewRegistration<DFYWPipeiView> kRegistration{DFYWPipeiView::kViewName};

namespace act = engine::actions;
using Screen = DFYWPipeiView;
using Side = DFYWPipeiView::Side;

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kRoundBegin = "pvpPeak/roundBegin";
constexpr std::string_view kAdmitDefeat = "pvpPeak/admitDefeat";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kEndPanel = "battle.end_panels.dfyw_end_before";
constexpr std::string_view kArenaHub = "city.pvp.pvp";
constexpr std::string_view kBattleView = "battle.view";
constexpr std::string_view kCardPicture = "res/img/card_bag/card_bag_%s_0.astc";
constexpr std::string_view kUnknownCard = "pvp_yq/dfpvp/card_weizhi.astc";
constexpr std::string_view kAddCard = "pvp_yq/dfpvp_ketianjia.astc";
constexpr std::string_view kStarIcon = "common_icon/js_xx.astc";
constexpr std::string_view kWonMark = "text_yq/jiesuan_sheng.astc";
constexpr std::string_view kLostMark = "text_yq/jiesuan_bai.astc";
constexpr std::string_view kWonResult = "battle_yq/bt_zhandoushengli.astc";
constexpr std::string_view kLostResult = "battle_yq/bt_zhandoushibai.astc";
constexpr std::string_view kCollectTag = "HerosPage";
constexpr int64_t kPeakArena = 44;
constexpr int64_t kPeakArenaModule = 18;
constexpr int64_t kPeakTeamModule = 52;
constexpr int64_t kPeakDefenceEntry = 6;
// Slots in a hero's server array, read through heroSlot: this one is summed into the team's power,
// the next one gives the number of stars drawn on a card.
constexpr int64_t kCpSlot = 9;
constexpr int64_t kStarSlot = 2;
constexpr int kLoadingBudget = 250;
constexpr double kLoadingMinSeconds = 2;
constexpr double kResultDelay = 0.2;
// showTeam waits kSlideIn - kSlideOut after the slide, so kSlideIn must not be the smaller one.
// Now the cards are gone after 0.05 s and back 0.35 s later.
constexpr double kSlideOut = 0.05;
constexpr double kSlideDistance = 450;
constexpr double kSlideIn = 0.4;
constexpr double kDropHeight = 400;
constexpr double kDropTime = 0.2;
constexpr double kDropStep = 0.1;
constexpr double kFightScale = 3;
constexpr double kFightDelay = 0.2;
constexpr double kFightTime = 0.3;
constexpr double kStarGap = 26;
constexpr int kShakePreset = 4;
// Marks the slide actions, so showTeam can stop its own earlier slide on a place by tag.
constexpr int kSlideTag = 0x0dfa;

using dfyw_rules::indexed;
using dfyw_rules::isWhole;

// Nil, a value that is no table and an empty table all count as no entries. Callers use this to
// tell whether the record already holds locked teams.
bool hasEntries(const Value& v) {
    const ::Table* t = v.tablePtr();
    return t && !t->empty();
}

// A hero array's slot (1-based), 0 when the array is none or the slot no number.
double heroSlot(const Value& hero, int64_t slot) {
    const Value v = hero.isTable() ? hero.get(slot) : Value();
    // The finite check matters to the callers: one NaN would spoil a whole team's power, and
    // casting a non-finite value to an integer is undefined.
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

// The owned hero's server array; nil when not owned.
Value ownedHeroArray(const Value& id) {
    // Returns nil before the game model exists, the same answer as for a hero that is not owned.
    if (!gGameModel) return Value();
    Ref<Card> card = gGameModel->cards().getCard(id);
    return card ? card->getOriginData() : Value();
}

// Loading a picture also makes the node visible. Callers therefore hide a node first and call this
// only when there is something to show.
void setPicture(engine::ImageView* image, std::string_view picture) {
    if (!image) return;
    image->loadTexture(std::string(picture));
    image->setVisible(true);
}

void setText(engine::Text* label, const std::string& text) {
    if (label) label->setString(text);
}

// Sends with the screen held weakly, so a late reply does nothing; a refusal shows the standard
// error panel.
template <class F>
void send(Screen& screen, std::string_view name, std::vector<Value> args, F onData) {
    const WeakRef<ViewBase> weak = screen.weakSelf();
    uieasyDoServerLogicWithErrorHandle(
        name, std::move(args),
        [weak, onData](const Value& reply) {
            if (auto* s = dynamic_cast<Screen*>(weak.get())) onData(*s, reply);
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            if (auto* s = dynamic_cast<Screen*>(weak.get())) s->replyFailed();
            return true;
        });
}

}  // namespace

void DFYWPipeiView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnFight_ = bind<engine::Button>("btn_fight");
    btnBuzhen_ = bind<engine::Button>("btn_buzhen");
    btnRenshu_ = bind<engine::Button>("btn_renshu");
    // The layout names both halves alike except for the suffix, so one pass binds each side into
    // its own SideNodes.
    for (Side side : {Side::Own, Side::Enemy}) {
        const std::string s = side == Side::Own ? "left" : "right";
        SideNodes& n = nodes(side);
        n.rank = bind("node_rank_" + s);
        bind("node_rank_" + s + ".node_ani_rank");
        bind("node_rank_" + s + ".img_rank");
        bind("node_rank_" + s + ".node_star");
        bind("node_rank_" + s + ".node_rank.lab_nb_rank");
        const std::string player = "panel_player_" + s + ".";
        n.head = bind(player + "node_head");
        n.name = bind<engine::Text>(player + "lab_name");
        n.server = bind<engine::Text>(player + "lab_server");
        n.info = bind<engine::Text>(player + "lab_info");
        n.score = bind<engine::ImageView>("img_score_" + s);
        n.result = bind<engine::ImageView>("img_result_" + s);
        const std::string row = "panel_team_" + s + ".";
        for (int64_t t = 1; t <= kTeams; ++t) {
            const std::string team = row + "node_team_" + std::to_string(t);
            // Teams are numbered from 1 in the data and stored from 0 here; team 1 is slot 0. The
            // same shift appears wherever a team's slot is looked up.
            TeamSlot& slot = n.teams[static_cast<size_t>(t - 1)];
            slot.node = bind<engine::Widget>(team);
            slot.head = bind(team + ".node_head");
            slot.mark = bind<engine::ImageView>(team + ".img_mark");
        }
        n.select = bind(row + "img_select");
        n.teamLabel = bind<engine::Text>(row + "lab_team");
        n.power = bind<engine::Text>(row + "lab_cp");
        const std::string cards = "panel_cards_" + s + ".";
        for (size_t k = 0; k < kPlaces; ++k) {
            const std::string place = cards + "node_card_" + std::to_string(k + 1);
            Place& p = n.places[k];
            p.node = bind(place);
            p.card = bind<engine::ImageView>(place + ".img_card");
            p.name = bind<engine::Text>(place + ".lab_name");
            p.stars = bind(place + ".node_stars");
        }
    }
}

void DFYWPipeiView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void DFYWPipeiView::onCreate(Args args) {
    // Falls back to an empty table when opened without a record, so later lookups in enter_ find
    // nil fields and not a missing table.
    enter_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    sending_ = false;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Holds a reference through onClose, so the screen outlives the handler that closes it.
        Ref<ViewBase> keep(this);
        onClose();
    });
    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { tapFight(); });
    widgetex::onClick(*btnBuzhen_, [this](const widgetex::ClickPayload&) { tapEditTeams(); });
    widgetex::onClick(*btnRenshu_, [this](const widgetex::ClickPayload&) { tapConcede(); });
    // Each handler captures its side and 1-based team number by value, as the loop variables are
    // gone when a tap comes.
    for (Side side : {Side::Own, Side::Enemy})
        for (int64_t t = 1; t <= kTeams; ++t)
            widgetex::onClick(*nodes(side).teams[static_cast<size_t>(t - 1)].node,
                              [this, side, t](const widgetex::ClickPayload&) { tapTeam(side, t); });
    // Takes over teams edited elsewhere. They are built and stored before the row is redrawn,
    // since drawTeamRow reads ownTeams_.
    regMsg("MsgResetTeamsAttackCards", [this](std::string_view, Args a) {
        if (a.empty() || !a[0].isTable()) {
            logf(LogLevel::Warn, kTag, "edited attack teams are no record: ignored");
            return;
        }
        buildOwnTeams(a[0]);
        storeAttackTeams(a[0]);
        drawTeamRow(Side::Own);
        // tapTeam returns at once for a team already selected. Resetting to 0 makes it draw team 1
        // again with its new cards, even if team 1 was on show.
        ownSel_ = 0;
        tapTeam(Side::Own, 1);
    });
    // Remembers where each place rests; slides and the entry drop return to it. This has to come
    // before playEntry, which lifts the nodes, or the lifted position would be taken as the
    // resting one.
    for (Side side : {Side::Own, Side::Enemy})
        for (Place& p : nodes(side).places)
            if (onFirstInitFlag() || p.base == engine::Vec2{}) p.base = p.node->getPosition();
    readData();
    drawPlayers();
    drawTeamRow(Side::Own);
    drawTeamRow(Side::Enemy);
    ownSel_ = enemySel_ = 0;
    // The first cards come with the entry animation, not the change of places.
    opening_ = true;
    // Opens on the second round if there are two or more, otherwise on the first, otherwise on
    // none. roundOf looks no further than the second round either.
    const Round* latest = rounds_.size() >= 2 ? &rounds_[1]
                          : rounds_.empty()   ? nullptr
                                              : &rounds_[0];
    if (latest) {
        // One call is enough here: the team has a recorded round, so tapTeam also selects the
        // opponent's team from it. Without rounds, each side needs its own call below.
        tapTeam(Side::Own, latest->teamIdx);
    } else {
        tapTeam(Side::Own, 1);
        tapTeam(Side::Enemy, 1);
    }
    // Cleared only after the first selection, so that taps from here on use the slide.
    opening_ = false;
    playEntry();
}

void DFYWPipeiView::readData() {
    record_ = uieasy::hostModule(kPeakArenaModule);
    rounds_.clear();
    // Reset together with rounds_, because the loop below counts the wins anew from the record.
    ownWins_ = enemyWins_ = 0;
    const Value round = record_.isTable() ? record_.get("round") : Value();
    for (int64_t i = 1; i <= kTeams; ++i) {
        const Value r = indexed(round, i);
        // A round not yet played is nil and passes silently, while a damaged one is logged and
        // dropped. Entries after it are still read, so an index in rounds_ need not match the
        // round number.
        if (r.isNil()) continue;
        if (!r.isTable() || !isWhole(r.get("teamIdx")) || !isWhole(r.get("enemyTeamIdx"))) {
            logf(LogLevel::Warn, kTag, "round {} is no round record: skipped", i);
            continue;
        }
        // A win is recorded only when the field equals 1; any other value counts for the opponent.
        // Each kept round adds to exactly one of the two counters, so rounds of 1, 0 and 1 give 2
        // to 1.
        Round entry{r.get("teamIdx").toInt(), r.get("enemyTeamIdx").toInt(),
                    r.get("win") == Value(1)};
        (entry.won ? ownWins_ : enemyWins_) += 1;
        rounds_.push_back(entry);
    }
    const Value locked = record_.isTable() ? record_.get("teams") : Value();
    // Own teams come from the first source that has them: the teams locked in the record, then the
    // attack teams stored on this device, then the defence teams. Locked teams are taken as they
    // are; the other two go through buildOwnTeams, which looks up the owned heroes.
    if (hasEntries(locked)) {
        ownTeams_ = makeTable();
        for (int64_t t = 1; t <= kTeams; ++t) {
            const Value team = indexed(locked, t);
            ownTeams_.set(t, team.isTable() ? team : makeTable());
        }
    } else {
        const Value season = arena_rules::peakSeason();
        // The key is made from player and season, the same pair storeAttackTeams uses. Without a
        // key nothing is looked up and the defence teams serve.
        const std::optional<std::string> key =
            dfyw_rules::attackTeamsKey(uieasy::hostPlayer().get("playerId"), season.get("id"));
        const std::optional<Value> stored =
            key ? dfyw_rules::storedAttackTeams(userdata::getLocalData(*key)) : std::nullopt;
        buildOwnTeams(
            stored ? *stored
                   : uieasy::hostModule(kPeakTeamModule).get(kPeakDefenceEntry).get("teams"));
    }
    const Value enemy = record_.isTable() ? record_.get("enemy") : Value();
    const Value pk = enemy.isTable() ? enemy.get("teamsPkData") : Value();
    // Filled for each team number, with an empty table for a missing or damaged team, so later
    // code can index any team without a check.
    enemyTeams_ = makeTable();
    for (int64_t t = 1; t <= kTeams; ++t) {
        const Value team = indexed(pk, t);
        if (!team.isNil() && !team.isTable())
            logf(LogLevel::Warn, kTag, "enemy team {} is no record: shown empty", t);
        enemyTeams_.set(t, team.isTable() ? team : makeTable());
    }
    // The opponent's profile fields sit beside the line-up in their first team. Everything but the
    // line-up keys is copied, and the match figures set afterwards win over fields of the same
    // name.
    enemyPlayer_ = makeTable();
    if (const ::Table* first = enemyTeams_.get(1).tablePtr())
        first->forEach([this](const Value& k, const Value& v) {
            if (k == Value("ext") || k == Value("heros") || k == Value("plan")) return;
            enemyPlayer_.set(k, v);
        });
    const double enemyStar = dfyw_rules::number(enemy, "star");
    enemyPlayer_.set("star", enemyStar);
    enemyPlayer_.set("score", dfyw_rules::number(enemy, "score"));
    enemyPlayer_.set("continueWinTimes", enemy.isTable() ? enemy.get("continueWinTimes") : Value());
    const Value rank = enemy.isTable() ? enemy.get("rank") : Value();
    // The rank is kept only for an opponent at the maximum star or above; otherwise -1 stands for
    // no rank.
    enemyPlayer_.set("rank",
                     enemyStar >= uieasy::getDFYWMaxStar() && rank.isNumber() ? rank : Value(-1));
    enemyPlayer_.set("finalScore", dfyw_rules::number(enemy, "finalScore"));
    const Value myRank = enter_.get("my").get("rank");
    // The rank arrives counted from 0 and is kept for display from 1: 0 becomes 1 and 9 becomes
    // 10. A missing or negative rank gives -1.
    ownRank_ = myRank.isNumber() && myRank.asNumber() >= 0 ? myRank.toInt() + 1 : -1;
    // Which enemy teams are sealed depends on the player's own star, not on the opponent's.
    sealed_ = config::peakSealedTeams(tsv::common("pvp_peak_star"),
                                      static_cast<int64_t>(dfyw_rules::number(record_, "star")));
    roundRobin_ =
        arena_rules::peakStatus(arena_rules::peakSeason()) == arena_rules::kPeakRoundRobin;
}

void DFYWPipeiView::buildOwnTeams(const Value& source) {
    ownTeams_ = dfyw_rules::builtTeams(source, ownedHeroArray);
}

void DFYWPipeiView::storeAttackTeams(const Value& teams) {
    const std::optional<std::string> key = dfyw_rules::attackTeamsKey(
        uieasy::hostPlayer().get("playerId"), arena_rules::peakSeason().get("id"));
    // Without a full key the teams still apply to this screen; they are just not kept for the next
    // time.
    if (!key) {
        logf(LogLevel::Warn, kTag, "attack teams not kept: no whole player or season id");
        return;
    }
    Value kept = makeTable();
    for (int64_t t = 1; t <= kTeams; ++t) {
        const Value team = indexed(teams, t);
        // A deep copy, so later changes to the edited teams cannot reach what is stored.
        kept.set(t, team.isTable() ? team.deepCopy() : makeTable());
    }
    userdata::setLocalData(*key, kept);
}

// The match figures as plain numbers, handed to the battle and to the end panel. The rank goes out
// as it came, counted from 0 and without the +1 that ownRank_ has; a missing one becomes 0.
Value DFYWPipeiView::matchSnapshot() const {
    const Value myRank = enter_.get("my").get("rank");
    return makeMap({{"matchScore", makeList({ownWins_, enemyWins_})},
                    {"star", dfyw_rules::number(record_, "star")},
                    {"continueWinTimes", dfyw_rules::pairEntry(record_, "continueWinTimes", 1)},
                    {"score", dfyw_rules::number(record_, "score")},
                    {"rank", myRank.isNumber() ? myRank : Value(0)},
                    {"finalScore", dfyw_rules::number(record_, "finalScore")},
                    {"isXunHuanSai", roundRobin_}});
}

void DFYWPipeiView::drawPlayers() {
    // Results belong to a selected round, so both start hidden and come back only through
    // showRoundResult.
    own_.result->setVisible(false);
    enemy_.result->setVisible(false);
    const Value me = uieasy::hostPlayer();
    const double ownStar = dfyw_rules::number(record_, "star");
    // The player's own star decides the kind of line for both sides: final points in a round
    // robin, otherwise the score at the top star, otherwise the winning streak.
    const bool top = ownStar >= uieasy::getDFYWMaxStar();
    const std::pair<SideNodes*, Value> sides[] = {{&own_, me}, {&enemy_, enemyPlayer_}};
    for (const auto& [n, player] : sides) {
        n->head->removeAllChildren();
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(player)) n->head->addChild(head);
        const Value name = player.get("name");
        setText(n->name, name.isNil() ? std::string() : name.describe());
        const Value id = player.get("playerId");
        setText(n->server, id.isNumber() ? uieasy::getActualServerIDString(id) : std::string());
    }
    uieasy::setDFYWPlayerRankAni(own_.rank, static_cast<int64_t>(ownStar), ownRank_);
    const Value enemyRank = enemyPlayer_.get("rank");
    // Turns the 0-based rank into a 1-based one; the -1 that readData sets for no rank becomes 0
    // here.
    uieasy::setDFYWPlayerRankAni(enemy_.rank,
                                 static_cast<int64_t>(enemyPlayer_.getNumber("star", 0)),
                                 enemyRank.asNumber() >= 0 ? enemyRank.toInt() + 1 : 0);
    const std::pair<SideNodes*, Value> infos[] = {{&own_, record_}, {&enemy_, enemyPlayer_}};
    for (const auto& [n, source] : infos) {
        std::string line;
        if (roundRobin_)
            line = langtool::formatStr(
                "dfyw_points", static_cast<int64_t>(dfyw_rules::number(source, "finalScore")));
        else if (top)
            line = langtool::formatStr("dfyw_jifen",
                                       static_cast<int64_t>(dfyw_rules::number(source, "score")));
        else
            line = langtool::formatStr("dfyw_liansheng", static_cast<int64_t>(dfyw_rules::pairEntry(
                                                             source, "continueWinTimes", 1)));
        setText(n->info, line);
    }
    // The score pictures are picked by the number of wins, capped at 2, so 3 wins would still load
    // the picture for 2.
    setPicture(own_.score,
               formatText("pvp_yq/dfpvp/bifen_wo_%s.astc", std::min<int64_t>(ownWins_, 2)));
    setPicture(enemy_.score,
               formatText("pvp_yq/dfpvp/bifen_dr_%s.astc", std::min<int64_t>(enemyWins_, 2)));
}

// Fixes which card stands where: drawPlaces puts entry k on place k, drawTeamRow takes its head
// from the first entry, and the request lists the ids in this order. Ids 30, "x" and 7 come out as
// 7, 30, "x".
std::vector<Value> DFYWPipeiView::cardIds(Side side, int64_t team) const {
    std::vector<Value> ids;
    const Value heros = teamsOf(side).get(team).get("heros");
    if (const ::Table* t = heros.tablePtr())
        t->forEach([&](const Value& id, const Value&) { ids.push_back(id); });
    // Whole numbers ascending; anything else after them, as it came.
    std::stable_sort(ids.begin(), ids.end(), [](const Value& a, const Value& b) {
        const bool wa = isWhole(a), wb = isWhole(b);
        if (wa != wb) return wa;
        // Two ids that are not whole compare as equal, which keeps the ordering valid for the sort
        // and leaves them in the order they had.
        return wa && a.asNumber() < b.asNumber();
    });
    return ids;
}

// Finds the round a team fought in, matching the column of the given side; null means the team has
// not fought yet. The pointer leads into rounds_, so it is valid only until readData fills that
// again.
const DFYWPipeiView::Round* DFYWPipeiView::roundOf(Side side, int64_t team) const {
    const size_t recorded = std::min<size_t>(rounds_.size(), 2);
    for (size_t i = 0; i < recorded; ++i) {
        const Round& r = rounds_[i];
        if ((side == Side::Own ? r.teamIdx : r.enemyTeamIdx) == team) return &r;
    }
    return nullptr;
}

bool DFYWPipeiView::hidden(int64_t enemyTeam) const {
    // A sealed enemy team is revealed once it has fought, since its cards were seen in the round.
    return config::peakTeamSealed(sealed_, enemyTeam) && !roundOf(Side::Enemy, enemyTeam);
}

void DFYWPipeiView::drawTeamRow(Side side) {
    SideNodes& n = nodes(side);
    for (int64_t t = 1; t <= kTeams; ++t) {
        TeamSlot& slot = n.teams[static_cast<size_t>(t - 1)];
        slot.head->removeAllChildren();
        // Head and mark are cleared before any of the early exits below, so a skipped team shows
        // an empty slot and not its former content.
        slot.mark->setVisible(false);
        if (side == Side::Enemy && hidden(t)) continue;
        const Round* r = roundOf(side, t);
        // A round stores the result from the player's view, so it is turned round for the enemy.
        // If the player won, the own team gets the won mark and the enemy team the lost one.
        const bool won = r && (side == Side::Own ? r->won : !r->won);
        if (r) setPicture(slot.mark, won ? kWonMark : kLostMark);
        const std::vector<Value> ids = cardIds(side, t);
        if (ids.empty()) continue;
        const Value hero = teamsOf(side).get(t).get("heros").get(ids.front());
        if (!hero.isTable()) {
            logf(LogLevel::Warn, kTag, "team {} hero {} is no hero array: no head", t,
                 ids.front().describe());
            continue;
        }
        Ref<engine::Widget> head = uieasy::createHeroHeadByServerData(hero);
        if (!head) continue;
        head->setName("head");
        slot.head->addChild(head);
        // Only a team that fought and lost is greyed here; in drawPlaces the cards of any team
        // that fought are.
        if (r && !won) gCache.setHSLGrayShader(*head);
    }
}

void DFYWPipeiView::tapTeam(Side side, int64_t team) {
    if (team < 1 || team > kTeams || selected(side) == team) return;
    if (const Round* r = roundOf(side, team)) {
        // Copied because the delayed callback below runs later, when a pointer into rounds_ might
        // no longer be valid.
        const Round round = *r;
        // Worked out before the selection is overwritten, so a side that already shows the right
        // team does not slide again.
        const bool ownChanged = ownSel_ != round.teamIdx;
        const bool enemyChanged = enemySel_ != round.enemyTeamIdx;
        ownSel_ = round.teamIdx;
        enemySel_ = round.enemyTeamIdx;
        if (ownChanged) showTeam(Side::Own, !opening_);
        if (enemyChanged) showTeam(Side::Enemy, !opening_);
        own_.result->setVisible(false);
        enemy_.result->setVisible(false);
        // The result appears a moment after the cards. The screen is held weakly, so nothing
        // happens if it has been closed by then.
        const WeakRef<ViewBase> weak = weakSelf();
        uieasy::delayAni(own_.result, kResultDelay, [weak, round](engine::Node&) {
            if (auto* s = dynamic_cast<Screen*>(weak.get())) s->showRoundResult(round);
        });
        return;
    }
    (side == Side::Own ? ownSel_ : enemySel_) = team;
    // An unfought team has no result, so this side's picture goes; the other side keeps its
    // selection.
    nodes(side).result->setVisible(false);
    showTeam(side, !opening_);
}

void DFYWPipeiView::showRoundResult(const Round& round) {
    // Another team may have been tapped during the delay. The result is then dropped, as it would
    // belong to a pairing no longer on show.
    if (ownSel_ != round.teamIdx || enemySel_ != round.enemyTeamIdx) return;
    setPicture(own_.result, round.won ? kWonResult : kLostResult);
    setPicture(enemy_.result, round.won ? kLostResult : kWonResult);
}

void DFYWPipeiView::showTeam(Side side, bool animate) {
    SideNodes& n = nodes(side);
    const int64_t team = selected(side);
    if (engine::Widget* slot = n.teams[static_cast<size_t>(team - 1)].node)
        n.select->setPosition(slot->getPosition());
    setText(n.teamLabel, langtool::getStr("trick_team_index_" + std::to_string(team)));
    // The sum runs over each hero in the team, and a broken entry adds 0. The fraction is cut off
    // for display, so 1234.9 reads 1234.
    double power = 0;
    const Value heros = teamsOf(side).get(team).get("heros");
    if (const ::Table* t = heros.tablePtr())
        t->forEach([&](const Value&, const Value& hero) { power += heroSlot(hero, kCpSlot); });
    setText(n.power, formatText("%d", static_cast<int64_t>(power)));
    // While opening, the cards are filled at once; playEntry then supplies the movement.
    if (!animate) {
        drawPlaces(side);
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    for (size_t k = 0; k < kPlaces; ++k) {
        Place& p = n.places[k];
        // A quick second tap can come in the middle of a slide. Stopping it and going back to the
        // base keeps the downward moves from adding up, and also drops the old pending call to
        // drawPlaces.
        p.node->stopActionsByTag(kSlideTag);
        p.node->setPosition(p.base);
    }
    // The cards on show slide down and go; the new ones show a moment later.
    for (size_t k = 0; k < kPlaces; ++k) {
        Place& p = n.places[k];
        // Each place slides down by itself, but only the first one calls drawPlaces, which refills
        // the whole side. By then the places are hidden and back at their base, so the change of
        // pictures is not seen.
        Ref<engine::Action> a =
            act::sequence({act::moveBy(kSlideOut, {0, -kSlideDistance}), act::hide(),
                           act::place(p.base), act::call([weak, side, k] {
                               if (auto* s = dynamic_cast<Screen*>(weak.get()); s && k == 0)
                                   s->drawPlaces(side);
                           }),
                           act::delay(kSlideIn - kSlideOut), act::show()});
        a->setTag(kSlideTag);
        p.node->runAction(a);
    }
}

void DFYWPipeiView::drawPlaces(Side side) {
    SideNodes& n = nodes(side);
    // Read when the call runs, so the cards drawn belong to the team selected at that moment.
    const int64_t team = selected(side);
    const std::vector<Value> ids = cardIds(side, team);
    const bool unknown = side == Side::Enemy && hidden(team);
    const bool fought = roundOf(side, team) != nullptr;
    const Value heros = teamsOf(side).get(team).get("heros");
    for (size_t k = 0; k < kPlaces; ++k) {
        Place& p = n.places[k];
        // Places are reused from team to team, so each is emptied before any of the branches below
        // decides what to show.
        p.stars->removeAllChildren();
        p.name->setString("");
        p.card->setVisible(false);
        // Takes off the grey shader left by a team that had fought; without this the next team's
        // card would stay grey.
        p.card->setProgramState(nullptr);
        // Places beyond the team's cards offer to add one on the player's side and stay empty on
        // the enemy's.
        if (k >= ids.size()) {
            if (side == Side::Own) setPicture(p.card, kAddCard);
            continue;
        }
        // A sealed team shows one unknown card for each card it has, with no name and no stars.
        if (unknown) {
            setPicture(p.card, kUnknownCard);
            continue;
        }
        const Value& id = ids[k];
        if (!isWhole(id)) {
            logf(LogLevel::Warn, kTag, "team {} card id {} is no whole number: place left empty",
                 team, id.describe());
            continue;
        }
        setPicture(p.card, formatText(kCardPicture, id.toInt()));
        p.name->setString(uieasy::cardNameText(id).value_or(std::string()));
        const Value hero = heros.get(id);
        // Only the stars are lost here: picture and name need just the id, and heroSlot turns the
        // missing array into 0 stars.
        if (!hero.isTable())
            logf(LogLevel::Warn, kTag, "team {} hero {} is no hero array: no stars", team,
                 id.describe());
        const int64_t stars = static_cast<int64_t>(heroSlot(hero, kStarSlot));
        for (int64_t s = 0; s < stars; ++s) {
            Ref<engine::ImageView> star =
                engine::ImageView::create(kStarIcon, engine::PictureSource::Frame);
            // Centres the row on the holder. Three stars stand at -26, 0 and 26, four at -39, -13,
            // 13 and 39.
            star->setPosition({(s - (stars - 1) / 2.0) * kStarGap, 0});
            p.stars->addChild(star);
        }
        if (fought) {
            gCache.setHSLGrayShader(*p.card);
            p.name->setColor(engine::Color3B{128, 128, 128});
            for (const Ref<engine::Node>& star : p.stars->getChildren())
                gCache.setHSLGrayShader(*star);
        } else {
            // The label is shared between teams, so the grey from a fought one has to be set back
            // to white.
            p.name->setColor(engine::Color3B{255, 255, 255});
        }
    }
}

void DFYWPipeiView::playEntry() {
    for (Side side : {Side::Own, Side::Enemy})
        for (size_t k = 0; k < kPlaces; ++k) {
            Place& p = nodes(side).places[k];
            // Lifts each place above its base and drops it one after another: the first at once,
            // the third after 0.2 s. The move ends on the stored base, not on a distance, so the
            // place lands exactly.
            p.node->setPosition({p.base.x, p.base.y + kDropHeight});
            p.node->runAction(act::sequence(
                {act::delay(static_cast<double>(k) * kDropStep), act::moveTo(kDropTime, p.base)}));
        }
    uieasy::screenShake(kShakePreset);
    // Starts at three times the size and shrinks to 1 after a short wait, as if the button were
    // stamped on the screen.
    btnFight_->setScale(kFightScale);
    btnFight_->runAction(act::sequence({act::delay(kFightDelay), act::scaleTo(kFightTime, 1)}));
}

void DFYWPipeiView::tapFight() {
    if (sending_) return;
    // A team fights once per match, so a selection in which either side has already fought gets a
    // tip and no request.
    if (roundOf(Side::Own, ownSel_) || roundOf(Side::Enemy, enemySel_)) {
        uieasy::showTip(langtool::getStr("dfyw_tip5"));
        return;
    }
    Value teams = makeTable();
    // The line-ups travel with the first round only; later rounds send an empty table. Keys are
    // the team numbers as text, and ids go in the order of cardIds.
    if (rounds_.empty())
        for (int64_t t = 1; t <= kTeams; ++t) {
            Value ids = makeTable();
            for (const Value& id : cardIds(Side::Own, t))
                ids.asTable().append(id);
            const Value plan = ownTeams_.get(t).get("plan");
            teams.set(Value(std::to_string(t)),
                      makeMap({{"heros", ids},
                               {"plan", plan.isTable() ? plan.deepCopy() : makeTable()}}));
        }
    sending_ = true;
    // Copied before sending, because the player can still select other teams while the request
    // runs. The battle must use the pair that was sent.
    const int64_t own = ownSel_;
    const int64_t enemy = enemySel_;
    send(*this, kRoundBegin, {Value(own), teams, Value(enemy)},
         [own, enemy](Screen& s, const Value& reply) {
             // Cleared before startBattle, so that after a refused battle the button works again.
             s.sending_ = false;
             s.startBattle(reply, own, enemy);
         });
}

void DFYWPipeiView::startBattle(const Value& reply, int64_t ownTeam, int64_t enemyTeam) {
    const Value data = reply.get("data").isTable() ? reply.get("data") : makeTable();
    // Read from the record as it stands after the reply, not from ownTeams_, which was filled when
    // the screen opened.
    const Value locked = uieasy::hostModule(kPeakArenaModule).get("teams");
    Value own = indexed(locked, ownTeam);
    // Both teams are copied because posIds is cleared on them next, which would otherwise change
    // the record and enemyTeams_.
    own = own.isTable() ? own.deepCopy() : makeTable();
    Value enemy = enemyTeams_.get(enemyTeam).deepCopy();
    own.set("posIds", Value());
    enemy.set("posIds", Value());
    const Value seed = data.get("randSeed");
    Value battleId = data.get("battleId");
    // The battle id is looked for inside the data first, then at the top level of the reply.
    if (battleId.isNil()) battleId = reply.get("battleId");
    const Value input = makeMap({{"battleId", battleId},
                                 {"randSeed", seed.isNil() ? Value(kDefaultSeed) : seed},
                                 {"instanceID", instanceId},
                                 {"playerData1", own},
                                 {"playerData2", enemy},
                                 {"rewardsData", data.get("reward")}});
    // The opponent's teams are another player's data: checked as a replay is.
    const uieasy::Host& host = uieasy::host();
    // A host without a check counts as a refusal, so no battle starts from unchecked input.
    const std::optional<std::string> refused =
        host.refuseBattleInput ? host.refuseBattleInput(input)
                               : std::optional<std::string>("no battle input check");
    // The calculator is loaded on first need, and only for input that was accepted. If it is still
    // missing afterwards, the battle is refused like bad input.
    if (!refused && !calcAttrHelper) easy::loadCalcAttr();
    if (refused || !calcAttrHelper) {
        logf(LogLevel::Warn, kTag, "round battle refused: {}",
             refused.value_or("no attribute calculator"));
        uieasy::showTip(langtool::getStr("net_server_error_-9999"));
        return;
    }
    Value battle = calcAttrHelper->getNormalBattleData(input);
    battle.set("serverFmtData", input);
    // The figures from before this battle; ownWins_ and enemyWins_ do not yet include its result.
    battle.set("preData", matchSnapshot());
    uieasy::doCollectGarbage(kCollectTag);
    if (gGameUI)
        if (auto* hub = dynamic_cast<PVPView*>(gGameUI->getStackViewByName(kArenaHub)))
            hub->setRebuildFromDFYWReplay(false);
    uieasy::BattleEntry entry;
    entry.battleData = battle;
    const WeakRef<ViewBase> weak = weakSelf();
    entry.closeCaller = [weak] {
        // Locked into a strong reference, so the screen survives its own onClose; if it is already
        // gone, only the part for the city view runs.
        if (Ref<ViewBase> self = weak.lock()) self->onClose();
        auto* city = gGameUI ? dynamic_cast<CityView*>(gGameUI->getUIRoot()) : nullptr;
        // When the city view was entered by its own button for this mode, a function is posted
        // that leads back into the peak arena.
        if (city && city->fromDFYWBtn())
            message::postMessage("msgSetRebuildFunc", Value::function([](Args) {
                                     uieasy::functionEnterMainView(Value(kPeakArena));
                                     return Value();
                                 }));
    };
    entry.budget = kLoadingBudget;
    entry.minSeconds = kLoadingMinSeconds;
    // If the battle does not open, this screen stays and the player gets the general error tip.
    if (!uieasy::enterBattle(std::move(entry))) {
        logf(LogLevel::Warn, kTag, "the round's battle did not open");
        uieasy::showTip(langtool::getStr("net_server_error_-9999"));
    }
}

void DFYWPipeiView::tapEditTeams() {
    // Asks the current record and not record_, as the teams may have been locked by a round begun
    // since the screen opened.
    if (hasEntries(uieasy::hostModule(kPeakArenaModule).get("teams"))) {
        uieasy::showTip(langtool::getStr("dfyw_tip4"));
        return;
    }
    Value teams = makeTable();
    for (int64_t t = 1; t <= kTeams; ++t) {
        Value ids = makeTable();
        for (const Value& id : cardIds(Side::Own, t))
            ids.asTable().append(id);
        // The plan is copied, so the selection screen can change it without touching ownTeams_.
        // Edits come back through the MsgResetTeamsAttackCards message.
        const Value plan = ownTeams_.get(t).get("plan");
        teams.set(
            t, makeMap({{"heros", ids}, {"plan", plan.isTable() ? plan.deepCopy() : makeTable()}}));
    }
    stackFromControl(
        "btn_buzhen", kSelectHeros,
        {Value(instanceId), makeMap({{"isAttackTeams", true}, {"attackTeams", teams}})});
}

void DFYWPipeiView::tapConcede() {
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr("dfyw_tip7")},
                                    {"yesCb", Value::function([weak](Args) {
                                         // The box can outlive the screen, so the answer reaches
                                         // concede only if the screen still exists.
                                         if (auto* s = dynamic_cast<Screen*>(weak.get()))
                                             s->concede();
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

void DFYWPipeiView::concede() {
    if (sending_) return;
    sending_ = true;
    // Taken before the request goes out, so the end panel gets the figures from before the reply.
    const Value snapshot = matchSnapshot();
    send(*this, kAdmitDefeat, {}, [snapshot](Screen& s, const Value& reply) {
        s.sending_ = false;
        // Handed to the end panel to run later. It checks the season and the time at that moment
        // and goes back to the peak arena only if it can still be entered.
        const Value done = Value::function([](Args) {
            const Value season = arena_rules::peakSeason();
            if (arena_rules::peakEnterable(season, timetool::getTime()))
                uieasy::functionEnterMainView(Value(kPeakArena));
            return Value();
        });
        // onClose may drop the last other reference to the screen; this one keeps it alive until
        // the end panel has been opened.
        Ref<ViewBase> keep(&s);
        s.onClose();
        stackFromControl(
            "btn_renshu", kEndPanel,
            {makeMap({{"admitDefeat", true}, {"isWin", false}}), snapshot, reply, done});
    });
}
