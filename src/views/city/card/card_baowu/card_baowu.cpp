/*
 * Shows the treasures one hero wears, with the attributes, suits and gems they bring, and sends
 * the requests to wear or take off everything. All drawing goes through redraw, which reads worn_
 * from the records and then updates positions, attribute blocks and buttons in that order. drawn_
 * remembers which instance stood at each position last time; the difference from the new state
 * decides which positions play a gain or a loss. While those play, a timed layer swallows touches.
 * Wearing is one request, whereas taking off works through unloadQueue_, whose being non-empty
 * blocks a second run of either.
 */
#include "views/city/card/card_baowu/card_baowu.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/suit_gem/suit_blocks.h"
#include "views/city/suit_gem/suit_request.h"
#include "views/city/suit_gem/suit_rules.h"

namespace {

const mvc::ViewRegistration<CardBWPanel> kRegistration{CardBWPanel::kViewName};

constexpr std::string_view kTag = "[CardBWPanel]";
constexpr std::string_view kIcon = "item_icon";
constexpr std::string_view kEffect = "spine_effect";
constexpr std::string_view kBlocker = "panel_block";
constexpr double kFrame = game::SPINE_FRAME_TIME;
constexpr double kBlockFrames = 16;
constexpr double kGainTail = 0.1;
constexpr double kLossTail = 0.38;
constexpr double kBlockBase = 70;
constexpr double kRowHeight = 50;
constexpr double kColumnWidth = 420;
constexpr double kSuitHeight = 140;
constexpr double kTitleHeight = 60;

// Rows of two name and value cells from the template, top down.
void layCells(engine::Node& holder, const engine::Node& tpl,
              const std::vector<std::pair<std::string, std::string>>& cells, double top) {
    holder.removeAllChildren();
    for (size_t i = 0; i < cells.size(); ++i) {
        Ref<engine::Node> cell = tpl.clone();
        cell->setName(fmt::format("cell_{}", i + 1));
        // Even indexes go left and odd ones right, with a new row after two. The fifth cell (i =
        // 4) lands at x 0, two rows or 100 below top.
        cell->setPosition({static_cast<double>(i % 2) * kColumnWidth,
                           top - static_cast<double>(i / 2) * kRowHeight});
        holder.addChild(cell);
        suit::fillAttrCell(cell.get(), cells[i].first, cells[i].second);
    }
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

double CardBWPanel::gainStart(int k) {
    // Start of the k-th gain, counted from 1. The gaps grow by a frame each time: gains 1, 2, 3
    // and 4 start at frames 0, 1, 3 and 6.
    return kFrame * k * (k - 1) / 2;
}

// Seconds the touch blocker must stand, taken from the later end of the two kinds, since they run
// side by side. Three gains need 3 + 16 frames plus 0.1 seconds. Losses use a fixed 16 frames plus
// 0.38 seconds whatever their number, as they start just one frame apart.
double CardBWPanel::blockTime(int gains, int losses) {
    double end = 0;
    if (gains > 0) end = gainStart(gains) + kBlockFrames * kFrame + kGainTail;
    if (losses > 0) end = std::max(end, kBlockFrames * kFrame + kLossTail);
    return end;
}

// --- Creation -----------------------------------------------------------------------------------

void CardBWPanel::bindNodes() {
    // Positions count from 1 in the layout and in drawn_, but from 0 in this array, hence the pos
    // - 1 at each lookup.
    for (int i = 0; i < kPositions; ++i)
        positions_[static_cast<size_t>(i)] =
            bind<engine::Widget>(fmt::format("node_positions.node_pos_{}", i + 1));
    treasureBlock_ = bind<engine::Widget>("list_attr.panel_treasure");
    suitBlock_ = bind<engine::Widget>("list_attr.panel_suit");
    suitList_ = bind<engine::Widget>("list_attr.panel_suit.node_suits");
    gemBlock_ = bind<engine::Widget>("list_attr.panel_gem");
    gemList_ = bind<engine::Widget>("list_attr.panel_gem.node_gems");
    suitTemplate_ = bind<engine::Widget>("template_suit");
    // These two are bound without keeping a pointer; drawAttributes fetches them by name through
    // getResourceNode.
    bind<engine::Widget>("template_cell");
    bind<engine::Widget>("list_attr.panel_treasure.node_cells");
    btnWearAll_ = bind<engine::Button>("node_btns.btn_wear_all");
    btnUnloadAll_ = bind<engine::Button>("node_btns.btn_unload_all");
    btnStrengthen_ = bind<engine::Button>("node_btns.btn_strengthen");
    btnMaster_ = bind<engine::Button>("btn_master");
    btnRule_ = bind<engine::Button>("btn_rule");
    btnSuit_ = bind<engine::Button>("btn_suit");
    for (const char* deco : {"img_deco_1", "img_deco_2", "img_deco_3"})
        bind<engine::Widget>(deco);
}

void CardBWPanel::onCreate(Args args) {
    suitTemplate_->setVisible(false);
    getResourceNode("template_cell")->setVisible(false);
    for (int i = 0; i < kPositions; ++i) {
        engine::Widget* pos = positions_[static_cast<size_t>(i)];
        pos->setTouchEnabled(true);
        // The handlers read heroId_ when clicked, so they follow resetView to another hero and may
        // be set before heroId_ is.
        widgetex::onClick(*pos, [this](const widgetex::ClickPayload&) {
            stackFromControl("node_pos", kSuitView, {Value(heroId_)});
        });
    }
    widgetex::onClick(*btnWearAll_, [this](const widgetex::ClickPayload&) { wearAll(); });
    widgetex::onClick(*btnUnloadAll_, [this](const widgetex::ClickPayload&) { unloadAll(); });
    widgetex::onClick(*btnMaster_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_master", kMasterView, {Value(heroId_)});
    });
    widgetex::onClick(*btnRule_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rule", kHelpView, {makeMap({{"startId", "5400"}})});
    });
    widgetex::onClick(*btnSuit_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_suit", kSuitEffectView, {Value(heroId_)});
    });
    widgetex::onClick(*btnStrengthen_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_strengthen", kStrengthenView, {Value(heroId_), Value(true)});
    });
    uieasy::FadeInOut(getResourceNode("img_deco_1"), 2, 0);
    uieasy::RotateFadeAni(getResourceNode("img_deco_2"), 200, 255, 6);
    uieasy::RotateFadeAni(getResourceNode("img_deco_3"), -200, 255, 6);
    // Must come before the first redraw, which looks up the worn treasures by this id. Without
    // arguments the id is 0.
    heroId_ = args.empty() ? 0 : args[0].toInt();
    redraw(Animate::No);
    regMsg(suit::kRefreshEquip, [this](std::string_view, Args) { redraw(Animate::Yes); });
    // A gem change leaves the worn list as it is, so worn_ is not read again. The positions then
    // compare equal and nothing animates, while the attribute blocks are rebuilt.
    regMsg("gem_attributes_change",
           [this](std::string_view, Args) { redraw(Animate::Yes, false); });
}

