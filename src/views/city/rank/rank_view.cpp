/*
 * Runs the rankings screen from a tap in the menu to the drawn lines. Opening builds the menu in
 * initView and picks a list through onChangeRankType, which sets up the group and hands over to
 * onChangePage. That one records the list in current_, then requests data or uses the cache. Power
 * lists end in showBoard; the others go through checkData and refreshRight, which fits the shared
 * line pool to the data and fills it over several frames. Replies can arrive after the player has
 * moved on, so each reply handler compares its list with current_ before drawing.
 */
#include "views/city/rank/rank_view.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/format.h"
#include "base/number.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/rank/rank_line.h"
#include "views/city/rank/rank_person_panel.h"
#include "views/city/rank/rank_rules.h"

namespace {

const mvc::ViewRegistration<RankView> kRegistration{RankView::kViewName};

using game::RANK_TYPE;

constexpr std::string_view kBoardView = "city.rank.rank_person_cp";
constexpr double kGroupWidth = 246;
constexpr double kGroupOne = 97;
constexpr double kGroupTwo = 195;
constexpr engine::Size kListButton{241, 98};
constexpr double kLineGap = 4;
constexpr double kLineTop = 7;
// The two areas belong with kOwnLineRoom: with an own line the list is 116 shorter and starts 115
// higher, which leaves the strip below it free for that line.
constexpr engine::Size kAreaWithOwn{1430, 762};
constexpr engine::Size kAreaAlone{1430, 878};
constexpr double kOwnLineRoom = 115;
constexpr int kLinesPerFrame = 2;
constexpr int kTaskBudget = 1000;
constexpr int64_t kGuildInstanceRecord = 10;
constexpr int64_t kZanPlaces = 4;
constexpr double kPressedScale = 0.98;

// Gives null when the node found is not of type T, so callers test the result before using it.
template <class T = engine::Node>
T* child(engine::Node& line, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(line, name));
}

std::string joined(std::string_view caption, const Value& value) {
    return formatText("%s:%s", caption, rank_line::numberText(value));
}

// The request of a list: its name and fields.
std::pair<std::string, GameNet::ArgList> requestOf(int64_t list, bool finalStage) {
    // The common form sends three arguments: the list number, arg1 and 0. Only the guild instance
    // player list passes an arg1 other than 0.
    auto ranked = [](int64_t type, Value arg1 = Value(0)) {
        return std::pair<std::string, GameNet::ArgList>{"rankList/clientGetRankList",
                                                        {Value(type), std::move(arg1), Value(0)}};
    };
    if (list == RANK_TYPE["PersonCPAll"]) return {"rankList/clientGetCpGlobalRankList", {}};
    if (list == RANK_TYPE["FYYWWorld"]) return {"pvpWeather/getCrossRankList", {}};
    if (list == RANK_TYPE["FYYWLocal"]) return {"pvpWeather/getLocalServerRankList", {}};
    if (list == RANK_TYPE["DFJJ"])
        return {finalStage ? "pvpPeak/getFinalRankList" : "pvpPeak/getScoreRankList", {}};
    if (list == RANK_TYPE["GuildInstanceGuild"]) return {"guildInstance/getGlobalRankList", {}};
    if (list == RANK_TYPE["GuildInstancePerson"]) {
        // The host's hooks may be unset, and calling an empty std::function throws, so each is
        // tested first. Without them both ids are nil and arg1 becomes "0_-1".
        const uieasy::ScreenHost& host = uieasy::screenHost();
        const Value record = host.serverExInfo ? host.serverExInfo(kGuildInstanceRecord) : Value();
        const Value guild = host.guildInfo ? host.guildInfo() : Value();
        return ranked(list, Value(rank_rules::guildInstanceArg(record.get(4).get("configId"),
                                                               guild.get("guildId"))));
    }
    return ranked(list);
}

