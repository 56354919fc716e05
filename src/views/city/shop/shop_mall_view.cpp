/*
 * Prepares the mall's goods rows, builds a hidden card for each listed one over several frames,
 * and shows the cards of one page at a time. onCreate() sets up the shared state (mall_, cards_,
 * tabs_, soldOutShown_) and starts the loader; tabs and red dots follow when the loader has
 * finished. After that refreshCard() redraws what a purchase or the clock can change, selectPage()
 * filters and arranges, and refreshRedDot() derives the dots from both. Purchases, the panels'
 * message, delivered orders and a one-second timer all lead back into these three. The cost gift
 * box is a separate strip with its own refresh.
 */
#include "views/city/shop/shop_mall_view.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/task.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/game_model.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/shop_easy_mall.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<ShopMallView> kRegistration{ShopMallView::kViewName};

constexpr std::string_view kTag = "[mall]";
// These two names must equal the kViewName of the two buy panels, because openPanel() opens them
// by name.
constexpr std::string_view kBuyCommon = "city.shop.shop_mall_buy_common";
constexpr std::string_view kBuyShow = "city.shop.shop_mall_buy_show";
constexpr std::string_view kHelpView = "common.help_view";
// Filled with the hero id and the skin id, or 0 without a skin: hero 12 gives card_bag_12_0, and
// the same hero in skin 800 gives card_bag_12_800.
constexpr std::string_view kHeroPicture = "res/img/card_bag/card_bag_%s_%s.astc";
constexpr std::string_view kMask = "res/ui/Resources/mall_yq/shangpin_mb.astc";
constexpr double kIconScale = 0.45;
constexpr double kIconGap = 18;
constexpr double kGapX = 37;
constexpr double kGapY = 10;
constexpr double kListWidth = 1505;
constexpr double kListHeight = 963;
constexpr double kAwardDelay = 0.2;
constexpr uint8_t kFaded = 200;

// Turns a whole number into an integer value, so 100.0 becomes 100 while 99.5 stays as it is.
Value numberValue(double n) {
    return std::floor(n) == n ? Value(static_cast<int64_t>(n)) : Value(n);
}

engine::Color4B colour4(const ui::Color& c) {
    return {c.r, c.g, c.b, 255};
}

// The player's mall record, fetched at each use rather than kept in a member, so that the counts
// are read again after a purchase.
Value record27() {
    return uieasy::hostModule(uieasy::mallGetConfig().ModuleId);
}

}  // namespace

void ShopMallView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    btnRule_ = bind<engine::Button>("panel_top.btn_rule");
    listTags_ = bind<engine::ListView>("li_tags");
    tabTemplate_ = bind<engine::Button>("template_btn");
    scrollItems_ = bind<engine::ScrollView>("sc_items");
    cardTemplate_ = bind<engine::Widget>("template_item");
    panelGift_ = bind<engine::Widget>("panel_gift");
    labTip_ = bind<engine::Text>("panel_gift.lab_tip");
    barCost_ = bind<engine::LoadingBar>("panel_gift.bar_cost");
    labBar_ = bind<engine::Text>("panel_gift.bar_cost.lab_bar");
    panelItem_ = bind<engine::Widget>("panel_gift.panel_item");
    labCount_ = bind<engine::Text>("panel_gift.panel_item.lab_count");
}

