/*
 * Turns the chat entries of the models into line widgets and attaches those of the current channel
 * to one list, above a bar that sends. Entries pass from refresh through buildLines and makeLine
 * into lines_, which showChannel reads; building_ keeps a second refresh away while a build fills
 * that map. A message passes from send, which makes the checks, to sendNow, whose success handler
 * resets the bar and starts the cooldown. The partner of a private chat is set by setupBottom,
 * after a tab selection or a tap on a bubble, and read by send. bindNodes has to run before
 * onCreate, which uses the nodes at once.
 */
#include "views/city/chat/chat_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/rich_text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/chat_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/str.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/wordtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<ChatView> kRegistration{ChatView::kViewName};

constexpr std::string_view kControl = "chat";
constexpr std::string_view kSendChat = "chat/sendChat";
constexpr std::string_view kGetReplay = "replay/get";
constexpr std::string_view kGuildView = "city.guild.guild";
constexpr std::string_view kGuildCampView = "city.guild.guild_camp";
constexpr int64_t kCampReinforcements = 3;
constexpr double kCampDelay = 0.1;
constexpr int64_t kGold = 10002;
constexpr double kGoldIconScale = 0.4;
constexpr double kGoldIconGap = 10;
constexpr double kDefaultPrice = 20;
// From this many free sends on, setupBottom hides the counter.
constexpr double kHiddenRemaining = 999;
constexpr double kTextSize = 30;
constexpr double kNameSize = 28;
constexpr double kSystemWidth = 935;
// Has to stay above both base widths less 30 (557 and 695), or the capped measure in makeLine
// could not reach the limit that picks the wide bubble.
constexpr double kMeasureWidth = 775;
constexpr double kBaseWidth = 587;
constexpr double kPrivateWidth = 725;
constexpr double kWideWidth = 810;
constexpr double kBaseHeight = 128;
constexpr double kTallHeight = 166;
constexpr double kTwoLines = 60;
constexpr double kTextInset = 20;
constexpr double kItemsMargin = 3;
constexpr double kBottomPadding = 5;
constexpr int kLinesPerFrame = 2;

// The tabs in their order and what each needs to send.
struct Tab {
    int64_t channel;
    std::string_view name;
    int64_t feature;  // 0: no sending
    int64_t timesId;  // 0: no daily limit
};
// A row's index is also its index in tabs_ and tabLabels_, which hold five, so a sixth row needs
// larger arrays. The name is part of the node paths in bindNodes and has to match the layout.
constexpr Tab kTabs[] = {
    {uieasy::chat::Global, "world", 171, 10070}, {uieasy::chat::Server, "server", 173, 10069},
    {uieasy::chat::Guild, "guild", 101, 0},      {uieasy::chat::Private, "private", 172, 0},
    {uieasy::chat::System, "system", 0, 0},
};

// Null for a channel without a tab; otherwise a pointer into the constant table, which nobody has
// to free.
const Tab* tabOf(int64_t channel) {
    for (const Tab& t : kTabs)
        if (t.channel == channel) return &t;
    return nullptr;
}

// Storing and looking up a line both go through this text; a key written in another form would
// make a kept line look new on each tick.
std::string keyText(const Value& key) {
    return key.isString() ? std::string(key.asString()) : key.describe();
}

engine::Color3B colour3(ui::Color c) {
    return {c.r, c.g, c.b};
}

// "%H:%M" of a message of the device's today, else "%Y-%m-%d %H:%M", in the device's zone.
std::string lineTime(const Value& time) {
    if (!time.isNumber()) return "";
    const std::tm at = clocks::deviceLocalTime(time.toInt());
    const std::tm now = clocks::deviceLocalTime(static_cast<int64_t>(timetool::getTime()));
    // The year is compared too, since the day of the year alone would also match the same day of
    // another year.
    if (at.tm_year == now.tm_year && at.tm_yday == now.tm_yday)
        return fmt::format("{:02d}:{:02d}", at.tm_hour, at.tm_min);
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 prints as 01.
    return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}", at.tm_year + 1900, at.tm_mon + 1,
                       at.tm_mday, at.tm_hour, at.tm_min);
}