// True only while the status in field 4 of the server event record is the number 3 or 4. A missing
// hook or a status that is no number counts as not final.
bool finalStageNow() {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    const Value events = host.serverExInfo
                             ? host.serverExInfo(recordNumber(ServerExRecord::serverEventModule))
                             : Value();
    const Value status = events.get(4).get("status");
    return status.isNumber() && (status.asNumber() == 3 || status.asNumber() == 4);
}

// Only a setting that is the number 0 closes the cross-server power list; a missing setting leaves
// it open.
bool crossPowerOpen() {
    const Value setting = easy::settingInForce("OPEN_CP_GLOBAL_RANK");
    return !(setting.isNumber() && setting.asNumber() == 0);
}

}  // namespace

// The layout names carry the numbers used in code: group buttons count from 1 while groups_ counts
// from 0, and list buttons end in their RANK_TYPE number. A new row in the menu table therefore
// needs a button of that number in the layout.
void RankView::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    listMenu_ = bind<engine::ListView>("list_menu");
    listRank_ = bind<engine::ListView>("list_rank");
    nodeBoard_ = bind<engine::Widget>("node_board");
    panelMy_ = bind<engine::Widget>("panel_right.panel_my");
    panelBlock_ = bind<engine::Widget>("panel_block");
    lineTemplate_ = bind<engine::Widget>("panel_line");
    // This button has no row in the menu table, so initView has to hide it separately.
    btnGuild3_ = bind<engine::Button>("list_menu.btn_list_guild3");
    for (int g = 0; g < rank_rules::kGroups; ++g) {
        const std::string at = "list_menu.btn_group_" + std::to_string(g + 1);
        groups_[g].button = bind<engine::Button>(at);
        groups_[g].background = bind<engine::ImageView>(at + ".img_group_bg");
        groups_[g].label = bind<engine::Text>(at + ".lab_group");
    }
    for (const rank_rules::RankList& list : rank_rules::menu()) {
        const std::string at = "list_menu.btn_list_" + std::to_string(list.number);
        listButtons_[list.number] = {bind<engine::Button>(at),
                                     bind<engine::Text>(at + ".lab_list")};
    }
}

void RankView::onBeforeInit() {
    useParentAsBg_ = 3;
}

// Null until the first reply for a power list has made the board.
RankPersonPanel* RankView::board() const {
    return dynamic_cast<RankPersonPanel*>(board_.get());
}

// Groups count from 1; a number out of range gives an empty list. The result leaves out lists
// hidden for this opening.
std::vector<int64_t> RankView::shownLists(int group) const {
    if (group < 1 || group > rank_rules::kGroups) return {};
    return groups_[group - 1].lists;
}

void RankView::onCreate(Args args) {
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    cache_.clear();
    // Read once per opening and then kept, because the request name, the joining of the boards and
    // the score caption must all follow the same stage. Reading it again later could pair a reply
    // of one shape with the handling of the other.
    finalStage_ = finalStageNow();
    panelMy_->setTouchEnabled(false);
    panelMy_->setVisible(false);
    panelBlock_->setVisible(false);
    lineTemplate_->setVisible(false);
    // The layout's own position is saved before setListArea first moves the list. Later moves
    // start from this value, so the offset of 115 does not add up from one list to the next.
    listAreaY_ = listRank_->getPositionY();
    // Comes last, since it may send a request at once and relies on the cleared cache, the stage
    // and the saved position.
    initView(args.empty() ? Value() : args[0]);
}

