/*
 * Lists the current peak season's match reports and, for a report fought in rounds, shows both
 * teams of each round in a second popup. A tap on a row's play button sorts its report by how the
 * match ended: concessions and missing replays end in a tip, while rounds go through openRounds.
 * That requests the replays and stacks the detail view with the report's server data and the
 * reply. The row handlers carry an index into summaries_, so a summary must be stored before its
 * row is added.
 */
#include "views/city/pvp/dfyw/dfyw_replay_view.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/time_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/dfyw/dfyw_report_rules.h"
#include "views/city/pvp/dfyw/dfyw_rules.h"
#include "views/city/pvp/peak_season.h"

namespace {

const mvc::ViewRegistration<DFYWReplayListView> kListRegistration{DFYWReplayView::kListName};
const mvc::ViewRegistration<DFYWReplayRoundsView> kRoundsRegistration{DFYWReplayView::kRoundsName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kGetReplay = "replay/get";
constexpr std::string_view kRowName = "temp_node";
constexpr double kOpponentHeadScale = 0.8;

namespace rules = dfyw_report_rules;

engine::Text* textAt(engine::Node& node, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(node, name));
}

// Does nothing when the child is missing or is not a text, so the rest of a row or panel still
// gets drawn.
void setText(engine::Node& node, std::string_view name, const std::string& text) {
    if (engine::Text* t = textAt(node, name)) t->setString(text);
}

std::string tipOf(std::string_view key) {
    return langtool::getStr(Value(key));
}

// Hero heads of a team (card id -> server hero array) in ascending card id, side by side.
void drawHeads(engine::Node* holder, const Value& heros) {
    if (!holder) return;
    // Clearing comes before the heroes are read, so a call without a hero table leaves the holder
    // empty; drawRound uses this when a round has no record.
    holder->removeAllChildren();
    // The map does the sorting: ids 30, 7 and 12 come out as 7, 12, 30 in whatever order forEach
    // visits them. Keys that are not whole numbers and heroes that are not tables are dropped.
    std::map<int64_t, Value> byId;
    if (const ::Table* t = heros.tablePtr())
        t->forEach([&](const Value& key, const Value& hero) {
            const std::optional<int64_t> id = rules::wholeKey(key);
            if (id && hero.isTable()) byId[*id] = hero;
        });
    double x = 0;
    for (const auto& [id, hero] : byId) {
        Ref<engine::Widget> head = uieasy::createHeroHeadByServerData(hero);
        // A hero without a head is passed over before x advances, so it leaves no hole in the row.
        if (!head) continue;
        head->setScale(DFYWReplayRoundsView::kHeadScale);
        head->setAnchorPoint({0, 0.5});
        head->setPositionX(x);
        head->setName("head_" + std::to_string(id));
        holder->addChild(head);
        // The content size does not include the scale, so the step applies it by hand. With a
        // width of 100, a scale of 0.5 and a gap of 10, for instance, the heads would start at 0,
        // 60 and 120.
        x += head->getContentSize().width * DFYWReplayRoundsView::kHeadScale +
             DFYWReplayRoundsView::kHeadGap;
    }
}

// Shows the list's rows inside its visible window and hides the others.
void hideRowsOutside(engine::ScrollView& view) {
    (void)uieasy::hideListItemsOnScroll(
        makeMap({{"name", "CONTAINER_MOVED"},
                 {"target", uieasy::margs::handle(Ref<engine::Node>(&view))}}));
}

}  // namespace

void DFYWReplayView::showAsPopup() {
    // Looking the layer up by name first keeps a repeated call from stacking a second one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    doEnterAni();
}

// Asks for all rounds' replays in one request and opens the detail view from the reply. Without
// ids it returns silently, so the caller has to tell the player.
void DFYWReplayView::openRounds(ViewBase& owner, const Value& serverData) {
    const std::vector<Value> ids = rules::roundReplayIds(serverData);
    if (ids.empty()) return;
    Value list = makeTable();
    for (const Value& id : ids)
        list.asTable().append(id);
    // The reply arrives later, so the callback owns a deep copy that later changes to the caller's
    // table cannot reach.
    const Value copy = serverData.deepCopy();
    arena_request::send<ViewBase>(
        owner, kGetReplay, {list},
        [copy](ViewBase&, const Value& data) {
            if (gGameUI) gGameUI->stackUI(kRoundsName, {copy, data});
        },
        [](ViewBase&) { return true; });
}

