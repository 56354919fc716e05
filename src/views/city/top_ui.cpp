/*
 * Keeps a single currency bar on whichever view asks for it. An enter call finds a running host,
 * moves the bar under it, lays out the panels from the show's slots and offsets, then either
 * slides the row into place or puts it straight where the slide would end. Slot numbers index the
 * currency table, which gives the item, the screen behind its plus button and its number form.
 * Laying out stores each drawn amount by item id, and a later currency or item message redraws
 * only the amounts that differ from it. The record kept per stack level lets a reset restore the
 * layout of a view that remains.
 */
#include "views/city/top_ui.h"

#include <string>

#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "base/utf8.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "utils/foo/math.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<TopUI> kRegistration{"city.topui"};

namespace act = engine::actions;

constexpr std::string_view kTag = "[TopUI]";
constexpr std::string_view kBackground = "coin_icon/huobilan.astc";
constexpr std::string_view kPlusNormal = "coin_icon/button_tj_2_n.astc";
constexpr std::string_view kPlusPressed = "coin_icon/button_tj_2_s.astc";
constexpr engine::Vec2 kCountPosition{160, 42};
constexpr double kCountScale = 1.3;
constexpr int kCountZOrder = 5;
constexpr double kPopScale = 1.5;
constexpr int kShortDecimals = 1;
constexpr double kShortFrom = 1000000;
constexpr int kAmountColour = 51;
constexpr double kBounceStep = 0.1;
constexpr double kBounceLow = 0.7;
// Records above the new top that a reset forgets.
constexpr int kStaleLevels = 20;

constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr std::string_view kShopItem = "city.shop.shop_buy_item";
constexpr std::string_view kObtainWay = "common.obtain_way.obtain_way";

std::string iconFrame(int64_t itemId) {
    return "coin_icon/" + std::to_string(itemId) + ".astc";
}

}  // namespace

const std::array<TopUI::SlotEntry, TopUI::kSlotCount>& TopUI::slotTable() {
    // A row's position is its CurrencySlot number, so moving a row changes what defaultSlots() and
    // other holders of slot numbers show. A kSlotCount larger than the rows written here would
    // leave zeroed entries at the end. Slot 9 names no screen: its plus button is hidden and a tap
    // on it does nothing.
    static constexpr std::array<SlotEntry, kSlotCount> kTable{{
        {10003, kExchange, false},
        {10002, "common.gold.get_gold", false},
        {10011, "city.chongzhi.chongzhi", false},
        {10001, kExchange, true},
        {970, kShopItem, false},
        {969, kShopItem, false},
        {10020, kExchange, false},
        {10005, kObtainWay, false},
        {10016, kObtainWay, false},
        {kGuildCoinId, {}, false},
        {10010, kObtainWay, false},
        {10006, kObtainWay, false},
        {10009, kObtainWay, false},
        {10026, kObtainWay, false},
        {971, kShopItem, false},
        {972, kShopItem, false},
        {973, kShopItem, false},
    }};
    return kTable;
}

const TopUI::SlotEntry* TopUI::slotEntry(CurrencySlot slot) {
    const int n = static_cast<int>(slot);
    // A CurrencySlot can be built from a plain integer, so the range is tested before indexing: 16
    // is the last valid slot, while -1 and 17 give null.
    if (n < 0 || n >= kSlotCount) return nullptr;
    return &slotTable()[static_cast<size_t>(n)];
}

const std::vector<CurrencySlot>& TopUI::defaultSlots() {
    // From right to left these draw items 10003, 10002, 10011 and 10001; of the four, only 10001
    // uses the short number form.
    static const std::vector<CurrencySlot> kDefault{CurrencySlot{0}, CurrencySlot{1},
                                                    CurrencySlot{2}, CurrencySlot{3}};
    return kDefault;
}

