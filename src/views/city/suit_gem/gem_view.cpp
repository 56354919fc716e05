/*
 * Runs the gem screen: a hero list, the chosen hero's treasure positions with their gems, and a
 * side panel opened from one of two tabs. Picking a hero reloads positions_ from the worn data and
 * then picks a position; picking a position with a gem moves the centre marker, shows the gem's
 * spine and refreshes the side panel if a tab was chosen before. selection_ is the state these
 * steps share: openTab reads the hero and gem from it, and onClose posts it. A position without a
 * gem leads to a prompt, and accepting that prompt closes the screen on that position.
 */
#include "views/city/suit_gem/gem_view.h"

#include <algorithm>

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
#include "uieasy/gem_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/suit_gem/gem_rules.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace {

const mvc::ViewRegistration<GemView> kRegistration{GemView::kViewName};

constexpr std::string_view kTag = "[Gem]";
constexpr std::string_view kContent = "content";
constexpr std::string_view kCentreMarker = "res/ui/Resources/taozhuang_yq/tz_xuanzhong.astc";
constexpr std::string_view kGemMark = "common_icon/gem_xilian_%s.astc";
constexpr double kHeadScale = 1.2;
constexpr double kCellHeight = 190;
constexpr double kMarkGap = 4;

// Value ids are stored under their describe() text, so heroCells_ can be a plain string map.
// Storing and looking up must both go through here, or the same id would not be found again.
std::string key(const Value& v) {
    return v.describe();
}

void centreIn(engine::Node& child, const engine::Node& parent) {
    const engine::Size size = parent.getContentSize();
    child.setPosition({size.width / 2, size.height / 2});
}

// The gem of a worn treasure's socket, with its item quality; nothing without a gem.
struct SocketGem {
    Value gemId;
    int64_t quality = 0;
};
// Nothing worn at the position and a treasure whose data holds no gem both give nullopt. A gem
// whose item row has no itemQuality still counts as a gem, with quality 0.
std::optional<SocketGem> socketGem(const suit::WornIndex& worn, int64_t position) {
    auto it = worn.find(position);
    if (it == worn.end()) return std::nullopt;
    const Value gemId = suit::firstGem(it->second.data);
    if (gemId.isNil()) return std::nullopt;
    const Value record = uieasy::gemGetOneData(gemId).value_or(Value());
    return SocketGem{gemId, tsv::commonRow("item", record.get(5)).getInt("itemQuality", 0)};
}

// The quality is put into the frame name, so quality 3 asks for common_icon/gem_xilian_3.astc. If
// that frame is not loaded the unknown icon takes its place, which keeps a row of marks complete.
Ref<engine::Sprite> gemMark(int64_t quality) {
    const std::string name = formatText(kGemMark, quality);
    Ref<engine::Sprite> s = engine::Sprite::create();
    s->setPicture(uieasy::parts::frameLoaded(name) ? name : std::string(ui::UNKNOWN_COMMON_ICON),
                  engine::PictureSource::Frame);
    return s;
}

}  // namespace

void GemView::bindNodes() {
    heroList_ = bind<engine::ListView>("li_hero");
    nodeRight_ = bind<engine::Node>("node_right");
    nodeSpine_ = bind<engine::Node>("sc_center.node_spine");
    btnEnd_ = bind<engine::Button>("btn_end");
    btnUp_ = bind<engine::Button>("btn_up_func");
    btnWash_ = bind<engine::Button>("btn_xl_func");
    tplSelectHero_ = bind<engine::Node>("panel_clone.img_select_hero");
    // Positions and node names count from 1 and the array from 0, so img_suit_3 belongs to
    // positions_[2].
    for (int64_t i = 1; i <= suit::kPositions; ++i) {
        Position& p = positions_[i - 1];
        p.number = i;
        p.node = bind<engine::Widget>("sc_center.img_suit_" + std::to_string(i));
        p.gemNode = bind<engine::Widget>("sc_center.img_gem_" + std::to_string(i));
    }
}

