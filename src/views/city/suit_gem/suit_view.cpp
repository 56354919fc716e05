/*
 * Draws a suit screen from three linked parts: a hero list, a centre of paired treasure and gem
 * slots, and a side panel that follows the selection. Picking a hero reads what it wears into
 * worn_, turns that into slot states, redraws the centre and then opens a panel. Messages re-enter
 * the same path part way, to refresh the centre, one icon or one row of marks. Redrawing the
 * centre drops the slot marker, so callers that want to keep the selection read it first and
 * select it again afterwards. The flags initialising_ and switchingHero_ change how the shared
 * steps behave in those phases.
 */
#include "views/city/suit_gem/suit_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/suit_gem/suit_side_panel.h"

using suit::SlotKind;
using suit::Status;

namespace {

const mvc::ViewRegistration<SuitView> kRegistration{SuitView::kViewName};

constexpr std::string_view kTag = "[Suit]";
constexpr int64_t kGemFeature = 311;
constexpr double kHeadScale = 1.2;
constexpr double kMarkScale = 1.2;
constexpr double kMarkOverlap = 4;
constexpr double kCellHeight = 190;
constexpr double kSlideFrom = 500;
constexpr double kSlideSeconds = 0.13;
constexpr engine::Vec2 kCpOffset{-100, -470};
constexpr std::string_view kContent = "content";
constexpr std::string_view kSlotMarker = "slot_marker";
constexpr std::string_view kHeroMarker = "hero_marker";

// The text form of an id is the key of heroCells_; inserting and looking up must both go through
// here to match.
std::string key(const Value& v) {
    return v.describe();
}

// A missing template gives a null Ref, which callers have to test. The copy is made visible
// whatever the template's own state, and is renamed so that it can be found by name.
Ref<engine::Node> copyOf(const engine::Node* tpl, std::string_view name) {
    if (!tpl) return Ref<engine::Node>();
    Ref<engine::Node> copy = tpl->clone();
    copy->setName(std::string(name));
    copy->setVisible(true);
    return copy;
}

// The quality mark q: its sheet frame, else its picture, else the unknown icon.
Ref<engine::Sprite> qualityMark(int64_t q) {
    const std::string name = "taozhuang_yq/tz_bz_" + std::to_string(q) + ".astc";
    Ref<engine::Sprite> s = engine::Sprite::create();
    if (uieasy::parts::frameLoaded(name))
        s->setPicture(name, engine::PictureSource::Frame);
    else if (spritetool::getResPath(name) == name)
        s->setPicture(name, engine::PictureSource::File);
    else
        s->setPicture(ui::UNKNOWN_COMMON_ICON, engine::PictureSource::Frame);
    return s;
}

// The position is in the parent's own space, so the child has to be added to that same parent.
void centreIn(engine::Node& child, const engine::Node& parent) {
    const engine::Size size = parent.getContentSize();
    child.setPosition({size.width / 2, size.height / 2});
}

}  // namespace

void SuitView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    heroList_ = bind<engine::ListView>("li_hero");
    centre_ = bind<engine::Widget>("sc_center");
    nodeRight_ = bind<engine::Node>("node_right");
    panelClone_ = bind<engine::Widget>("panel_clone");
    tplAddSuit_ = bind<engine::Node>("img_add_suit");
    tplAddGem_ = bind<engine::Node>("img_add_gen");
    tplLock_ = bind<engine::Node>("img_suo");
    tplSelectSuit_ = bind<engine::Node>("img_select_suit");
    tplSelectGem_ = bind<engine::Node>("img_select_gem");
    tplSelectHero_ = bind<engine::Node>("img_select_hero");
    // Positions count from 1 while the arrays count from 0, so position 1 sits at index 0. Kind
    // and position are set once here; the tap handlers and markedSlot rely on them.
    for (int64_t i = 1; i <= suit::kPositions; ++i) {
        const std::string n = std::to_string(i);
        Slot& t = treasureSlots_[i - 1];
        t.kind = SlotKind::Treasure;
        t.position = i;
        t.node = bind<engine::Widget>("img_suit_" + n);
        Slot& g = gemSlots_[i - 1];
        g.kind = SlotKind::Gem;
        g.position = i;
        g.node = bind<engine::Widget>("img_gem_" + n);
    }
}