void TopUI::bindNodes() {
    row_ = bind("node_right");
    for (int i = 0; i < kCurrencyPanelCount; ++i) {
        // Node names count from 1 and the array from 0, so panels_[0] holds "panel1".
        const std::string path = "node_right.panel" + std::to_string(i + 1);
        Panel& p = panels_[static_cast<size_t>(i)];
        p.panel = bind<engine::Layout>(path);
        p.background = bind<engine::ImageView>(path + ".img_bg");
        p.icon = bind<engine::ImageView>(path + ".img");
        p.plus = bind<engine::Button>(path + ".btn_add");
    }
}

void TopUI::onCreate(Args) {
    // Has to come before aniEnter(), since initShow() starts its layout from the firstPanelX_ read
    // in there.
    if (onFirstInitFlag()) preparePanels();
    curShowIds_ = defaultSlots();
    originPos_ = row_->getPosition();
    setName(std::string(kTopUINodeName));
    stopUIRefreshOnce_ = false;
    // Both maps are emptied before aniEnter(), which writes the first amounts and the first show
    // record itself.
    currencyCountTb_.clear();
    recordShowInfos_.clear();
    aniEnter({});
}

void TopUI::preparePanels() {
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    // Read before initShow() moves a panel. Each layout starts again from this x, so repeated
    // shows do not drift.
    firstPanelX_ = panels_[0].panel->getPositionX();
    const bool fullSpacing = app::CHANNEL && *app::CHANNEL == "ulv";
    for (size_t i = 0; i < panels_.size(); ++i) {
        Panel& p = panels_[i];
        p.background->loadTexture(kBackground, engine::PictureSource::Frame);
        p.plus->loadTextures(kPlusNormal, kPlusPressed, kPlusPressed, engine::PictureSource::Frame);
        Ref<engine::Label> count =
            engine::Label::createWithBMFont(kCountFont, "", engine::TextHAlignment::Center);
        // A panel whose label could not be made keeps its icon and plus button; countAni(),
        // attachCountLabels() and resetLetterScales() pass over an empty count.
        if (count) {
            count->setAnchorPoint({0.5, 0.5});
            count->setScale(kCountScale);
            count->setPosition(kCountPosition);
            count->setAdditionalKerning(fullSpacing ? 0 : -2);
            p.count = count;
        }
        // The index is captured by value and the slot is looked up at tap time, so one handler
        // serves whatever currency the panel shows by then.
        widgetex::onClick(*p.plus, [this, index = static_cast<int>(i)](
                                       const widgetex::ClickPayload&) { onPlusTapped(index); });
    }
}

void TopUI::attachCountLabels() {
    for (Panel& p : panels_) {
        // Called on each show. A label still on its panel is left alone, because a node that has a
        // parent must not be added again.
        if (p.count && p.count->getParent() != p.panel)
            p.panel->addChild(p.count, kCountZOrder, std::string(kCountName));
    }
}

// --- Entering -------------------------------------------------------------------------------

ViewBase* TopUI::runningHost(int level) const {
    // A level without a view and a view that is not running both give null, and the callers then
    // leave the bar where it is.
    if (!gGameUI) return nullptr;
    ViewBase* host = level == 0 ? gGameUI->getUIRoot() : gGameUI->getStackViewByIdx(level);
    return host && host->isRunning() ? host : nullptr;
}

void TopUI::attachTo(ViewBase& host) {
    // The old parent may hold the last reference, so keep holds the bar alive between
    // removeFromParent() and addChild().
    Ref<ViewBase> keep(this);
    if (getParent() != &host) {
        removeFromParent(engine::Cleanup::No);
        host.addChild(keep, kHostZOrder, std::string(kTopUINodeName));
    }
    setVisible(true);
}

void TopUI::showOn(ViewBase& host, const TopBarShow& show, Slide slide) {
    attachTo(host);
    // A slide still under way would carry the row on past where it is placed now.
    row_->stopAllActions();
    TopBarShow placed = show;
    // Placed at once, the row stands where the slide would end.
    if (slide == Slide::No) placed.dy = placed.dy.value_or(0) - kSlideDistance;
    // With dy 10 a slide starts at originPos_.y + 10 and ends 67 lower, at an offset of -57.
    // Without a slide dy has already become 10 - 67 = -57, the same place.
    initShow(placed);
    if (slide == Slide::No) return;
    row_->runAction(act::sequence({act::moveBy(kSlideSeconds, {0, -kSlideDistance}),
                                   act::call([this] { resetLetterScales(); })}));
}

