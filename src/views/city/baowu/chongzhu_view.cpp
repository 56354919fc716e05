/*
 * Runs a two-page screen: one page recasts a single free treasure, the other melts down picked
 * kinds of treasure fragments for iron. Two icon maps hold the cells of both pages inside one
 * scroll view; updateIcons brings them in line with the player's data, and showPage then decides
 * which cells are laid out and seen. Taps change either choice_ or slots_, the action buttons send
 * what those hold, and the reply handlers play their effects before calling updateIcons, showPage
 * and block(false) in that order. Delayed work and server replies hold the view weakly, as it may
 * close before they run.
 */
#include "views/city/baowu/chongzhu_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/treasure.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/bag/bag_actions.h"

namespace {

// Lives at namespace scope so that its construction ties the class to its view name before any
// screen asks for it.
const mvc::ViewRegistration<ChongZhuView> kRegistration{ChongZhuView::kViewName};

constexpr std::string_view kTag = "[Treasure]";
constexpr std::string_view kRecastSkeleton = "chongzhu_ui";
constexpr std::string_view kDismantleFolder = "zhuangveifengjie_ui";
constexpr std::string_view kDismantleSkeleton = "fengjie_ui";
constexpr std::string_view kSlotSkeleton = "treasure_fenjie";
constexpr double kCell = 120;
constexpr double kLeft = 30;
// Gap between the top of the scrolled area and the first line of cells; layIcons adds it once to
// the height, not once per line.
constexpr double kTop = 40;
constexpr double kGapX = 25;
constexpr double kGapY = 15;
// Cells in one line of the list. With kLeft 30, kCell 120 and kGapX 25 the sixth cell starts at 30
// + 5 * 145 = 755 and ends at 875.
constexpr int kPerLine = 6;
constexpr double kIconScale = 0.95;
constexpr double kBackScale = 1.2;
// Pause between two steps of an effect. block also builds its time limit from it, so a longer
// pause stretches that limit too.
constexpr double kStepDelay = 0.5;
constexpr double kPreviewGap = 20;
constexpr double kTimeOutMargin = 1;
// Lowest item quality at which dismantle asks for confirmation; a single picked kind at or above
// it is enough.
constexpr int64_t kAskQuality = 4;
constexpr double kPressScale = 0.95;

// Also serves fragments: sortedKeys passes the attribute1 of a fragment's item row, which is the
// id of the treasure it belongs to.
Value treasureRow(const Value& treasureId) {
    return tsv::commonRow("treasure", treasureId);
}

double owned(int64_t itemId) {
    return bag::ownedCount(Value(itemId));
}

}  // namespace

// Has to run before onCreate, which uses the buttons, the list and the blocker without checking
// them for null.
void ChongZhuView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnRecastTab_ = bind<engine::Button>("btn_cz");
    btnDismantleTab_ = bind<engine::Button>("btn_fj");
    list_ = bind<engine::ScrollView>("sv_list");
    nothing_ = bind<engine::Node>("panel_nothing");
    recastPanel_ = bind<engine::Widget>("panel_cz");
    dismantlePanel_ = bind<engine::Widget>("panel_fj");
    returnTip_ = bind<engine::Node>("panel_cz.lab_return");
    preview_ = bind<engine::Node>("panel_cz.panel_preview");
    previewIcon_ = bind<engine::Node>("panel_cz.panel_preview.node_icon");
    previewReturns_ = bind<engine::Node>("panel_cz.panel_preview.node_return");
    btnRecast_ = bind<engine::Button>("panel_cz.btn_recast");
    // Node names count from 1 while the array counts from 0, so slot 0 is img_pos_1.
    for (int i = 0; i < kSlots; ++i)
        slotImages_[static_cast<size_t>(i)] =
            bind<engine::Widget>("panel_pos.img_pos_" + std::to_string(i + 1));
    ironLabel_ = bind<engine::Node>("panel_award.lab_count");
    btnQuick_ = bind<engine::Button>("panel_fj.btn_quick");
    btnDismantle_ = bind<engine::Button>("panel_fj.btn_dismantle");
    btnExchange_ = bind<engine::Button>("panel_fj.btn_exchange");
    coinOrigin_ = bind<engine::Node>("panel_fj.node_anim");
    blocker_ = bind<engine::Widget>("panel_cant_touch");
}