void RankView::initView(const Value& open) {
    // The menu: each group followed by its lists; hidden buttons go to the end.
    const bool cross = crossPowerOpen();
    // These references keep the buttons alive while they are out of the menu; without them,
    // detaching a button could destroy it.
    std::vector<Ref<engine::Widget>> shown, hidden;
    for (int g = 0; g < rank_rules::kGroups; ++g) {
        Group& group = groups_[g];
        group.lists.clear();
        // The scroll position for this group, as its share of the menu: the third group (g = 2)
        // gives 2 / 7 * 100, about 28.6.
        group.percent = static_cast<double>(g) / rank_rules::kGroups * 100;
        shown.emplace_back(group.button);
        for (const rank_rules::RankList& list : rank_rules::menu()) {
            if (list.group != g + 1) continue;
            ListButton& b = listButtons_[list.number];
            // Only the cross-server power list can be hidden by the setting. It is then also left
            // out of group.lists, so the code that opens groups never shows its button.
            b.shown = cross || list.number != RANK_TYPE["PersonCPAll"];
            (b.shown ? shown : hidden).emplace_back(b.button);
            if (b.shown) group.lists.push_back(list.number);
        }
        group.label->setString(langtool::getStr("rank_group_" + std::to_string(g + 1)));
    }
    hidden.emplace_back(btnGuild3_);
    for (const Ref<engine::Widget>& w : shown)
        w->removeFromParent(engine::Cleanup::No);
    for (const Ref<engine::Widget>& w : hidden)
        w->removeFromParent(engine::Cleanup::No);
    listMenu_->removeAllItems();
    for (const Ref<engine::Widget>& w : shown)
        listMenu_->pushBackCustomItem(w);
    // Hidden buttons stay in the menu with no size, so they take up no button's height at the end.
    for (const Ref<engine::Widget>& w : hidden) {
        listMenu_->pushBackCustomItem(w);
        w->setVisible(false);
        w->setContentSize({0, 0});
    }
    for (int g = 0; g < rank_rules::kGroups; ++g) {
        // The handler keeps its own copy of the number; the loop counter is gone by the time a tap
        // comes.
        const int number = g + 1;
        widgetex::onClick(*groups_[g].button, [this, number](const widgetex::ClickPayload&) {
            onChangeRankType(number);
        });
    }
    for (auto& [number, b] : listButtons_) {
        // List buttons start folded to zero size. onChangeRankType opens those of the chosen
        // group.
        b.button->setContentSize({0, 0});
        b.button->setVisible(false);
        // A plain copy for the handler, because a lambda could not capture a structured binding
        // before C++20.
        const int64_t list = number;
        b.label->setString(langtool::getStr("rank_list_" + std::to_string(number)));
        widgetex::onClick(*b.button,
                          [this, list](const widgetex::ClickPayload&) { onChangePage(list); });
    }
    listMenu_->forceDoLayout();
    listRank_->setScrollBarEnabled(false);
    listRank_->setItemsMargin(kLineGap);
    listRank_->setPadding(0, kLineTop, 0, 0);

    // The caller may pass a list number to open; anything that is not a number opens the server's
    // PersonCP list.
    const int64_t wanted =
        open.isNumber() ? static_cast<int64_t>(open.asNumber()) : RANK_TYPE["PersonCP"];
    const rank_rules::RankList* list = rank_rules::listOf(wanted);
    // An unknown or hidden list opens nothing: the menu stays with its groups folded until the
    // player taps one.
    if (!list || !listButtons_[wanted].shown) return;
    onChangeRankType(list->group, wanted);
}

// The unchosen branch must switch the outline off, since the same label was outlined if it was
// chosen before.
void RankView::highlight(engine::Text& label, bool chosen) {
    if (chosen) {
        label.setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[14]));
        label.enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[14]), 2);
    } else {
        label.setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[25]));
        label.disableEffect(engine::LabelEffect::Outline);
    }
}

