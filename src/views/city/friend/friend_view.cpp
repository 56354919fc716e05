/*
 * Runs the follows screen: four tabs, each with a list, a cached reply and a pool of reusable
 * rows. selectTab leads to loadTab, which draws from the cache or sends the tab's request, and
 * drawTab fills a row per entry with the method that fits the tab. The shared sets followed_ and
 * handled_ decide which follow buttons and notices appear. Follow changes arrive as messages,
 * whose handlers drop or edit caches and load again. onCreate must read the host id before it
 * builds the store keys, and onViewCleanup writes the handled notices back.
 */
#include "views/city/friend/friend_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/friend/friend_rules.h"
#include "views/common/red_dot_manager.h"

namespace {

// Held for what its constructor does with the view name; nothing here reads it.
const mvc::ViewRegistration<FriendView> kRegistration{FriendView::kViewName};

using Tab = FriendView::Tab;

constexpr std::string_view kControl = "friend";
constexpr std::string_view kPlayerInfo = "common.player_info";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kGetReplay = "replay/get";
constexpr std::string_view kVersionChanged = "lab_zhanbao_version_change";
constexpr double kItemsMargin = 4;
constexpr double kTopPadding = 8;
constexpr double kRowPressScale = 0.98;
constexpr double kButtonInterval = 0.5;
constexpr double kDotInset = 10;
constexpr int64_t kWorldChannel = 4;
// Sent in two requests, as the argument of the news list and as the second argument of
// "chat/shareReplay", so a change here reaches both.
constexpr int64_t kFriendReplay = 5;
constexpr std::string_view kWinPicture = "ui/Resources/pvp_yq/dfpvp/dfpvp_sheng.astc";
constexpr std::string_view kLosePicture = "ui/Resources/pvp_yq/dfpvp/dfpvp_bai.astc";
constexpr std::string_view kRankPicture = "1_kuangjiasucai_yq/hk_%s.astc";
constexpr std::string_view kRowPicture = "common_yq/item_bg.astc";
constexpr size_t kRankedRows = 3;

// The nodes and request of each tab, in the tabs' order.
struct TabInfo {
    std::string_view button;
    std::string_view label;
    std::string_view panel;
    std::string_view list;
    std::string_view rowTemplate;
    std::string_view request;
};
// Indexed by the numeric value of Tab, so the rows must stand in the order of that enum; otherwise
// a tab would show another's panel and send another's request. The first two tabs clone the same
// row template but keep separate pools.
constexpr TabInfo kTabInfo[FriendView::kTabs] = {
    {"btn_tab_follow", "sm_guanzhuliebiao", "panel_follow", "list_follow", "panel_row_player",
     "friend/getClientListBase"},
    {"btn_tab_search", "sm_sousuohaoyou", "panel_search", "list_search", "panel_row_player",
     "friend/openSearchPage"},
    {"btn_tab_news", "sm_dongtaixinxi", "panel_news", "list_news", "panel_row_news",
     "replayList/getList"},
    {"btn_tab_hot", "sm_fengyunrenwu", "panel_hot", "list_hot", "panel_row_hot",
     "friend/getHotList"},
};

// Null when the row has no such node or the node is of another type, which is why callers test the
// result before use.
template <class T = engine::Node>
T* child(engine::Node& row, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(row, name));
}

void setText(engine::Node& row, std::string_view name, std::string_view text) {
    if (auto* t = child<engine::Text>(row, name)) t->setString(text);
}

void show(engine::Node& row, std::string_view name, bool visible) {
    if (engine::Node* n = nodetool::get(row, name)) n->setVisible(visible);
}

void setHead(engine::Node& row, const Value& player) {
    engine::Node* holder = nodetool::get(row, "node_head");
    if (!holder) return;
    // Rows are reused, so the head of the previous entry has to go first, or heads would pile up
    // in the holder.
    holder->removeAllChildren();
    if (Ref<engine::Widget> head = uieasy::createPlayerHead(player)) holder->addChild(head);
}

// Cuts the fraction off, so 12.9 gives 12, and gives the integer that a "%d" placeholder takes.
int64_t wholeOr0(const Value& v) {
    return v.isNumber() ? static_cast<int64_t>(v.toNumber()) : 0;
}