// Both arguments are optional: args[0] is the hero to start on and args[1] the gem to open at
// once.
void GemView::onCreate(Args args) {
    closing_ = false;
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    tplSelectHero_->setVisible(false);
    for (engine::Button* tab : {btnUp_, btnWash_}) {
        tab->setEnabled(true);
        tab->setBright(true);
        widgetex::onClick(*tab, [this, tab](const widgetex::ClickPayload&) { openTab(tab); });
    }
    // A null chosenTab_ means that no tab was opened yet, and followGem then leaves the side panel
    // alone.
    chosenTab_ = nullptr;
    for (Position& p : positions_) {
        p.status = Status::Default;
        for (engine::Widget* w : {p.node, p.gemNode}) {
            w->setTouchEnabled(true);
            // The handler keeps the number and not the status, so a tap is judged by what the
            // position holds at that moment.
            const int64_t n = p.number;
            widgetex::onClick(*w, [this, n](const widgetex::ClickPayload&) { selectPosition(n); });
        }
    }
    selection_ = {};
    // Must be set before buildHeroList, which already selects a hero and uses up the target there.
    firstTarget_ = args.size() > 1 ? args[1] : Value();
    buildHeroList(args.empty() ? Value() : args[0]);
}

engine::Node* GemView::heroCell(const Value& heroId) const {
    auto it = heroCells_.find(key(heroId));
    return it == heroCells_.end() ? nullptr : it->second;
}

void GemView::buildHeroList(const Value& wanted) {
    heroList_->removeAllItems();
    // heroCells_ holds raw pointers to the cells just removed from the list, so it is emptied with
    // them. heroMarker_ is dropped too, or selectHero would call removeFromParent on a marker of
    // the old list.
    heroCells_.clear();
    heroMarker_ = nullptr;
    heroOrder_ = suit::ownHeroesInOrder();
    const double width = heroList_->getContentSize().width;
    for (const Value& id : heroOrder_) {
        Ref<engine::Widget> cell = suit::heroListCell(id, {width, kCellHeight}, kHeadScale);
        drawMarks(*cell, id);
        widgetex::onClick2(*cell, [this, id](const widgetex::ClickPayload&) { selectHero(id); });
        heroCells_[key(id)] = cell.get();
        heroList_->pushBackCustomItem(cell);
    }
    // Lays the cells out now, before the jump below scrolls by a percentage of the list.
    heroList_->forceDoLayout();
    if (heroOrder_.empty()) return;
    const auto at = std::find_if(heroOrder_.begin(), heroOrder_.end(),
                                 [&](const Value& h) { return deepEquals(h, wanted); });
    // A hero who is not owned, or no wanted hero at all, falls back to the first in the list.
    if (at == heroOrder_.end()) {
        selectHero(heroOrder_.front());
        return;
    }
    selectHero(*at);
    // Turns the index into a scroll percentage: of five heroes, the third has index 2 and gives
    // 100 * 2 / 4 = 50. A single hero is left out because the divisor would be 0.
    if (heroOrder_.size() > 1)
        heroList_->jumpToPercentVertical(100 * static_cast<double>(at - heroOrder_.begin()) /
                                         static_cast<double>(heroOrder_.size() - 1));
}

// The old row is found by name and removed first, so the marks of a cell can be drawn again
// without doubling.
void GemView::drawMarks(engine::Node& cell, const Value& heroId) {
    if (engine::Node* old = cell.getChildByName("node_marks")) old->removeFromParent();
    Ref<engine::Node> marks = engine::Node::create();
    marks->setName("node_marks");
    marks->setPosition({cell.getContentSize().width / 2, 18});
    const suit::WornIndex worn = suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId));
    std::vector<Ref<engine::Sprite>> row;
    double total = 0;
    for (int64_t pos = 1; pos <= suit::kPositions; ++pos) {
        // A socket without a gem goes in as quality 0, so each position gets a mark and the row
        // keeps its order.
        Ref<engine::Sprite> mark = gemMark(socketGem(worn, pos).value_or(SocketGem{}).quality);
        mark->setName("mark_" + std::to_string(pos));
        total += mark->getContentSize().width + kMarkGap;
        row.push_back(mark);
    }
    // Centres the row on x 0; the gap counted after the last mark is taken off again. Four marks
    // 20 wide give total 96 and x -46, so their centres fall at -36, -12, 12 and 36.
    double x = -(total - kMarkGap) / 2;
    for (const Ref<engine::Sprite>& mark : row) {
        const double w = mark->getContentSize().width;
        mark->setPosition({x + w / 2, 0});
        x += w + kMarkGap;
        marks->addChild(mark);
    }
    cell.addChild(marks);
}