void ShopMallView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void ShopMallView::onCreate(Args args) {
    const Value data = args.empty() ? Value() : args[0];
    const Value rows = data.get("mallTsvData");
    // Without a table of rows the view asks to be closed and returns before any handler, timer or
    // message is registered.
    if (!rows.isTable()) {
        if (developerAids()) uieasy::showTip("商城表数据不存在");
        logWarn(kTag, "no mall data, closed");
        closeViewSoon(*this);
        return;
    }
    // A page wished for by an earlier opening is forgotten. The second argument counts only when
    // it is a number, and resetPages() uses it if that page gets a tab.
    requestedPage_.reset();
    if (args.size() > 1 && args[1].isNumber()) requestedPage_ = args[1].toInt();
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots =
            std::vector<CurrencySlot>{CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3}};
        bar->aniEnter(show);
    }
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_rule", kHelpView, {makeMap({{"startId", "1000"}})});
    });
    widgetex::onClick(*panelItem_, [this](const widgetex::ClickPayload&) { onGetGift(); });
    tabTemplate_->setVisible(false);
    cardTemplate_->setVisible(false);

    const Value openDate =
        gGameModel ? gGameModel->account().data().get("openServerDate") : Value();
    // The account's opening date is read as midnight of that day; a date that cannot be parsed
    // gives 0.
    openingDay_ = static_cast<double>(
        timetool::getLocalTimestamp2ByStr(textOrNumberText(openDate) + " 00:00:00").value_or(0));
    const double now = timetool::getTime();
    const std::tm local = clocks::deviceLocalTime(static_cast<int64_t>(now));
    // Local midnight is the present time less the seconds already passed today: at 01:02:03 that
    // is 3600 + 120 + 3 = 3723 seconds.
    todayStart_ = now - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    todayStartDevice_ = clocks::deviceTime();

    // Needs openingDay_ from above, and must come before fitList(), which looks at mall_.giftRow
    // to choose the list's height.
    mall_ = mall::prepareRows(rows, uieasy::hostPlayer().getNumber("vip", 0), openingDay_);
    // The city's badge reads the rows as this screen prepared them, with their prices parsed.
    if (gGameModel) {
        Value account = gGameModel->account().data();
        Value badges = account.get("redDot");
        // An existing redDot table is kept and just its mall entry replaced, so the entries of
        // other features survive.
        if (!badges.isTable()) {
            badges = makeTable();
            account.set("redDot", badges);
        }
        Value prepared = makeTable();
        for (const auto& [id, r] : mall_.rows)
            prepared.set(id, r);
        badges.set("mall", prepared);
    }

    // State of an earlier run is dropped before anything is rebuilt. tabs_ holds plain pointers to
    // buttons in listTags_, so it is emptied before the list removes them.
    cards_.clear();
    soldOutShown_.clear();
    tabs_.clear();
    currentPage_.reset();
    cardsReady_ = false;
    giftDrawn_ = false;
    listTags_->removeAllItems();
    scrollItems_->getInnerContainer()->removeAllChildren();
    fitList();

    std::vector<int64_t> ids;
    // Rows marked offline get no card but stay in mall_.rows, where mall::canShowThisGoods still
    // sees them.
    for (int64_t id : mall_.listed)
        if (mall_.rows[id].getInt("offline", 0) != 1) ids.push_back(id);
    // Taken before ids is moved into the loader. The loader pauses after each card, so five cards
    // mean five pauses and a sixth stretch that ends the loop.
    const int budget = static_cast<int>(ids.size()) + 1;
    asyncFor([this, ids = std::move(ids)]() mutable { return buildCards(std::move(ids)); },
             [this](double, AsyncLoad::Reason reason) {
                 // A loader that was broken off leaves the view without tabs; resetPages() needs
                 // the complete set of cards to decide which pages have something to show.
                 if (reason == AsyncLoad::Reason::Break) return;
                 cardsReady_ = true;
                 resetPages();
                 refreshRedDot();
             },
             budget, 2);

    panelGift_->setVisible(false);
    if (mall_.giftRow.isTable()) refreshCostGift();

    // The old timer is removed first, since a second onCreate would otherwise leave two of them
    // running.
    viewUnSchedule();
    viewSchedule([this] { onTimer(); }, 1, 1);
    // Posted by both buy panels when they close after a purchase. An id without a card is ignored;
    // the card is redrawn before the dots because they depend on its sold-out mark.
    regMsg("shop_mall_buy_goods", [this](std::string_view, Args a) {
        if (a.empty()) return;
        const int64_t id = a[0].toInt(0);
        if (!cards_.count(id)) return;
        refreshCard(id);
        refreshRedDot();
    });
    regMsg("push_functionType_13",
           [this](std::string_view, Args a) { onDelivered(a.empty() ? Value() : a[0]); });
}

void ShopMallView::onClose() {
    // Releases the view's references to the cards before the base class closes it.
    cards_.clear();
    ViewBase::onClose();
}

// Sizes the list for a 1920 x 1080 design. Once the screen is more than 20 px wider or 50 px
// taller, both surpluses are added, with negative ones counted as 0: 2400 x 1080 gives 1505 + 480
// = 1985 by 963, while 1930 x 1120 changes nothing.
void ShopMallView::fitList() {
    double width = kListWidth, height = kListHeight;
    const engine::Size screen = engine::Director::instance().getWinSize();
    const double extraW = screen.width - 1920, extraH = screen.height - 1080;
    if (extraW > 20 || extraH > 50) {
        width += std::max(0.0, extraW);
        height += std::max(0.0, extraH);
    }
    // The gift strip takes its height from the list except for 5 px, so a strip of 150 px makes
    // the list 145 px shorter.
    if (mall_.giftRow.isTable()) height -= panelGift_->getContentSize().height - 5;
    scrollItems_->setContentSize({width, height});
}