// Opens one group and folds the others, then shows a list of it. With the default list of 0, which
// is not among the group's lists, the first shown one is taken.
void RankView::onChangeRankType(int group, int64_t list) {
    if (group < 1 || group > rank_rules::kGroups) return;
    panelMy_->setVisible(false);
    if (board_) board_->setVisible(false);
    listRank_->setVisible(false);
    for (int g = 0; g < rank_rules::kGroups; ++g) {
        Group& each = groups_[g];
        const bool chosen = g + 1 == group;
        // The chosen group's button is disabled, so tapping it again does not fetch or redraw its
        // list.
        each.button->setEnabled(!chosen);
        each.button->setBright(!chosen);
        each.background->setVisible(chosen);
        // The background must fit the open list buttons: 195 high for two lists, 97 for one. The
        // first group falls to 97 when its cross-server list is hidden.
        if (chosen)
            each.background->setContentSize(
                {kGroupWidth, each.lists.size() > 1 ? kGroupTwo : kGroupOne});
        highlight(*each.label, chosen);
        for (int64_t number : each.lists) {
            engine::Button* b = listButtons_[number].button;
            b->setVisible(chosen);
            b->setEnabled(chosen);
            b->setContentSize(chosen ? kListButton : engine::Size{0, 0});
        }
    }
    // The button sizes have just changed, so the menu is laid out again before the jump below uses
    // its height.
    listMenu_->forceDoLayout();
    const Group& chosen = groups_[group - 1];
    if (chosen.lists.empty()) return;
    const bool known =
        std::find(chosen.lists.begin(), chosen.lists.end(), list) != chosen.lists.end();
    // A list that belongs to another group or is hidden is not accepted here and gives way to the
    // group's first list.
    onChangePage(known ? list : chosen.lists.front());
    listMenu_->jumpToPercentVertical(chosen.percent);
}

// Switches to one list. Whatever was shown is hidden first and comes back only when the new list's
// data is ready, so old lines are not seen under the new heading.
void RankView::onChangePage(int64_t list) {
    const rank_rules::RankList* row = rank_rules::listOf(list);
    if (!row) return;
    // Set before any request goes out, because the reply handlers compare against it.
    current_ = list;
    panelMy_->setVisible(false);
    if (board_) board_->setVisible(false);
    listRank_->setVisible(false);
    for (int64_t number : groups_[row->group - 1].lists) {
        ListButton& b = listButtons_[number];
        const bool chosen = number == list;
        b.button->setEnabled(!chosen);
        b.button->setBright(!chosen);
        highlight(*b.label, chosen);
    }
    if (rank_rules::powerList(list)) {
        // Power data is handed straight to the board and not put in cache_. If the player has
        // switched lists meanwhile, the reply is dropped.
        request(list, [this, list](const Value& data) {
            if (current_ == list) showBoard(data);
        });
        return;
    }
    if (list == RANK_TYPE["GuildInstancePerson"]) {
        if (!uieasy::hostInGuild()) {
            // Without a guild there is nothing to ask for, so an empty list is stored and drawn.
            // Having no `my`, it gives the own line a place of -1 and a score of 0.
            cache_[list] = makeMap({{"list", makeTable()}});
            checkData(list);
            return;
        }
        request(list, [this, list](const Value& data) {
            // Stored although it is fetched again on the next visit, because checkData and
            // refreshRight read their data from the cache.
            cache_[list] = data;
            if (current_ == list) checkData(list);
        });
        return;
    }
    if (!cache_.count(list)) {
        request(list, [this, list](const Value& data) {
            Value kept = data;
            // In the final stage the reply's `list` holds the three boards, not lines. They are
            // joined before caching, so the drawing code meets one shape in both stages.
            if (list == RANK_TYPE["DFJJ"] && finalStage_)
                kept = rank_rules::joinFinalBoards(data.get("list"),
                                                   uieasy::hostPlayer().get("playerId"));
            // Kept even if another list is now shown, so coming back needs no second request.
            cache_[list] = kept;
            if (current_ == list) checkData(list);
        });
        return;
    }
    checkData(list);
}

// Calls `then` only when the reply's data is a table. Otherwise nothing is cached and the list
// stays hidden; a later visit asks again.
void RankView::request(int64_t list, std::function<void(const Value& data)> then) {
    if (!gGameNet) return;
    auto [name, args] = requestOf(list, finalStage_);
    gGameNet->doServerLogic(
        name,
        [then = std::move(then)](const Value& reply) {
            const Value data = reply.get("data");
            if (data.isTable()) then(data);
        },
        std::move(args), ReplyOwner(this));
}