// Adds a hidden effect to the parent and returns a plain pointer to it. The parent's child list
// keeps the effect alive after the local Ref is gone, so the pointer holds as long as the parent
// keeps that child. The result is null if the spine or the parent is missing, which is why callers
// test it before use.
engine::SkeletonAnimation* ChongZhuView::skeleton(engine::Node* parent, std::string_view folder,
                                                  std::string_view name, std::string_view anim,
                                                  double scale, int z) {
    uieasy::SpineParams params;
    params.anim = std::string(anim);
    Ref<engine::SkeletonAnimation> s =
        uieasy::createCommonSpine(formatText(ui::SPINE_TREASURE_PATH, folder, name), params);
    if (!s || !parent) return nullptr;
    s->setScale(scale);
    // Effects stay hidden until a reply handler shows them; otherwise their first pose would cover
    // the icons.
    s->setVisible(false);
    parent->addChild(s, z);
    return s.get();
}

// Resets the state kept in members, wires the buttons, loads the effects, then fills the icon maps
// and opens the recast page. updateIcons must come before showPage, which lays out just what the
// maps already hold.
void ChongZhuView::onCreate(Args) {
    // A rebuild after a battle finds the icons and effects gone with the stripped tree.
    recastIcons_.clear();
    fragmentIcons_.clear();
    slots_ = {};
    // Cleared along with slots_: drawSlots compares the two, and an old id left here would make it
    // skip drawing a slot whose icon no longer exists.
    drawnSlots_ = {};
    choice_.reset();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(2);
    // Starts hidden but touch-enabled, so that making it visible is all block has to do to catch
    // taps.
    blocker_->setVisible(false);
    blocker_->setTouchEnabled(true);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnRecastTab_,
                      [this](const widgetex::ClickPayload&) { showPage(kRecastPage); });
    widgetex::onClick(*btnDismantleTab_,
                      [this](const widgetex::ClickPayload&) { showPage(kDismantlePage); });
    widgetex::onClick(*btnRecast_, [this](const widgetex::ClickPayload&) { recast(); });
    widgetex::onClick(*btnQuick_, [this](const widgetex::ClickPayload&) { quickSelect(); });
    widgetex::onClick(*btnDismantle_, [this](const widgetex::ClickPayload&) { dismantle(); });
    widgetex::onClick(*btnExchange_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_exchange", "city.shop.shop", {Value(game::SHOP_ID["jingTie"])});
    });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.extraSlots = std::vector<CurrencySlot>{CurrencySlot{kIronSlot}};
        bar->aniEnter(show);
    }
    labeltool::setString(
        *returnTip_,
        langtool::formatStr(Value("chongzhu_tip_return"),
                            formatText("%d%%", static_cast<int64_t>(kReturnShare * 100))));
    // Two copies of the same skeleton, one in front of the preview icon (z 2) and one larger
    // behind it (z -1). afterRecast starts the back one first.
    recastFront_ = skeleton(preview_, kRecastSkeleton, kRecastSkeleton, "standh", 1, 2);
    recastBack_ = skeleton(preview_, kRecastSkeleton, kRecastSkeleton, "standh", kBackScale, -1);
    for (engine::SkeletonAnimation* s : {recastFront_, recastBack_})
        if (s && previewIcon_) s->setPosition(previewIcon_->getPosition());
    engine::Node* pos = getResourceNode("panel_pos");
    dismantleSkeleton_ = skeleton(pos, kDismantleFolder, kDismantleSkeleton, "stand", 1, 2);
    // One effect per slot, placed on its slot image. All of them are children of panel_pos, like
    // the images, so the positions share one coordinate space.
    for (size_t i = 0; i < kSlots; ++i) {
        slotEffects_[i] = skeleton(pos, kSlotSkeleton, kSlotSkeleton, "stand", 1, 3);
        if (slotEffects_[i]) slotEffects_[i]->setPosition(slotImages_[i]->getPosition());
    }
    updateIcons();
    showPage(kRecastPage);
}

// The blocker's visibility is the state itself; there is no separate flag that could drift from
// what the player sees.
bool ChongZhuView::blocked() const {
    return blocker_->isVisible();
}