// The first characters of the text, at most that many.
std::string firstChars(std::string_view text, size_t count) {
    // Counts in bytes but moves by whole UTF-8 characters: for "aéb" and a count of 2 it steps 1
    // and then 2 bytes, and the first 3 bytes, "aé", are returned. The step of at least 1 keeps
    // the loop moving, and the min below covers a last character that is cut short.
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n)
        at += std::max(1, string::utf8charlen(static_cast<unsigned char>(text[at])));
    return std::string(text.substr(0, std::min(at, text.size())));
}

// Nil when the player has no numeric id; callers tell the two cases apart with isTable.
Value partnerOf(const Value& player) {
    if (!player.get("playerId").isNumber()) return Value();
    return makeMap({{"playerId", player.get("playerId")}, {"name", player.getString("name")}});
}

Ref<engine::Text> label(std::string_view text, ui::Color colour) {
    Ref<engine::Text> t = engine::Text::create();
    t->setString(text);
    t->setFontSize(kNameSize);
    t->setTextColor(uieasy::parts::color4(colour));
    // With the anchor on the left edge, the x that makeLine gives a piece is where it begins, so
    // widths can simply be added up.
    t->setAnchorPoint({0, 0.5});
    return t;
}

Ref<engine::Widget> nameWidget(const Value& player, ui::Color colour) {
    uieasy::PlayerNameStyle style;
    style.fontSize = kNameSize;
    style.fontColor = colour;
    style.configStyle = "PLAYER_TITLE_WIDTH_CHAT";
    return uieasy::createPlayerName(makeMap({{"name", player.getString("name")},
                                             {"playerId", player.get("playerId")},
                                             {"title", player.get("title")}}),
                                    style);
}

}  // namespace

void ChatView::bindNodes() {
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        // For the first row this gives panel_chat.panel_tabs.btn_tab_world, with its label below
        // it as sm_chat_world.
        const std::string tab = "panel_chat.panel_tabs.btn_tab_" + std::string(kTabs[i].name);
        tabs_[i] = bind<engine::Button>(tab);
        tabLabels_[i] = bind<engine::Text>(tab + ".sm_chat_" + std::string(kTabs[i].name));
    }
    list_ = bind<engine::ListView>("list_msg");
    input_ = bind<engine::TextField>("input_chat");
    labCount_ = bind<engine::Text>("lab_count");
    labTip_ = bind<engine::Text>("lab_tip");
    nodeGold_ = bind("node_gold");
    btnSend_ = bind<engine::Button>("panel_chat.panel_bottom.btn_send");
    otherTemplate_ = bind<engine::Layout>("panel_chat.panel_other");
    ownTemplate_ = bind<engine::Layout>("panel_chat.panel_own");
    systemTemplate_ = bind<engine::Layout>("panel_system");
}

void ChatView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ChatView::onCreate(Args args) {
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(2);
    addSwallowTouchLayer();
    prices_.world = easy::settingInForce("CHAT_GLOBAL_COST").toNumber(kDefaultPrice);
    prices_.server = easy::settingInForce("CHAT_SERVER_COST").toNumber(kDefaultPrice);
    cooldown_ = 0;
    building_ = false;
    lines_.clear();
    // The templates remain in the layout as hidden sources for clones; makeLine makes each clone
    // visible.
    for (engine::Layout* t : {otherTemplate_, ownTemplate_, systemTemplate_})
        t->setVisible(false);

    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kItemsMargin);
    uieasy::hideListItemsWhileScrolling(*list_);
    input_->setMaxLengthEnabled(true);
    input_->setMaxLength(static_cast<int>(kInputLimit));
    input_->addEventListener([this](engine::TextField&, engine::TextFieldEventType type) {
        // Gaining the keyboard changes no text, so that event is left out; the others renew the
        // counter.
        if (type != engine::TextFieldEventType::AttachWithIme) updateCounter();
    });
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        const int64_t channel = kTabs[i].channel;
        widgetex::onClick(*tabs_[i],
                          [this, channel](const widgetex::ClickPayload&) { selectTab(channel); });
    }
    widgetex::onClick(*btnSend_, [this](const widgetex::ClickPayload&) { send(); });

    // The arguments are the channel and then a player table, both optional. A missing or unknown
    // channel opens the world tab.
    const Value channel = args.empty() ? Value() : args[0];
    const int64_t wanted =
        channel.isNumber() && tabOf(channel.toInt()) ? channel.toInt() : uieasy::chat::Global;
    // lines_ is still empty, so the list starts empty and is filled when the first build ends.
    selectTab(wanted, args.size() > 1 ? partnerOf(args[1]) : Value());
    viewSchedule(
        [this] {
            // The cooldown counts down even when refresh returns early because of a running build.
            // Set to 5 by a reply, it reaches 0 on the fifth tick, which is between four and five
            // seconds later.
            refresh();
            if (cooldown_ > 0) --cooldown_;
        },
        1, 0);
}

