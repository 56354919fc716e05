/*
 * Turns one profile record, show_, into a card with social actions. onCreate decides ownership and
 * follow state, wires the buttons and starts build, which fills the head, the text rows and the
 * line-up in that order, with a yield between them. followed_ ties the actions together: onCreate
 * and follow write it, setupButtons and duel read it. lineupHeroes and winRate are static and work
 * from the record alone, so they need no open card.
 */
#include "views/common/player_info_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/number.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/chat_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/trick_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<PlayerInfoPanel> kRegistration{PlayerInfoPanel::kViewName};

constexpr std::string_view kControl = "player_info";
constexpr std::string_view kChatView = "city.chat.chat";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kSelectHerosPos = "common.select_heros.select_heros_pos";
constexpr double kTapInterval = 0.5;
constexpr double kOwnHeadScale = 1.35;
constexpr double kHeroHeadScale = 1.15;
constexpr double kTrickScale = 1.2;
constexpr double kHeadGap = 22;
constexpr double kRowSize = 35;
constexpr double kRowGap = 56;
constexpr size_t kHeroSlots = 14;
// There are more positions than heads: the walk over them in lineupHeroes stops early once
// kMaxHeads ids are found.
constexpr int64_t kPositions = 9;

// A hero array the card can draw: a list of the server's 14 slots.
bool isHeroArray(const Value& v) {
    const ::Table* t = v.tablePtr();
    // A list of 13 entries fails, for example. fillLineup formats only arrays that passed this
    // test, because its ids come from lineupHeroes.
    return t && t->isSequence() && t->length() == kHeroSlots;
}

std::string valueText(const Value& v) {
    // A value that is neither number nor text gives an empty string, so the row keeps its caption
    // and shows nothing beside it.
    if (v.isNumber()) return numberToText(v);
    return v.isString() ? std::string(v.asString()) : std::string();
}

// A caption and its value side by side.
void addRow(engine::Node& parent, double y, const std::string& caption, const std::string& value) {
    Ref<engine::Node> row = engine::Node::create();
    row->setPositionY(y);
    uieasy::getSplicingString(
        row.get(), {{caption, kRowSize, std::string(ui::FONT_PATH),
                     uieasy::parts::color4(ui::TEXT_COLOR[22]), std::string("lab_caption")},
                    {value, kRowSize, std::string(ui::FONT_PATH),
                     uieasy::parts::color4(ui::TEXT_COLOR[9]), std::string("lab_value")}});
    parent.addChild(row);
}

}  // namespace

void PlayerInfoPanel::bindNodes() {
    nodeHead_ = bind("node_head");
    nodeRows_ = bind("node_rows");
    nodeHeros_ = bind("node_heros");
    nodeTrick_ = bind("node_trick");
    nodeLineupRows_ = bind("node_lineup_rows");
    btnChat_ = bind<engine::Button>("panel_info.btn_chat");
    btnFollow_ = bind<engine::Button>("panel_info.btn_follow");
    btnUnfollow_ = bind<engine::Button>("panel_info.btn_unfollow");
    btnFight_ = bind<engine::Button>("panel_info.btn_fight");
}

void PlayerInfoPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void PlayerInfoPanel::onCreate(Args args) {
    const Value data = args.empty() ? Value() : args[0];
    show_ = data.isTable() ? data.get("show") : Value();
    if (!show_.isTable()) {
        // Nothing to show: the card closes as soon as it stands.
        const WeakRef<ViewBase> weak = weakSelf();
        // The close is scheduled instead of called inside onCreate, and the weak reference covers
        // a view that is gone by then. The return below also skips the button handlers and the
        // build task.
        viewSchedule(
            [weak] {
                if (Ref<ViewBase> self = weak.lock()) self->onClose();
                return false;
            },
            0, 0);
        return;
    }
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    addSwallowTouchLayer();
    // The number test keeps a record without an id from matching a host id that is missing as
    // well.
    own_ = show_.get("playerId").isNumber() &&
           show_.get("playerId") == uieasy::hostPlayer().get("playerId");
    // Must be read before setupButtons, which chooses between the follow and unfollow buttons by
    // it.
    followed_ = uieasy::judegIsWatch(show_.get("playerId"));
    setupButtons();
    widgetex::onClick(
        *btnChat_,
        [this](const widgetex::ClickPayload&) {
            const Value partner =
                makeMap({{"playerId", show_.get("playerId")}, {"name", show_.getString("name")}});
            // The stacked screens are closed before the chat is opened, so the chat is not closed
            // along with them.
            if (gGameUI) gGameUI->closeAllStackUI();
            stackFromControl(kControl, kChatView, {Value(uieasy::chat::Private), partner});
        },
        kTapInterval);
    widgetex::onClick(
        *btnFollow_, [this](const widgetex::ClickPayload&) { follow(true); }, kTapInterval);
    widgetex::onClick(
        *btnUnfollow_, [this](const widgetex::ClickPayload&) { follow(false); }, kTapInterval);
    widgetex::onClick(
        *btnFight_, [this](const widgetex::ClickPayload&) { duel(); }, kTapInterval);
    // The end callback ignores its reason, so the opening animation also plays when the build ends
    // by a break or an error, with whatever has been filled by then.
    asyncFor([this] { return build(); }, [this](double, AsyncLoad::Reason) { doEnterAni(); }, 2);
}

engine::Task PlayerInfoPanel::build() {
    // Each filling step empties its node first, so a repeated build replaces the content instead
    // of doubling it.
    nodeHead_->removeAllChildren();
    uieasy::PlayerHeadParams head;
    head.iconScale = kOwnHeadScale;
    head.levelScale = kOwnHeadScale;
    head.vipScale = kOwnHeadScale;
    if (Ref<engine::Widget> w = uieasy::createPlayerHead(show_, head)) nodeHead_->addChild(w);
    // Hands control back between the parts, so the head, the rows and the line-up need not all be
    // created in one resume.
    co_await asyncYeild();
    fillRows();
    co_await asyncYeild();
    fillLineup();
}

void PlayerInfoPanel::setupButtons() {
    // At most one of the follow pair is visible, and on the player's own card all four buttons are
    // hidden. follow later switches the same pair by itself.
    btnChat_->setVisible(!own_);
    btnFight_->setVisible(!own_);
    btnFollow_->setVisible(!own_ && !followed_);
    btnUnfollow_->setVisible(!own_ && followed_);
}

void PlayerInfoPanel::fillRows() {
    nodeRows_->removeAllChildren();
    uieasy::PlayerNameStyle style;
    style.fontSize = kRowSize;
    style.fontColor = ui::TEXT_COLOR[9];
    style.configStyle = "PLAYER_TITLE_WIDTH_PLAYER_INFO";
    if (Ref<engine::Widget> name =
            uieasy::createPlayerName(makeMap({{"name", show_.getString("name")},
                                              {"playerId", show_.get("playerId")},
                                              {"title", show_.get("title")}}),
                                     style)) {
        name->setName("node_name");
        nodeRows_->addChild(name);
    }
    const std::string guild = show_.getString("guildName");
    const Value ext = show_.get("ext");
    // The name stands at y 0 and the text rows hang below it in steps of kRowGap: -56, -112, -168
    // and -224.
    addRow(*nodeRows_, -kRowGap, langtool::getStr("jueseID") + " ",
           valueText(show_.get("playerId")));
    addRow(*nodeRows_, -2 * kRowGap, langtool::getStr("combat_power") + "  ",
           numberToText(show_.getNumber("cp", 0)));
    addRow(*nodeRows_, -3 * kRowGap, langtool::getStr("suoshujuntuan") + "  ",
           guild.empty() ? langtool::getStr("not_joined_guild") : guild);
    addRow(*nodeRows_, -4 * kRowGap, langtool::getStr("houyuanzongdengji") + "  ",
           numberToText(ext.getNumber("harem", 0)));
}