// Raises or lowers the cover that catches taps while a request or an effect is under way. Raising
// it also starts a timer that lowers it again if nothing else has done so.
void ChongZhuView::block(bool on) {
    // Counts calls in both directions, so a timer from an earlier cover finds a different serial
    // and leaves a later cover alone. For example, a cover raised at serial 5 and lowered at 6
    // makes the timer holding 5 do nothing, even if serial 7 has raised it again.
    ++blockSerial_;
    blocker_->setVisible(on);
    if (!on || !gGameNet) return;
    // A reply that never comes must not leave the screen covered.
    const int serial = blockSerial_;
    const WeakRef<ViewBase> weak = weakSelf();
    // The limit is the connection time-out plus 1 plus three steps of 0.5; with a time-out of 10
    // that is 12.5. The extra steps leave room for the two steps of afterRecast when the reply
    // comes at the last moment.
    engine::performWithDelay(
        *this,
        [weak, serial] {
            auto* self = dynamic_cast<ChongZhuView*>(weak.get());
            if (self && self->blockSerial_ == serial) self->block(false);
        },
        gGameNet->getConnectTimeOut() + kTimeOutMargin + 3 * kStepDelay);
}

// Returns null for a key without a cell. The pointer leads into the map, so it must not be kept
// across updateIcons, which may erase the entry.
ChongZhuView::Icon* ChongZhuView::iconOf(int page, int64_t key) {
    auto& icons = page == kRecastPage ? recastIcons_ : fragmentIcons_;
    auto it = icons.find(key);
    return it == icons.end() ? nullptr : &it->second;
}

// Compares both icon maps with the player's current data: cells whose key has gone are removed,
// missing ones are created, the rest stay with their selected flag. It neither places nor shows
// anything, so showPage has to follow.
void ChongZhuView::updateIcons() {
    engine::Node* inner = list_->getInnerContainer();
    // Builds the tappable cell around an item icon. The name node_item matters: selectForRecast
    // and toggleFragment find the tick through the path node_item.panel_tick.
    auto makeCell = [&](const std::string& name, Ref<engine::Node> icon,
                        std::function<void()> onTap) -> Ref<engine::Widget> {
        Ref<engine::Widget> cell = engine::Widget::create();
        cell->setName(name);
        cell->setContentSize({kCell, kCell});
        // The anchor is the top left corner, which is the point layIcons computes.
        cell->setAnchorPoint({0, 1});
        cell->setTouchEnabled(true);
        // Hidden at first, since cells of both pages share one container and would otherwise show
        // on the wrong page.
        cell->setVisible(false);
        icon->setName("node_item");
        icon->setPosition({kCell / 2, kCell / 2});
        cell->addChild(icon);
        uitool::addUITouchEventListenerEnded(
            cell.get(), [onTap = std::move(onTap)](engine::Widget&) { onTap(); }, kPressScale);
        inner->addChild(cell);
        return cell;
    };
    const WeakRef<ViewBase> weak = weakSelf();

    // Recast: free treasures only.
    std::map<int64_t, Value> free;
    if (const auto list = uieasy::treasureGetData())
        if (const Table* t = list->treasures.tablePtr())
            t->forEach([&](const Value& key, const Value& record) {
                // Field 3 of a record is the wearer; nil and 0 both mean that nobody wears the
                // treasure. Worn treasures are left out here and so cannot be picked for
                // recasting.
                const Value wearer = record.get(3);
                if (key.toNumber(-1) < 0 || (!wearer.isNil() && wearer.toNumber(0) != 0)) return;
                free[static_cast<int64_t>(key.toNumber(0))] = record;
            });
    // Erasing returns the next iterator, so the loop steps forward itself just when the entry
    // stays.
    for (auto it = recastIcons_.begin(); it != recastIcons_.end();) {
        if (free.count(it->first)) {
            ++it;
            continue;
        }
        it->second.cell->removeFromParent();
        // A choice whose treasure has gone or is now worn must not survive, or recast would send
        // its instance id.
        if (choice_ && choice_->instanceId == it->first) choice_.reset();
        it = recastIcons_.erase(it);
    }
    for (const auto& [id, record] : free) {
        if (recastIcons_.count(id)) continue;
        Ref<engine::Node> icon = uieasy::createItem(record.get(2), Value(id));
        // No icon means no map entry either, so the next updateIcons tries that treasure again.
        if (!icon) continue;
        const int64_t instance = id;
        Ref<engine::Widget> cell = makeCell("cz_" + std::to_string(id), icon, [weak, instance] {
            if (auto* self = dynamic_cast<ChongZhuView*>(weak.get()))
                self->selectForRecast(instance);
        });
        uieasy::TickMaskOptions mask;
        mask.itemType = game::ITEM_TYPE["Treasure"];
        uieasy::createItemDarkTickMask(icon.get(), mask);
        recastIcons_[id] = {cell, false};
    }

    // Dismantle: owned fragment kinds.
    std::map<int64_t, double> fragments;
    const Value held = bag::ownedItems();
    if (const Table* t = held.tablePtr())
        t->forEach([&](const Value& key, const Value& count) {
            if (!key.isNumber() || count.toNumber(0) <= 0) return;
            const Value row = tsv::commonRow("item", key);
            // The bag holds items of many types; the type in the item table, not the id, decides
            // what counts as a fragment.
            if (row.getInt("itemType", 0) != game::ITEM_TYPE["TreasureFragments"]) return;
            fragments[static_cast<int64_t>(key.asNumber())] = count.toNumber(0);
        });
    for (auto it = fragmentIcons_.begin(); it != fragmentIcons_.end();) {
        if (fragments.count(it->first)) {
            ++it;
            continue;
        }
        it->second.cell->removeFromParent();
        it = fragmentIcons_.erase(it);
    }
    for (const auto& [id, count] : fragments) {
        if (fragmentIcons_.count(id)) continue;
        Ref<engine::Node> icon = uieasy::createItem(Value(id), Value(count));
        if (!icon) continue;
        const int64_t item = id;
        Ref<engine::Widget> cell = makeCell("fj_" + std::to_string(id), icon, [weak, item] {
            if (auto* self = dynamic_cast<ChongZhuView*>(weak.get())) self->toggleFragment(item);
        });
        uieasy::createItemDarkTickMask(icon.get(), {game::ITEM_TYPE["TreasureFragments"], 0, {}});
        fragmentIcons_[id] = {cell, false};
    }
}