void TopUI::enterTop(const TopBarShow& show, Slide slide) {
    if (!gGameUI) return;
    const int level = gGameUI->getUIStackTopIdx();
    ViewBase* host = runningHost(level);
    if (!host) return;
    // Recorded only once a running host is found. The ToStack calls record nothing, so
    // resetLastShow() can replay a record without changing it.
    recordShowInfos_[level] = show;
    showOn(*host, show, slide);
}

void TopUI::aniEnter(const TopBarShow& show) {
    enterTop(show, Slide::Yes);
}

void TopUI::noAniEnter(const TopBarShow& show) {
    enterTop(show, Slide::No);
}

void TopUI::aniEnterToStack(int level, const TopBarShow& show) {
    if (ViewBase* host = runningHost(level)) showOn(*host, show, Slide::Yes);
}

void TopUI::noAniEnterToStack(int level, const TopBarShow& show) {
    if (ViewBase* host = runningHost(level)) showOn(*host, show, Slide::No);
}

void TopUI::resetLastShow(SlideIn slide) {
    if (!gGameUI) return;
    const int top = gGameUI->getUIStackTopIdx();
    bool placed = false;
    // Walks down to the nearest level that has both a record and a view. With top 3 and records
    // for 0 and 2, level 3 is passed over and the bar goes onto the view of level 2.
    for (int level = top; level >= 1 && !placed; --level) {
        auto record = recordShowInfos_.find(level);
        if (record == recordShowInfos_.end() || !gGameUI->getStackViewByIdx(level)) continue;
        noAniEnterToStack(level, record->second);
        placed = true;
    }
    if (!placed) {
        auto root = recordShowInfos_.find(0);
        if (root == recordShowInfos_.end()) {
            logf(LogLevel::Warn, kTag, " why no z == 0 ?");
            // The slide is kept for a return to the root itself; with views still stacked above
            // the root, the bar is placed at once.
            noAniEnterToStack(0, {});
        } else if (top == 0 && slide == SlideIn::Yes) {
            aniEnterToStack(0, root->second);
        } else {
            noAniEnterToStack(0, root->second);
        }
    }
    // Both bounds lie just past their key, so a top of 2 drops records 3 to 22 and keeps 2. A view
    // stacked later on one of those levels then does not inherit the layout of an earlier one.
    recordShowInfos_.erase(recordShowInfos_.upper_bound(top),
                           recordShowInfos_.upper_bound(top + kStaleLevels));
}

void TopUI::removeFromCurParent() {
    if (getParent()) removeFromParent(engine::Cleanup::No);
}

// --- The panels -----------------------------------------------------------------------------

void TopUI::initShow(const TopBarShow& show) {
    std::vector<CurrencySlot> slots = show.showSlots.value_or(defaultSlots());
    // extraSlots wins over showSlots: the list becomes the four defaults followed by the extras,
    // and slots beyond the number of panels are not drawn.
    if (show.extraSlots) {
        slots = defaultSlots();
        slots.insert(slots.end(), show.extraSlots->begin(), show.extraSlots->end());
    }
    curShowIds_ = slots;
    attachCountLabels();

    for (Panel& p : panels_)
        p.panel->setVisible(false);
    const double scale = show.scale.value_or(1);
    double x = firstPanelX_;
    for (size_t i = 0; i < panels_.size() && i < slots.size(); ++i) {
        const SlotEntry* entry = slotEntry(slots[i]);
        // A slot outside the table leaves its panel hidden and takes no step of x, so the next
        // panel closes the gap.
        if (!entry) continue;
        Panel& p = panels_[i];
        p.icon->loadTexture(iconFrame(entry->itemId), engine::PictureSource::Frame);
        p.icon->setScale(kIconScale);
        const double amount = uieasy::getCurrencyCount(Value(entry->itemId));
        // Storing the amount as drawn keeps the next refresh() from popping letters that have not
        // changed.
        currencyCountTb_[entry->itemId] = amount;
        countAni(static_cast<int>(i), amount, Animate::No, *entry);
        p.panel->setPositionX(x);
        p.panel->setScale(scale);
        p.panel->setVisible(true);
        p.plus->setVisible(entry->itemId != kGuildCoinId);
        // Panels run leftwards and the step shrinks or grows with them: at scale 0.8 it is 310 *
        // 0.8 = 248.
        x -= kPanelStep * scale;
    }
    // The offsets are added to the original position, not the present one, so a second show does
    // not build on the first.
    row_->setPosition(originPos_.x + show.dx.value_or(0), originPos_.y + show.dy.value_or(0));

    auto onChange = [this](std::string_view, Args) {
        // The flag swallows one message of either kind and clears itself. The stored amounts stay
        // as they were, so the next message still finds the change that was held back.
        if (stopUIRefreshOnce_) {
            stopUIRefreshOnce_ = false;
            return;
        }
        refresh();
    };
    regMsg("currencyRefresh", onChange);
    regMsg("itemRefresh", onChange);
}