void SuitView::onCreate(Args args) {
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    // Building the list below already selects a hero and opens a panel; while this is set,
    // openPanel shows the panel in place without the slide.
    initialising_ = true;
    panelClone_->setVisible(false);
    for (auto* slots : {&treasureSlots_, &gemSlots_})
        for (Slot& s : *slots) {
            s.status = Status::Default;
            s.node->setTouchEnabled(true);
            // Kind and position are copied into the handler, which looks the slot up again when
            // tapped and so sees its current status.
            const SlotKind kind = s.kind;
            const int64_t pos = s.position;
            widgetex::onClick(*s.node, [this, kind, pos](const widgetex::ClickPayload&) {
                selectSlot(kind, pos);
            });
        }
    centre_->setTouchEnabled(true);
    widgetex::onClick(*centre_, [this](const widgetex::ClickPayload&) { onCentreTap(); });
    // The optional first argument is the hero to select. The list and centre are built before the
    // message handlers are registered, so the handlers start with the cells and the current hero
    // in place.
    buildHeroList(args.empty() ? Value() : args[0]);
    postMsg(suit::kHideCardInfo);
    regMsg(suit::kResetCenter, [this](std::string_view, Args a) { onResetCenter(a); });
    regMsg(suit::kResetOneSuit, [this](std::string_view, Args) { onResetOneSuit(); });
    regMsg(suit::kRefreshOneSign, [this](std::string_view, Args a) { onRefreshOneSign(a); });
    regMsg(suit::kSyncSelect, [this](std::string_view, Args a) { onSyncSelect(a); });
    regMsg(suit::kShowCp, [this](std::string_view, Args a) { onShowCp(a); });
    initialising_ = false;
}

void SuitView::onClose() {
    postMsg(suit::kShowCardInfo);
    postMsg(suit::kRefreshEquip);
    ViewBase::onClose();
}

// An out-of-range position is clamped instead of indexing past the array: 0 gives the slot of
// position 1, and anything above kPositions gives the last one.
SuitView::Slot& SuitView::slotRef(SlotKind kind, int64_t position) {
    auto& slots = kind == SlotKind::Treasure ? treasureSlots_ : gemSlots_;
    return slots[std::clamp<int64_t>(position, 1, suit::kPositions) - 1];
}

const SuitView::Slot& SuitView::slot(SlotKind kind, int64_t position) const {
    return const_cast<SuitView*>(this)->slotRef(kind, position);
}

engine::Node* SuitView::heroCell(const Value& heroId) const {
    auto it = heroCells_.find(key(heroId));
    return it == heroCells_.end() ? nullptr : it->second;
}

// The selection is not stored as a number: it is read from which slot node is the marker's parent.
// It is therefore lost once the marker is removed, and must be read before redrawCentre.
std::optional<std::pair<SlotKind, int64_t>> SuitView::markedSlot() const {
    if (!slotMarker_ || !markerKind_) return std::nullopt;
    for (const auto* slots : {&treasureSlots_, &gemSlots_})
        for (const Slot& s : *slots)
            if (slotMarker_->getParent() == s.node) return std::pair{s.kind, s.position};
    return std::nullopt;
}

// --- The hero list ------------------------------------------------------------------------------