void CardBWPanel::resetView(int64_t heroId, bool force) {
    // The comparison has to happen before heroId_ is overwritten. For another hero the differences
    // are not gains or losses, so the panel is redrawn without animation.
    const bool still = force || heroId != heroId_;
    heroId_ = heroId;
    redraw(still ? Animate::No : Animate::Yes);
}

// --- Redraw -------------------------------------------------------------------------------------

void CardBWPanel::redraw(Animate animate, bool readWorn) {
    // worn_ must be fresh before the three draw steps, as they work from it or from the drawn_
    // that drawPositions derives from it.
    if (readWorn)
        worn_ = suit::wornInPositionOrder(
            suit::indexByPosition(uieasy::treasureGetBWDataInCard(Value(heroId_))));
    drawPositions(animate);
    drawAttributes();
    drawButtons();
}

// Returns the position's effect skeleton, making it on first use and finding it by name
// afterwards. Gains and losses therefore share one skeleton, and listeners set for one are still
// there for the other. Null means the effect could not be made, and callers must cope with that.
engine::Node* CardBWPanel::effectOf(int pos) {
    engine::Widget* node = positions_[static_cast<size_t>(pos - 1)];
    if (engine::Node* made = node->getChildByName(kEffect)) return made;
    Ref<engine::SkeletonAnimation> effect = uieasy::treasureEquipEffect(std::string(kEffect));
    if (!effect) return nullptr;
    const engine::Size s = node->getContentSize();
    effect->setPosition({s.width / 2, s.height / 2});
    // Order 2 puts the effect above the icon, which is added at order 1.
    node->addChild(effect, 2);
    return effect.get();
}