void RankView::showBoard(const Value& data) {
    const Value images = makeMap({{"place", std::string(rank_line::kPlaceImage)},
                                  {"offList", std::string(rank_line::kOffListImage)}});
    // The first power reply makes the board and gives it its own copies of the line template and
    // own line, so this screen's widgets stay where they are. Later replies, for either power
    // list, refill the same board.
    if (!board_) {
        if (!gGameUI) return;
        board_ = gGameUI->createView(kBoardView, nodeBoard_);
        RankPersonPanel* panel = board();
        if (!panel) return;
        panel->init(data, images, refCast<engine::Widget>(lineTemplate_->clone()),
                    refCast<engine::Widget>(panelMy_->clone()));
    } else if (RankPersonPanel* panel = board()) {
        panel->resetView(data, images);
    }
    // Made inside this screen, never stacked: the view stack does not show its layout.
    board_->showResourceNode(true);
    // Needed on each call, because switching lists hides the board.
    board_->setVisible(true);
}

// Draws a list only from a table in the cache; without one the list area stays hidden.
void RankView::checkData(int64_t list) {
    if (!cache_.count(list) || !cache_[list].isTable()) {
        listRank_->setVisible(false);
        return;
    }
    refreshRight(list);
}

void RankView::setListArea(bool withOwnLine) {
    listRank_->setContentSize(withOwnLine ? kAreaWithOwn : kAreaAlone);
    listRank_->setPositionY(withOwnLine ? listAreaY_ + kOwnLineRoom : listAreaY_);
}

// Draws a cached list: fits the line pool to its length, sets the area, draws the own line at once
// and then fills the lines in a task.
void RankView::refreshRight(int64_t list) {
    const Value data = cache_[list];
    const rank_rules::ReadList read = rank_rules::readList(data);
    // lines_ and the items of listRank_ must match one to one, so both are shortened together.
    // Going from 50 entries to 20 removes the last 30 lines and reuses the rest.
    while (lines_.size() > read.lines.size()) {
        listRank_->removeLastItem();
        lines_.pop_back();
    }
    while (lines_.size() < read.lines.size()) {
        Ref<engine::Widget> line = refCast<engine::Widget>(lineTemplate_->clone());
        // The template was hidden in onCreate, so its copy is made visible here.
        line->setVisible(true);
        lines_.push_back(line);
        listRank_->pushBackCustomItem(line);
    }
    const rank_rules::RankList* row = rank_rules::listOf(list);
    const bool own = row && row->ownLine;
    setListArea(own);
    if (own) refreshMy(list, data);
    // An empty list needs no task and no touch block; the empty area is shown straight away.
    if (read.lines.empty()) {
        listRank_->setVisible(true);
        return;
    }
    // Raised before the task starts and lowered in its closing callback. If it were not lowered,
    // it would go on taking the touches.
    panelBlock_->setVisible(true);
    // The task runs past the end of this function, so it holds the entries through a shared
    // pointer instead of a local variable.
    auto entries = std::make_shared<std::vector<Value>>(read.lines);
    asyncFor(
        [this, entries, list]() -> engine::Task {
            // Both lengths are checked at each step, because the pool is a member and may differ
            // in length after a pause. Line i shows place i + 1.
            for (size_t i = 0; i < entries->size() && i < lines_.size(); ++i) {
                refreshOneItem(*lines_[i], (*entries)[i], static_cast<int64_t>(i + 1), list, false);
                // Pauses after each line; at two steps a frame, 50 lines take about 25 frames.
                co_await asyncYeild();
            }
        },
        [this](double, AsyncLoad::Reason) {
            // The reason passed in is not looked at, so the block is lowered and the list shown in
            // the same way for each ending reported here.
            panelBlock_->setVisible(false);
            listRank_->forceDoLayout();
            listRank_->setVisible(true);
        },
        kTaskBudget, kLinesPerFrame);
}

