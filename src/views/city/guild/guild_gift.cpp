/*
 * Lists the guild members' requests for items, lets the player give to them or ask for an item,
 * and shows the record of past gifts. On the first screen refresh does the central work: it reads
 * the asks, keeps one row widget per ask key and lays out the list again, after a count message
 * and after a gift. Requests go out through views::sendFromScreen, whose callback is handed the
 * view or the reply. The log panel is stacked with the reply's data and draws it on creation,
 * while the selection screen gathers its candidates once and filters them per tab. The guild_gift
 * helpers decide what is listed and whether a gift is refused; the code here collects their inputs
 * and draws the results.
 */
#include "views/city/guild/guild_gift.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<GuildGiftView> kGiftRegistration{GuildGiftView::kViewName};
const mvc::ViewRegistration<GuildGLPanel> kLogRegistration{GuildGLPanel::kViewName};
const mvc::ViewRegistration<GuildGiftSelectView> kSelectRegistration{
    GuildGiftSelectView::kViewName};

constexpr const char* kTag = "[GuildGift]";
constexpr int64_t kHelpStart = 800;
constexpr double kHeadScale = 0.9;
constexpr double kListSpace = 5;
constexpr double kGridWidth = 1660;
constexpr double kGridHeight = 870;
constexpr int kColumns = 3;
constexpr double kCellPressScale = 0.95;
constexpr int kHeadRenderTag = 4;
constexpr double kStreloFontSize = 22;
constexpr double kLogIconScale = 0.7;

// Text form of an ask's key, used as the key of rows_. Storing and looking up must both go through
// it, or a numeric key would not find its row again.
std::string keyText(const Value& key) {
    return key.isNumber() ? numberToText(key.asNumber()) : key.toString();
}

std::string itemName(const Value& itemId) {
    return langtool::getStr(tsv::commonRow("item", itemId).get("itemName"));
}

// Does nothing when the node is null or not a text, so a template without that label is simply
// left alone.
void setText(engine::Node* node, std::string_view text) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) t->setString(text);
}

// Replaces whatever the holder contains. Rows are reused between refreshes, so adding without
// clearing would pile up heads and icons. A null child just empties the holder.
void holdOnly(engine::Node* holder, Ref<engine::Node> child) {
    if (!holder) return;
    holder->removeAllChildren();
    if (child) holder->addChild(child);
}

// Rounds down for display: 2.9 gives 2.
int64_t whole(double v) {
    return static_cast<int64_t>(std::floor(v));
}

double giftsLeft() {
    return uieasy::getGuildGiftTimes().left;
}

}  // namespace

// ---- GuildGiftView ---------------------------------------------------------------------------

void GuildGiftView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    btnRule_ = bind<engine::Button>("panel_top.btn_rule");
    btnNeed_ = bind<engine::Button>("panel_bottom.btn_need");
    btnRecord_ = bind<engine::Button>("panel_bottom.btn_record");
    labGiftTimes_ = bind<engine::Text>("panel_bottom.lab_gift_times");
    labAskTimes_ = bind<engine::Text>("panel_bottom.lab_ask_times");
    list_ = bind<engine::ListView>("li_items");
    template_ = bind<engine::Widget>("template_need");
}

void GuildGiftView::onCreate(Args) {
    // The handlers and the message subscription are set once; what follows the block runs on every
    // onCreate.
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
            uieasy::playSound(ui::SOUND_NAME["back"]);
            onClose();
        });
        widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_rule", "common.help_view", {makeMap({{"startId", kHelpStart}})});
        });
        widgetex::onClick(*btnNeed_, [this](const widgetex::ClickPayload&) { tapNeed(); });
        widgetex::onClick(*btnRecord_, [this](const widgetex::ClickPayload&) { tapRecord(); });
        regMsg(kAskCountMsg, [this](std::string_view, Args) { refresh(); });
        list_->setScrollBarEnabled(false);
    }
    template_->setVisible(false);
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = std::vector<CurrencySlot>{CurrencySlot{9}};
        bar->noAniEnter(show);
    }
    refresh();
}