// Gives the display order of a page, worked out from the icon maps on each call. quickSelect and
// refreshRecastPage rely on it as well, so a change here also changes which fragments are picked
// first and which treasure is preselected.
std::vector<int64_t> ChongZhuView::sortedKeys(int page) const {
    std::vector<int64_t> keys;
    if (page == kRecastPage) {
        for (const auto& [id, icon] : recastIcons_)
            keys.push_back(id);
        // Stable, so treasures that treasureSort ranks as equal keep the order the map gave them
        // and do not swap places between redraws.
        std::stable_sort(keys.begin(), keys.end(), [](int64_t a, int64_t b) {
            return uieasy::treasureSort(Value(a), Value(b));
        });
        return keys;
    }
    struct Kind {
        int64_t id;
        double quality, position, compose;
    };
    std::vector<Kind> kinds;
    for (const auto& [id, icon] : fragmentIcons_) {
        // A fragment is ranked by the treasure it belongs to, so quality and position come from
        // that treasure's row and not from the item row.
        const Value row = treasureRow(tsv::commonRow("item", id).get("attribute1"));
        kinds.push_back({id, row.getNumber("qualification"), row.getNumber("position"),
                         row.getNumber("composeFragmentId")});
    }
    // Lowest quality first, then position, then compose id. The fragment's own id settles the
    // remaining ties, so the order is the same each time although std::sort is not stable.
    std::sort(kinds.begin(), kinds.end(), [](const Kind& a, const Kind& b) {
        if (a.quality != b.quality) return a.quality < b.quality;
        if (a.position != b.position) return a.position < b.position;
        if (a.compose != b.compose) return a.compose < b.compose;
        return a.id < b.id;
    });
    for (const Kind& k : kinds)
        keys.push_back(k.id);
    return keys;
}

std::vector<int64_t> ChongZhuView::shownKeys() const {
    return sortedKeys(page_);
}

// Sizes the scrolled area and places the cells from its top left, line by line. Y grows upwards,
// hence the subtraction from the height.
void ChongZhuView::layIcons(const std::vector<int64_t>& keys, int page) {
    const double lines = std::ceil(static_cast<double>(keys.size()) / kPerLine);
    const engine::Size view = list_->getContentSize();
    // Never smaller than the visible list, so a short page still starts at the top. Seven keys
    // need ceil(7 / 6) = 2 lines, or 40 + 2 * 135 = 310.
    const double height = std::max(view.height, kTop + lines * (kCell + kGapY));
    list_->setInnerContainerSize({view.width, height});
    size_t n = 0;
    for (int64_t key : keys) {
        Icon* icon = iconOf(page, key);
        if (!icon) continue;
        const double col = static_cast<double>(n % kPerLine);
        const double row = static_cast<double>(n / kPerLine);
        icon->cell->setPosition(
            {kLeft + col * (kCell + kGapX), height - kTop - row * (kCell + kGapY)});
        ++n;
    }
}