// Builds an entry shaped like a server line from the local player data, so that refreshOneItem can
// draw it. Only the score and the rank come from the reply.
void RankView::refreshMy(int64_t list, const Value& data) {
    const Value player = uieasy::hostPlayer();
    const Value titles = uieasy::hostModule(recordNumber(ModulesRecord::titleModule));
    const Value my = data.get("my");
    Value entry = makeMap({{"avatar", player.get("avatar")},
                           {"name", player.get("name")},
                           {"vip", player.get("vip")},
                           {"playerId", player.get("playerId")},
                           {"title", titles.get("playerTitle").isNil() ? Value(int64_t{-1})
                                                                       : titles.get("playerTitle")},
                           {"score", my.get("score").isNil() ? Value(0) : my.get("score")}});
    // The PVP list shows power instead of score, so its own line needs this field.
    if (list == RANK_TYPE["PVP"]) entry.set("cp", player.get("cp"));
    // This list draws guilds, so the name and avatar of the player's guild replace the player's
    // own.
    if (list == RANK_TYPE["GuildInstanceGuild"]) {
        const uieasy::ScreenHost& host = uieasy::screenHost();
        const Value guild = host.guildInfo ? host.guildInfo() : Value();
        entry.set("name", guild.get("name"));
        entry.set("avatar", guild.get("avatar"));
    }
    const rank_rules::ReadList read = rank_rules::readList(data);
    // The reply counts ranks from 0: rank 0 is place 1. A player without a rank (-1) gets place 0,
    // and a reply without `my` gives -1.
    const int64_t place = read.myRank ? *read.myRank + 1 : -1;
    refreshOneItem(*panelMy_, entry, place, list, true);
    panelMy_->setVisible(true);
}

// Draws one line, either from the pool or the own line. Pool lines pass from list to list, so
// whatever one list shows and another does not must be reset here.
void RankView::refreshOneItem(engine::Widget& line, const Value& entry, int64_t place, int64_t list,
                              bool own) {
    rank_line::drawPlace(line, place);
    rank_line::drawBackground(line, place);
    const rank_rules::RankList* row = rank_rules::listOf(list);
    if (row && row->shows == rank_rules::Shows::Guild)
        rank_line::drawGuild(line, entry);
    else
        rank_line::drawPlayer(line, entry);
    refreshOneItemAccType(line, entry, list, own);
    // The own line ends here: it gets no like button and no detail tips.
    if (own) return;
    const bool zan = list == RANK_TYPE["PVP"] && place >= 1 && place <= kZanPlaces;
    if (auto* button = child<engine::Button>(line, "btn_zan")) {
        // Set both ways, as a reused line may still show the button from the PVP list. Only places
        // 1 to 4 of that list have it.
        button->setVisible(zan);
        if (zan) {
            refreshZanTimes(line, entry);
            engine::Widget* at = &line;
            widgetex::onClick(*button, [this, entry, at](const widgetex::ClickPayload&) {
                const Value target = entry.get("playerId");
                // The check runs at the moment of the tap, not when the line is drawn, so it
                // follows the current state of the player's likes.
                if (!uieasy::rankCanZan(target, Value(game::ZAN_TYPE["pvp"])) || !gGameNet) return;
                gGameNet->doServerLogic(
                    "zan/zan",
                    [this, entry, at](const Value& reply) {
                        const Value data = reply.get("data");
                        if (!data.isTable()) return;
                        const Value reward = data.get("reward");
                        uieasy::showAwards(reward.isNil() ? makeTable() : reward);
                        // The new count is worked out here instead of fetching the list again:
                        // after a successful reply 12 becomes 13, and a missing count becomes 1.
                        entry.set("zanNumber", entry.get("zanNumber").toInt(0) + 1);
                        refreshZanTimes(*at, entry);
                    },
                    {target, Value(game::ZAN_TYPE["pvp"])}, ReplyOwner(this));
            });
        }
    }
    uitool::TouchOptions options;
    options.scale = kPressedScale;
    options.moveDrop = true;
    uitool::addUITouchEventListener(
        &line, [this, entry, list](engine::Widget& w) { showRankDetail(entry, list, &w); },
        kClickInterval, {}, options);
}