void GuildGiftView::refresh() {
    const uieasy::GiftTimes gifts = uieasy::getGuildGiftTimes();
    // Reads as the label followed by "left/total", for example "3/10" for 3.0 left of 10.0.
    labGiftTimes_->setString(formatText("%s%s/%s",
                                        langtool::getStr(Value("guild_gift_times_today")),
                                        whole(gifts.left), whole(gifts.total)));
    const Value askId(uieasy::guild::AskGiftTimesId);
    labAskTimes_->setString(formatText(
        "%s%s/%s", langtool::getStr(Value("guild_ask_for_gift_times_today")),
        whole(uieasy::getLastTimeById(askId)), whole(uieasy::getFunctionTimesData(askId))));

    const uieasy::ScreenHost& host = uieasy::screenHost();
    // The host hook is optional; without it the asks are built from a nil record.
    const Value record = host.guildExInfo ? host.guildExInfo(guild_gift::kAskRecord) : Value();
    asks_ = guild_gift::asks(record);
    // Collects the rows that survive this refresh. With asks 1 and 2 before and 2 and 3 now, row 2
    // is reused, row 3 is cloned and row 1 is left out.
    std::map<std::string, Ref<engine::Widget>> kept;
    for (const guild_gift::Ask& ask : asks_) {
        const std::string key = keyText(ask.key);
        auto found = rows_.find(key);
        Ref<engine::Widget> row =
            found != rows_.end() ? found->second : nodetool::cloneShown(*template_);
        // A failed clone leaves this ask without an entry in the map, and the second loop then
        // passes over it.
        if (!row) continue;
        fillRow(*row, ask);
        kept[key] = row;
    }
    // Rows of asks that are gone are dropped with the old map.
    rows_ = std::move(kept);

    // Read before the items are removed, because emptying the list loses the scroll position.
    const double percent = list_->getScrolledPercentVertical();
    // The rows outlive this call because rows_ holds its own references to them.
    list_->removeAllItems();
    // Goes by asks_ and not by the map, which sorts its keys as text and would put "10" before
    // "2".
    for (const guild_gift::Ask& ask : asks_) {
        auto it = rows_.find(keyText(ask.key));
        if (it != rows_.end()) list_->pushBackCustomItem(it->second);
    }
    // With nothing to scroll the percentage may not be finite; the list then goes to 0.
    list_->jumpToPercentVertical(std::isfinite(percent) ? percent : 0);
}

// Serves new and reused rows alike, so every field is written in both cases. A branch that skipped
// one would leave the previous content standing.
void GuildGiftView::fillRow(engine::Widget& row, const guild_gift::Ask& ask) {
    const Value member = uieasy::getGuildMemberData(ask.playerId);
    uieasy::PlayerHeadParams head;
    head.iconScale = kHeadScale;
    // When the asking member is not in the guild data, the head is cleared here and the name below
    // is set to empty.
    holdOnly(
        nodetool::get(row, "node_head"),
        member.isTable() ? Ref<engine::Node>(uieasy::createPlayerHead(member, head)) : nullptr);
    setText(nodetool::get(row, "lab_name"), member.isTable() ? member.getString("name") : "");
    holdOnly(nodetool::get(row, "node_item"), uieasy::createItem(ask.itemId));
    setText(nodetool::get(row, "lab_item_name"), itemName(ask.itemId));
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(nodetool::get(row, "bar_percent")))
        bar->setPercent(guild_gift::askPercent(ask));
    setText(nodetool::get(row, "lab_percent"),
            formatText("%s/%s", whole(ask.given), whole(ask.asked)));
    // The player's own ask gets a label and no gift button; any other ask shows how many of the
    // item the player holds.
    const bool mine = ask.playerId == uieasy::myPlayerId();
    setText(nodetool::get(row, "lab_own"),
            mine ? langtool::getStr(Value("guild_my_ask_for"))
                 : langtool::getStr(Value("guild_my_own")) +
                       numberToText(uieasy::hostItemCount(ask.itemId)));
    if (auto* gift = dynamic_cast<engine::Widget*>(nodetool::get(row, "btn_gift"))) {
        gift->setVisible(!mine);
        // Copied because ask refers to an element of asks_, which the next refresh replaces.
        const Value key = ask.key;
        widgetex::onClick(*gift, [this, key](const widgetex::ClickPayload&) { tapGift(key); });
    }
}