void SuitView::buildHeroList(const Value& wanted) {
    heroList_->removeAllItems();
    // The map and heroMarker_ hold plain pointers to cells or their children, so they are reset
    // together with the list that held those nodes.
    heroCells_.clear();
    heroMarker_ = nullptr;
    std::vector<Value>& heroes = heroOrder_;
    heroes = suit::ownHeroesInOrder();
    const double width = heroList_->getContentSize().width;
    for (const Value& id : heroes) {
        Ref<engine::Widget> cell = suit::heroListCell(id, {width, kCellHeight}, kHeadScale);
        Ref<engine::Node> marks = engine::Node::create();
        marks->setName("node_marks");
        marks->setPosition({width / 2, 18});
        cell->addChild(marks);
        widgetex::onClick2(*cell, [this, id](const widgetex::ClickPayload&) { selectHero(id); });
        // The cell has to be in the map before drawMarks runs, because drawMarks finds it through
        // heroCell.
        heroCells_[key(id)] = cell.get();
        heroList_->pushBackCustomItem(cell);
        drawMarks(id);
    }
    heroList_->forceDoLayout();
    if (heroes.empty()) {
        logf(LogLevel::Warn, kTag, "the player has no hero");
        redrawCentre();
        return;
    }
    // A wanted hero that is not in the list, or none at all, falls back to the first hero.
    const bool found = heroCells_.contains(key(wanted));
    selectHero(found ? wanted : heroes.front());
    if (found && heroes.size() > 1) {
        const auto at = std::find_if(heroes.begin(), heroes.end(),
                                     [&](const Value& h) { return deepEquals(h, wanted); });
        const double index = static_cast<double>(at - heroes.begin());
        // The index is turned into a percentage of the scroll range: index 2 of 5 heroes gives 100
        // * 2 / 4 = 50. The size check above keeps the divisor from being zero.
        heroList_->jumpToPercentVertical(100 * index / static_cast<double>(heroes.size() - 1));
    }
}

// Rebuilds the row of quality marks under one hero's cell from what that hero wears now. It works
// for heroes other than the selected one, and does nothing for a hero without a cell.
void SuitView::drawMarks(const Value& heroId) {
    engine::Node* cell = heroCell(heroId);
    engine::Node* marks = cell ? cell->getChildByName("node_marks") : nullptr;
    if (!marks) return;
    marks->removeAllChildren();
    const suit::WornIndex worn = suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId));
    std::vector<Ref<engine::Sprite>> row;
    double total = 0;
    for (int64_t pos = 1; pos <= suit::kPositions; ++pos) {
        auto it = worn.find(pos);
        // A position with nothing worn still gets a mark, of quality 0, so the row keeps one mark
        // per position and the order shows which is which.
        const int64_t q =
            it == worn.end()
                ? 0
                : tsv::commonRow("item", it->second.data.get(2)).getInt("itemQuality", 0);
        Ref<engine::Sprite> mark = qualityMark(q);
        mark->setName("mark_" + std::to_string(pos));
        mark->setScale(kMarkScale);
        // Each mark advances by its scaled width less the overlap. Two marks 20 wide step 20 * 1.2
        // - 4 = 20 each, so total is 40, x starts at -20 and the centres fall at -10 and 10, which
        // centres the row on its node.
        total += mark->getContentSize().width * kMarkScale - kMarkOverlap;
        row.push_back(mark);
    }
    double x = -total / 2;
    for (const Ref<engine::Sprite>& mark : row) {
        const double w = mark->getContentSize().width * kMarkScale - kMarkOverlap;
        mark->setPosition({x + w / 2, 0});
        x += w;
        marks->addChild(mark);
    }
}

void SuitView::selectHero(const Value& heroId) {
    engine::Node* cell = heroCell(heroId);
    if (!cell) return;
    if (heroMarker_) heroMarker_->removeFromParent();
    Ref<engine::Node> marker = copyOf(tplSelectHero_, kHeroMarker);
    if (marker) {
        centreIn(*marker, *cell);
        cell->addChild(marker, -1);
        heroMarker_ = marker.get();
    }
    // While this is set, redrawCentre plays no wear effects, and selectSlot opens the info panel
    // if the kept gem slot cannot be used by the new hero.
    switchingHero_ = true;
    loadHero(heroId);
    switchingHero_ = false;
}

// --- Loading and drawing ------------------------------------------------------------------------

void SuitView::reloadWorn() {
    suit::WornIndex now = suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId_));
    changes_ = worn_ ? suit::changeMap(*worn_, now) : std::map<int64_t, int>{};
    worn_ = std::move(now);
}

