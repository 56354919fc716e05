/*
 * Draws the peak arena's ranking boards as tabbed, two-column lists and, on a second screen, one
 * player's results against the others of the same board. DFYWWaitView takes its enter data and
 * ranks as arguments, picks a board, and builds each list the first time it is shown. Tapping an
 * entry requests that player's replays; the reply stacks DFYWXHS16ResultView with the place, the
 * whole board and the replay list. That screen groups the replays by opponent once, then draws
 * from the result and answers replay taps from it. Boards and places count from 1 throughout,
 * while the arrays behind them count from 0.
 */
#include "views/city/pvp/dfyw/dfyw_wait_view.h"

#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/dfyw_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/help_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/arena_rules.h"
#include "views/city/pvp/dfyw/dfyw_replay_view.h"
#include "views/city/pvp/dfyw/dfyw_report_rules.h"
#include "views/city/pvp/dfyw/dfyw_rules.h"
#include "views/city/pvp/peak_season.h"

namespace {

// The two objects register the views under their names during static initialisation; tapEntry
// later stacks the result view by that name alone.
const mvc::ViewRegistration<DFYWWaitView> kWaitRegistration{DFYWWaitView::kViewName};
const mvc::ViewRegistration<DFYWXHS16ResultView> kResultRegistration{
    DFYWXHS16ResultView::kViewName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kPlayerReplays = "pvpPeak/getFinalOnePlayerReplayList";
constexpr std::string_view kHelpView = "common.help_view";
constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kExchangeView = "city.pvp.dfyw.dfyw_exchange";
constexpr std::string_view kMedal = "rank_yq/icon_rank_%s.astc";
// Filled with the hero id and a second part that the result cells pass as 0, so hero 12 loads
// card_bag_12_0.astc.
constexpr std::string_view kCard = "res/img/card_bag/card_bag_%s_%s.astc";
constexpr std::string_view kPedestal = "circle_card_activity";
constexpr std::string_view kPedestalAnim = "animation";
constexpr int64_t kPeakArenaModule = 18;
// Places 1 to 3 show a medal image and later places show a number; the medal path is built from
// the place, so raising this needs an icon for each added place.
constexpr int64_t kMedals = 3;
// The layouts must hold this many numbered cells in a row. The row name in fillBoard, (place + 1)
// / kPerRow, also relies on the value 2: with 3, place 1 would give 2 / 3 = 0 instead of row 1.
constexpr int64_t kPerRow = 2;
constexpr double kHeadScale = 0.7;

namespace rules = dfyw_report_rules;

std::string textOf(std::string_view key) {
    return langtool::getStr(Value(key));
}

void setText(engine::Node& node, std::string_view name, const std::string& text) {
    // The cast yields null for a missing node as well as for one that is not a text, so either is
    // skipped silently.
    if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(node, name))) t->setString(text);
}

std::string wholeText(const Value& v) {
    // A missing or fractional value reads "0", so labels for scores, ids and groups are never left
    // blank.
    return dfyw_rules::isWhole(v) ? std::to_string(v.asInt()) : std::string("0");
}

// The highlight colour of the chosen tab and the player's own name, else the plain one.
engine::Color4B colour(bool highlight) {
    return uieasy::parts::color4(highlight ? ui::TEXT_COLOR["YELLOW"] : ui::TEXT_COLOR["WHITE"]);
}

// The hero id of a packed avatar, when whole.
std::optional<int64_t> avatarHero(const Value& avatar) {
    const std::optional<uieasy::AvatarSplit> split = uieasy::getAvatarSeprateId(avatar);
    // An avatar that cannot be split, or whose card id is not whole, gives no hero; callers then
    // leave the card or figure undrawn.
    if (!split || !dfyw_rules::isWhole(split->cardId)) return std::nullopt;
    return split->cardId.asInt();
}

}  // namespace

// --- Boards ------------------------------------------------------------------------------------

void DFYWWaitView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnRule_ = bind<engine::Button>("btn_rule");
    btnDuihuan_ = bind<engine::Button>("btn_duihuan");
    btnPaiming_ = bind<engine::Button>("btn_paiming");
    labPhase_ = bind<engine::Text>("lab_phase");
    labTime_ = bind<engine::Text>("lab_time");
    labMyBang_ = bind<engine::Text>("lab_my_bang");
    template_ = bind<engine::Widget>("temp_row");
    // One word ties together a board's tab, title and list names, and its index is the board
    // number minus 1. Reordering kWords would therefore attach the lists to different boards.
    for (size_t b = 0; b < kWords.size(); ++b) {
        tabs_[b] = bind<engine::Button>("btn_" + std::string(kWords[b]));
        bind(formatText("btn_%s.sm_df_%sbang", kWords[b], kWords[b]));
        lists_[b] = bind<engine::ListView>("li_" + std::string(kWords[b]));
    }
}