// The server field as the player typed it: a number when it reads as one.
Value serverField(const std::string& typed) {
    if (typed.empty()) return app::SERVER_ID;
    char* end = nullptr;
    const long long n = std::strtoll(typed.c_str(), &end, 10);
    // The whole text must be consumed to count as a number: "12" is sent as 12, while "12a" stays
    // text. An empty field has already been answered with the own server.
    if (end && *end == '\0') return Value(static_cast<int64_t>(n));
    return Value(typed);
}

// Error handler for watch, which has no loading flag to clear; it gives the same answer as the
// handler in loadTab.
bool refuse(std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
    return true;
}

}  // namespace

// The other methods use these pointers without a null test, so the layout must hold a node of the
// right type under each of these paths.
void FriendView::bindNodes() {
    for (size_t i = 0; i < kTabs; ++i) {
        const TabInfo& info = kTabInfo[i];
        const std::string button = "panel_friend.panel_tabs." + std::string(info.button);
        pages_[i].tab = bind<engine::Button>(button);
        pages_[i].label = bind<engine::Text>(button + "." + std::string(info.label));
        pages_[i].panel = bind<engine::Widget>("panel_friend." + std::string(info.panel));
        pages_[i].list = bind<engine::ListView>("panel_friend." + std::string(info.panel) + "." +
                                                std::string(info.list));
        pages_[i].rowTemplate = bind<engine::Widget>(std::string(info.rowTemplate));
    }
    labFocusNum_ = bind<engine::Text>("lab_focus_num");
    labFansNum_ = bind<engine::Text>("lab_fans_num");
    btnTeam_ = bind<engine::Button>("panel_friend.panel_follow.btn_team");
    inputServer_ = bind<engine::TextField>("input_server_id");
    inputName_ = bind<engine::TextField>("input_id_or_name");
    btnAdd_ = bind<engine::Button>("panel_friend.panel_search.btn_add");
    btnRefresh_ = bind<engine::Button>("panel_friend.panel_search.btn_refresh");
    btnClose_ = bind<engine::Button>("panel_friend.btn_close");
}

void FriendView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void FriendView::onCreate(Args) {
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));

    // The order matters: the three store keys are built from the host id, and the handled notices
    // are read under the first of them. All of this must stand before selectTab at the end, since
    // drawing news rows needs hostId_ and handled_.
    hostId_ = uieasy::hostPlayer().get("playerId");
    handledKey_ = userdata::keyWith(userdata::KEY.FRIEND_FOCUS_MSG_READ_RECORD, hostId_);
    newestKey_ = userdata::keyWith(userdata::KEY.FRIEND_MSG_MAX_ID, hostId_);
    shareKey_ = userdata::keyWith(userdata::KEY.REPLAY_SHARE_CD, hostId_);
    handled_ = follows::readHandled(userdata::getLocalData(handledKey_));

    for (size_t i = 0; i < kTabs; ++i) {
        Page& p = pages_[i];
        p.cache.reset();
        p.pool.clear();
        p.loading = false;
        // The template itself stays hidden and is never put in a list; rowAt makes each clone
        // visible.
        p.rowTemplate->setVisible(false);
        const Tab tab = static_cast<Tab>(i);
        widgetex::onClick(*p.tab, [this, tab](const widgetex::ClickPayload&) { selectTab(tab); });
    }
    widgetex::onClick(*btnTeam_, [](const widgetex::ClickPayload&) {
        stackFromControl(kControl, kSelectHeros, {Value(kFriendDuel)});
    });
    widgetex::onClick(*btnAdd_, [this](const widgetex::ClickPayload&) { searchByIdOrName(); });
    widgetex::onClick(*btnRefresh_,
                      [this](const widgetex::ClickPayload&) { fetchRecommendation(); });

    // This view posts the same message after its own follows, so a follow made here and one made
    // elsewhere refresh the tabs by one route. Without an argument the handler gets nil, which
    // onWatched accepts.
    regMsg("friend_watch_player",
           [this](std::string_view, Args a) { onWatched(a.empty() ? Value() : a[0]); });
    regMsg("friend_unWatch_player",
           [this](std::string_view, Args a) { onUnwatched(a.empty() ? Value() : a[0]); });
    regMsg("red_dot_update", [this](std::string_view, Args) {
        // While News is open the dot is left to drawTab, which sets it after storing the newest
        // id. The news cache is dropped in either case, so the news is requested anew now or when
        // its tab is next selected.
        if (selected_ != Tab::News) setNewsDot();
        page(Tab::News).cache.reset();
        loadTab(selected_);
    });

    setNewsDot();
    selectTab(Tab::Following);
}