// Chooses the heroes by one of two routes: by position when the record has posIds, otherwise by
// team order. Either way only ids with a drawable array count, so an unusable entry does not take
// up one of the five places.
std::vector<Value> PlayerInfoPanel::lineupHeroes(const Value& show) {
    std::vector<Value> ids;
    const Value heros = show.get("heros");
    const ::Table* table = heros.tablePtr();
    if (!table) return ids;
    const Value positions = show.get("posIds");
    // An empty posIds table still takes this route and gives an empty line-up; there is no fall
    // back to the sorted one.
    if (positions.isTable()) {
        for (int64_t p = 1; p <= kPositions && ids.size() < kMaxHeads; ++p) {
            Value id = positions.get(Value(p));
            // The position keys may be numbers or texts too, so position 3 is looked up as 3 and
            // then as "3".
            if (id.isNil()) id = positions.get(Value(std::to_string(p)));
            // The hero map's keys are numbers in a reply, texts where no conversion ran.
            if (id.isNumber() && !table->has(id)) id = Value(numberToText(id));
            // The id is kept in the form that found its array, such as the text "1203" for a map
            // with text keys, so that the caller's own lookup in heros succeeds.
            if (!id.isNil() && isHeroArray(table->get(id))) ids.push_back(id);
        }
        return ids;
    }
    // Every hero in team order, the first five shown.
    table->forEach([&](const Value& id, const Value& array) {
        if (isHeroArray(array)) ids.push_back(id);
    });
    // The cut to five has to follow the sort, because the table's own order says nothing about the
    // team order. Heroes that compare equal keep the order in which the table gave them.
    std::stable_sort(ids.begin(), ids.end(), uieasy::sortHerosInTeamByCardId);
    if (ids.size() > kMaxHeads) ids.resize(kMaxHeads);
    return ids;
}

std::string PlayerInfoPanel::winRate(const Value& show) {
    const double fought = show.getNumber("friendTotalPkTimes", 0);
    const double won = show.getNumber("friendTotalPkWinTimes", 0);
    // Also keeps the division below from a zero divisor, as when both counters are missing and
    // read as 0.
    if (fought <= 0) return "0%";
    // Cut, never rounded up: 2 of 3 is 66.6.
    const double tenths = std::floor(won * 1000 / fought + 1e-9);
    // tenths is a whole number here: 1 win in 8 gives 125, shown as 12.5%.
    return numberToText(tenths / 10) + "%";
}