void DFYWWaitView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void DFYWWaitView::onCreate(Args args) {
    // Anything but a table is replaced by an empty one, so the lookups on the enter data and the
    // ranks below always start from a table.
    enter_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    ranks_ = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
    sending_ = false;
    // The layer is looked up by name first, so running onCreate again does not stack a second one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Holds a reference until the handler returns, since onClose may release the view whose
        // click is still being handled.
        Ref<ViewBase> keep(this);
        onClose();
    });
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) { tapRule(); });
    widgetex::onClick(*btnDuihuan_, [this](const widgetex::ClickPayload&) { tapExchange(); });
    widgetex::onClick(*btnPaiming_, [this](const widgetex::ClickPayload&) { tapRanking(); });
    for (size_t b = 0; b < tabs_.size(); ++b)
        widgetex::onClick(*tabs_[b], [this, b](const widgetex::ClickPayload&) {
            showBoard(static_cast<int64_t>(b) + 1);
        });
    // The hidden row serves only as a pattern; clones inherit the hidden state, which is why
    // fillBoard makes each one visible.
    template_->setVisible(false);

    const std::optional<int64_t> status = arena_rules::peakStatus(arena_rules::peakSeason());
    // Settled once per onCreate. The tick updates over_ but not this flag, so the score wording
    // and whether entries react to taps keep the phase found here.
    resultsExist_ = status == arena_rules::kPeakRoundRobin || status == arena_rules::kPeakOver;
    over_ = status == arena_rules::kPeakOver;
    const ::Table* exchange = enter_.get("exchangeTsvData").tablePtr();
    btnDuihuan_->setVisible(exchange && !exchange->empty());
    // Drawn once before the schedule starts so the labels have text at once. It may also set
    // over_, in which case no tick is scheduled at all.
    refreshTime();
    if (!over_)
        viewSchedule(
            [this] {
                refreshTime();
                // Reports false once refreshTime has seen the season end, when the clock text no
                // longer changes.
                return !over_;
            },
            1, 1);
    const Value group = uieasy::hostModule(kPeakArenaModule).get("finalGroupId");
    labMyBang_->setString(textOf("dfyw_bang") + wholeText(group));

    // A rebuilt screen fills its lists again.
    filled_ = {};
    // The lists are emptied together with the filled_ flags: clearing just the flags would append
    // the rows twice, and clearing just the lists would leave them empty, as showBoard skips a
    // filled board.
    for (engine::ListView* list : lists_) {
        list->removeAllItems();
        list->setVisible(false);
    }
    shown_ = 0;
    const int64_t first = rules::firstBoard(uieasy::getDFYWMyRank(ranks_));
    // Opens on the board derived from the player's own rank when it exists, otherwise on board 1.
    // If board 1 is missing too, showBoard returns early, all lists stay hidden and shown_ remains
    // 0.
    showBoard(rules::hasBoard(ranks_, first) ? first : 1);
}

void DFYWWaitView::refreshTime() {
    const Value season = arena_rules::peakSeason();
    // Sets over_ but never clears it, so the fixed text below stays until the screen is created
    // again.
    if (arena_rules::peakStatus(season) == arena_rules::kPeakOver) over_ = true;
    const std::string key = dfyw_rules::phaseKey(season.get("status"));
    labPhase_->setString(key.empty() ? std::string() : textOf(key));
    if (over_) {
        labTime_->setString(textOf("to_be_continued"));
        return;
    }
    // The remaining time is computed afresh from the season's end timer and the current time, so
    // late or skipped ticks cause no drift.
    labTime_->setString(rules::clockWithoutDays(
        arena_rules::secondsLeft(season.get("endStatusTimer"), timetool::getTime())));
}

void DFYWWaitView::showBoard(int64_t board) {
    if (board < 1 || board > static_cast<int64_t>(kWords.size())) return;
    // Both checks come before anything is hidden, so a tap on a tab without a board leaves the
    // current list and tab as they are.
    if (!rules::hasBoard(ranks_, board)) return;
    for (engine::ListView* list : lists_)
        list->setVisible(false);
    const size_t b = static_cast<size_t>(board - 1);
    lists_[b]->setVisible(true);
    shown_ = board;
    std::vector<engine::Node*> buttons(tabs_.begin(), tabs_.end());
    uieasy::btnTheChosenOne(buttons, Value(tabs_[b]->getName()));
    for (size_t t = 0; t < tabs_.size(); ++t)
        if (auto* title = dynamic_cast<engine::Text*>(
                nodetool::get(*tabs_[t], formatText("sm_df_%sbang", kWords[t]))))
            title->setTextColor(colour(t == b));
    // Rows are built on the first showing only; after that, switching tabs just toggles visibility
    // and keeps the rows.
    if (!filled_[b]) fillBoard(board);
}