// Rebuilds one position from drawn_, so drawn_ must already hold the new state. Only the icon is
// replaced; the effect skeleton stays.
void CardBWPanel::drawPosition(int pos) {
    engine::Widget* node = positions_[static_cast<size_t>(pos - 1)];
    if (engine::Node* old = node->getChildByName(kIcon)) old->removeFromParent();
    effectOf(pos);
    const auto it = drawn_.find(pos);
    // An empty position takes the tap itself. A filled one leaves it to the icon, whose handler
    // opens the same view.
    node->setTouchEnabled(it == drawn_.end());
    if (it == drawn_.end()) return;
    Value itemId;
    // drawn_ holds only instance ids, so the item id is looked up in worn_, in field 2 of the
    // entry's data.
    for (const uieasy::TreasureEntry& e : worn_)
        if (e.id == it->second) itemId = e.data.get(2);
    Ref<engine::Node> icon = uieasy::createItem(itemId, it->second);
    if (!icon) return;
    icon->setName(std::string(kIcon));
    icon->setScale(kIconScale);
    const engine::Size s = node->getContentSize();
    icon->setPosition({s.width / 2, s.height / 2});
    node->addChild(icon, 1);
    if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
        w->setTouchEnabled(true);
        widgetex::onClick(*w, [this](const widgetex::ClickPayload&) {
            stackFromControl("item_icon", kSuitView, {Value(heroId_)});
        });
    }
}

// Compares the new state with the last drawn one and picks a plain redraw, a gain or a loss for
// each position. A treasure swapped for another at the same position is neither a gain nor a loss
// and is simply redrawn. A second redraw with the same data finds no difference, so no animation
// repeats.
void CardBWPanel::drawPositions(Animate animate) {
    std::map<int, Value> now;
    for (const uieasy::TreasureEntry& e : worn_) {
        const int64_t pos = tsv::commonRow("treasure", e.data.get(2)).getInt("position", 0);
        // A treasure without a configured position reads as 0 and is skipped. Should two share a
        // position, the later one in worn_ is kept.
        if (pos >= 1 && pos <= kPositions) now[static_cast<int>(pos)] = e.id;
    }
    const std::map<int, Value> before = drawn_;
    // Set before the loop because drawPosition reads drawn_; the old state lives on in the local
    // copy.
    drawn_ = now;
    int gains = 0;
    int losses = 0;
    for (int pos = 1; pos <= kPositions; ++pos) {
        const bool was = before.count(pos) > 0;
        const bool is = now.count(pos) > 0;
        if (was && !is && animate == Animate::Yes) {
            // A lost position skips drawPosition, which would remove the icon that playLoss still
            // has to animate. Gains and losses are numbered separately, each from 1, to stagger
            // their starts.
            playLoss(pos, ++losses);
            continue;
        }
        drawPosition(pos);
        if (!was && is && animate == Animate::Yes) playGain(pos, ++gains);
    }
    if (gains + losses > 0) block(blockTime(gains, losses));
}

// Hides the freshly drawn icon, waits for its turn, then plays "t_up" on the effect and fades the
// icon in when the animation fires its "equip" event. drawPosition must have run first, as without
// an icon there is nothing to show.
void CardBWPanel::playGain(int pos, int k) {
    engine::Widget* node = positions_[static_cast<size_t>(pos - 1)];
    engine::Node* icon = node->getChildByName(kIcon);
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(effectOf(pos));
    if (!icon) return;
    icon->setVisible(false);
    icon->setOpacity(0);
    // Weak, because another redraw can replace the icon during the delay; the late callback then
    // does nothing to the new one.
    WeakRef<engine::Node> weakIcon(icon);
    WeakRef<engine::Node> weakEffect(effect);
    namespace a = engine::actions;
    node->runAction(a::sequence(
        {a::delay(gainStart(k)), a::call([weakIcon, weakEffect] {
             Ref<engine::Node> i = weakIcon.lock();
             Ref<engine::Node> e = weakEffect.lock();
             auto* spine = dynamic_cast<engine::SkeletonAnimation*>(e.get());
             auto show = [weakIcon] {
                 if (Ref<engine::Node> n = weakIcon.lock()) {
                     n->setVisible(true);
                     n->runAction(engine::actions::fadeIn(kFrame));
                 }
             };
             // Without a skeleton no event would ever arrive, so the icon is shown directly.
             if (!spine) {
                 show();
                 return;
             }
             spine->setVisible(true);
             spine->setEventListener([show](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
                 if (ev.name == "equip") show();
             });
             spine->setAnimation(0, "t_up", false);
         })}));
}