// Reads the worn data of selection_.heroId, so the hero must be stored before this runs. Status,
// ids and icons are renewed together, because selectPosition relies on them agreeing.
void GemView::loadPositions() {
    const suit::WornIndex worn =
        suit::indexByPosition(uieasy::treasureGetBWDataInCard(selection_.heroId));
    for (Position& p : positions_) {
        // Cleared before the early continues below, or a position without treasure or gem would
        // keep the ids of the previous hero.
        p.treasureId = p.gemId = Value();
        // Only the child named kContent goes. The centre marker hangs on the same node and stays.
        for (engine::Widget* w : {p.node, p.gemNode})
            if (engine::Node* old = w->getChildByName(kContent)) old->removeFromParent();
        auto it = worn.find(p.number);
        if (it == worn.end()) {
            p.status = Status::NoSuit;
            continue;
        }
        p.treasureId = it->second.id;
        const std::optional<SocketGem> g = socketGem(worn, p.number);
        p.status = g ? Status::HaveGem : Status::NoGem;
        if (Ref<engine::Node> icon =
                uieasy::treasureSuitViewItemUI(it->second.id, it->second.data.get(2))) {
            icon->setName(std::string(kContent));
            centreIn(*icon, *p.node);
            p.node->addChild(icon);
        }
        if (!g) continue;
        p.gemId = g->gemId;
        const Value itemId = uieasy::gemGetOneData(g->gemId).value_or(Value()).get(5);
        if (Ref<engine::Node> icon = uieasy::gemCreateGemItemUI(itemId, g->gemId)) {
            icon->setName(std::string(kContent));
            centreIn(*icon, *p.gemNode);
            p.gemNode->addChild(icon);
        }
    }
}

// The checks come before any change: a hero without a cell is ignored and one without gems gets
// only a tip, so the earlier selection and marker stay as they were. Past the count, at least one
// position is sure to hold a gem.
void GemView::selectHero(const Value& heroId) {
    engine::Node* cell = heroCell(heroId);
    if (!cell) return;
    const suit::WornIndex worn = suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId));
    int gems = 0;
    for (int64_t pos = 1; pos <= suit::kPositions; ++pos)
        if (socketGem(worn, pos)) ++gems;
    if (gems == 0) {
        uieasy::showTip(langtool::getStr(Value("no_equip_any_gem")));
        return;
    }
    if (heroMarker_) heroMarker_->removeFromParent();
    const engine::Size size = cell->getContentSize();
    heroMarker_ =
        suit::markBehind(*tplSelectHero_, *cell, "hero_marker", {size.width / 2, size.height / 2});

    const int64_t noted = selection_.position;
    selection_.heroId = heroId;
    loadPositions();
    if (!firstTarget_.isNil()) {
        const Value target = firstTarget_;
        // Cleared before use, so the target steers one selection only and later hero picks take
        // the usual path below.
        firstTarget_ = Value();
        auto p = std::find_if(positions_.begin(), positions_.end(),
                              [&](const Position& q) { return deepEquals(q.gemId, target); });
        if (p == positions_.end()) return;
        selectPosition(p->number);
        // Comes after selectPosition, which stores the gem that openTab needs in selection_.
        openTab(btnUp_);
        return;
    }
    // The position used for the previous hero is tried first, and 0 becomes position 1. If 2 was
    // noted and the new hero has a gem only at 4, the search below moves the choice to 4.
    int64_t wanted = noted == 0 ? 1 : noted;
    const Status status = positions_[wanted - 1].status;
    if (status == Status::NoSuit || status == Status::NoGem) {
        auto first = std::find_if(positions_.begin(), positions_.end(),
                                  [](const Position& q) { return q.status == Status::HaveGem; });
        wanted = first->number;  // the hero carries a gem, so one position has it
    }
    selectPosition(wanted);
}

// Only a position with a gem becomes the selection here. The two lacking states just ask, and
// Default, the state before any hero is loaded, does nothing.
void GemView::selectPosition(int64_t n) {
    if (n < 1 || n > suit::kPositions) return;
    const Position& p = positions_[n - 1];
    switch (p.status) {
        case Status::NoSuit:
            confirmThenClose("no_suit_go_to_equip", n, Value());
            return;
        case Status::NoGem:
            confirmThenClose("no_gem_go_to_equip", n, p.treasureId);
            // The treasure is passed along because it exists and only lacks a gem; in the NoSuit
            // case there is none to name, hence the nil Value.
            return;
        case Status::HaveGem:
            break;
        case Status::Default:
            return;
    }
    if (centreMarker_) centreMarker_->removeFromParent();
    Ref<engine::Sprite> marker = engine::Sprite::create();
    marker->setPicture(std::string(kCentreMarker), engine::PictureSource::File);
    marker->setName("centre_marker");
    centreIn(*marker, *p.node);
    // The order -1 puts the marker behind the treasure icon on the same node.
    p.node->addChild(marker, -1);
    // The node keeps the marker alive from addChild on, so a raw pointer is enough after the local
    // Ref ends.
    centreMarker_ = marker.get();
    selection_.position = n;
    showGemSpine(p.gemId);
    followGem(p);
}