void SuitView::loadHero(const Value& heroId) {
    // Has to be compared before heroId_ is overwritten on the next line.
    const bool sameHero = deepEquals(heroId, heroId_);
    heroId_ = heroId;
    // Another hero's worn list is no "before" for this one.
    if (!sameHero) worn_.reset();
    reloadWorn();
    // Read ahead of redrawCentre, which removes the marker. A slot marked for the previous hero
    // thus stays selected: position 3 marked before is position 3 selected after.
    const std::optional<std::pair<SlotKind, int64_t>> marked = markedSlot();
    redrawCentre();
    if (marked)
        selectSlot(marked->first, marked->second);
    else
        openPanel(suit::kInfoPanel, {heroId_});
}

// Recomputes the state of all slots and replaces their pictures, leaving no slot marked. It also
// runs with no hero, where worn_ is unset and an empty index is used.
void SuitView::redrawCentre() {
    removeSlotMarker();
    const bool gemsOpen = uieasy::functionOn(Value(kGemFeature)).open;
    const suit::WornIndex worn = worn_.value_or(suit::WornIndex{});
    const suit::CentreStates states = suit::centreStates(worn, gemsOpen);
    for (int64_t pos = 1; pos <= suit::kPositions; ++pos) {
        Slot& t = slotRef(SlotKind::Treasure, pos);
        Slot& g = slotRef(SlotKind::Gem, pos);
        t.status = states.slots[pos - 1];
        g.status = states.sockets[pos - 1];
        // Ids are cleared first and set again only when the matching picture was made, so a slot
        // without one keeps nil ids.
        t.treasureId = t.itemId = Value();
        g.treasureId = g.itemId = g.gemId = Value();
        for (Slot* s : {&t, &g})
            if (engine::Node* old = s->node->getChildByName(kContent)) old->removeFromParent();

        Ref<engine::Node> content;
        if (t.status == Status::Have) {
            // Relies on centreStates giving Have only to positions present in worn; at() throws
            // for a missing key.
            const uieasy::TreasureEntry& e = worn.at(pos);
            content = uieasy::treasureSuitViewItemUI(e.id, e.data.get(2));
            if (content) {
                t.treasureId = e.id;
                t.itemId = e.data.get(2);
            }
        } else {
            content = copyOf(tplAddSuit_, kContent);
        }
        if (content) {
            // The item pictures come from other builders, so they are given the common name here.
            // Without it the next redraw would not find the old picture and would stack a new one
            // on top.
            content->setName(std::string(kContent));
            centreIn(*content, *t.node);
            t.node->addChild(content);
        }

        Ref<engine::Node> socket;
        switch (g.status) {
            case Status::Have: {
                const Value gemId = suit::firstGem(worn.at(pos).data);
                const Value itemId = uieasy::gemGetOneData(gemId).value_or(Value()).get(5);
                socket = uieasy::gemCreateGemItemUI(itemId, gemId);
                if (socket) {
                    g.gemId = gemId;
                    g.itemId = itemId;
                }
                break;
            }
            case Status::CanAdd:
                socket = copyOf(tplAddGem_, kContent);
                break;
            case Status::GemUnOpen:
                socket = copyOf(tplLock_, kContent);
                break;
            // The remaining states show no picture in the gem slot.
            default:
                break;
        }
        if (socket) {
            socket->setName(std::string(kContent));
            centreIn(*socket, *g.node);
            g.node->addChild(socket);
        }
        if (!switchingHero_) playWearEffect(pos);
    }
}