size_t ChatView::keptLines(int64_t channel) const {
    size_t n = 0;
    for (const auto& [key, line] : lines_)
        if (key.first == channel) ++n;
    return n;
}

void ChatView::selectTab(int64_t channel, const Value& partner) {
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        const bool selected = kTabs[i].channel == channel;
        // The selected tab's button is disabled, so a second tap on it cannot select the tab again
        // and drop the private partner.
        tabs_[i]->setEnabled(!selected);
        tabs_[i]->setBright(!selected);
        tabLabels_[i]->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[selected ? 14 : 8]));
    }
    // Set before the rest, since the end of a build compares this field with the channel it noted
    // at its start.
    channel_ = channel;
    showChannel(channel);
    setupBottom(channel, partner);
    updateCounter();
}

void ChatView::refresh() {
    // Entries of a running build are not all in lines_ yet; going on would take those for new and
    // build them twice.
    if (building_) return;
    const Value all = uieasy::getAllTypeChatData();
    std::vector<Value> fresh;
    // The entries to build are gathered over all the tabs, so one build serves every channel,
    // shown or not.
    for (const Tab& tab : kTabs) {
        const std::vector<Value> kept = uieasy::newestChatEntries(
            uieasy::chatEntries(tab.channel, all.get(Value(tab.channel))), kWindow);
        std::set<std::string> keys;
        for (const Value& e : kept)
            keys.insert(keyText(e.get("k")));
        // Lines of other channels are stepped over, because their keys are not in this tab's set.
        // erase returns the next iterator, which keeps the loop valid.
        for (auto it = lines_.begin(); it != lines_.end();) {
            if (it->first.first != tab.channel || keys.count(it->first.second)) {
                ++it;
                continue;
            }
            // The widget is taken off the list while lines_ still holds it. The index is negative
            // for a line that is not attached, such as one of a tab not shown.
            const int index = list_->getIndex(it->second.widget.get());
            if (index >= 0) list_->removeItem(static_cast<size_t>(index));
            it = lines_.erase(it);
        }
        for (const Value& e : kept)
            if (!lines_.count({tab.channel, keyText(e.get("k"))})) fresh.push_back(e);
    }
    // With nothing new the list is not rebuilt, so it stays where the player scrolled it.
    if (fresh.empty()) return;
    const int64_t noted = channel_;
    building_ = true;
    // buildLines yields once per entry, so 30 new lines give a budget of 32 and, at two a frame,
    // take about 15 frames.
    const int budget = static_cast<int>(fresh.size()) + 2;
    // The entries are moved through the lambda into the task, which owns them across its pauses.
    // The second handler clears building_ whatever the reason for the end, or no later tick could
    // refresh.
    asyncFor([this, fresh = std::move(fresh)]() mutable { return buildLines(std::move(fresh)); },
             [this, noted](double, AsyncLoad::Reason) {
                 building_ = false;
                 if (channel_ == noted) showChannel(channel_);
             },
             budget, kLinesPerFrame);
}

// The entries come by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first pause.
engine::Task ChatView::buildLines(std::vector<Value> entries) {
    for (const Value& e : entries) {
        // An entry whose line could not be made is not stored, so the next refresh finds it
        // missing and tries again. chatType has to equal the channel of the tab that delivered the
        // entry, since refresh looks the line up under that channel.
        if (Ref<engine::Widget> line = makeLine(e))
            lines_[{e.getInt("chatType"), keyText(e.get("k"))}] =
                Line{line, e.get("time").toNumber()};
        // Yields after each entry, built or not, which keeps the number of steps equal to the
        // number of entries.
        co_await asyncYeild();
    }
}