// Looks a row up without adding one, unlike the subscript used elsewhere in this class, which
// would insert an empty row for an unknown id. Use this for ids that come from outside.
const Value* ShopMallView::row(int64_t goodsId) const {
    const auto it = mall_.rows.find(goodsId);
    return it == mall_.rows.end() ? nullptr : &it->second;
}

engine::Widget* ShopMallView::card(int64_t goodsId) const {
    const auto it = cards_.find(goodsId);
    return it == cards_.end() ? nullptr : it->second.get();
}

// The ids are taken by value because a coroutine keeps its parameters across pauses, whereas a
// reference could outlive the caller's list.
engine::Task ShopMallView::buildCards(std::vector<int64_t> ids) {
    for (int64_t id : ids) {
        buildCard(id);
        co_await asyncYeild();
    }
}

// Clones the template, registers the card and fills in the parts that stay the same while the view
// is open. The parts that can change are left to refreshCard().
void ShopMallView::buildCard(int64_t goodsId) {
    const Value* r = row(goodsId);
    if (!r) return;
    Ref<engine::Node> clone = cardTemplate_->clone();
    Ref<engine::Widget> w(dynamic_cast<engine::Widget*>(clone.get()));
    if (!w) return;
    w->setName("item_" + std::to_string(goodsId));
    // A card stays hidden until selectPage() finds it on the chosen page; otherwise unplaced cards
    // would show while loading.
    w->setVisible(false);
    scrollItems_->getInnerContainer()->addChild(w);
    // Entered only once row() has found the goods, so each id in cards_ also has a row in
    // mall_.rows. The loops over cards_ rely on this when they subscript the rows.
    cards_[goodsId] = w;

    if (auto* name = dynamic_cast<engine::Text*>(nodetool::get(*w, "lab_name")))
        name->setString(textOrNumberText(r->get("name")));

    // Up to three goods icons centred in one row.
    if (engine::Node* details = nodetool::get(*w, "node_details")) {
        details->removeAllChildren();
        const Value goods = r->get("goods");
        std::vector<Ref<engine::Node>> icons;
        bool pairs = goods.isTable();
        if (pairs)
            goods.asTable().forEachIndex([&](int64_t i, const Value& pair) {
                if (!pair.isTable()) pairs = false;
                // The type check covers the whole list, also beyond the third entry: a single
                // entry that is no pair discards the icons already made.
                if (!pairs || i > 3) return;
                if (Ref<engine::Node> icon =
                        uieasy::createItem(pair.get(int64_t{1}), pair.get(int64_t{2}))) {
                    icon->setScale(kIconScale);
                    icons.push_back(icon);
                }
            });
        if (!pairs) {
            logWarn(kTag, formatText("goods %s: its goods are no list of pairs", goodsId));
            icons.clear();
        }
        double total = 0;
        for (const auto& icon : icons)
            total += icon->getBoundingBox().size.width;
        total += kIconGap * (icons.empty() ? 0 : static_cast<double>(icons.size() - 1));
        // Starts at the left end of the centred row. Three 50 px icons with 18 px gaps are 186
        // wide, so x begins at -93 and the centres fall at -68, 0 and 68.
        double x = -total / 2;
        for (size_t i = 0; i < icons.size(); ++i) {
            const double iw = icons[i]->getBoundingBox().size.width;
            icons[i]->setPosition(x + iw / 2, 0);
            icons[i]->setName("item_" + std::to_string(i + 1));
            details->addChild(icons[i]);
            x += iw + kIconGap;
        }
    }

    // The picture: a hero or skin as its bag picture under the mask, anything else its icon.
    if (engine::Node* holder = nodetool::get(*w, "node_icon")) {
        holder->removeAllChildren();
        const Value itemId = mall::pictureItem(*r);
        const Value item = itemId.isNil() ? Value() : tsv::commonRow("item", itemId);
        const int64_t type = item.getInt("itemType", 0);
        if (type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["Skin"]) {
            const bool skin = type == game::ITEM_TYPE["Skin"];
            const std::string path =
                formatText(kHeroPicture, textOrNumberText(skin ? item.get("attribute1") : itemId),
                           skin ? textOrNumberText(itemId) : std::string("0"));
            // A hero or skin whose picture does not exist leaves the holder empty; the icon branch
            // below serves other item types only.
            if (engine::pictureExists(path)) {
                Ref<engine::Sprite> picture = engine::Sprite::create(path);
                if (picture) {
                    picture->setName("img_picture");
                    picture->setScale(0.88);
                    gCache.setShaderCutOut3(*picture, kMask);
                    holder->addChild(picture);
                }
            }
        } else if (!itemId.isNil()) {
            if (Ref<engine::Node> icon = uieasy::createItem(itemId, Value(0))) {
                icon->setName("img_picture");
                holder->addChild(icon);
            }
        }
    }

    if (engine::Node* buy = nodetool::get(*w, "btn_buy"))
        uieasy::mallCreateCost(buy, *r, {ui::TEXT_COLOR[19], ui::OUTLINE_COLOR[10]});

    if (engine::Node* badge = nodetool::get(*w, "img_discount")) {
        const Value d = r->get("discount");
        // The discount may be a number or numeric text; nil and empty text hide the badge.
        const bool set = !d.isNil() && !(d.isString() && d.asString().empty());
        badge->setVisible(set);
        if (set)
            if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*badge, "lab_discount")))
                lab->setString(numberToText(numberOrNumericText(d).value_or(0) * 10) +
                               langtool::getStr("discount_1"));
    }

    // The button buys one straight away, while a click elsewhere on the card opens the detail
    // panel. Both handlers keep the goods id and look the row up when they run.
    if (auto* buy = dynamic_cast<engine::Button*>(nodetool::get(*w, "btn_buy")))
        widgetex::onClick(*buy,
                          [this, goodsId](const widgetex::ClickPayload&) { onBuyCard(goodsId); });
    w->setTouchEnabled(true);
    widgetex::onClick(*w, [this, goodsId](const widgetex::ClickPayload&) { openPanel(goodsId); });
    // Comes last because it finds the card through cards_ and, for sold-out goods, fades the icons
    // and changes the buy button set up above.
    refreshCard(goodsId);
}