// Switches to a page, and also serves as the full redraw after an action, when the page stays the
// same. Either way the page's selection starts over: recast picks its first treasure, dismantle
// empties its slots.
void ChongZhuView::showPage(int page) {
    page_ = page;
    // The other page's icons leave the view.
    for (auto* icons : {&recastIcons_, &fragmentIcons_})
        for (auto& [id, icon] : *icons)
            icon.cell->setVisible(false);
    const std::vector<int64_t> keys = sortedKeys(page);
    if (keys.empty()) {
        list_->setVisible(false);
        nothing_->setVisible(true);
    } else {
        list_->setVisible(true);
        nothing_->setVisible(false);
        layIcons(keys, page);
    }
    recastPanel_->setVisible(page == kRecastPage);
    dismantlePanel_->setVisible(page == kDismantlePage);
    if (engine::Node* pos = getResourceNode("panel_pos")) pos->setVisible(page == kDismantlePage);
    if (engine::Node* award = getResourceNode("panel_award"))
        award->setVisible(page == kDismantlePage);
    // The tab of the open page loses its bright look, which marks it as the current one.
    btnRecastTab_->setBright(page != kRecastPage);
    btnDismantleTab_->setBright(page != kDismantlePage);
    if (page == kRecastPage)
        refreshRecastPage();
    else
        refreshDismantlePage();
    // Done after layout and refresh, so cells appear in their final place with the right ticks.
    for (int64_t key : keys)
        if (Icon* icon = iconOf(page, key)) icon->cell->setVisible(true);
    list_->jumpToTop();
}

// Picks the first treasure in display order; a choice made earlier is not restored when the player
// comes back to the page. With no free treasure it clears the choice and the preview, so recast
// answers with a tip.
void ChongZhuView::refreshRecastPage() {
    const std::vector<int64_t> keys = sortedKeys(kRecastPage);
    if (keys.empty()) {
        choice_.reset();
        previewIcon_->removeAllChildren();
        previewReturns_->removeAllChildren();
        return;
    }
    selectForRecast(keys.front());
}

// Makes one treasure the choice: ticks its cell and no other, computes what a recast returns and
// redraws the preview. The choice_ set here is what recast sends later.
void ChongZhuView::selectForRecast(int64_t instanceId) {
    if (!recastIcons_.count(instanceId)) return;
    for (auto& [id, icon] : recastIcons_) {
        icon.selected = id == instanceId;
        if (engine::Node* mask = icon.cell->getChildByPath("node_item.panel_tick"))
            mask->setVisible(icon.selected);
    }
    const std::optional<Value> record = uieasy::treasureGetOneData(Value(instanceId));
    if (!record) return;
    const Value treasureId = record->get(2);
    const int64_t level = record->getInt(1, 1);
    const int64_t star = record->getInt(4, 0);
    const Value row = treasureRow(treasureId);
    // The per-level and per-star cost tables are looked up by treasure id, not by instance id;
    // level and star then come from the record. Without loaded configs both are nil.
    const Value bands = alterConfigs ? alterConfigs->treasure_strengthen.get(treasureId) : Value();
    const Value stars = alterConfigs ? alterConfigs->treasure_star.get(treasureId) : Value();
    config::RecastReturn ret = config::treasureRecastReturn(row, bands, stars, level, star);
    if (ret.badCost)
        logf(LogLevel::Warn, kTag, "{}: treasure {} has a cost that is no list of pairs", kViewName,
             treasureId.describe());
    // Field 5 of the record holds the gem. An id of 0 means no gem and is turned into nil, so the
    // code below has one case to test.
    Value gemId = record->get(5).get(1);
    if (!gemId.isNumber() || gemId.asNumber() == 0) gemId = Value();
    // Moves the amounts out of ret, so from here on they must be read from choice_->returns.
    choice_ = Preview{instanceId, std::move(ret.amounts), gemId};

    previewIcon_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(treasureId, Value(instanceId))) {
        Ref<engine::Widget> hit = engine::Widget::create();
        hit->setName("btn_icon");
        hit->setContentSize({kCell, kCell});
        hit->setTouchEnabled(true);
        icon->setName("node_item");
        icon->setPosition({kCell / 2, kCell / 2});
        hit->addChild(icon);
        const Value id = treasureId;
        // A plain pointer is enough: the click handler belongs to this same widget and cannot fire
        // after it is gone.
        engine::Node* anchor = hit.get();
        widgetex::onClick(*hit, [id, anchor](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(game::ITEM_TYPE["Treasure"]), id, anchor);
        });
        previewIcon_->addChild(hit);
    }
    previewReturns_->removeAllChildren();
    std::vector<Ref<engine::Node>> icons;
    // Shows the part of each spent amount given by kReturnShare, rounded down, since items come in
    // whole pieces. choice_ itself keeps the full amounts.
    for (const auto& [id, amount] : choice_->returns) {
        Ref<engine::Node> icon =
            uieasy::createItem(Value(id), Value(std::floor(amount * kReturnShare)));
        if (!icon) continue;
        icon->setName("return_" + std::to_string(id));
        icons.push_back(icon);
    }
    // The gem is drawn after the materials and without the share applied to it.
    if (!gemId.isNil()) {
        const Value gem = uieasy::hostModule(44).get(gemId);
        if (Ref<engine::Node> icon = uieasy::createItem(gem.get(5), gemId)) {
            icon->setName("return_gem");
            icons.push_back(icon);
        }
    }
    const double step = kCell + kPreviewGap;
    // Centres the row on x = 0. The step is 120 + 20 = 140, so three icons stand at -140, 0 and
    // 140, and one icon stands at 0. The inner test keeps the unsigned size from wrapping below
    // zero when there are no icons.
    double x = -step * static_cast<double>(icons.size() - (icons.empty() ? 0 : 1)) / 2;
    for (const Ref<engine::Node>& icon : icons) {
        icon->setPosition({x, 0});
        x += step;
        previewReturns_->addChild(icon);
    }
}