void GemView::showGemSpine(const Value& gemId) {
    std::optional<uieasy::GemUIRes> res = uieasy::getGemUIRes(gemId);
    if (!res) {
        logf(LogLevel::Warn, kTag, "{}: gem {} has no rows", kViewName, gemId.describe());
        nodeSpine_->removeAllChildren();
        // Forgetting the path makes the next known gem draw its spine anew.
        spinePath_.clear();
        return;
    }
    // Quality and attrType joined by an underscore name the spine, so 5 and 2 give 5_2, used for
    // both parts of the path.
    const std::string type = formatText("%s_%s", res->gemQuality, res->attrType);
    const std::string path = formatText(ui::SPINE_GEM_PATH, type, type);
    // Gems that share a spine leave the running animation untouched. The check for children
    // matters when creating the spine failed earlier: the path is noted then, but nothing is
    // shown, so it is tried again.
    if (path == spinePath_ && !nodeSpine_->getChildren().empty()) return;
    nodeSpine_->removeAllChildren();
    spinePath_ = path;
    uieasy::SpineParams params;
    params.anim = "stand";
    params.loop = true;
    if (Ref<engine::SkeletonAnimation> spine = uieasy::createCommonSpine(path, params)) {
        spine->setName("gem_spine");
        nodeSpine_->addChild(spine);
    }
}

// Compares before storing, so tapping the same gem again does not reopen the panel. Without a
// chosen tab the new ids are only noted.
void GemView::followGem(const Position& p) {
    if (deepEquals(p.treasureId, selection_.treasureId) && deepEquals(p.gemId, selection_.gemId))
        return;
    selection_.treasureId = p.treasureId;
    selection_.gemId = p.gemId;
    if (chosenTab_) openTab(chosenTab_);
}

// Does nothing until a hero and a gem are selected. The chosen tab is disabled and the other
// enabled, so a tap can only switch; followGem calls in directly to show a new gem under the same
// tab.
void GemView::openTab(engine::Button* tab) {
    if (selection_.heroId.isNil() || selection_.gemId.isNil()) return;
    chosenTab_ = tab;
    for (engine::Button* b : {btnUp_, btnWash_}) {
        b->setEnabled(b != tab);
        b->setBright(b != tab);
    }
    suit::showSidePanel(*nodeRight_, tab == btnUp_ ? gem::kUpdatePanel : gem::kWashPanel,
                        {selection_.heroId, selection_.gemId});
}

// selection_ changes only when the player confirms, so cancelling leaves the screen as it was. The
// callback holds a weak reference because the view may be gone by the time the box is answered.
void GemView::confirmThenClose(std::string_view text, int64_t n, const Value& treasureId) {
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr(Value(std::string(text)))},
                                    {"yesText", "sm_confirm"},
                                    {"noText", "sm_cancel"},
                                    {"yesCb", Value::function([weak, n, treasureId](Args) -> Value {
                                         auto* self = dynamic_cast<GemView*>(weak.get());
                                         if (!self) return Value();
                                         self->selection_.position = n;
                                         self->selection_.treasureId = treasureId;
                                         // A nil gem goes out with the position, since the socket
                                         // is still to be filled.
                                         self->selection_.gemId = Value();
                                         self->onClose();
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

// closing_ lets the first call through and drops further ones, so repeated taps during the delay
// post the selection once.
void GemView::onClose() {
    if (closing_) return;
    closing_ = true;
    postMsg(suit::kSyncSelect, selection_.heroId, Value(selection_.position), selection_.treasureId,
            selection_.gemId);
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak] {
            // Calls the base version by name, because GemView::onClose would return at the
            // closing_ check. The locked reference keeps the view alive until the call ends.
            if (Ref<ViewBase> self = weak.lock()) self->ViewBase::onClose();
        },
        kCloseDelay);
}