// Redraws the limit text, the time badge and the sold-out look from the current purchase record.
// It can be called repeatedly and does nothing for an id that lacks a card or a row.
void ShopMallView::refreshCard(int64_t goodsId) {
    engine::Widget* w = card(goodsId);
    const Value* r = row(goodsId);
    if (!w || !r) return;
    const Value bought27 = record27();
    const bool limited = uieasy::shopMallIsLimit(r->get("maxBuyTimes"));
    const double bought = mall::boughtCount(*r, bought27);

    if (engine::Node* holder = nodetool::get(*w, "node_limit")) {
        holder->removeAllChildren();
        const std::string open = uieasy::rgbToHex(
            engine::Color3B{ui::TEXT_COLOR[6].r, ui::TEXT_COLOR[6].g, ui::TEXT_COLOR[6].b},
            "#C%s#");
        std::string text;
        if (limited) {
            // Types 1, 2 and 3 choose the daily, weekly and monthly wording, and any other value
            // the one for a permanent limit. Two bought out of five reads 2/5 at the end of the
            // text.
            const int64_t flush = r->getInt("flushType", 0);
            const char* key = flush == 1   ? "mall_goods_limit_day"
                              : flush == 2 ? "mall_goods_limit_week"
                              : flush == 3 ? "mall_goods_limit_month"
                                           : "mall_goods_limit_forever";
            text = langtool::formatStr(
                key, open, "#R#",
                " " + numberToText(bought) + "/" + textOrNumberText(r->get("maxBuyTimes")));
        } else {
            text = open + langtool::getStr("mall_goods_no_limit") + "#R#";
        }
        const ui::Color c = ui::TEXT_COLOR[8];
        if (Ref<engine::RichText> rich = richtext::createByStr(text, 25, {c.r, c.g, c.b})) {
            rich->setName("rich_limit");
            holder->addChild(rich);
        }
    }

    if (engine::Node* badge = nodetool::get(*w, "img_limit")) {
        auto set = [](const Value& v) {
            return !v.isNil() && !(v.isString() && v.asString().empty());
        };
        // The time badge needs both ends of the period; a row with only one of them set does not
        // show it.
        badge->setVisible(set(r->get("beginTime")) && set(r->get("endTime")));
    }

    // Goods count as sold out here when they are limited, the limit is reached (5 bought of 5) and
    // emptyHide is 0. Rows with another emptyHide do not get the sold-out look.
    const bool soldOut = limited &&
                         bought >= numberOrNumericText(r->get("maxBuyTimes")).value_or(0) &&
                         r->getInt("emptyHide", 0) == 0;
    engine::Node* mask = nodetool::get(*w, "panel_mask");
    if (soldOut) {
        // This mark outlives the drawing: countsForBadge() and openPanel() consult it instead of
        // working out the limit again.
        soldOutShown_[goodsId] = true;
        w->setEnabled(false);
        w->setTouchEnabled(false);
        auto* buy = dynamic_cast<engine::Button*>(nodetool::get(*w, "btn_buy"));
        if (buy) {
            buy->setEnabled(false);
            // The price is hidden and its label reused for the sold-out text, so that the two do
            // not overlap.
            if (engine::Node* cost = nodetool::get(*buy, "node_cost")) cost->setVisible(false);
            if (auto* value = dynamic_cast<engine::Text*>(nodetool::get(*buy, "lab_value"))) {
                value->setVisible(true);
                value->setString(langtool::getStr("yishouqing"));
                value->setFontSize(45);
                value->setTextColor(colour4(ui::TEXT_COLOR[19]));
                value->enableOutline(colour4(ui::OUTLINE_COLOR[10]), 3);
            }
        }
        for (const char* part : {"node_icon", "node_details"})
            if (engine::Node* n = nodetool::get(*w, part)) {
                n->setOpacity(kFaded);
                for (const Ref<engine::Node>& child : n->getChildren())
                    child->setOpacity(kFaded);
            }
        if (mask) mask->setVisible(true);
    } else if (mask) {
        mask->setVisible(false);
    }
}