// --- Report list -------------------------------------------------------------------------------

void DFYWReplayListView::bindNodes() {
    bind("panel_box");
    list_ = bind<engine::ListView>("panel_box.list_replay");
    template_ = bind<engine::Widget>("temp_node");
}

void DFYWReplayListView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void DFYWReplayListView::onCreate(Args args) {
    // The copy is deep because the next line clears "time", which must not alter the table the
    // opener passed in.
    Value data = !args.empty() && args[0].isTable() ? args[0].deepCopy() : makeTable();
    data.set("time", Value());
    template_->setVisible(false);
    showAsPopup();
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    keys_.clear();
    summaries_.clear();
    const Value season = arena_rules::peakSeason();
    for (const rules::Report& r :
         rules::seasonReports(data, season.isTable() ? season.get("id") : Value())) {
        // The summary has to be stored before addRow runs, since addRow takes the row's index from
        // the size of summaries_.
        keys_.push_back(r.key);
        summaries_.push_back(r.summary);
        addRow(r.summary);
    }
    list_->addEventListener([](engine::ScrollView& view, engine::ScrollEventType type) {
        if (type == engine::ScrollEventType::ContainerMoved) hideRowsOutside(view);
    });
    // The first event only marks the list; later ones show the rows in view.
    hideRowsOutside(*list_);
}

void DFYWReplayListView::addRow(const Value& summary) {
    Ref<engine::Widget> row = refCast<engine::Widget>(template_->clone());
    if (!row) return;
    // The row's own summary is already the last element, so the third report gets index 2.
    const size_t index = summaries_.size() - 1;
    row->setName(std::string(kRowName));
    // Rows past the first kShownRows start hidden and appear once scrolling brings them into the
    // window.
    row->setVisible(index < kShownRows);
    const Value playerId = uieasy::hostPlayer().get("playerId");
    const rules::ReportRow r = rules::reportRow(summary, playerId);
    if (engine::Node* mark = nodetool::get(*row, "img_win")) mark->setVisible(r.won);
    if (engine::Node* mark = nodetool::get(*row, "img_fail")) mark->setVisible(!r.won);
    if (engine::Node* holder = nodetool::get(*row, "node_head"))
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(r.opponent)) {
            head->setScale(kOpponentHeadScale);
            holder->addChild(head);
        }
    setText(*row, "lab_name", rules::playerName(r.opponent));
    setText(*row, "lab_result",
            langtool::formatStr(r.resultKey, rules::changeText(r, tipOf("no_change"))));
    setText(*row, "lab_server",
            langtool::formatStr("from_server",
                                uieasy::getActualServerIDString(r.opponent.get("playerId"))));
    // A combat power that is missing or not a whole number is shown as 0.
    const Value cp = r.opponent.get("cp");
    setText(*row, "lab_cp",
            langtool::formatStr("ui_military_cp",
                                dfyw_rules::isWhole(cp) ? std::to_string(cp.asInt()) : "0"));
    const Value data = summary.get("serverData");
    setText(*row, "lab_time", uieasy::getTimeAgoStr(data.isTable() ? data.get("time") : Value()));
    // The handler keeps only the index; tapPlay reads the summary again from summaries_ when the
    // button is tapped.
    if (auto* play = dynamic_cast<engine::Button*>(nodetool::get(*row, "btn_play")))
        widgetex::onClick(*play, [this, index](const widgetex::ClickPayload&) { tapPlay(index); });
    list_->pushBackCustomItem(row);
}