void ChatView::showChannel(int64_t channel) {
    // Detaching destroys no line: the references in lines_ keep the widgets alive until refresh
    // drops them.
    list_->removeAllItems();
    std::vector<const Line*> shown;
    double height = 0;
    for (const auto& [key, line] : lines_) {
        if (key.first != channel) continue;
        // A kept widget still has the visibility it had when last attached, so it is set again
        // here.
        line.widget->setVisible(true);
        height += line.widget->getContentSize().height;
        shown.push_back(&line);
    }
    // The map orders keys as text, where "10" comes before "9", so the time has to decide.
    // Messages of equal time keep their key order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Line* a, const Line* b) { return a->time < b->time; });
    for (const Line* line : shown)
        list_->pushBackCustomItem(line->widget);
    // Fills the room above a short channel so that its lines rest at the bottom: a list 800 high
    // with 300 of lines gets 495 on top and 5 below. With 900 of lines the top padding is 0.
    const double space = std::max(0.0, list_->getContentSize().height - height - kBottomPadding);
    list_->setPadding(0, space, 0, kBottomPadding);
    // The new items and padding have to be laid out before the jump, or it would aim at the old
    // bottom.
    list_->forceDoLayout();
    list_->jumpToBottom();
}

std::pair<double, double> ChatView::freeSends(int64_t channel) const {
    const Tab* tab = tabOf(channel);
    // A channel without a daily limit gives 0 and 0, which here means not counted rather than used
    // up; callers ask for the world and server channels.
    if (!tab || !tab->timesId) return {0, 0};
    double allowed = uieasy::getFunctionTimesData(Value(tab->timesId));
    double remaining = uieasy::getLastTimeById(Value(tab->timesId));
    // The guild bonus raises both numbers, so the count already used stays the same: 4 of 10 with
    // a bonus of 5 becomes 9 of 15.
    if (channel == uieasy::chat::Global) {
        const double bonus = uieasy::getGuildWorldChatAdd();
        allowed += bonus;
        remaining += bonus;
    }
    return {remaining, allowed};
}

void ChatView::setupBottom(int64_t channel, const Value& partner) {
    // This runs again after sends, so the old icon has to go first or icons would pile up.
    nodeGold_->removeAllChildren();
    // Cleared for every channel; the private branch sets it again. The partner argument must
    // therefore not be partner_ itself when that branch is taken.
    partner_ = Value();
    labTip_->setVisible(true);
    btnSend_->setVisible(true);
    if (channel == uieasy::chat::Global || channel == uieasy::chat::Server) {
        const auto [remaining, allowed] = freeSends(channel);
        if (remaining <= 0) {
            const double price = channel == uieasy::chat::Global ? prices_.world : prices_.server;
            labTip_->setString(langtool::getStr("every_chat_msg_needs_to_be_consumed") +
                               numberToText(price));
            if (Ref<engine::Node> gold = uieasy::createItem(Value(kGold), Value(0),
                                                            Value(ui::ITEM_SHOW_TYPE["small"]))) {
                gold->setScale(kGoldIconScale);
                gold->setName("img_gold");
                // Reads the tip's width, so the text has to be set before: a tip at x 100 and 240
                // wide puts the icon at 350.
                nodeGold_->setPositionX(labTip_->getPositionX() + labTip_->getContentSize().width +
                                        kGoldIconGap);
                nodeGold_->addChild(gold);
            }
        } else {
            labTip_->setString(formatText("%s:%s/%s", langtool::getStr("remaining_free_times"),
                                          numberToText(remaining), numberToText(allowed)));
            labTip_->setVisible(remaining < kHiddenRemaining);
        }
    } else if (channel == uieasy::chat::Guild) {
        labTip_->setVisible(false);
    } else if (channel == uieasy::chat::Private) {
        // Without a partner the tip is empty and the button stays, but send refuses with a tip of
        // its own.
        partner_ = partner;
        labTip_->setString(partner.isTable() ? formatText("To:%s", partner.getString("name"))
                                             : std::string());
    } else {
        labTip_->setVisible(false);
        btnSend_->setVisible(false);
    }
}