// A card earns a dot when it costs exactly 0 and has not been marked sold out. A row without a
// price does not count as free here.
bool ShopMallView::countsForBadge(int64_t goodsId) const {
    const Value* r = row(goodsId);
    if (!r) return false;
    const std::optional<double> price = uieasy::getMallPrice(*r);
    return price && *price == 0 && !soldOutShown_.count(goodsId);
}

// Rebuilds the tabs from the cards that exist, so it has to run after the loader. A page gets a
// tab when at least one of its cards may be shown now.
void ShopMallView::resetPages() {
    listTags_->removeAllItems();
    tabs_.clear();
    const Value bought = record27();
    for (const mall::Page& page : mall_.pages) {
        bool any = false;
        for (const auto& [id, w] : cards_)
            if (mall_.rows[id].getInt("pageId", 0) == page.id &&
                mall::canShowThisGoods(mall_.rows[id], mall_.rows, bought))
                any = true;
        if (!any) continue;
        Ref<engine::Node> clone = tabTemplate_->clone();
        Ref<engine::Button> tab(dynamic_cast<engine::Button*>(clone.get()));
        if (!tab) continue;
        tab->setName("tab_" + std::to_string(page.id));
        tab->setVisible(true);
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*tab, "lab_name"))) {
            lab->setString(textOrNumberText(page.name));
            lab->enableOutline({0, 0, 0, 255}, 2);
        }
        const int64_t id = page.id;
        widgetex::onClick(*tab, [this, id](const widgetex::ClickPayload&) { selectPage(id); });
        listTags_->pushBackCustomItem(tab);
        // The plain pointer is valid as long as listTags_ holds the button, so tabs_ must be
        // cleared whenever the list is.
        tabs_.emplace_back(page.id, tab.get());
    }
    listTags_->requestDoLayout();
    if (tabs_.empty()) return;
    // A requested page without a tab falls back to the first tab.
    const bool requested =
        requestedPage_ && std::any_of(tabs_.begin(), tabs_.end(),
                                      [this](const auto& t) { return t.first == *requestedPage_; });
    selectPage(requested ? *requestedPage_ : tabs_.front().first);
}

// Reads the page from the tabs themselves: selectPage() disables the chosen tab, so the disabled
// one is current. Before the tabs exist there is no page.
std::optional<int64_t> ShopMallView::currentPage() const {
    for (const auto& [id, tab] : tabs_)
        if (!tab->isEnabled()) return id;
    return std::nullopt;
}