// Null when no row exists for the ask. The pointer is borrowed from rows_ and may dangle once a
// refresh drops that row.
engine::Widget* GuildGiftView::rowOf(const Value& askKey) const {
    auto it = rows_.find(keyText(askKey));
    return it == rows_.end() ? nullptr : it->second.get();
}

void GuildGiftView::tapNeed() {
    // With no asks left for today, the tap ends in a tip and the selection screen does not open.
    if (uieasy::getLastTimeById(Value(uieasy::guild::AskGiftTimesId)) <= 0) {
        uieasy::showTip(langtool::getStr(Value("dfyw_tip3")));
        return;
    }
    stackFromControl("btn_need", GuildGiftSelectView::kViewName);
}

void GuildGiftView::tapRecord() {
    // Tested before the request, so the server is not asked for a log that cannot be shown.
    if (!viewBuilt(GuildGLPanel::kViewName, "btn_record", MissingView::Tip)) return;
    views::sendFromScreen<GuildGiftView>(
        weakSelf(), kLog, {Value(guild_gift::kLogType)}, [](GuildGiftView&, const Value& reply) {
            // A reply without data (or with an empty one) opens nothing.
            const Value data = reply.get("data");
            // Anything that is not a table gives a null pointer here and is treated like an empty
            // log.
            const ::Table* t = data.tablePtr();
            if (!t || t->empty()) return;
            stackFromControl("btn_record", GuildGLPanel::kViewName, {data});
        });
}