// Ignored and followed-back notices are marked in memory while the screen is open; this is where
// the marks reach the store.
void FriendView::onViewCleanup() {
    storeHandled();
    for (Page& p : pages_) {
        p.pool.clear();
        p.cache.reset();
    }
}

void FriendView::storeHandled() const {
    // The key is empty until onCreate has built it, so a view cleaned up before that writes
    // nothing.
    if (handledKey_.empty()) return;
    userdata::setLocalData(handledKey_, follows::handledRecord(handled_));
}

void FriendView::selectTab(Tab tab) {
    for (size_t i = 0; i < kTabs; ++i) {
        Page& p = pages_[i];
        const bool selected = static_cast<Tab>(i) == tab;
        // The open tab's button is disabled, so a second tap on it does not load the list again.
        p.tab->setEnabled(!selected);
        p.tab->setBright(!selected);
        p.label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[selected ? 14 : 25]));
        if (selected)
            p.label->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[14]), 2);
        else
            p.label->disableEffect(engine::LabelEffect::Outline);
        p.panel->setVisible(selected);
    }
    // Must precede loadTab: drawTab returns at once for a tab that is not the selected one, so a
    // cached list would stay blank.
    selected_ = tab;
    loadTab(tab);
}

// Ends in one of three ways: a cached reply is drawn at once, a request already under way is left
// to finish, or a new request is sent. An empty reply still fills the cache, so a tab without
// entries is not requested again at each visit.
void FriendView::loadTab(Tab tab) {
    Page& p = page(tab);
    p.list->removeAllItems();
    p.list->setItemsMargin(kItemsMargin);
    p.list->setPadding(0, kTopPadding, 0, 0);
    // Comes before the drawing because fillPlayerRow looks up followed_ to decide on the follow
    // button.
    readFollowData();
    if (p.cache) {
        drawTab(tab);
        return;
    }
    if (p.loading || !gGameNet) return;
    p.loading = true;
    const size_t index = static_cast<size_t>(tab);
    GameNet::ArgList args;
    if (tab == Tab::News) args = {Value(kFriendReplay)};
    gGameNet->doServerLogicWithErrorHandle(
        kTabInfo[index].request,
        [this, tab](const Value& reply) {
            Page& p = page(tab);
            p.loading = false;
            const Value data = reply.get("data");
            // The reply is kept even when the player has moved to another tab meanwhile. drawTab
            // then does nothing, and the next selectTab draws from the cache without a request.
            p.cache = tab == Tab::News ? follows::newsEntries(data) : follows::listEntries(data);
            drawTab(tab);
        },
        [this, tab](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // Without this the flag would stay set after a failure and loadTab would never ask for
            // this tab again. The cache stays unset, so the next visit retries.
            page(tab).loading = false;
            return true;
        },
        std::move(args), ReplyOwner(this));
}

// Rebuilds the followed ids from the values of `watch`, not its keys, and skips values that are no
// numbers. The first label then shows the count against the limit, as in 12/30 for twelve ids.
// Without a module record the fan count is 0.
void FriendView::readFollowData() {
    followed_.clear();
    const Value focus = uieasy::hostModule(recordNumber(ModulesRecord::focusModule));
    if (const ::Table* watch = focus.get("watch").tablePtr())
        watch->forEach([&](const Value&, const Value& id) {
            if (id.isNumber()) followed_.insert(static_cast<int64_t>(id.toNumber()));
        });
    fans_ = focus.isTable() ? focus.getNumber("followers", 0) : 0;
    labFocusNum_->setString(formatText("%s:%d/%d", langtool::getStr("focus_num"),
                                       static_cast<int64_t>(followed_.size()),
                                       follows::kFollowLimit));
    labFansNum_->setString(
        formatText("%s:%d", langtool::getStr("fans_num"), static_cast<int64_t>(fans_)));
}