std::vector<int64_t> ShopMallView::tabPages() const {
    std::vector<int64_t> out;
    for (const auto& t : tabs_)
        out.push_back(t.first);
    return out;
}

void ShopMallView::selectPage(int64_t pageId) {
    // Must be read before the loop below changes which tab is disabled, or a refresh could not be
    // told from a change of page.
    const std::optional<int64_t> before = currentPage();
    for (const auto& [id, tab] : tabs_) {
        tab->setEnabled(id != pageId);
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*tab, "lab_name")))
            lab->setTextColor(colour4(ui::TEXT_COLOR[id == pageId ? 14 : 24]));
    }
    currentPage_ = pageId;
    // The scroll position is measured before the cards are arranged, because arranging changes the
    // height of the inner container.
    const engine::Vec2 keep = scrollItems_->getInnerContainerPosition();
    const double keepFromTop =
        scrollItems_->getInnerContainerSize().height + keep.y;  // distance of the top edge

    const Value bought = record27();
    std::vector<int64_t> shown;
    for (auto& [id, w] : cards_) {
        const Value& r = mall_.rows[id];
        const bool visible =
            r.getInt("pageId", 0) == pageId && mall::canShowThisGoods(r, mall_.rows, bought);
        w->setVisible(visible);
        if (visible) shown.push_back(id);
    }
    // Goods with equal sort values keep the order in which cards_ listed them, so a refresh does
    // not shuffle them.
    std::stable_sort(shown.begin(), shown.end(), [this](int64_t a, int64_t b) {
        return mall_.rows[a].getNumber("sort", 0) < mall_.rows[b].getNumber("sort", 0);
    });
    uieasy::Nodes nodes;
    for (int64_t id : shown)
        nodes.push_back(cards_[id].get());
    uieasy::ScrollArrangeParams p;
    p.node = scrollItems_;
    p.items = nodes;
    p.oneLine = 4;
    p.gap = {kGapX, kGapY};
    p.changeSize = true;
    p.maxSize = scrollItems_->getContentSize();
    p.topPadding = 10;
    p.bottomPadding = 5;
    if (!nodes.empty()) uieasy::arrangeItemsForScrollView(p);
    if (before && *before == pageId) {
        const double height = scrollItems_->getInnerContainerSize().height;
        // Keeps the same distance from the top when the page is only refreshed. With a 963 px view
        // at the top of 2000 px of cards the stored value is 2000 - 1037 = 963; if the cards
        // shrink to 1800 px the new position is -837, the top again. The limit of 0 stops a
        // shorter list from being pulled past its lower end.
        scrollItems_->setInnerContainerPosition({keep.x, std::min(0.0, keepFromTop - height)});
    } else {
        scrollItems_->jumpToTop();
    }
}

// Puts a dot on each tab with at least one showable card that countsForBadge() accepts. It passes
// false as well as true, so old dots are cleared, and it should follow refreshCard(), which sets
// the sold-out marks.
void ShopMallView::refreshRedDot() {
    const Value bought = record27();
    for (const auto& [page, tab] : tabs_) {
        bool dot = false;
        for (const auto& [id, w] : cards_) {
            const Value& r = mall_.rows[id];
            if (r.getInt("pageId", 0) == page && mall::canShowThisGoods(r, mall_.rows, bought) &&
                countsForBadge(id))
                dot = true;
        }
        uieasy::addRedDot(tab, std::nullopt, dot);
    }
}