void DFYWWaitView::fillBoard(int64_t board) {
    const size_t b = static_cast<size_t>(board - 1);
    filled_[b] = true;
    engine::ListView* list = lists_[b];
    const std::vector<Value> entries = rules::boardEntries(ranks_, board);
    const Value me = uieasy::hostPlayer().get("playerId");
    // Declared outside the loop because a row is created at slot 1 and its second cell is filled
    // in the next pass.
    Ref<engine::Widget> row;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int64_t place = static_cast<int64_t>(i) + 1;
        // Alternates 1, 2, 1, 2. Index 4 is place 5 and slot 4 % 2 + 1 = 1, so it starts a new row
        // named (5 + 1) / 2 = 3.
        const int64_t slot = static_cast<int64_t>(i) % kPerRow + 1;
        if (slot == 1) {
            row = refCast<engine::Widget>(template_->clone());
            if (!row) return;
            row->setVisible(true);
            row->setName(formatText("row_%s", (place + 1) / kPerRow));
            list->pushBackCustomItem(row);
            // Cells start hidden and are shown when an entry claims them, so an odd count leaves
            // the last cell blank: five entries make three rows with one hidden cell.
            for (int64_t s = 1; s <= kPerRow; ++s)
                if (engine::Node* n = nodetool::get(*row, formatText("panel_entry_%s", s)))
                    n->setVisible(false);
        }
        engine::Node* cell = nodetool::get(*row, formatText("panel_entry_%s", slot));
        if (!cell) continue;
        cell->setVisible(true);
        const Value& entry = entries[i];
        auto* medal = dynamic_cast<engine::ImageView*>(nodetool::get(*cell, "img_medal"));
        if (medal) {
            medal->setVisible(place <= kMedals);
            if (place <= kMedals) medal->loadTexture(formatText(kMedal, place));
        }
        if (engine::Node* rank = nodetool::get(*cell, "lab_rank")) {
            rank->setVisible(place > kMedals);
            setText(*cell, "lab_rank", place > kMedals ? std::to_string(place) : std::string());
        }
        if (engine::Node* holder = nodetool::get(*cell, "node_head")) {
            // Clears whatever the cloned row brought along, so the holder has at most the one head
            // added here.
            holder->removeAllChildren();
            if (Ref<engine::Widget> head = uieasy::createPlayerHead(entry)) {
                head->setScale(kHeadScale);
                holder->addChild(head);
            }
        }
        setText(*cell, "lab_server", uieasy::getActualServerIDString(entry.get("playerId")));
        setText(*cell, "lab_name", rules::playerName(entry));
        if (auto* name = dynamic_cast<engine::Text*>(nodetool::get(*cell, "lab_name")))
            name->setTextColor(colour(rules::sameNumber(entry.get("playerId"), me)));
        setText(
            *cell, "lab_score",
            textOf(resultsExist_ ? "dfyw_points2" : "dfyw_jifen2") + wholeText(entry.get("score")));
        if (auto* click = dynamic_cast<engine::Widget*>(nodetool::get(*cell, "node_click")))
            widgetex::onClick(*click, [this, board, place](const widgetex::ClickPayload&) {
                // The tap carries board and place instead of the entry; tapEntry looks the entry
                // up again in ranks_, so both must be numbered the same way.
                tapEntry(board, place);
            });
    }
}