void GuildGiftView::tapGift(const Value& askKey) {
    // The row knows only the ask's key, so the ask is looked up in the current list; if it has
    // gone in the meantime, the tap does nothing.
    auto ask = std::find_if(asks_.begin(), asks_.end(),
                            [&](const guild_gift::Ask& a) { return a.key == askKey; });
    if (ask == asks_.end()) return;
    // The helper gets the gifts left, the player's stock of the item and whether this ask was
    // already served. It returns the text key of the reason, or an empty string when the gift may
    // go ahead.
    const std::string refusal = guild_gift::giftRefusal(
        giftsLeft(), uieasy::hostItemCount(ask->itemId),
        guild_gift::givenAlready(uieasy::hostModule(guild_gift::kGivenRecord), askKey));
    if (!refusal.empty()) {
        uieasy::showTip(langtool::getStr(Value(refusal)));
        return;
    }
    // The message box can stay open longer than this screen, so its callback holds a weak handle
    // and the key. A captured ask iterator would be invalid after a refresh.
    const WeakRef<ViewBase> weak = weakSelf();
    const double coin = guild_gift::giftCoin(ask->itemId);
    uieasy::showMessageBox(
        makeMap({{"content",
                  langtool::formatStr(Value("guild_gift_tip"), itemName(ask->itemId), whole(coin))},
                 {"yesText", "sm_confirm"},
                 {"noText", "sm_cancel"},
                 {"autoClose", true},
                 {"yesCb", Value::function([weak, askKey](Args) {
                      if (auto* self = dynamic_cast<GuildGiftView*>(weak.get())) self->give(askKey);
                      return Value();
                  })},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

void GuildGiftView::give(const Value& askKey) {
    views::sendFromScreen<GuildGiftView>(
        weakSelf(), kGive, {askKey}, [](GuildGiftView& view, const Value&) {
            uieasy::showTip(langtool::getStr(Value("guild_gift_success")));
            // The gift changes the ask's progress, the player's stock and the gifts left, all of
            // which refresh reads again.
            view.refresh();
        });
}

// ---- GuildGLPanel ----------------------------------------------------------------------------

void GuildGLPanel::bindNodes() {
    list_ = bind<engine::ListView>("panel_bg.li_log");
    template_ = bind<engine::Widget>("panel_bg.template_record");
}

void GuildGLPanel::onCreate(Args args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        showDarkBackGroundLayer_(true, 1);
        doEnterAni();
        list_->setScrollBarEnabled(false);
    }
    template_->setVisible(false);
    // Opened without arguments, the panel passes on a nil value in place of the log.
    entries_ = guild_gift::logEntries(args.empty() ? Value() : args[0]);
    // Clears rows from an earlier onCreate, which would otherwise be listed twice.
    list_->removeAllItems();
    for (const guild_gift::LogEntry& e : entries_) {
        Ref<engine::Widget> row = nodetool::cloneShown(*template_);
        if (!row) continue;
        setText(nodetool::get(*row, "lab_time"), guild_gift::logDate(e.time));
        setText(nodetool::get(*row, "lab_name_1"), e.giver);
        setText(nodetool::get(*row, "lab_name_2"), e.receiver);
        setText(nodetool::get(*row, "lab_item_name"), itemName(e.itemId));
        uieasy::ItemIconParams icon;
        icon.iconScale = kLogIconScale;
        holdOnly(nodetool::get(*row, "node_item_icon"),
                 uieasy::createItem(e.itemId, Value(0), Value(0), icon));
        // Has to follow the texts and the icon, since the layout measures their widths.
        layoutRow(*row);
        list_->pushBackCustomItem(row);
    }
    list_->jumpToTop();
}

// Places the row's pieces from left to right, starting at the x of lab_time. Each piece moves x on
// by its gap and its scaled width: with the time at 20 and 100 wide, a gap of 10 puts lab_name_1
// at 130. This gives even gaps only for nodes anchored at their left edge; the icon holder is
// handled apart.
void GuildGLPanel::layoutRow(engine::Widget& row) {
    // CHANNEL may be unset; it then compares as an empty string and the row gets the usual layout.
    const bool strelo = app::CHANNEL.value_or(std::string()) == "strelo";
    auto* itemText = dynamic_cast<engine::Text*>(nodetool::get(row, "lab_item_name"));
    std::vector<std::pair<engine::Node*, double>> parts;  // node, space before it
    for (const char* n : {"lab_time", "lab_name_1", "sm_gift_2", "lab_name_2"})
        parts.emplace_back(nodetool::get(row, n), parts.empty() ? 0 : 10);
    // Adds a text in the item name's font, colour and height, anchored left as the layout loop
    // expects. The row owns the new node, so a plain pointer can be returned. Without an item name
    // it gives null, which the loop skips.
    auto extra = [&](const char* key) -> engine::Node* {
        if (!itemText) return nullptr;
        Ref<engine::Text> t = engine::Text::create(langtool::getStr(Value(key)),
                                                   itemText->getFontName(), kStreloFontSize);
        t->setTextColor(itemText->getTextColor());
        t->setAnchorPoint({0, 0.5});
        t->setPositionY(itemText->getPositionY());
        row.addChild(t);
        return t.get();
    };
    // The order of these calls is the reading order: one extra text stands before the item name
    // and one after it.
    if (strelo) parts.emplace_back(extra("strelo_aa"), 10);
    parts.emplace_back(itemText, 10);
    if (strelo) parts.emplace_back(extra("strelo_bb"), 5);
    parts.emplace_back(nodetool::get(row, "node_item_icon"), strelo ? 5 : 20);
    // If lab_time is missing, the row starts at 0.
    double x = parts.front().first ? parts.front().first->getPositionX() : 0;
    for (auto& [node, space] : parts) {
        if (!node) continue;
        x += space;
        if (node->getName() == "node_item_icon") {
            // The icon is centred on its holder.
            double half = 0;
            // Takes half of the widest child. A child 100 wide at scale 0.7 gives 35, so with x at
            // 300 the holder goes to 335 and x moves on to 370. An empty holder takes up only its
            // gap.
            for (const Ref<engine::Node>& c : node->getChildren())
                half = std::max(half, c->getContentSize().width * c->getScaleX() / 2);
            node->setPositionX(x + half);
            x += 2 * half;
            continue;
        }
        node->setPositionX(x);
        x += node->getContentSize().width * node->getScaleX();
    }
}

// ---- GuildGiftSelectView ---------------------------------------------------------------------

void GuildGiftSelectView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    // The order matters: a button's index in tabs_ is the position handed to guild_gift::tab.
    for (const char* n : {"btn_all", "btn_qianfen", "btn_zhongjun", "btn_houwei"})
        tabs_.push_back(bind<engine::Button>(std::string("panel_left.") + n));
    grid_ = bind<engine::ScrollView>("sv_heros");
    template_ = bind<engine::Widget>("template_gift");
    // Parts of the shared layout that this screen does not use; onCreate hides them all.
    for (const char* n :
         {"panel_top.btn_team_end", "panel_top.lab_top_tip", "panel_left.btn_zhujun",
          "panel_left.btn_yushe", "panel_bottom", "panel_team", "node_content"})
        hidden_.push_back(bind<engine::Node>(n));
}

void GuildGiftSelectView::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
            uieasy::playSound(ui::SOUND_NAME["back"]);
            onClose();
        });
        for (size_t i = 0; i < tabs_.size(); ++i) {
            // Captured by value, so each button keeps its own position.
            const int pos = static_cast<int>(i);
            widgetex::onClick(*tabs_[i],
                              [this, pos](const widgetex::ClickPayload&) { chooseTab(pos); });
        }
    }
    for (engine::Node* n : hidden_)
        n->setVisible(false);
    template_->setVisible(false);
    grid_->setContentSize({kGridWidth, kGridHeight});
    grid_->setScrollBarEnabled(false);
    grid_->setDrawGroups(engine::DrawGroups::On);
    // The hero cells of the shared layout are not this screen's.
    for (const char* n : {"template_hero", "template_hero_ggzj"})
        if (engine::Node* t = nodetool::get(*grid_, n)) t->setVisible(false);
    // Comes before chooseTab, which filters all_.
    buildCandidates();
    chooseTab(0);
}