// Redraws the gift strip from the record. The animations and the icon are made on the first call
// only, and later calls change the count, the bar and the motion.
void ShopMallView::refreshCostGift() {
    if (!mall_.giftRow.isTable()) {
        panelGift_->setVisible(false);
        return;
    }
    panelGift_->setVisible(true);
    const mall::GiftBox box = mall::giftBox(mall_.giftRow, record27());
    labTip_->setString(langtool::formatStr(
        "mall_cost_gift_tip",
        box.currency ? uieasy::getCurrencyName(Value(*box.currency)) : langtool::getStr("cash")));
    if (!giftDrawn_) {
        giftDrawn_ = true;
        const engine::Vec2 centre{panelItem_->getContentSize().width / 2,
                                  panelItem_->getContentSize().height / 2};
        uieasy::SpineParams seat;
        seat.anim = "animation";
        seat.loop = true;
        seat.scale = 0.72;
        if (Ref<engine::SkeletonAnimation> s = uieasy::createCommonSpine(
                formatText(ui::SPINE_EFFECT_PATH, "eff_circle2", "eff_circle2"), seat)) {
            s->setName("spine_seat");
            s->setPosition(centre);
            // The negative orders put the seat lowest, the light above it and the gift icon in
            // front.
            panelItem_->addChild(s, -2);
        }
        uieasy::SpineParams light;
        light.anim = "zhuanguang5";
        light.loop = true;
        light.scale = 1.1;
        if (Ref<engine::SkeletonAnimation> s = uieasy::createCommonSpine(
                formatText(ui::SPINE_COMMON_PATH, "item_pinzhi", "item_pinzhi"), light)) {
            s->setName("spine_light");
            s->setPosition(centre);
            panelItem_->addChild(s, -1);
            giftLight_ = s;
        }
        if (Ref<engine::Node> icon = uieasy::createItem(mall_.giftRow.get("itemId"), Value(0))) {
            icon->setName("gift_icon");
            icon->setScale(0.8);
            icon->setPosition(centre);
            panelItem_->addChild(icon);
            giftIcon_ = icon;
        }
    }
    labCount_->setString("x " + std::to_string(box.boxes));
    labCount_->setVisible(box.boxes > 0);
    const double price = box.price.value_or(0);
    // A progress of 30 towards a price of 120 fills 25 percent. The fill is capped at 100, and a
    // missing or zero price leaves the bar empty instead of dividing by zero.
    barCost_->setPercent(price > 0 ? std::min(100.0, box.progress / price * 100) : 0);
    labBar_->setString(formatText("%s/%s", numberToText(box.progress), numberToText(price)));

    namespace act = engine::actions;
    const engine::Vec2 centre{panelItem_->getContentSize().width / 2,
                              panelItem_->getContentSize().height / 2};
    for (engine::Node* n : {giftIcon_.get(), static_cast<engine::Node*>(labCount_)}) {
        if (!n) continue;
        // The running motion is stopped before another is started, since repeated refreshes would
        // otherwise add up on the same node. The four moves cancel out, so a full cycle of four
        // seconds ends where it began.
        n->stopAllActions();
        if (box.boxes > 0)
            n->runAction(act::repeatForever(
                act::sequence({act::moveBy(1, {0, 5}), act::moveBy(1, {0, -5}),
                               act::moveBy(1, {0, -5}), act::moveBy(1, {0, 5})})));
    }
    // Stopping can catch the icon in the middle of a move, so it is put back in the centre when no
    // box is left to open.
    if (giftIcon_ && box.boxes == 0) giftIcon_->setPosition(centre);
    if (giftLight_) giftLight_->setVisible(box.boxes > 0);
}

// A click on the gift either previews its contents, while the progress is too low, or asks the
// server for the reward. The decision uses a record fetched at the click, not the numbers last
// drawn.
void ShopMallView::onGetGift() {
    const mall::GiftBox box = mall::giftBox(mall_.giftRow, record27());
    const double per =
        box.price ? *box.price : static_cast<double>(uieasy::mallGetConfig().CostGiftID);
    const WeakRef<ViewBase> weak = weakSelf();
    if (box.progress < per) {
        const Value goods = mall_.giftRow.get("goods");
        engine::performWithDelay(
            *this,
            [goods] {
                uieasy::showAwards(goods, Value(), Value(langtool::getStr("tip_reward_content")));
            },
            kAwardDelay);
        return;
    }
    const uieasy::ScreenHost& host = uieasy::screenHost();
    // Without a server call installed in the host, a click on a full box does nothing.
    if (!host.doServerLogicWithErrorHandle) return;
    host.doServerLogicWithErrorHandle(
        "mall/getBoxReward", {},
        [weak](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            // The reward is shown even if the view was closed while waiting; only the redraw of
            // the strip needs the view and is skipped without it.
            if (!reward.isNil()) uieasy::showAwards(reward);
            Ref<ViewBase> self = weak.lock();
            auto* view = dynamic_cast<ShopMallView*>(self.get());
            if (!view || !view->getParent()) return;
            engine::performWithDelay(
                *view, [view] { view->refreshCostGift(); }, kAwardDelay);
        },
        [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            return true;
        });
}