void ChatView::updateCounter() {
    const size_t used = string::utf8len(input_->getString());
    // Counts characters, not bytes: 12 typed leave 38. The test comes before the subtraction
    // because an unsigned difference would wrap to a huge number.
    const size_t left = used >= kInputLimit ? 0 : kInputLimit - used;
    labCount_->setString(formatText("%s:%s", langtool::getStr("word_count"),
                                    numberToText(static_cast<double>(left))));
}

void ChatView::send() {
    // Noted once, so a confirmation that comes later still sends to the channel where the player
    // tapped.
    const int64_t channel = channel_;
    const Tab* tab = tabOf(channel);
    // One cooldown serves all the tabs; changing the tab does not get past it.
    if (cooldown_ > 0) {
        uieasy::showTip(langtool::formatStr("send_msg_cd",
                                            numberToText(cooldown_) + langtool::getStr("second")));
        return;
    }
    if (!tab || !tab->feature) return;
    if (!uieasy::functionOn(Value(tab->feature), uieasy::ShowTip::Yes).open) return;
    if (channel == uieasy::chat::Guild && !uieasy::hostInGuild()) {
        uieasy::showTip(langtool::getStr("not_joined_guild"));
        return;
    }
    if (channel == uieasy::chat::Private && !partner_.isTable()) {
        uieasy::showTip(langtool::getStr("no_private_chat_object"));
        return;
    }
    // Cut to the limit again, whatever the field let through, so the counter and the message sent
    // follow the same count.
    const std::string typed = firstChars(input_->getString(), kInputLimit);
    if (uieasy::isStringAllSpaceOrEmpty(Value(typed))) {
        uieasy::showTip(langtool::getStr("pvp_change_memo_tip_1"));
        return;
    }
    const std::string text = wordtool::replacewordtool(typed);
    // The channels without a receiver send the id 0.
    const Value toPlayerId =
        channel == uieasy::chat::Private ? partner_.get("playerId") : Value(int64_t{0});
    // Asked anew at the tap, because the tip below the list is renewed only by setupBottom and may
    // show an older count.
    if ((channel == uieasy::chat::Global || channel == uieasy::chat::Server) &&
        freeSends(channel).first <= 0) {
        const double price = channel == uieasy::chat::Global ? prices_.world : prices_.server;
        // The callback may run after the screen has closed, so it holds a weak reference and its
        // own copy of the text. If the view is gone the cast gives null and nothing is sent.
        uieasy::checkGoldEnoughAndCall(Value(price),
                                       [weak = weakSelf(), channel, text, toPlayerId] {
                                           if (auto* view = dynamic_cast<ChatView*>(weak.get()))
                                               view->sendNow(channel, text, toPlayerId);
                                       });
        return;
    }
    sendNow(channel, text, toPlayerId);
}

void ChatView::sendNow(int64_t channel, const std::string& text, const Value& toPlayerId) {
    if (!gGameNet) return;
    gGameNet->doServerLogicWithErrorHandle(
        kSendChat,
        [this](const Value&) {
            // The field is cleared in the success handler and not at the tap, so a refused message
            // stays there to be sent again.
            input_->setString("");
            showChannel(channel_);
            // A send may have used up a free one, so the count or the price is shown anew. The
            // private tab is left out, which keeps its partner for the next message. channel_ is
            // the tab shown now, which may differ from the one sent on.
            if (channel_ == uieasy::chat::Global || channel_ == uieasy::chat::Server)
                setupBottom(channel_, partner_);
            updateCounter();
            // The cooldown starts with the reply, so a failed send costs no waiting.
            cooldown_ = kSendCooldown;
        },
        [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            return true;
        },
        {Value(channel), Value(uieasy::chatMsgHandler(Value(text), false)), toPlayerId},
        ReplyOwner(this));
}