// Grows the old icon, shrinks it to almost nothing, then plays "t_out" and removes it. Each loss
// starts one frame after the one before and its scaling lasts five frames, so the third runs from
// frame 2 to frame 7.
void CardBWPanel::playLoss(int pos, int k) {
    engine::Widget* node = positions_[static_cast<size_t>(pos - 1)];
    engine::Node* icon = node->getChildByName(kIcon);
    // The position is empty from now on, so it takes taps itself again, as drawPosition would have
    // arranged.
    node->setTouchEnabled(true);
    if (!icon) return;
    // Renamed so that a redraw during the animation neither finds nor removes it as the current
    // icon.
    icon->setName("item_icon_leaving");
    WeakRef<engine::Node> weakEffect(effectOf(pos));
    namespace a = engine::actions;
    icon->runAction(a::sequence(
        {a::delay(kFrame * (k - 1)), a::scaleTo(kFrame, 1.2), a::scaleTo(2 * kFrame, 1.5),
         a::scaleTo(2 * kFrame, 0.001), a::call([weakEffect] {
             Ref<engine::Node> e = weakEffect.lock();
             auto* spine = dynamic_cast<engine::SkeletonAnimation*>(e.get());
             if (!spine) return;
             spine->setVisible(true);
             // Drops the listener a previous gain left on the shared skeleton, which was tied to
             // that gain's icon.
             spine->setEventListener({});
             WeakRef<engine::Node> self(spine);
             spine->setCompleteListener([self](engine::TrackEntry& entry) {
                 Ref<engine::Node> n = self.lock();
                 // This listener stays on the skeleton after the loss, so the name check keeps a
                 // later "t_up" from hiding the effect when it completes.
                 if (n && entry.getAnimationName() == "t_out") n->setVisible(false);
             });
             spine->setAnimation(0, "t_out", false);
         }),
         a::removeSelf()}));
}

void CardBWPanel::block(double seconds) {
    // Replaces a blocker still standing, so the newest duration counts and blocked(), which looks
    // for the name, never sees two.
    if (engine::Node* old = getChildByName(kBlocker)) old->removeFromParent();
    Ref<engine::Layout> layer = engine::Layout::create();
    layer->setName(std::string(kBlocker));
    layer->setContentSize(getResourceNode()->getContentSize());
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(true);
    addChild(layer, 100);
    layer->runAction(engine::actions::sequence(
        {engine::actions::delay(seconds), engine::actions::removeSelf()}));
}

bool CardBWPanel::blocked() const {
    return getChildByName(kBlocker) != nullptr;
}

// Rebuilds the three attribute blocks from worn_. Each block is hidden when it has no content,
// otherwise sized to its rows, and its holder and title are placed from the new height so that
// they keep their distance from the top edge.
void CardBWPanel::drawAttributes() {
    const engine::Node& cellTpl = *getResourceNode("template_cell");
    // Treasures: the first attribute of each, rows of two.
    std::vector<std::pair<std::string, std::string>> cells;
    for (const uieasy::TreasureEntry& e : worn_)
        if (const auto attrs = uieasy::treasureGetAddtion(e.id, e.data); attrs && (*attrs)[0])
            cells.push_back(*(*attrs)[0]);
    const double rows = static_cast<double>(suit::attrRowCount(static_cast<int64_t>(cells.size())));
    // Two rows give 70 + 100 = 170, which puts the holder at 100, always 70 below the top.
    const double height = kBlockBase + kRowHeight * rows;
    treasureBlock_->setVisible(!cells.empty());
    treasureBlock_->setContentSize({treasureBlock_->getContentSize().width, height});
    engine::Node* holder = getResourceNode("list_attr.panel_treasure.node_cells");
    holder->setPosition({holder->getPositionX(), height - kBlockBase});
    layCells(*holder, cellTpl, cells, 0);
    if (engine::Node* title = treasureBlock_->getChildByName("lab_title"))
        title->setPositionY(height - kTitleHeight / 2);

    // Suits: one block per suit with a row at its lowest star.
    suitList_->removeAllChildren();
    int suits = 0;
    for (const suit::SuitGroup& group : suit::suitGroups(worn_)) {
        const Value row = suit::suitRow(group);
        // A group without a row is passed over before suits is raised, so it leaves no gap between
        // the blocks.
        if (!row.isTable()) continue;
        Ref<engine::Node> block = suitTemplate_->clone();
        block->setVisible(true);
        block->setName(fmt::format("suit_{}", group.suitId));
        // Blocks stack downwards from the list's origin. With two suits the block is 60 + 280 =
        // 340 high, the list sits at 280 and the blocks at -140 and -280, so the last one ends
        // level with the bottom.
        block->setPosition({0, -kSuitHeight * (suits + 1)});
        if (auto* name = dynamic_cast<engine::Text*>(block->getChildByName("lab_name"))) {
            name->setString(langtool::getStr(row.get("name")));
            name->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[13]));
        }
        uieasy::SuitAdditionOptions options;
        options.count = group.count;
        uieasy::treasureSetSuitAddition(block.get(), row, options);
        suitList_->addChild(block);
        ++suits;
    }
    const double suitHeight = kTitleHeight + kSuitHeight * suits;
    suitBlock_->setVisible(suits > 0);
    suitBlock_->setContentSize({suitBlock_->getContentSize().width, suitHeight});
    suitList_->setPosition({suitList_->getPositionX(), suitHeight - kTitleHeight});
    if (engine::Node* title = suitBlock_->getChildByName("lab_title"))
        title->setPositionY(suitHeight - kTitleHeight / 2);

    // Gems: the active attributes of the socketed gems, summed, highest attribute id first.
    std::vector<Value> gems;
    for (const uieasy::TreasureEntry& e : worn_)
        if (const Value gem = suit::firstGem(e.data); gem.isNumber()) gems.push_back(gem);
    const auto totals = suit::gemTotals(gems);
    const double gemRows =
        static_cast<double>(suit::attrRowCount(static_cast<int64_t>(totals.size())));
    const double gemHeight = kTitleHeight + kRowHeight * gemRows;
    gemBlock_->setVisible(!totals.empty());
    gemBlock_->setContentSize({gemBlock_->getContentSize().width, gemHeight});
    gemList_->setPosition({gemList_->getPositionX(), gemHeight - kTitleHeight});
    // Starting half a row down centres each line in its 50. Two rows make the block 160 high with
    // the list at 100, so the rows lie at 75 and 25.
    layCells(*gemList_, cellTpl, totals, -kRowHeight / 2);
    if (engine::Node* title = gemBlock_->getChildByName("lab_title"))
        title->setPositionY(gemHeight - kTitleHeight / 2);
    // The blocks have changed height and visibility, so the list has to place them anew.
    if (auto* list = dynamic_cast<engine::ListView*>(getResourceNode("list_attr")))
        list->forceDoLayout();
}