// Sends the chosen instance id. The cover goes up before the request so a second tap cannot send
// it twice; it comes down in the error handler, at the end of afterRecast, or by the timer in
// block.
void ChongZhuView::recast() {
    if (!choice_) {
        uieasy::showTip(langtool::getStr("chongzhu_please_select_one_cz_item"));
        return;
    }
    if (!gGameNet) return;
    if (gGameNet->isWSOK()) block(true);
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "treasure/dismantling",
        [weak](const Value& reply) {
            if (auto* self = dynamic_cast<ChongZhuView*>(weak.get())) self->afterRecast(reply);
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            if (auto* self = dynamic_cast<ChongZhuView*>(weak.get())) self->block(false);
            return false;
        },
        {Value(choice_->instanceId)}, ReplyOwner(this));
}

// Plays the effect in steps timed from the reply: the back skeleton at 0, the front one at 0.5,
// then at 1.0 the awards, the rebuilt list and the release of the cover.
void ChongZhuView::afterRecast(const Value& reply) {
    const Value reward = reply.get("data").get("reward");
    const WeakRef<ViewBase> weak = weakSelf();
    if (recastBack_) {
        recastBack_->setVisible(true);
        recastBack_->setAnimation(0, "standh", false);
    }
    // The view may close during either pause, so each delayed step looks it up again from the weak
    // reference.
    engine::performWithDelay(
        *this,
        [weak, reward] {
            auto* self = dynamic_cast<ChongZhuView*>(weak.get());
            if (!self) return;
            if (self->recastFront_) {
                self->recastFront_->setVisible(true);
                self->recastFront_->setAnimation(0, "standq", false);
            }
            engine::performWithDelay(
                *self,
                [weak, reward] {
                    auto* s = dynamic_cast<ChongZhuView*>(weak.get());
                    if (!s) return;
                    if (reward.isTable()) uieasy::showAwards(reward);
                    // Must precede showPage: it drops cells of treasures no longer free and resets
                    // a stale choice_, after which showPage selects a new first treasure.
                    s->updateIcons();
                    s->showPage(s->page_);
                    s->block(false);
                },
                kStepDelay);
        },
        kStepDelay);
}

// Empties the slots each time the page is shown. A kind that still has a cell goes through
// toggleFragment, which also removes its tick; a kind without one has no tick left to clear, so
// its slot is set to 0 directly.
void ChongZhuView::refreshDismantlePage() {
    for (size_t i = 0; i < kSlots; ++i) {
        const int64_t id = slots_[i];
        if (id == 0) continue;
        if (fragmentIcons_.count(id))
            toggleFragment(id);
        else
            slots_[i] = 0;
    }
    // Needed for slots set to 0 directly above, which no toggle has redrawn, and for setting the
    // iron total when no slot was filled.
    drawSlots();
}