void DFYWWaitView::tapEntry(int64_t board, int64_t place) {
    // Ignores taps in phases without results and while an earlier request is pending, so quick
    // taps cannot stack several result screens.
    if (!resultsExist_ || sending_) return;
    const std::vector<Value> entries = rules::boardEntries(ranks_, board);
    if (place < 1 || place > static_cast<int64_t>(entries.size())) return;
    const Value id = entries[static_cast<size_t>(place - 1)].get("playerId");
    if (!dfyw_rules::isWhole(id)) {
        logf(LogLevel::Warn, kTag, "board {} place {} has no player id: nothing fetched", board,
             place);
        return;
    }
    // Checked before sending, so no request goes out for a screen that cannot be opened.
    if (!viewBuilt(DFYWXHS16ResultView::kViewName, "node_click", MissingView::Tip)) return;
    // The whole board travels with the reply in its original order, because the result view uses
    // place as a position in this list and draws the rest as opponents.
    Value list = makeTable();
    for (const Value& e : entries)
        list.asTable().append(e);
    // Raised before the send and lowered by both the reply and the failure handler; a path that
    // left it set would block every later tap on an entry.
    sending_ = true;
    arena_request::send<DFYWWaitView>(
        *this, kPlayerReplays, {id},
        [place, list](DFYWWaitView& s, const Value& data) {
            s.sending_ = false;
            // A reply without a list still opens the screen, with an empty table in place of the
            // replays.
            const Value replays = data.isTable() ? data.get("list") : Value();
            if (gGameUI)
                gGameUI->stackUI(DFYWXHS16ResultView::kViewName,
                                 {Value(place), list, replays.isTable() ? replays : makeTable()});
        },
        [](DFYWWaitView& s) {
            s.sending_ = false;
            return true;
        });
}

void DFYWWaitView::tapRule() {
    Value params = makeMap({{"startId", kHelpStart}});
    const Value rewards = enter_.get("rewardTsvData");
    // The reward table is added to the help parameters only when the enter data has one; otherwise
    // the help page gets just its start id.
    if (rewards.isTable())
        params.set("serverTsv", uieasy::exchangeRewardTsvInHelpView(
                                    rewards, Value(game::DUNGEON_TYPE_NAME["dianfengPVP"])));
    stackFromControl("btn_rule", kHelpView, {params});
}

void DFYWWaitView::tapExchange() {
    // onCreate shows this button only when the table passed here has entries.
    stackFromControl("btn_duihuan", kExchangeView, {enter_.get("exchangeTsvData")});
}

void DFYWWaitView::tapRanking() {
    stackFromControl("btn_paiming", kRankView, {Value(game::RANK_TYPE["DFJJ"])});
}

// --- Round-robin results -----------------------------------------------------------------------

void DFYWXHS16ResultView::bindNodes() {
    // These nodes are bound without being kept in members; drawChosen reaches the box and the
    // figure holder by path and the labels by name inside the box.
    bind("panel_box");
    bind("panel_box.node_figure");
    bind("panel_box.lab_name");
    bind("panel_box.lab_id");
    bind("panel_box.lab_server");
    bind("panel_box.lab_points");
    list_ = bind<engine::ListView>("panel_box.list_opponents");
    template_ = bind<engine::Widget>("temp_row");
}

void DFYWXHS16ResultView::onBeforeInit() {
    useParentAsBg_ = 0;
}