Ref<engine::Widget> ChatView::makeLine(const Value& entry) {
    const int64_t channel = entry.getInt("chatType");
    const Value message = entry.get("data");
    const std::string text = uieasy::chatDisplayText(channel, message);
    const std::string mark = uieasy::rgbToHex(colour3(ui::TEXT_COLOR[6]), "#C%s#");
    if (channel == uieasy::chat::System) {
        Ref<engine::Widget> line = refCast<engine::Widget>(systemTemplate_->clone());
        if (!line) return nullptr;
        line->setVisible(true);
        richtext::RichBlock block = richtext::createWithWidth(
            formatText("%s%s:#R#%s", mark, langtool::getUIStr("sm_system"), text), kTextSize,
            kSystemWidth, colour3(ui::TEXT_COLOR[1]));
        const double height = block.size.height;
        if (block.widget) {
            block.widget->setName("rich_text");
            // Hung by its top left corner at y 0 for now; the loop below lifts it with the
            // template's own children. With a height of 70 its top ends at 70 and its foot at 0,
            // filling the line exactly.
            block.widget->setAnchorPoint({0, 1});
            line->addChild(block.widget);
        }
        for (const Ref<engine::Node>& child : line->getChildren())
            child->setPositionY(child->getPositionY() + height);
        line->setContentSize({line->getContentSize().width, height});
        return line;
    }

    const Value sender = message.get("player");
    const Value receiver = message.get("toPlayer");
    // The numeric test comes first so that a message without a sender id cannot match a host
    // without one and count as the player's own.
    const bool own = sender.get("playerId").isNumber() &&
                     sender.get("playerId") == uieasy::hostPlayer().get("playerId");
    Ref<engine::Widget> line =
        refCast<engine::Widget>((own ? ownTemplate_ : otherTemplate_)->clone());
    if (!line) return nullptr;
    line->setVisible(true);

    if (engine::Node* holder = line->getChildByName("node_head")) {
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(sender)) {
            holder->addChild(head);
            // A tap on a head opens the player's panel for others' lines, not for one's own.
            if (!own) {
                const Value id = sender.get("playerId");
                widgetex::onClick(*head, [id](const widgetex::ClickPayload&) {
                    uieasy::openPlayerInfoPanel(id);
                });
            }
        }
    }
    if (engine::Node* names = line->getChildByName("node_names")) {
        std::vector<Ref<engine::Node>> row;
        // An own private line names the receiver after the label; other lines name the sender,
        // followed in private chat by the label for an incoming message.
        if (channel == uieasy::chat::Private && own) {
            row.push_back(label(langtool::getStr("private_chat_person") + ":", ui::TEXT_COLOR[13]));
            if (Ref<engine::Widget> n = nameWidget(receiver, ui::TEXT_COLOR[23])) row.push_back(n);
        } else {
            if (Ref<engine::Widget> n = nameWidget(sender, ui::TEXT_COLOR[13])) row.push_back(n);
            if (channel == uieasy::chat::Private)
                row.push_back(label(langtool::getStr("talk_to_you") + ":", ui::TEXT_COLOR[23]));
        }
        // Grows to the width of the whole row. For own lines each piece is then moved left by it:
        // widths of 100 and 150 place the pieces at -250 and -150, so the row ends at 0.
        double x = 0;
        for (const Ref<engine::Node>& piece : row) {
            piece->setPositionX(x);
            x += piece->getContentSize().width;
            names->addChild(piece);
        }
        // Own lines stand on the right: their row ends where the node stands.
        if (own)
            for (const Ref<engine::Node>& piece : names->getChildren())
                piece->setPositionX(piece->getPositionX() - x);
    }

    auto* bubble = dynamic_cast<engine::ImageView*>(line->getChildByName("img_bubble"));
    double extra = 0;
    if (bubble) {
        const double base = channel == uieasy::chat::Private ? kPrivateWidth : kBaseWidth;
        // Escaped so that marks typed by a player show as text instead of formatting the line.
        // System lines skip this, so marks in their text take effect.
        const std::string shown = richtext::escape(text);
        // Measured as one label of the text size whose lines are at most kMeasureWidth wide.
        Ref<engine::RichText> natural = richtext::createByStr(shown, kTextSize);
        const double measuredWidth =
            std::min(natural ? natural->getContentSize().width : 0.0, kMeasureWidth);
        const double measuredHeight =
            richtext::createWithWidth4Chat(shown, kTextSize, kMeasureWidth).size.height;
        // The bubble has two widths, not one fitted to the text: outside private chat a text 500
        // wide gets 587, and one of 560 passes the limit of 557 and gets 810.
        const double width = measuredWidth >= base - 30 ? kWideWidth : base;
        const double height = measuredHeight >= kTwoLines ? kTallHeight : kBaseHeight;
        // 38 for a tall bubble, 0 for a low one; the children and the line's height are moved by
        // it below.
        extra = height - kBaseHeight;
        bubble->setContentSize({width, height});
        // Laid out a second time, since the width for measuring is not the final one: a wide
        // bubble leaves 770 between its insets, a base one 547.
        richtext::RichBlock block = richtext::createWithWidth4Chat(
            shown, kTextSize, width - 2 * kTextInset, colour3(ui::TEXT_COLOR[9]));
        if (block.widget) {
            block.widget->setName("rich_text");
            block.widget->setAnchorPoint({0, 1});
            // y counts from the bubble's foot, so the text begins at 146 in a tall bubble and at
            // 108 in a low one.
            block.widget->setPosition({kTextInset, height - kTextInset});
            bubble->addChild(block.widget);
        }
        // The other side of the talk: the receiver of an own line, the sender of any other.
        const Value partner = partnerOf(own ? receiver : sender);
        widgetex::onClick(*bubble, [this, entry, partner](const widgetex::ClickPayload&) {
            tapBubble(entry, partner);
        });
    }
    if (auto* time = dynamic_cast<engine::Text*>(line->getChildByName("lab_time")))
        time->setString(lineTime(message.get("time")));
    // y counts from the foot of the line, which grows by the same amount, so each child keeps its
    // distance from the top.
    for (const Ref<engine::Node>& child : line->getChildren())
        child->setPositionY(child->getPositionY() + extra);
    line->setContentSize({line->getContentSize().width, line->getContentSize().height + extra});
    return line;
}