// Puts a fragment kind into the first free slot, or takes it out if a slot already holds it, and
// keeps tick and slot in step. Both the list cells and the icons in the slots call it.
void ChongZhuView::toggleFragment(int64_t itemId) {
    Icon* icon = iconOf(kDismantlePage, itemId);
    if (!icon) return;
    auto held = std::find(slots_.begin(), slots_.end(), itemId);
    if (held == slots_.end()) {
        // 0 marks a free slot. Taking a kind out leaves a gap and the others stay put: slots 11,
        // 12, 13 without 11 become 0, 12, 13, and the next kind picked goes to the front.
        auto empty = std::find(slots_.begin(), slots_.end(), int64_t{0});
        if (empty == slots_.end()) {
            uieasy::showTip(langtool::getStr("chongzhu_selected_is_max"));
            return;
        }
        *empty = itemId;
    } else {
        *held = 0;
    }
    icon->selected = !icon->selected;
    if (engine::Node* mask = icon->cell->getChildByPath("node_item.panel_tick"))
        mask->setVisible(icon->selected);
    drawSlots();
}

// Brings the slot icons in line with slots_ and recomputes the iron to be gained. drawnSlots_
// remembers what each slot shows, so unchanged slots keep their icon.
void ChongZhuView::drawSlots() {
    const WeakRef<ViewBase> weak = weakSelf();
    ironTotal_ = 0;
    for (size_t i = 0; i < kSlots; ++i) {
        const int64_t id = slots_[i];
        engine::Widget* slot = slotImages_[i];
        if (id != drawnSlots_[i]) {
            // The old icon goes first, also when the slot is now empty; the fixed name slot_item
            // is how it is found again.
            if (engine::Node* old = slot->getChildByName("slot_item")) old->removeFromParent();
            drawnSlots_[i] = id;
            if (id != 0) {
                if (Ref<engine::Node> icon = uieasy::createItem(Value(id), Value(owned(id)))) {
                    Ref<engine::Widget> hit = engine::Widget::create();
                    hit->setName("slot_item");
                    // Covers the slot from its corner, so the icon sits on the slot's centre.
                    hit->setAnchorPoint({0, 0});
                    hit->setContentSize(slot->getContentSize());
                    hit->setTouchEnabled(true);
                    icon->setScale(kIconScale);
                    icon->setPosition(
                        {slot->getContentSize().width / 2, slot->getContentSize().height / 2});
                    hit->addChild(icon);
                    widgetex::onClick(*hit, [weak, id](const widgetex::ClickPayload&) {
                        if (auto* self = dynamic_cast<ChongZhuView*>(weak.get()))
                            self->toggleFragment(id);
                    });
                    slot->addChild(hit);
                }
            }
        }
        // Counts the whole owned stack of each kind, not one piece: attribute2 of 10 with 3 owned
        // adds 30. It runs for unchanged slots too, because the total starts from 0 on each call.
        if (id != 0) ironTotal_ += tsv::commonRow("item", id).getNumber("attribute2") * owned(id);
    }
    labeltool::setString(*ironLabel_, numberToText(ironTotal_));
}

// Fills the free slots in display order, so fragments of the lowest quality go first. Kinds
// already picked stay where they are.
void ChongZhuView::quickSelect() {
    const auto empty = std::count(slots_.begin(), slots_.end(), int64_t{0});
    if (empty == 0) {
        uieasy::showTip(langtool::getStr("chongzhu_selected_is_max"));
        return;
    }
    // Counts down the free slots, so toggleFragment is not called with full slots and shows no
    // tip. With two free slots and five unpicked kinds, the first two are taken.
    auto left = empty;
    for (int64_t id : sortedKeys(kDismantlePage)) {
        if (left == 0) break;
        Icon* icon = iconOf(kDismantlePage, id);
        if (!icon || icon->selected) continue;
        toggleFragment(id);
        --left;
    }
}