void DFYWXHS16ResultView::onCreate(Args args) {
    const Value placeArg = !args.empty() ? args[0] : Value();
    const Value board = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
    const Value replays = args.size() > 2 ? args[2] : Value();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    template_->setVisible(false);
    list_->removeAllItems();
    std::vector<Value> entries;
    if (const ::Table* t = board.tablePtr())
        t->forEachIndex([&](int64_t, const Value& e) {
            if (e.isTable()) entries.push_back(e);
        });
    // A place that is not whole becomes 0, which matches no entry: the chosen player is then an
    // empty table and the loop below skips nobody. The same happens to the header when the place
    // is beyond the list.
    const int64_t place = dfyw_rules::isWhole(placeArg) ? placeArg.asInt() : 0;
    const Value chosen = place >= 1 && place <= static_cast<int64_t>(entries.size())
                             ? entries[static_cast<size_t>(place - 1)]
                             : makeTable();
    drawChosen(chosen);
    const std::optional<int64_t> status = arena_rules::peakStatus(arena_rules::peakSeason());
    const Value season = arena_rules::peakSeason();
    // Must be ready before the cells are drawn, since each looks up its opponent here. It is a
    // member because tapReplay reads it again after onCreate has ended.
    results_ = rules::resultsByOpponent(replays, season.isTable() ? season.get("id") : Value(),
                                        status == arena_rules::kPeakOver);

    Ref<engine::Widget> row;
    // Counts drawn opponents apart from the index, as the chosen player leaves no gap. With place
    // 2 of 4, indexes 0, 2 and 3 take slots 1, 2 and 1, the last one opening row 2.
    int64_t shown = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (static_cast<int64_t>(i) + 1 == place) continue;
        const Value& entry = entries[i];
        const int64_t slot = shown % kPerRow + 1;
        ++shown;
        if (slot == 1) {
            row = refCast<engine::Widget>(template_->clone());
            if (!row) return;
            row->setVisible(true);
            // shown has already been raised for this cell, hence the minus 1: the third opponent
            // gives (3 - 1) / 2 + 1 = 2.
            row->setName(formatText("row_%s", (shown - 1) / kPerRow + 1));
            for (int64_t s = 1; s <= kPerRow; ++s)
                if (engine::Node* n = nodetool::get(*row, formatText("panel_opp_%s", s)))
                    n->setVisible(false);
            list_->pushBackCustomItem(row);
        }
        engine::Node* cell = nodetool::get(*row, formatText("panel_opp_%s", slot));
        if (!cell) continue;
        cell->setVisible(true);
        auto* card = dynamic_cast<engine::ImageView*>(nodetool::get(*cell, "img_card"));
        if (card)
            if (const std::optional<int64_t> hero = avatarHero(entry.get("avatar")))
                card->loadTexture(formatText(kCard, *hero, 0));
        setText(*cell, "lab_name", rules::playerName(entry));
        setText(*cell, "lab_server", uieasy::getActualServerIDString(entry.get("playerId")));
        auto* mark = dynamic_cast<engine::ImageView*>(nodetool::get(*cell, "img_result"));
        auto* replay = dynamic_cast<engine::Widget*>(nodetool::get(*cell, "img_replay"));
        const Value id = entry.get("playerId");
        // Results are keyed by integer id, so an entry without a whole id is treated as having
        // none. A record whose win is nil counts as no result as well.
        const auto result = dfyw_rules::isWhole(id) ? results_.find(id.asInt()) : results_.end();
        const bool hasResult = result != results_.end() && !result->second.get("win").isNil();
        if (mark) mark->setVisible(hasResult);
        if (replay) {
            replay->setVisible(hasResult);
            replay->setTouchEnabled(hasResult);
        }
        // Opponents without a result keep their name, server and normal card; the mark and replay
        // control were hidden above.
        if (!hasResult) continue;
        if (card) gCache.setHSLGrayShader(*card);
        const Value won = result->second.get("win");
        if (mark)
            mark->loadTexture(
                std::string(won.truthy() && !rules::sameNumber(won, 0) ? kWon : kLost));
        if (replay) {
            const int64_t opponent = id.asInt();
            widgetex::onClick(
                *replay, [this, opponent](const widgetex::ClickPayload&) { tapReplay(opponent); });
        }
    }
}

void DFYWXHS16ResultView::drawChosen(const Value& entry) {
    // The holder is emptied first so that drawing again replaces the figure. An empty entry still
    // gets the pedestal, with no hero on it and an id and score of 0.
    engine::Node* figure = getResourceNode("panel_box.node_figure");
    figure->removeAllChildren();
    uieasy::SpineParams pedestal;
    pedestal.anim = std::string(kPedestalAnim);
    pedestal.loop = true;
    pedestal.name = "spine_pedestal";
    if (Ref<engine::SkeletonAnimation> circle = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, kPedestal, kPedestal), pedestal)) {
        circle->setScale(kFigureScale);
        // The negative order keeps the pedestal behind the hero, which is added at the default
        // order.
        figure->addChild(circle, -1);
    }
    if (const std::optional<int64_t> hero = avatarHero(entry.get("avatar")))
        if (Ref<engine::SkeletonAnimation> spine =
                uieasy::createCardSpine(Value(*hero), entry.get("skin"))) {
            spine->setName("figure");
            spine->setScale(kFigureScale);
            figure->addChild(spine);
        }
    const Value id = entry.get("playerId");
    engine::Node* box = getResourceNode("panel_box");
    setText(*box, "lab_name", rules::playerName(entry));
    setText(*box, "lab_id", "ID: " + wholeText(id));
    setText(*box, "lab_server",
            langtool::formatStr("from_server", uieasy::getActualServerIDString(id)));
    setText(*box, "lab_points", langtool::formatStr("dfyw_points", wholeText(entry.get("score"))));
}

void DFYWXHS16ResultView::tapReplay(int64_t opponentId) {
    const auto it = results_.find(opponentId);
    if (it == results_.end()) return;
    const Value data = it->second;
    // A match conceded by either side has its own tip. Rounds open the replay view only if at
    // least one replay id exists; otherwise they fall through to the same closing tip as a match
    // without a replay.
    switch (rules::playOf(data, true)) {
        case rules::Play::ConcededAttack:
        case rules::Play::ConcededDefence:
            uieasy::showTip(textOf("dfyw_tip9"));
            return;
        case rules::Play::Rounds:
            if (!rules::roundReplayIds(data).empty()) {
                DFYWReplayView::openRounds(*this, data);
                return;
            }
            break;
        case rules::Play::NoReplay:
            break;
    }
    uieasy::showTip(textOf("dfyw_tip11"));
}