// Writes the figures that differ from list to list. A caption changed here changes both the pool
// lines and the own line.
void RankView::refreshOneItemAccType(engine::Widget& line, const Value& entry, int64_t list,
                                     bool own) {
    auto* extra = child<engine::Text>(line, "lab_extra");
    auto* value = child<engine::Text>(line, "lab_value");
    // refreshOneItem returns before its own like button step for this line, so the button is
    // hidden here.
    if (own)
        if (auto* button = child<engine::Button>(line, "btn_zan")) button->setVisible(false);
    // Hidden first for all lists; the guild power and contribution lists and the world boss player
    // list turn it on again below.
    if (extra) extra->setVisible(false);
    if (!value) return;
    const Value score = entry.get("score");
    if (list == RANK_TYPE["PVP"]) {
        value->setString(
            langtool::formatStr("ui_military_cp", rank_line::numberText(entry.get("cp"))));
    } else if (list == RANK_TYPE["GuildGX"] || list == RANK_TYPE["GuildCP"]) {
        if (extra) {
            extra->setVisible(true);
            extra->setString(joined(langtool::getUIStr("sm_level"), entry.get("level")));
        }
        value->setString(joined(
            langtool::getStr(list == RANK_TYPE["GuildGX"] ? "total_contribution" : "combat_power"),
            score));
    } else if (list == RANK_TYPE["FYYWWorld"] || list == RANK_TYPE["FYYWLocal"]) {
        value->setString(joined(langtool::getStr("cumulative_points"), score));
    } else if (list == RANK_TYPE["DFJJ"]) {
        // The caption follows the stage read at opening, the same one that chose the request.
        value->setString(langtool::formatStr(finalStage_ ? "dfyw_points" : "dfyw_jifen",
                                             rank_line::numberText(score)));
    } else if (list == RANK_TYPE["WBPerson"] || list == RANK_TYPE["WBGuild"]) {
        // The player list's extra label shows the same total damage as a power-styled figure.
        if (extra && list == RANK_TYPE["WBPerson"]) {
            extra->setVisible(true);
            extra->setString(langtool::formatStr("ui_military_cp", rank_line::numberText(score)));
        }
        value->setString(joined(langtool::getUIStr("sm_total_damage"), score));
    } else {
        // What remains here are the two guild instance lists; power lists are drawn by the board
        // and do not come this way.
        value->setString(langtool::getStr("guild_fb_rank_total_score") +
                         rank_line::numberText(score));
    }
}

void RankView::refreshZanTimes(engine::Widget& line, const Value& entry) {
    if (auto* label = child<engine::Text>(line, "btn_zan.lab_zan"))
        label->setString(joined(langtool::getStr("popularity_value"), entry.get("zanNumber")));
}

// Opens the tips that suit the list. The FYYW, DFJJ and guild instance lists have no type set, so
// a tap on their lines opens nothing.
void RankView::showRankDetail(const Value& entry, int64_t list, engine::Widget* line) {
    std::optional<int64_t> type;
    if (list == RANK_TYPE["PVP"])
        type = ui::TIPS_TYPE["pvp"];
    else if (list == RANK_TYPE["GuildGX"] || list == RANK_TYPE["GuildCP"] ||
             list == RANK_TYPE["WBGuild"])
        type = ui::TIPS_TYPE["guild"];
    else if (list == RANK_TYPE["WBPerson"])
        type = ui::TIPS_TYPE["worldBoss"];
    if (type) uieasy::showTipsView(Value(*type), entry, line);
}

void RankView::onViewCleanup() {
    // The board is not on the view stack, so this screen has to close it, and does so before
    // dropping its reference. The test covers an opening in which no power list was drawn.
    if (RankPersonPanel* panel = board()) panel->onClose();
    board_.reset();
}