// Collects the filled slots and either sends them at once or asks first when one of them has high
// quality.
void ChongZhuView::dismantle() {
    std::vector<int64_t> ids;
    bool ask = false;
    for (int64_t id : slots_) {
        if (id == 0) continue;
        ids.push_back(id);
        if (tsv::commonRow("item", id).getNumber("itemQuality") >= kAskQuality) ask = true;
    }
    if (ids.empty()) {
        uieasy::showTip(langtool::getStr("chongzhu_please_select_one_fj_item"));
        return;
    }
    if (!ask) {
        sendDismantle(std::move(ids));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // The box keeps its own copy of the ids, so a confirmation sends what was picked when the
    // button was tapped, whatever the slots hold by then.
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr("chongzhu_please_think_think")},
                                    {"yesText", "sm_confirm"},
                                    {"noText", "sm_cancel"},
                                    {"yesCb", Value::function([weak, ids](Args) {
                                         if (auto* self = dynamic_cast<ChongZhuView*>(weak.get()))
                                             self->sendDismantle(ids);
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Sends the kinds as one list of item ids, without amounts.
void ChongZhuView::sendDismantle(std::vector<int64_t> ids) {
    if (!gGameNet) return;
    TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr;
    // Holds back the top bar's next refresh, so the new iron count does not show before the coins
    // have flown; the burst's final callback in afterDismantle refreshes the bar.
    if (bar) bar->setStopUIRefreshOnce(true);
    Value list = makeTable();
    for (int64_t id : ids)
        list.asTable().append(Value(id));
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "items/dismantlingManyItems",
        [weak, ids](const Value&) {
            if (auto* self = dynamic_cast<ChongZhuView*>(weak.get())) self->afterDismantle(ids);
        },
        [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // The skipped refresh is given back, so the bar's next redraw is not lost.
            if (TopBarView* b = gGameUI ? gGameUI->topUI() : nullptr)
                b->setStopUIRefreshOnce(false);
            return true;
        },
        {list}, ReplyOwner(this));
}

// Plays the slot effects, then the large skeleton, and ends with the coin burst and a rebuilt
// page. The slots stay filled until that rebuild, because the effects are chosen by them.
void ChongZhuView::afterDismantle(std::vector<int64_t> kinds) {
    block(true);
    for (size_t i = 0; i < kSlots; ++i) {
        if (slots_[i] == 0 || !slotEffects_[i]) continue;
        slotEffects_[i]->setVisible(true);
        // The first slot's animation has no number: slot 0 plays stand, slot 1 stand2, slot 2
        // stand3.
        slotEffects_[i]->setAnimation(0, i == 0 ? "stand" : "stand" + std::to_string(i + 1), false);
    }
    const WeakRef<ViewBase> weak = weakSelf();
    const size_t count = kinds.size();
    // The common end of both paths, with and without the large skeleton. It is copied into the
    // later callbacks, so it holds the view weakly and carries just the number of kinds.
    auto finish = [weak, count] {
        auto* self = dynamic_cast<ChongZhuView*>(weak.get());
        if (!self) return;
        if (self->dismantleSkeleton_) self->dismantleSkeleton_->setVisible(false);
        uieasy::BurstOptions options;
        options.oriPos = self->coinOrigin_->convertToWorldSpace({0, 0});
        options.firstCb = [] {
            if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr)
                bar->playCurrencyIconAnim(CurrencyPanel{kIronPanel});
        };
        options.finalCb = [] {
            if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->refresh();
        };
        // The number of flying coins follows the number of kinds sent, not the iron gained.
        uieasy::CYNBurstIntoOneAni(self, Value(kIron), static_cast<double>(kCoinsPerKind * count),
                                   CurrencyPanel{kIronPanel}, options);
        // Comes before showPage so that the cells of used-up kinds are gone when
        // refreshDismantlePage empties the slots.
        self->updateIcons();
        self->showPage(self->page_);
        self->block(false);
    };
    engine::performWithDelay(
        *this,
        [weak, finish] {
            auto* self = dynamic_cast<ChongZhuView*>(weak.get());
            if (!self) return;
            engine::SkeletonAnimation* s = self->dismantleSkeleton_;
            // Without the skeleton no completion event would ever come, so the end is run directly
            // and the cover does not wait for its timer.
            if (!s) {
                finish();
                return;
            }
            s->setVisible(true);
            s->setLocalZOrder(2);
            s->setAnimation(0, "stand", false);
            // Chains two animations by name: when stand ends, the slot effects are hidden and
            // standbg starts; when standbg ends, finish runs.
            s->setCompleteListener([weak, finish](engine::TrackEntry& entry) {
                auto* v = dynamic_cast<ChongZhuView*>(weak.get());
                if (!v || !v->dismantleSkeleton_) return;
                engine::SkeletonAnimation* sk = v->dismantleSkeleton_;
                if (entry.getAnimationName() == "stand") {
                    for (engine::SkeletonAnimation* e : v->slotEffects_)
                        if (e) e->setVisible(false);
                    // Moves the skeleton from in front of the slots (z 2) to behind them for its
                    // second animation.
                    sk->setLocalZOrder(-1);
                    sk->setAnimation(0, "standbg", false);
                } else if (entry.getAnimationName() == "standbg") {
                    sk->setCompleteListener({});
                    finish();
                }
            });
        },
        kStepDelay);
}