void ShopMallView::onBuyCard(int64_t goodsId) {
    const Value* r = row(goodsId);
    if (!r) return;
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::mallBuyGoods(*r, 1, [weak, goodsId] {
        Ref<ViewBase> self = weak.lock();
        auto* view = dynamic_cast<ShopMallView*>(self.get());
        // The view may be gone when the purchase completes, so it is checked before any redraw.
        // The card comes before the dots, which read its sold-out mark.
        if (!view || !view->getParent()) return;
        view->refreshCostGift();
        view->refreshCard(goodsId);
        view->refreshRedDot();
    });
}

void ShopMallView::openPanel(int64_t goodsId) {
    const Value* r = row(goodsId);
    // Sold-out goods open no panel, even when the call does not come from a click on the card.
    if (!r || soldOutShown_.count(goodsId)) return;
    const std::string control = "item_" + std::to_string(goodsId);
    // The control name is the one buildCard() gave the card. A row whose detailId is missing or 0
    // opens the common panel, any other the one with the showcase.
    stackFromControl(control, r->getInt("detailId", 0) == 0 ? kBuyCommon : kBuyShow, {*r});
}

// Handles a paid order that was delivered by push. Pushes without an order id or without a mall
// reward are ignored.
void ShopMallView::onDelivered(const Value& push) {
    if (!push.isTable() || push.get("orderId").isNil()) return;
    const Value reward = push.get("mall").get("mallReward");
    if (reward.isNil()) return;
    // The handler does not look for the goods bought, so it redraws the showable cards of the
    // current page. Before the tabs exist this step is skipped, but the reward is still shown.
    if (const std::optional<int64_t> page = currentPage()) {
        const Value bought = record27();
        for (const auto& [id, w] : cards_) {
            const Value& r = mall_.rows[id];
            if (r.getInt("pageId", 0) != *page || !mall::canShowThisGoods(r, mall_.rows, bought))
                continue;
            refreshCostGift();
            refreshCard(id);
        }
    }
    refreshRedDot();
    engine::performWithDelay(
        *this, [reward] { uieasy::showAwards(reward); }, kAwardDelay);
}

// Runs each second over the rows with a time window. Cards are rearranged only when a row enters
// or leaves its window; in between just the countdown text changes.
void ShopMallView::onTimer() {
    const double now = timetool::getTime();
    for (mall::TimedRow& t : mall_.timed) {
        const Value& r = mall_.rows[t.goodsId];
        const bool admitted = uieasy::canShowInThisTime(r);
        // Leaves before t.admitted is updated, so a change that happens while the card is still
        // being built is noticed on a later tick.
        if (!cards_.count(t.goodsId)) continue;
        if (admitted != t.admitted) {
            t.admitted = admitted;
            refreshCard(t.goodsId);
            refreshRedDot();
            // Selecting the current page again rearranges the cards and keeps the scroll position.
            if (const std::optional<int64_t> page = currentPage()) selectPage(*page);
        }
        // The countdown needs numeric times and a moment inside them, both ends included. With the
        // end at 1000 and the time at 900 it formats 100 seconds.
        const Value begin = r.get("beginTime"), end = r.get("endTime");
        if (admitted && begin.isNumber() && end.isNumber() && begin.asNumber() <= now &&
            now <= end.asNumber())
            if (auto* lab = dynamic_cast<engine::Text*>(
                    nodetool::get(*cards_[t.goodsId], "img_limit.lab_time")))
                lab->setString(textOrNumberText(uieasy::getDayOrTimeAccStampForMall(
                    numberValue(end.asNumber() - now), uieasy::WithUnit::Yes)));
    }
    // The mark is the device time at opening or at the last pass through here, so this runs once
    // more than mall::kDaySeconds have gone by since then, not at midnight.
    if (clocks::deviceTime() - todayStartDevice_ > mall::kDaySeconds) {
        todayStartDevice_ = clocks::deviceTime();
        const std::tm local = clocks::deviceLocalTime(static_cast<int64_t>(now));
        todayStart_ = now - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
        const Value openDate =
            gGameModel ? gGameModel->account().data().get("openServerDate") : Value();
        openingDay_ = static_cast<double>(
            timetool::getLocalTimestamp2ByStr(textOrNumberText(openDate) + " 00:00:00")
                .value_or(0));
        refreshCostGift();
    }
}