// Grows the pool on demand: index 4 with two rows in the pool adds three clones. The pool's
// references keep rows alive after removeAllItems takes them off the list. A reused row still
// carries the texts, pictures and visibility of its last entry, so the fill methods must set each
// of them again.
engine::Widget& FriendView::rowAt(Tab tab, size_t index) {
    Page& p = page(tab);
    while (p.pool.size() <= index) {
        Ref<engine::Widget> row = refCast<engine::Widget>(p.rowTemplate->clone());
        row->setVisible(true);
        p.pool.push_back(row);
    }
    return *p.pool[index];
}

void FriendView::drawTab(Tab tab) {
    if (selected_ != tab) return;
    Page& p = page(tab);
    p.list->removeAllItems();
    if (!p.cache) return;
    // A copy, so a change to the cache while rows are being filled cannot upset the loop.
    const std::vector<Value> entries = *p.cache;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The row is taken before it is known whether the entry shows. A skipped news entry
        // therefore still uses its pool slot, and a pool index matches the entry's index, not its
        // place in the list.
        engine::Widget& row = rowAt(tab, i);
        bool shown = true;
        switch (tab) {
            case Tab::Following:
            case Tab::Search:
                fillPlayerRow(row, entries[i]);
                break;
            case Tab::News:
                shown = fillNewsRow(row, entries[i]);
                break;
            case Tab::Hot:
                // Ranks start at 1, the index at 0.
                fillHotRow(row, i + 1, entries[i]);
                break;
        }
        if (shown) p.list->pushBackCustomItem(Ref<engine::Widget>(&row));
    }
    p.list->forceDoLayout();
    if (tab != Tab::News) return;
    // Takes in hidden and handled entries too, since it looks at the whole reply and not at the
    // rows shown; an empty reply stores 0. It is written before the dot is set again.
    userdata::setLocalData(newestKey_, Value(follows::largestId(entries)));
    setNewsDot();
    follows::pruneHandled(handled_, entries);
}

// Serves both the followed list and the suggestions. An entry that is no record still gets a row,
// with an empty name and no follow button.
void FriendView::fillPlayerRow(engine::Widget& row, const Value& entry) {
    const Value id = entry.isTable() ? entry.get("playerId") : Value();
    setHead(row, entry);
    setText(row, "lab_name", entry.isTable() ? entry.getString("name") : std::string());
    setText(
        row, "lab_level",
        langtool::getStr("level") + numberToText(entry.isTable() ? entry.get("level") : Value()));
    setText(row, "lab_server", uieasy::getActualServerIDString(id));
    setText(row, "lab_login",
            follows::loginAgo(entry.isTable() ? entry.get("loginTime") : Value()));
    if (auto* follow = child<engine::Button>(row, "btn_follow")) {
        // Offered for a numeric id that is not yet in followed_, so players already followed show
        // no button.
        follow->setVisible(id.isNumber() && !followed_.count(static_cast<int64_t>(id.toNumber())));
        // Registered at each fill because the handler holds this entry's id, and the pooled row
        // may stand for another player next time.
        widgetex::onClick(
            *follow, [this, id](const widgetex::ClickPayload&) { followFromSearch(id); },
            kButtonInterval);
    }
    openCardOnTap(row, id);
}

// A tap on the row asks for the player's card and opens it.
void FriendView::openCardOnTap(engine::Widget& row, const Value& id) {
    uitool::TouchOptions options;
    options.scale = kRowPressScale;
    uitool::addUITouchEventListener(
        &row,
        [this, id](engine::Widget&) {
            // A row without a player id still reacts to the press but sends nothing.
            if (!gGameNet || id.isNil()) return;
            gGameNet->doServerLogic(
                "friend/getPlayerInfo",
                [](const Value& reply) {
                    stackFromControl(kControl, kPlayerInfo, {reply.get("data")});
                },
                {id}, ReplyOwner(this));
        },
        kClickInterval, {}, options);
}