void DFYWReplayListView::tapPlay(size_t index) {
    if (index >= summaries_.size()) return;
    const Value summary = summaries_[index];
    const rules::ReportRow r = rules::reportRow(summary, uieasy::hostPlayer().get("playerId"));
    const Value data = summary.get("serverData");
    // The outcome depends on the player's side as well as the data: a conceded match has one tip
    // when the player attacked and another when the player defended.
    switch (rules::playOf(data, r.ownAttack)) {
        case rules::Play::ConcededAttack:
            uieasy::showTip(tipOf("dfyw_tip9"));
            return;
        case rules::Play::ConcededDefence:
            uieasy::showTip(tipOf("dfyw_tip10"));
            return;
        case rules::Play::Rounds:
            // A match with rounds but no replay ids leaves the switch and shares the last tip with
            // NoReplay. Calling openRounds here would give the tap no answer at all.
            if (!rules::roundReplayIds(data).empty()) {
                openRounds(*this, data);
                return;
            }
            break;
        case rules::Play::NoReplay:
            break;
    }
    uieasy::showTip(tipOf("dfyw_tip11"));
}

// --- Round detail ------------------------------------------------------------------------------

void DFYWReplayRoundsView::bindNodes() {
    bind("panel_box");
    // Rounds count from 1, so the first panel is "panel_box.panel_team1". onCreate and drawRound
    // look the panels up by these same paths.
    for (int64_t r = 1; r <= rules::kRounds; ++r) {
        const std::string panel = formatText("panel_box.panel_team%s", r);
        bind(panel);
        for (const char* child :
             {"img_result_left", "img_result_right", "lab_name_left", "lab_name_right",
              "node_heads_left", "node_heads_right", "btn_replay"})
            bind(panel + "." + child);
    }
}

void DFYWReplayRoundsView::onBeforeInit() {
    useParentAsBg_ = 0;
}

void DFYWReplayRoundsView::onCreate(Args args) {
    // The arguments come in the order openRounds passes them, server data first and reply second.
    // One that is absent or not a table becomes an empty table, so the lookups below still work.
    const Value serverData = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    const Value data = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
    const Value replays = data.get("replays");
    showAsPopup();
    for (int64_t r = 1; r <= rules::kRounds; ++r) {
        const Value round = rules::roundOf(serverData, r);
        // The replay id decides whether a round is shown: if only rounds 1 and 2 carry one, the
        // panels after them stay hidden.
        const bool shown = round.isTable() && !round.get("replayId").isNil();
        engine::Node* panel = getResourceNode(formatText("panel_box.panel_team%s", r));
        panel->setVisible(shown);
        if (shown) drawRound(r, round, replays);
    }
}

void DFYWReplayRoundsView::drawRound(int64_t index, const Value& round, const Value& replays) {
    engine::Node* panel = getResourceNode(formatText("panel_box.panel_team%s", index));
    // The result is stored from the left side's view: a win of 1 puts the won picture left and the
    // lost one right, and any other value swaps them.
    const bool won = rules::sameNumber(round.get("win"), 1);
    if (auto* left = dynamic_cast<engine::ImageView*>(nodetool::get(*panel, "img_result_left")))
        left->loadTexture(std::string(won ? kWon : kLost));
    if (auto* right = dynamic_cast<engine::ImageView*>(nodetool::get(*panel, "img_result_right")))
        right->loadTexture(std::string(won ? kLost : kWon));
    if (engine::Node* replay = nodetool::get(*panel, "btn_replay")) replay->setVisible(false);
    const Value id = round.get("replayId");
    // The replay is looked up by its whole number first, with 0 standing in for an id that is not
    // whole, and then by the id exactly as the round holds it.
    Value record = dfyw_rules::indexed(replays, dfyw_rules::isWhole(id) ? id.asInt() : 0);
    if (!record.isTable() && replays.isTable()) record = replays.get(id);
    if (!record.isTable()) {
        logf(LogLevel::Warn, kTag, "round {} replay {} missing from the reply", index,
             id.describe());
        // An empty record lets the loop below run as usual, which blanks both names and clears
        // both rows of heads instead of leaving the layout's contents.
        record = makeTable();
    }
    const std::pair<const char*, const char*> sides[] = {{"playerData1", "left"},
                                                         {"playerData2", "right"}};
    for (const auto& [key, side] : sides) {
        const Value team = record.get(key);
        const Value name = team.isTable() ? team.get("name") : Value();
        setText(*panel, std::string("lab_name_") + side,
                name.isString() ? std::string(name.asString()) : std::string());
        drawHeads(nodetool::get(*panel, std::string("node_heads_") + side),
                  team.isTable() ? team.get("heros") : Value());
    }
}