void ChatView::tapBubble(const Value& entry, const Value& partner) {
    const int64_t channel = entry.getInt("chatType");
    const Value message = entry.get("data");
    if (channel == uieasy::chat::Private) {
        // Makes the other player the partner and redraws the bar; the list and the typed text stay
        // as they are.
        setupBottom(uieasy::chat::Private, partner);
        return;
    }
    const int64_t kind = message.getInt("contentType");
    if (kind == uieasy::chat::ContentReplay) {
        Value replayId;
        if (const ::Table* replays = message.get("replays").tablePtr())
            replays->forEach([&](const Value& id, const Value&) {
                // Takes the first id that the walk meets and ignores the others.
                if (replayId.isNil()) replayId = id;
            });
        if (replayId.isNil() || !gGameNet) return;
        gGameNet->doServerLogicWithErrorHandle(
            kGetReplay,
            [replayId](const Value& reply) {
                // Looked up under the id that was asked for; a reply without that record plays
                // nothing.
                const Value record = reply.get("data").get("replays").get(replayId);
                if (record.isTable()) uieasy::playReplay(record);
            },
            [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                return true;
            },
            {replayId}, ReplyOwner(this));
        return;
    }
    if (kind == uieasy::chat::ContentGuildTansuo) {
        // The screen goes first; nothing below may touch it.
        onClose();
        if (!uieasy::hostInGuild()) return;
        // The handlers from here on capture nothing, as the view is closed by now; the guild
        // screen opens once the data is there.
        uieasy::updateGuildData(
            [] {
                Ref<ViewBase> guild = stackFromControl(kControl, kGuildView);
                if (!guild) return;
                // The delay hangs on the guild screen, since this view can no longer carry it, and
                // the camp is opened on top of that screen after 0.1 seconds.
                engine::performWithDelay(
                    *guild,
                    [] {
                        stackFromControl(kControl, kGuildCampView, {Value(kCampReinforcements)});
                    },
                    kCampDelay);
            },
            true);
    }
}