double TopUI::staminaMax() {
    // Without a player there is no level to look up and the result is plain 0. With a player, a
    // missing table value counts as 0 and the guild's bonus is still added.
    if (!gGameModel || gGameModel->isCleaned()) return 0;
    const Player& player = gGameModel->player();
    const Value max = tsv::commonRow("levelup_stamina", player.get("level")).get("pve_stamina_max");
    return (max.isNumber() ? max.asNumber() : 0) + uieasy::getGuildAddStamina();
}

void TopUI::countAni(int panelIndex, double amount, Animate animate, const SlotEntry& entry) {
    engine::Label* label = panels_[static_cast<size_t>(panelIndex)].count.get();
    if (!label) return;
    std::string text = numberToText(amount);
    // The limit is inclusive: 999999 is written in full, 1000000 in the short form.
    if (entry.shortNumbers && amount >= kShortFrom)
        text = easymath::getShortNumber(Value(amount), kShortDecimals).toString();
    // Stamina shows "amount/maximum", its amount in the colour of a full bar.
    size_t amountLetters = 0;
    // For 80 of 120 the text is "80/120" and amountLetters is 2, so letters 0 and 1 take the
    // amount colour and the rest are white. For other items it stays 0 and the whole text is
    // white.
    if (entry.itemId == kStaminaId) {
        amountLetters = utf8Count(text);
        text += "/" + numberToText(staminaMax());
    }
    label->setString(text);
    const int letters = static_cast<int>(utf8Count(text));
    const ui::Color amountColour = ui::TEXT_COLOR[kAmountColour];
    const ui::Color white = ui::TEXT_COLOR["WHITE"];
    for (int i = 0; i < letters; ++i) {
        engine::Sprite* letter = label->getLetter(i);
        if (!letter) continue;
        const ui::Color c = static_cast<size_t>(i) < amountLetters ? amountColour : white;
        letter->setColor(engine::Color3B(c.r, c.g, c.b));
        if (animate == Animate::No) continue;
        // The leftmost letter takes longest, the rightmost settles first.
        const double k = letters - i;
        // In a three-letter text the left letter grows for 0.4 + 0.03 * 3 = 0.49 s and shrinks for
        // 0.26 s, the right one for 0.43 s and 0.22 s. Stopping the earlier pop keeps two
        // sequences from pulling at one scale.
        letter->stopAllActions();
        letter->runAction(act::sequence(
            {act::scaleTo(0.4 + 0.03 * k, kPopScale), act::scaleTo(0.2 + 0.02 * k, 1)}));
    }
}

void TopUI::refresh() {
    for (size_t i = 0; i < panels_.size() && i < curShowIds_.size(); ++i) {
        const SlotEntry* entry = slotEntry(curShowIds_[i]);
        if (!entry) continue;
        const double amount = uieasy::getCurrencyCount(Value(entry->itemId));
        auto drawn = currencyCountTb_.find(entry->itemId);
        // A message may arrive without a change to this item, so an equal amount is skipped and
        // its letters stay still.
        if (drawn != currencyCountTb_.end() && drawn->second == amount) continue;
        currencyCountTb_[entry->itemId] = amount;
        countAni(static_cast<int>(i), amount, Animate::Yes, *entry);
    }
}