// Plays the change recorded for this position: a value of 1 runs "t_up" and leaves the effect
// visible, any other runs "t_out" and hides it at the end. A position without a change is left
// alone. The effect node is looked up by name under the centre and reused if it is there.
void SuitView::playWearEffect(int64_t position) {
    auto change = changes_.find(position);
    if (change == changes_.end()) return;
    const std::string name = "spine_eff_" + std::to_string(position);
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(centre_->getChildByName(name));
    if (!effect) {
        Ref<engine::SkeletonAnimation> made = uieasy::treasureEquipEffect(name);
        if (!made) return;
        const Slot& s = slot(SlotKind::Treasure, position);
        made->setPosition(s.node->getPosition());
        centre_->addChild(made, s.node->getLocalZOrder() + 10);
        effect = made.get();
    }
    // A reused effect may have been hidden at the end of an earlier "t_out".
    effect->setVisible(true);
    if (change->second == 1) {
        // Drops the hiding listener that an earlier "t_out" may have left on this node.
        effect->setCompleteListener({});
        effect->setAnimation(0, "t_up", false);
        return;
    }
    effect->setAnimation(0, "t_out", false);
    // The listener is stored on the effect itself, so a strong reference in it would make a cycle
    // that keeps the node alive.
    WeakRef<engine::Node> weak(effect);
    effect->setCompleteListener([weak](engine::TrackEntry& entry) {
        Ref<engine::Node> node = weak.lock();
        if (node && entry.getAnimationName() == "t_out") node->setVisible(false);
    });
}

// --- Selection and the side panel ---------------------------------------------------------------

void SuitView::removeSlotMarker() {
    if (slotMarker_) slotMarker_->removeFromParent();
    slotMarker_ = nullptr;
    markerKind_.reset();
}

void SuitView::placeSlotMarker(Slot& s) {
    // Treasure and gem slots use different marker templates, so a marker can be moved only between
    // slots of one kind; otherwise a new one is made.
    if (!slotMarker_ || markerKind_ != s.kind) {
        removeSlotMarker();
        Ref<engine::Node> made =
            copyOf(s.kind == SlotKind::Treasure ? tplSelectSuit_ : tplSelectGem_, kSlotMarker);
        if (!made) return;
        slotMarker_ = made.get();
        markerKind_ = s.kind;
        centreIn(*made, *s.node);
        s.node->addChild(made, -1);
        return;
    }
    // slotMarker_ does not own the node. This reference keeps it alive between leaving the old
    // slot and joining the new one.
    Ref<engine::Node> keep(slotMarker_);
    keep->removeFromParent();
    centreIn(*keep, *s.node);
    s.node->addChild(keep, -1);
}

// Marks a slot and opens the panel that fits its status. A gem slot without a treasure, or still
// locked, shows a tip instead and leaves the current marker where it is.
void SuitView::selectSlot(SlotKind kind, int64_t position) {
    Slot& s = slotRef(kind, position);
    if (kind == SlotKind::Gem && (s.status == Status::NoSuit || s.status == Status::GemUnOpen)) {
        uieasy::showTip(langtool::getStr(
            Value(s.status == Status::NoSuit ? "not_equip_suit" : "gem_hole_is_not_unlock")));
        // On a hero switch the panel still belongs to the previous hero, so it has to be replaced
        // even though the slot was refused.
        if (switchingHero_) openPanel(suit::kInfoPanel, {heroId_});
        return;
    }
    placeSlotMarker(s);
    // A gem slot takes the treasure id from the treasure slot at the same position.
    const Value treasureId =
        kind == SlotKind::Treasure ? s.treasureId : slot(SlotKind::Treasure, position).treasureId;
    std::optional<suit::PanelChoice> choice =
        suit::panelFor(kind, s.status, position, heroId_, treasureId, s.gemId);
    // Without a choice the open panel stays as it is, though the marker has already moved.
    if (choice) openPanel(choice->view, std::move(choice->args));
}

void SuitView::openPanel(std::string_view view, std::vector<Value> args) {
    ViewBase* panel = suit::showSidePanel(*nodeRight_, view, std::move(args));
    if (!panel || initialising_) return;
    // The resting place is read before the panel is shifted, as it is the target of the slide: a
    // panel resting at x 40 starts at 540 and moves back to 40.
    const engine::Vec2 at = panel->getPosition();
    panel->setPosition({at.x + kSlideFrom, at.y});
    panel->runAction(engine::actions::moveTo(kSlideSeconds, at));
}