void PlayerInfoPanel::fillLineup() {
    nodeHeros_->removeAllChildren();
    nodeLineupRows_->removeAllChildren();
    const Value heros = show_.get("heros");
    // Without a hero table the heads and the line-up rows stay empty; not even the rows for power,
    // duels and win rate are added.
    if (!heros.isTable()) return;
    double x = 0;
    double power = 0;
    for (const Value& id : lineupHeroes(show_)) {
        const Value card = formatCardData(heros.get(id));
        // Added before the head is created, so a hero whose head fails still counts. The sum
        // covers only the heroes chosen by lineupHeroes and is separate from the profile's own
        // "cp" in fillRows.
        power += card.getNumber("cp", 0);
        Ref<engine::Widget> head = uieasy::createOtherHeroHead(id, card);
        if (!head) continue;
        head->setScale(kHeroHeadScale);
        // x is the right edge of the next head and moves left. With heads 100 wide the scaled
        // width is 115: the first centre is at -57.5, the next edge at -137 and the second centre
        // at -194.5.
        const double width = head->getContentSize().width * kHeroHeadScale;
        head->setPositionX(x - width / 2);
        x -= width + kHeadGap;
        // The handler sits on the head itself, so it takes a plain pointer; a counted reference
        // would make the head keep itself alive. card is captured by value because it ends with
        // this pass of the loop.
        engine::Widget* at = head.get();
        widgetex::onClick(*head, [card, at](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["hero"]), card, at);
        });
        nodeHeros_->addChild(head);
    }
    const Value plan = show_.get("plan");
    const Value trickId = plan.isTable() ? plan.get(Value(int64_t{1})) : Value();
    nodeTrick_->removeAllChildren();
    if (trickId.isNumber()) {
        // The first entry of plan names the trick, and its level is the first entry under that id
        // in ext.plan. A level that cannot be read as a number is passed on as 0.
        const Value level = show_.get("ext").get("plan").get(trickId).get(Value(int64_t{1}));
        Ref<engine::Node> cell = engine::Node::create();
        cell->setScale(kTrickScale);
        uieasy::TrickIconOptions options;
        options.scale = 0.4;
        options.star = uieasy::TrickStarOption{0.44, {-4, 0}, {0, 0}};
        uieasy::trickRefreshIcon(cell.get(), {trickId, Value(level.toNumber(0)), true}, options);
        nodeTrick_->addChild(cell);
    }
    addRow(*nodeLineupRows_, 0, langtool::getStr("zhanli") + " ", numberToText(power));
    // These rows are 45 apart, the text size plus 10, so they stand at 0, -45 and -90.
    addRow(*nodeLineupRows_, -kRowSize - 10, langtool::getStr("qiecuocishu") + " ",
           numberToText(show_.getNumber("friendTotalPkTimes", 0)));
    addRow(*nodeLineupRows_, -2 * (kRowSize + 10), langtool::getStr("shenglv") + " ",
           winRate(show_));
}

void player_info::sendFollow(ViewBase& owner, bool watch, const Value& playerId, const Value& show,
                             std::function<void()> done) {
    // Without a connection object nothing happens at all: no tip, no message and no call of done,
    // so the caller's buttons stay as they were.
    if (!gGameNet) return;
    // The reply arrives after this function has returned, so the lambda holds its own id, record
    // and done instead of references to the arguments.
    gGameNet->doServerLogic(
        watch ? "friend/watch" : "friend/unWatch",
        [watch, playerId, show, done = std::move(done)](const Value&) {
            uieasy::showTip(langtool::getStr(watch ? "focus_success" : "focus_cancel_success"));
            message::postMessage(watch ? "friend_watch_player" : "friend_unWatch_player", playerId,
                                 show);
            if (done) done();
        },
        {playerId}, ReplyOwner(&owner));
}

void PlayerInfoPanel::follow(bool watch) {
    const Value id = show_.get("playerId");
    // The buttons change only in the reply, so a request without one leaves them unchanged. The
    // lambda holds a plain this and therefore relies on the owner passed here being the same
    // panel.
    player_info::sendFollow(*this, watch, id, show_, [this, watch, id] {
        btnFollow_->setVisible(!watch);
        btnUnfollow_->setVisible(watch);
        // Read again from the follow state rather than set to watch, so the check in duel goes by
        // the same source as at opening.
        followed_ = uieasy::judegIsWatch(id);
    });
}

void PlayerInfoPanel::duel() {
    // The follow check comes first, so an unfollowed player without heroes gives only the follow
    // tip.
    if (!followed_) {
        uieasy::showTip(langtool::getStr("friend_no_watch_no_fight"));
        return;
    }
    const ::Table* heros = show_.get("heros").tablePtr();
    if (!heros || heros->empty()) {
        uieasy::showTip(langtool::getStr("friend_no_pvp_heros"));
        return;
    }
    // Either picker is opened only for a followed player with at least one entry in heros, and
    // both receive the whole record as enemyData.
    if (game::ENABLE_FRIEND_PVP_POSITION_CHOSEN) {
        stackFromControl(kControl, kSelectHerosPos,
                         {Value(kFriendDuel), makeMap({{"enemyData", show_}})});
        return;
    }
    stackFromControl(kControl, kSelectHeros,
                     {Value(kFriendDuel), makeMap({{"fight", true}, {"enemyData", show_}})});
}