// False tells drawTab to leave the row out of the list: for a hidden kind, or for a follow notice
// already handled. Otherwise the row is set up either as a duel with result, time, share and
// watch, or as a notice with ignore and follow back.
bool FriendView::fillNewsRow(engine::Widget& row, const Value& entry) {
    const follows::NewsKind kind = follows::newsKind(entry);
    if (kind == follows::NewsKind::Hidden) return false;
    const Value server = entry.get("serverData");
    const bool duel = kind == follows::NewsKind::Duel;
    // Each part is switched both ways, because a pooled row that last showed a duel may now show a
    // notice, and the reverse.
    show(row, "btn_share", duel);
    show(row, "btn_watch", duel);
    show(row, "btn_ignore", !duel);
    show(row, "btn_follow_back", !duel);
    show(row, "lab_time", duel);
    auto* result = child<engine::ImageView>(row, "img_result");
    if (result) result->setVisible(duel);
    if (!duel) {
        const std::optional<int64_t> id = follows::newsId(entry);
        // A notice without a whole id cannot be in handled_, so it is drawn each time.
        if (id && handled_.count(*id)) return false;
        setHead(row, follows::otherPlayer(entry, hostId_));
        setText(row, "lab_text", follows::noticeText(entry, hostId_, app::SERVER_ID));
        if (auto* ignore = child<engine::Button>(row, "btn_ignore"))
            widgetex::onClick(
                *ignore,
                [this, entry](const widgetex::ClickPayload&) {
                    // No request is sent: the redraw meets the id in handled_ and drops the row.
                    // Marking after the redraw would leave the notice on screen.
                    markHandled(entry);
                    drawTab(Tab::News);
                },
                kButtonInterval);
        if (auto* back = child<engine::Button>(row, "btn_follow_back"))
            widgetex::onClick(
                *back, [this, entry](const widgetex::ClickPayload&) { followBack(entry); },
                kButtonInterval);
        return true;
    }
    const follows::Duel d = follows::duelOf(entry, hostId_);
    setHead(row, d.opponent);
    // One image whose picture follows the result, so a reused row never shows both.
    if (result) result->loadTexture(d.won ? kWinPicture : kLosePicture);
    setText(row, "lab_text", follows::duelText(entry, hostId_, app::SERVER_ID, app::CHANNEL));
    setText(row, "lab_time", follows::timeAgo(server.get("time")));
    // Both buttons pass on this id alone; share and watch fetch the replay itself when tapped.
    const Value replayId = entry.get("replayId");
    if (auto* btn = child<engine::Button>(row, "btn_share"))
        widgetex::onClick(
            *btn, [this, replayId](const widgetex::ClickPayload&) { share(replayId); },
            kButtonInterval);
    if (auto* btn = child<engine::Button>(row, "btn_watch"))
        widgetex::onClick(
            *btn, [this, replayId](const widgetex::ClickPayload&) { watch(replayId); },
            kButtonInterval);
    return true;
}

void FriendView::fillHotRow(engine::Widget& row, size_t rank, const Value& entry) {
    const Value id = entry.isTable() ? entry.get("playerId") : Value();
    if (auto* layout = dynamic_cast<engine::Layout*>(&row))
        layout->setBackGroundImage(rank <= kRankedRows
                                       ? formatText(kRankPicture, static_cast<int64_t>(rank))
                                       : std::string(kRowPicture));
    setText(row, "lab_rank", numberToText(static_cast<double>(rank)));
    setHead(row, entry);
    setText(row, "lab_name", entry.isTable() ? entry.getString("name") : std::string());
    setText(row, "lab_server", uieasy::getActualServerIDString(id));
    setText(row, "lab_cp",
            formatText("%s:%d", langtool::getStr("combat_power"),
                       wholeOr0(entry.isTable() ? entry.get("cp") : Value())));
    setText(row, "lab_fans",
            formatText("%s:%s", langtool::getStr("fans_number"),
                       numberToText(entry.isTable() ? entry.get("followers") : Value())));
    openCardOnTap(row, id);
}