// A tap on the centre outside the slots clears the selection and returns to the hero's info panel.
void SuitView::onCentreTap() {
    removeSlotMarker();
    if (!heroId_.isNil()) openPanel(suit::kInfoPanel, {heroId_});
}

// --- Messages -----------------------------------------------------------------------------------

void SuitView::onResetCenter(Args args) {
    if (heroId_.isNil()) return;
    reloadWorn();
    const std::optional<std::pair<SlotKind, int64_t>> marked = markedSlot();
    redrawCentre();
    if (marked) selectSlot(marked->first, marked->second);
    if (!args.empty() && !args[0].isNil()) {
        if (args[0].isNumber())
            drawMarks(args[0]);
        else
            logf(LogLevel::Warn, kTag, "{}: hero id {} is no number", suit::kResetCenter,
                 args[0].describe());
    }
}

// Replaces just the icon of the marked treasure, keeping the marker and the open panel. With a gem
// slot or nothing marked, only the stored worn list is renewed.
void SuitView::onResetOneSuit() {
    if (heroId_.isNil()) return;
    reloadWorn();
    // reloadWorn has already moved the baseline on, so dropping the differences means no wear
    // effect is played for them later either.
    changes_.clear();
    const std::optional<std::pair<SlotKind, int64_t>> marked = markedSlot();
    if (!marked || marked->first != SlotKind::Treasure) return;
    Slot& s = slotRef(SlotKind::Treasure, marked->second);
    if (s.treasureId.isNil()) return;
    // The new icon is made before the old one is removed, so a failure leaves the slot's picture
    // unchanged.
    Ref<engine::Node> icon = uieasy::treasureSuitViewItemUI(s.treasureId, s.itemId);
    if (!icon) return;
    if (engine::Node* old = s.node->getChildByName(kContent)) old->removeFromParent();
    icon->setName(std::string(kContent));
    centreIn(*icon, *s.node);
    s.node->addChild(icon);
}

// Without an id the selected hero's marks are redrawn; an id that is not a number is logged and
// ignored.
void SuitView::onRefreshOneSign(Args args) {
    if (heroId_.isNil()) return;
    if (args.empty() || args[0].isNil()) {
        drawMarks(heroId_);
        return;
    }
    if (!args[0].isNumber()) {
        logf(LogLevel::Warn, kTag, "{}: hero id {} is no number", suit::kRefreshOneSign,
             args[0].describe());
        return;
    }
    drawMarks(args[0]);
}

// The arguments are the hero, the position and an optional third value, of which only the presence
// counts: if set, the gem slot at that position is selected, else the treasure slot. A hero that
// has no cell is replaced by the first in the list, and the hero already selected is not loaded
// again.
void SuitView::onSyncSelect(Args args) {
    if (args.empty() || args[0].isNil()) return;
    const Value hero = args[0];
    if (!deepEquals(hero, heroId_)) {
        if (heroCell(hero))
            selectHero(hero);
        else if (!heroOrder_.empty())
            selectHero(heroOrder_.front());
    }
    const int64_t pos = suit::syncPosition(args.size() > 1 ? args[1] : Value());
    const bool hasTreasure = args.size() > 2 && !args[2].isNil();
    selectSlot(hasTreasure ? SlotKind::Gem : SlotKind::Treasure, pos);
}

void SuitView::onShowCp(Args args) {
    if (args.empty() || !args[0].isTable()) {
        logf(LogLevel::Warn, kTag, "{}: a record expected", suit::kShowCp);
        return;
    }
    if (!suit::cpChangeFrom(args[0], uieasy::hostPlayer().get("cp"))) return;
    // The position is added to a deep copy, so the sender's record is not altered.
    Value options = args[0].deepCopy();
    engine::Vec2 at = centre_->getPosition();
    // The centre's position is relative to its parent and is converted to world space before the
    // offset is added: a world point of (960, 540) becomes (860, 70).
    if (const engine::Node* parent = centre_->getParent()) at = parent->convertToWorldSpace(at);
    at = at + kCpOffset;
    options.set("pos", makeMap({{"x", at.x}, {"y", at.y}}));
    uieasy::showZDLChange(options);
}