// Gathers the inputs for the candidate list into all_. It runs once per onCreate, so switching
// tabs filters the same list and does not read the cards or items again.
void GuildGiftSelectView::buildCandidates() {
    guild_gift::CandidateSources s;
    s.handbook = tsv::common("card_handbook");
    const uieasy::Host& host = uieasy::host();
    // A missing hook or an empty result counts as owning no cards.
    s.owned = host.ownedCards ? host.ownedCards().value_or(makeTable()) : makeTable();
    s.held = gGameModel ? gGameModel->items().getItems() : makeTable();
    s.starUpCost = host.cardStarUpCost;
    // Falls back to 7 when the setting gives no number.
    s.maxStar = easy::settingInForce("HERO_MAX_STAR").toNumber(7);
    all_ = guild_gift::candidates(s);
}

void GuildGiftSelectView::chooseTab(int pos) {
    tab_ = pos;
    std::vector<engine::Node*> buttons(tabs_.begin(), tabs_.end());
    // The chosen button is marked by its node name, not by its position.
    uieasy::btnTheChosenOne(buttons, Value(tabs_[static_cast<size_t>(pos)]->getName()));
    shown_ = guild_gift::tab(all_, pos);

    // The cells of the last tab go; the layout's own hero cells stay hidden.
    std::vector<engine::Node*> cells;
    for (const Ref<engine::Node>& c : grid_->getInnerContainer()->getChildren())
        if (c->getName() == "template_gift") cells.push_back(c.get());
    for (engine::Node* old : cells)
        grid_->removeChild(old);

    const engine::Size cell = template_->getContentSize();
    const double columnWidth = kGridWidth / kColumns;
    const double rowHeight = cell.height + 10;
    // Rounds up, so a part-filled row counts: 7 cells give (7 + 2) / 3 = 3 rows.
    const size_t rows = (shown_.size() + kColumns - 1) / kColumns;
    // Never lower than the visible 870, so that a short list starts at the top. With cells 200
    // high a row takes 210: 3 rows need 630 and get 870, 5 rows get 1050.
    const double innerHeight = std::max(kGridHeight, static_cast<double>(rows) * rowHeight);
    grid_->setInnerContainerSize({kGridWidth, innerHeight});
    for (size_t i = 0; i < shown_.size(); ++i) {
        const guild_gift::Candidate& c = shown_[i];
        Ref<engine::Widget> w = nodetool::cloneShown(*template_);
        if (!w) continue;
        const double col = static_cast<double>(i % kColumns);
        const double row = static_cast<double>(i / kColumns);
        w->setAnchorPoint({0, 0});
        // Centres the cell in its column of about 553: a cell 500 wide gets some 27 on each side.
        // The y axis points up, so row 0 sits highest: with an inner height of 870 and rows of 210
        // it starts at 870 - 210 + 5 = 665. The 5 is half of the 10 added to each row.
        w->setPosition({col * columnWidth + (columnWidth - cell.width) / 2,
                        innerHeight - (row + 1) * rowHeight + 5});
        for (const Ref<engine::Node>& child : w->getChildren()) {
            const std::string& n = child->getName();
            // Gives like children of every cell the same tag, for the draw groups switched on in
            // onCreate. Backgrounds have the lowest tag, then the bar and its text; children not
            // named here get 6.
            child->setDrawTag(n == "img_bg"            ? 1
                              : n == "img_bar_bg"      ? 2
                              : n == "bar_progress"    ? 3
                              : n == "lab_progress"    ? 4
                              : n == "img_selected_bg" ? 10
                                                       : 6);
        }
        Ref<engine::Widget> head;
        // An owned hero is drawn with its own star, level, quality and skin. One that is not owned
        // gets a plain head, turned grey if it could be created.
        if (c.have) {
            head = uieasy::createOwnHeroHead(Value(c.heroId),
                                             makeMap({{"star", c.star},
                                                      {"level", c.level},
                                                      {"starStep", c.starStep},
                                                      {"quality", c.quality},
                                                      {"skin", c.skin},
                                                      {"renderTag", kHeadRenderTag}}));
        } else {
            head = uieasy::createOtherHeroHead(Value(c.heroId), makeMap({{"combo", true}}),
                                               kHeadRenderTag);
            if (head) gCache.setHSLGrayShader(*head);
        }
        holdOnly(nodetool::get(*w, "node_head"), head);
        setText(nodetool::get(*w, "lab_name"),
                langtool::getStr(tsv::commonRow("item", Value(c.heroId)).get("itemName")));
        // Without a known total the text shows "/0", while the bar below divides by 1 instead.
        const double total = c.total.value_or(0);
        setText(nodetool::get(*w, "lab_progress"), formatText("%s/%s", whole(c.own), whole(total)));
        if (auto* bar = dynamic_cast<engine::LoadingBar*>(nodetool::get(*w, "bar_progress"))) {
            const double of = c.total ? *c.total : 1;
            // 30 of 80 gives 37.5. A total of 0 gives an empty bar instead of a division by zero,
            // and a surplus is capped at 100.
            bar->setPercent(of == 0 ? 0 : std::clamp(c.own / of * 100, 0.0, 100.0));
        }
        setText(nodetool::get(*w, "lab_state"),
                langtool::getStr(Value(c.have ? "to_next_star" : "inactivated")));
        // The handler keeps its own copy, since c refers into shown_, which the next tab change
        // replaces.
        const guild_gift::Candidate copy = c;
        uitool::addUITouchEventListenerEnded(
            w.get(), [this, copy](engine::Widget&) { tapCandidate(copy); }, kCellPressScale);
        grid_->addChild(w);
    }
    grid_->jumpToTop();
}

void GuildGiftSelectView::tapCandidate(const guild_gift::Candidate& c) {
    // A candidate without an item has nothing to request, so the tap is only logged and the screen
    // stays open.
    if (c.itemId.isNil()) {
        logf(LogLevel::Info, kTag, "hero {} has no fragment to ask for", c.heroId);
        return;
    }
    views::sendFromScreen<GuildGiftSelectView>(
        weakSelf(), kAskFor, {c.itemId},
        [](GuildGiftSelectView& view, const Value&) { view.onClose(); });
}