void FriendView::setNewsDot() {
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    // Without a game UI, or with a manager of another type, the answer is no dot. addRedDot is
    // called either way, with `shows` carrying the answer.
    const bool shows = manager && manager->isShowRedDot(Value(game::RED_DOT_TYPE["friend"]));
    engine::Button* tab = page(Tab::News).tab;
    const engine::Size size = tab->getContentSize();
    // Measured from the tab's size: a tab of 120 by 60 puts the dot at 110, 50.
    uieasy::addRedDot(tab, engine::Vec2{size.width - kDotInset, size.height - kDotInset}, shows);
}

void FriendView::markHandled(const Value& entry) {
    // Changes memory only; callers redraw the tab themselves. Marking an id twice has no effect,
    // and an entry without a whole id is passed over.
    if (std::optional<int64_t> id = follows::newsId(entry)) handled_.insert(*id);
}

void FriendView::followFromSearch(const Value& playerId) {
    // The box can outlive this view, so its callback holds a weak reference and gives up when the
    // view is gone.
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr("friend_tip_1")},
                                    {"yesText", "focus"},
                                    {"noText", "sm_cancel"},
                                    {"autoClose", true},
                                    {"yesCb", Value::function([weak, playerId](Args) {
                                         auto* self = dynamic_cast<FriendView*>(weak.get());
                                         if (!self || !gGameNet) return Value();
                                         gGameNet->doServerLogic(
                                             "friend/watch",
                                             [playerId](const Value&) {
                                                 // The success handler touches no member of the view;
                                                 // the message leads back to onWatched, which
                                                 // refreshes the lists.
                                                 message::postMessage("friend_watch_player",
                                                                      playerId);
                                                 uieasy::showTip(langtool::getStr("focus_success"));
                                             },
                                             {playerId}, ReplyOwner(self));
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

void FriendView::followBack(const Value& entry) {
    const Value other = follows::otherPlayer(entry, hostId_);
    const Value id = other.isTable() ? other.get("playerId") : Value();
    // A player already followed needs no request, so the notice is simply marked and disappears.
    if (uieasy::judegIsWatch(id)) {
        markHandled(entry);
        drawTab(Tab::News);
        return;
    }
    if (!gGameNet || id.isNil()) return;
    gGameNet->doServerLogic(
        "friend/watch",
        [this, entry, id, other](const Value&) {
            uieasy::showTip(langtool::getStr("focus_success"));
            // Marked once the server has accepted, so a failed request leaves the notice in place
            // for another try. The mark has to come before drawTab, which leaves out handled ids.
            markHandled(entry);
            message::postMessage("friend_watch_player", id, other);
            drawTab(Tab::News);
        },
        {id}, ReplyOwner(this));
}

// Runs in stages: cooldown check, fetching the replay to see that it can be had, confirmation box,
// then the share request. A stop at any stage leaves the stored share time as it was.
void FriendView::share(const Value& replayId) {
    if (follows::shareCoolingDown(userdata::getLocalData(shareKey_), timetool::getTime())) {
        uieasy::showTip(langtool::getStr("share_replay_cd"));
        return;
    }
    if (!gGameNet || replayId.isNil()) return;
    gGameNet->doServerLogic(
        kGetReplay,
        [this, replayId](const Value& reply) {
            const Value data = reply.get("data");
            const Value record = data.isTable() ? data.get("replays").get(replayId) : Value();
            // With no record under this id the player gets the version tip and no box is opened.
            if (!record.isTable()) {
                uieasy::showTip(langtool::getStr(Value(kVersionChanged)));
                return;
            }
            const WeakRef<ViewBase> weak = weakSelf();
            // Copied so that the last callback can store the share time without reaching into the
            // view.
            const std::string key = shareKey_;
            uieasy::showMessageBox(makeMap(
                {{"content", langtool::getStr("qiecuo_share_tip")},
                 {"yesText", "sm_confirm"},
                 {"noText", "sm_cancel"},
                 {"autoClose", true},
                 {"yesCb", Value::function([weak, replayId, key](Args) {
                      auto* self = dynamic_cast<FriendView*>(weak.get());
                      if (!self || !gGameNet) return Value();
                      gGameNet->doServerLogic(
                          "chat/shareReplay",
                          [key](const Value&) {
                              uieasy::showTip(langtool::getStr("share_success"));
                              // The cooldown starts when the server confirms the share, not when
                              // the button is tapped, so a refused share can be repeated at once.
                              userdata::setLocalData(
                                  key, Value(static_cast<int64_t>(timetool::getTime())));
                          },
                          {Value(kWorldChannel), Value(kFriendReplay), replayId}, ReplyOwner(self));
                      return Value();
                  })},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
        },
        {replayId}, ReplyOwner(this));
}

// Sends the same request as share but plays the record straight away, with no cooldown or
// question. A nil id sends nothing.
void FriendView::watch(const Value& replayId) {
    if (!gGameNet || replayId.isNil()) return;
    gGameNet->doServerLogicWithErrorHandle(
        kGetReplay,
        [replayId](const Value& reply) {
            const Value data = reply.get("data");
            const Value record = data.isTable() ? data.get("replays").get(replayId) : Value();
            if (!record.isTable()) {
                uieasy::showTip(langtool::getStr(Value(kVersionChanged)));
                return;
            }
            uieasy::playReplay(record);
        },
        refuse, {replayId}, ReplyOwner(this));
}

void FriendView::searchByIdOrName() {
    const std::string typed = inputName_->getString();
    // Refuses blank input before any request. Otherwise the text goes out exactly as typed, spaces
    // included, and an entry such as "77" is sent as text; only the server field may turn into a
    // number.
    if (uieasy::isStringAllSpaceOrEmpty(Value(typed))) {
        uieasy::showTip(langtool::getStr("please_input_id_or_name"));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "friend/search",
        [](const Value& reply) { stackFromControl(kControl, kPlayerInfo, {reply.get("data")}); },
        {serverField(inputServer_->getString()), Value(typed)}, ReplyOwner(this));
}

// Asks for new suggestions whether or not some are cached, and leaves the tab's loading flag
// alone. The old ones are replaced on success, so a failure keeps them. loadTab then finds the
// cache filled and draws without another request.
void FriendView::fetchRecommendation() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        kTabInfo[static_cast<size_t>(Tab::Search)].request,
        [this](const Value& reply) {
            page(Tab::Search).cache = follows::listEntries(reply.get("data"));
            loadTab(Tab::Search);
        },
        {}, ReplyOwner(this));
}

void FriendView::onWatched(const Value& playerId) {
    page(Tab::Following).cache.reset();
    page(Tab::Hot).cache.reset();
    // Both lists are requested even while their tabs are hidden; the replies fill the caches and
    // are drawn only for the selected tab. Each call also rereads the followed ids and the counts.
    loadTab(Tab::Following);
    loadTab(Tab::Hot);
    const std::optional<std::vector<Value>>& search = page(Tab::Search).cache;
    if (!search || !playerId.isNumber()) return;
    const bool recommended = std::any_of(search->begin(), search->end(), [&](const Value& e) {
        return e.isTable() && e.get("playerId").isNumber() &&
               e.get("playerId").toNumber() == playerId.toNumber();
    });
    // With suggestions 5 and 8 cached, following 8 fetches a new list, while following 9 changes
    // none of the rows and costs no request.
    if (recommended) fetchRecommendation();
}

void FriendView::onUnwatched(const Value& playerId) {
    if (std::optional<std::vector<Value>>& following = page(Tab::Following).cache) {
        auto it = std::find_if(following->begin(), following->end(), [&](const Value& e) {
            return e.isTable() && playerId.isNumber() && e.get("playerId").isNumber() &&
                   e.get("playerId").toNumber() == playerId.toNumber();
        });
        // The cached list is edited in place, so the row vanishes without a request. This must
        // come before loadTab, which draws from that cache; if nothing was cached, loadTab
        // requests the list instead.
        if (it != following->end()) following->erase(it);
    }
    // The hot list is requested again rather than edited, since its rows show a follower number
    // that comes from the server.
    page(Tab::Hot).cache.reset();
    loadTab(Tab::Following);
    loadTab(Tab::Hot);
}