void TopUI::resetLetterScales() {
    for (Panel& p : panels_) {
        if (!p.count) continue;
        // getLetter() goes by character, so the length is counted in characters rather than bytes.
        const int letters = static_cast<int>(utf8Count(p.count->getString()));
        for (int i = 0; i < letters; ++i) {
            if (engine::Sprite* letter = p.count->getLetter(i)) letter->setScale(1);
        }
    }
}

void TopUI::onPlusTapped(int panelIndex) {
    if (static_cast<size_t>(panelIndex) >= curShowIds_.size() || !gGameUI) return;
    const SlotEntry* entry = slotEntry(curShowIds_[static_cast<size_t>(panelIndex)]);
    if (!entry || entry->plusView.empty()) return;
    // Keeps a second copy of the screen from being stacked while it is already the top one.
    if (gGameUI->isTheViewInTop(entry->plusView)) return;
    stackFromControl("btn_add", entry->plusView, {Value(entry->itemId)});
}

// --- Lookups and the coin flight ------------------------------------------------------------

std::optional<CurrencySlot> TopUI::getCurrencyShowIdx(int64_t itemId) const {
    // Built from the table on the first call and reused: item 10001 gives slot 3, an item without
    // a row gives nothing.
    static const std::map<int64_t, CurrencySlot> kByItem = [] {
        std::map<int64_t, CurrencySlot> m;
        for (int s = 0; s < kSlotCount; ++s)
            m.emplace(slotTable()[static_cast<size_t>(s)].itemId, CurrencySlot{s});
        return m;
    }();
    auto it = kByItem.find(itemId);
    if (it == kByItem.end()) return std::nullopt;
    return it->second;
}

const TopUI::Panel* TopUI::panelOf(std::optional<CurrencyPanel> panel) const {
    if (!panel || !isCurrencyPanel(*panel)) return nullptr;
    // CurrencyPanel counts from 1, so panel 1 is panels_[0]. The range check comes first because a
    // panel 0 would turn into a huge index here.
    return &panels_[static_cast<size_t>(static_cast<int>(*panel) - 1)];
}

engine::Node* TopUI::getPanelByIdx(CurrencyPanel panel) const {
    const Panel* p = panelOf(panel);
    return p ? p->panel : nullptr;
}

engine::Label* TopUI::countLabel(CurrencyPanel panel) const {
    const Panel* p = panelOf(panel);
    return p ? p->count.get() : nullptr;
}

engine::Button* TopUI::plusButton(CurrencyPanel panel) const {
    const Panel* p = panelOf(panel);
    return p ? p->plus : nullptr;
}

std::optional<engine::Vec2> TopUI::getCurrencyWorldPos(std::optional<CurrencyPanel> panel) const {
    const Panel* p = panelOf(panel);
    if (!p || !p->icon) return std::nullopt;
    // The zero vector stands for the icon's anchor point, so the result is the anchor in world
    // coordinates.
    return p->icon->convertToWorldSpaceAR(engine::Vec2{});
}

void TopUI::playCurrencyIconAnim(std::optional<CurrencyPanel> panel) {
    const Panel* p = panelOf(panel);
    if (!p || !p->icon) return;
    act::Parts steps;
    // Three rounds of 0.1 s to scale 1 and 0.1 s to 0.7 make 0.6 s. The easing wraps the whole
    // sequence, so it shapes the run as one and not each step.
    for (int i = 0; i < 3; ++i) {
        steps.push_back(act::scaleTo(kBounceStep, 1));
        steps.push_back(act::scaleTo(kBounceStep, kBounceLow));
    }
    p->icon->runAction(act::ease(act::sequence(std::move(steps)),
                                 engine::Easing::of(engine::EasingKind::BackOut)));
}