void CardBWPanel::drawButtons() {
    // Wear-all and unload-all exclude each other: the second appears only when every position is
    // filled.
    const bool full = static_cast<int>(drawn_.size()) >= kPositions;
    btnUnloadAll_->setVisible(full);
    btnWearAll_->setVisible(!full);
    btnStrengthen_->setVisible(!drawn_.empty());
}

// --- Wear and take off --------------------------------------------------------------------------

void CardBWPanel::wearAll() {
    if (!unloadQueue_.empty()) return;
    std::optional<uieasy::TreasureList> all = uieasy::treasureGetData();
    if (!all || static_cast<int>(worn_.size()) >= kPositions) return;
    const std::map<int64_t, Value> picks =
        suit::oneClickWearPicks(all->treasures, tsv::common("treasure"),
                                suit::indexByPosition(worn_), suit::heroLevel(Value(heroId_)));
    if (picks.empty()) {
        uieasy::showTip(langtool::getStr(Value("treasure_tip_no_equip")));
        return;
    }
    Value ids = makeTable();
    for (const auto& [pos, id] : picks)
        ids.asTable().append(id);
    // Read before sending, since the reply handler needs the old value as the start of the power
    // display.
    const Value fromCp = suit::playerCp();
    suit::send<CardBWPanel>(
        *this, "treasure/whileWear", {ids, Value(heroId_)}, [fromCp](CardBWPanel& p, const Value&) {
            p.postMsg("card_info_show_cp", makeMap({{"fromCp", fromCp}, {"id", p.heroId_}}));
            p.redraw(Animate::Yes);
        });
}

// Copies the worn ids into the queue and lets unwearInTurn work on it, with endUnload as the
// closing step. The power is noted first, before any treasure comes off.
void CardBWPanel::unloadAll() {
    if (!unloadQueue_.empty() || worn_.empty()) return;
    unloadFromCp_ = suit::playerCp();
    for (const uieasy::TreasureEntry& e : worn_)
        unloadQueue_.push_back(e.id);
    suit::unwearInTurn(*this, &CardBWPanel::unloadQueue_, &CardBWPanel::endUnload);
}

// One redraw at the end shows all the losses together, staggered, and the power change is
// announced once for the whole run.
void CardBWPanel::endUnload() {
    redraw(Animate::Yes);
    postMsg("card_info_show_cp", makeMap({{"fromCp", unloadFromCp_}, {"id", heroId_}}));
}
