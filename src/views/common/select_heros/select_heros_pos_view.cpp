/*
 * Lets the player drag heroes from a paged list onto stage points, then starts the battle with
 * that lineup or saves it to the server. heroes_ and standing_ run in parallel, indexed from 0:
 * the hero id on a point and its figure; standOn and freePoint change both together. onCreate
 * prepares the points and the team store before it shows page 1, and the first page to finish
 * loading places the saved team. A touch on an entry or a point carries one figure in drag_ until
 * the drop decides where it goes. onFire takes a snapshot of the placement and launch passes it
 * on.
 */
#include "views/common/select_heros/select_heros_pos_view.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "models/card.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/tap.h"

namespace {

const mvc::ViewRegistration<SelectHerosPosView> kRegistration{
    "common.select_heros.select_heros_pos"};

constexpr std::string_view kTag = "[SelectHerosPosView]";
constexpr std::string_view kCircle = "circle_guild";
constexpr std::string_view kCircleAnimation = "stand";
// The refusals of a drag from the list.
constexpr std::string_view kAlreadyPlaced = "该角色已上阵~~";
constexpr std::string_view kTeamFull = "已达到最大上阵人数~~";
// The last button of bindNodes. Pages 2 to 4 stand for card positions 1 to 3, page 1 for all
// heroes; this one has no entries, since sortedHeroes returns an empty list for it.
constexpr int kGarrisonPage = 5;

engine::Vec2 worldOf(const engine::Widget& widget, engine::Vec2 local) {
    return widget.convertToWorldSpace(local);
}

// Converting two opposite corners takes the scale of the node and its parents into account, which
// the content size alone would miss. The result fits nodes that are not rotated.
engine::Rect worldRect(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 low = node.convertToWorldSpace({0, 0});
    const engine::Vec2 high = node.convertToWorldSpace({size.width, size.height});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Value kvOf(int64_t heroId) {
    if (!gGameModel) return Value();
    Ref<Card> card = gGameModel->cards().getCard(Value(heroId));
    return card ? card->kvData() : Value();
}

bool owned(int64_t heroId) {
    return gGameModel && gGameModel->cards().isOwnCard(Value(heroId));
}

}  // namespace

void SelectHerosPosView::bindNodes() {
    btnEnd_ = bind<engine::Widget>("panel_top.btn_end");
    btnFire_ = bind<engine::Widget>("panel_bottom.btn_fire");
    // The order is the page number minus one; sortedHeroes and the garrison check rely on it.
    const char* pages[] = {"btn_all", "btn_qianfen", "btn_zhongjun", "btn_houwei", "btn_zhujun"};
    for (size_t i = 0; i < pageButtons_.size(); ++i)
        pageButtons_[i] = bind<engine::Widget>(std::string("panel_left.") + pages[i]);
    for (size_t i = 0; i < points_.size(); ++i)
        points_[i] = bind<engine::Widget>("node_points.pos" + std::to_string(i + 1));
    list_ = bind<engine::ListView>("panel_left.list_heros");
    template_ = bind<engine::Widget>("panel_left.list_heros.template_hero");
    bind<engine::Node>("panel_left.list_heros.template_hero.img_selected");
    figures_ = bind<engine::Node>("node_figures");
}

void SelectHerosPosView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void SelectHerosPosView::onCreate(Args args) {
    instanceId_ = args.empty() ? Value() : args[0];
    params_ = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
    const Value type = tsv::commonRow("instance", instanceId_).get("dungeonType");
    dungeonType_ = type.isIntegral() ? type.asInt() : 0;
    // The store is made only for a dungeon type the game defines. Without one the view still opens
    // and heroes can be placed, but no saved team appears and launch refuses. A view opened to
    // save (`isSave`) asks for the store without the fight flag.
    if (type.isIntegral() && game::DUNGEON_TYPE.contains(dungeonType_))
        store_ = select_heros_data::reset(instanceId_, !params_.get("isSave").truthy());
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("back"));
    for (size_t i = 0; i < pageButtons_.size(); ++i) {
        const int page = static_cast<int>(i + 1);
        widgetex::onClick(*pageButtons_[i], [this, page](const widgetex::ClickPayload&) {
            if (page == kGarrisonPage && dungeonType_ == game::DUNGEON_TYPE_NAME["friendPVP"]) {
                uieasy::showTip(langtool::getStr("select_heros_garrison_pvp_tip"));
                return;
            }
            showPage(page);
        });
    }
    if (onFirstInitFlag()) {
        // The reference is taken before the template leaves the list, so the widget survives the
        // removal and buildEntry can clone it. These steps must not run twice: the template would
        // no longer be in the list, and the points would get second circles.
        entryModel_ = Ref<engine::Widget>(template_);
        list_->removeItem(static_cast<size_t>(list_->getIndex(template_)));
        placePoints();
    }
    list_->setScrollBarEnabled(false);
    uieasy::hideListItemsWhileScrolling(*list_);
    launch_ = FightLaunchContext{};
    launch_.instanceId = instanceId_;
    launch_.params = params_;
    widgetex::onClick(*btnFire_, [this](const widgetex::ClickPayload&) { onFire(); });
    // Comes last because the page's loading task clones entryModel_ and ends in placeSavedTeam,
    // which needs the store and the placed points.
    showPage(1);
}

void SelectHerosPosView::placePoints() {
    for (size_t i = 0; i < points_.size(); ++i) {
        engine::Widget* p = points_[i];
        // Surplus points are hidden and never wired, and pointUnder does not look at them, so no
        // drop can reach them.
        if (i >= kStagePoints) {
            p->setVisible(false);
            continue;
        }
        p->setPosition({game::BATTLE_CHOOSE_POSITIONS[i].x, game::BATTLE_CHOOSE_POSITIONS[i].y});
        const std::string path =
            "res/spine/common/" + std::string(kCircle) + "/" + std::string(kCircle) + ".skel";
        // A circle that fails to load costs only the decoration; the point is still wired below.
        if (Ref<engine::SkeletonAnimation> circle =
                engine::SkeletonAnimation::createWithFile(path)) {
            circle->setAnimation(0, kCircleAnimation, true);
            if (engine::Node* holder = nodetool::get(*p, "node_circle")) holder->addChild(circle);
        }
        wirePoint(i);
    }
}

// --- Pages --------------------------------------------------------------------------------------

engine::Widget* SelectHerosPosView::pageButton(int page) const {
    return page >= 1 && page <= static_cast<int>(pageButtons_.size())
               ? pageButtons_[static_cast<size_t>(page - 1)]
               : nullptr;
}

std::vector<int64_t> SelectHerosPosView::sortedHeroes(int page) const {
    struct Entry {
        double level;
        double cp;
        int64_t id;
    };
    std::vector<Entry> entries;
    if (page == kGarrisonPage || !gGameModel) return {};
    gGameModel->cards().getAllCards().data().forEach([&](const Value& id, const Value&) {
        const int64_t heroId = static_cast<int64_t>(id.toNumber(0));
        const Value pos = tsv::commonRow("card", Value(heroId)).get("pos");
        if (!pos.isIntegral()) return;
        // Page 3, for example, keeps the cards whose `pos` is 2.
        if (page > 1 && pos.asInt() != page - 1) return;
        const Value kv = kvOf(heroId);
        entries.push_back({kv.getNumber("level"), kv.getNumber("cp"), heroId});
    });
    // The swapped operands sort downwards by level, then cp, then id. Heroes (level 30, cp 500, id
    // 12), (30, 800, 11) and (31, 100, 15) come out as 15, 11, 12. Ids differ, so the order does
    // not vary between runs.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(b.level, b.cp, b.id) < std::tie(a.level, a.cp, a.id);
    });
    std::vector<int64_t> out;
    for (const Entry& e : entries)
        out.push_back(e.id);
    return out;
}

void SelectHerosPosView::showPage(int page) {
    engine::Widget* button = pageButton(page);
    if (!button) return;
    std::vector<engine::Node*> buttons(pageButtons_.begin(), pageButtons_.end());
    uieasy::btnTheChosenOne(buttons, Value(button->getName()));
    // The widgets outlive this: entries_ still refers to them, so returning to a page reuses them
    // with their listeners.
    list_->removeAllItems();
    // A page's order is worked out once for this view and then kept, an empty page included; a
    // hero gained or levelled up later does not change it.
    if (!pages_.count(page)) pages_[page] = sortedHeroes(page);
    pageIds_ = pages_[page];
    // Starting the task ends one still adding the page before.
    asyncFor([this, ids = pageIds_]() { return addEntries(ids); },
             [this](double, AsyncLoad::Reason reason) {
                 // An interrupted page must not place the saved team; the page that replaced it
                 // does so when it finishes.
                 if (reason != AsyncLoad::Reason::Finished) return;
                 list_->jumpToTop();
                 placeSavedTeam();
             },
             static_cast<int>(pageIds_.size()) + 1, 1);
}

Ref<engine::Widget> SelectHerosPosView::buildEntry(int64_t heroId) {
    Ref<engine::Widget> entry = refCast<engine::Widget>(entryModel_->clone());
    entry->setName("hero_" + std::to_string(heroId));
    entry->setVisible(true);
    entry->setUserField("_cardId", Value(heroId));
    // The list does not scroll under a drag that starts on an entry.
    entry->setPropagateTouchEvents(false);
    if (engine::Node* holder = nodetool::get(*entry, "node_head"))
        if (Ref<engine::Widget> head = uieasy::createOwnHeroHead(Value(heroId)))
            holder->addChild(head);
    wireEntry(*entry, heroId);
    return entry;
}

// The ids come by value so that the coroutine's frame owns them across its suspensions, whatever
// becomes of the callable that started it.
engine::Task SelectHerosPosView::addEntries(std::vector<int64_t> ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const int64_t id = ids[i];
        auto at = entries_.find(id);
        if (at == entries_.end()) at = entries_.emplace(id, buildEntry(id)).first;
        // Set on each pass because a reused entry keeps the visibility it had on another page.
        // From index kShownWhileAdding on, entries join the list hidden.
        at->second->setVisible(i < kShownWhileAdding);
        // Catches up on heroes placed before they had an entry: markEntry skips those, for
        // instance when the saved team was placed while another page was loaded. Wrapping the id
        // in an optional keeps empty points from matching.
        markEntry(id, std::find(heroes_.begin(), heroes_.end(), std::optional<int64_t>(id)) !=
                          heroes_.end());
        list_->pushBackCustomItem(at->second);
        // One suspension per hero splits the work into size + 1 stretches, the count showPage
        // passes to asyncFor: 20 heroes give 20 suspensions and 21 stretches.
        co_await asyncYeild();
    }
}

void SelectHerosPosView::placeSavedTeam() {
    // Each finished page calls this, but only the first call may act; later ones would bring back
    // heroes the player has taken off.
    if (savedTeamPlaced_) return;
    savedTeamPlaced_ = true;
    if (!store_) return;
    const Value saved = store_->getSaveData();
    // `points` keeps the gaps that the other two members lose in a device record. Heroes 11 on
    // point 2 and 12 on point 5 are stored as points {2 = 11, 5 = 12} but posIds {11, 12}, which
    // would put them on points 1 and 2.
    Value pairs = saved.get("points");
    if (!pairs.isTable() || pairs.asTable().empty()) pairs = saved.get("posIds");
    if (!pairs.isTable() || pairs.asTable().empty()) pairs = saved.get("heros");
    const Table* table = pairs.tablePtr();
    if (!table) return;
    table->forEach([&](const Value& key, const Value& id) {
        // Each return in this callback skips one entry and the walk goes on.
        if (placedCount() >= static_cast<size_t>(game::EMBATTLE_POS_MAX)) return;
        // A key that gives no number becomes 0 and fails the range check. Keys count from 1,
        // heroes_ from 0.
        const double number = key.toNumber(0);
        if (number < 1 || number > static_cast<double>(kStagePoints) || !id.isIntegral()) return;
        const size_t index = static_cast<size_t>(number) - 1;
        const int64_t heroId = id.asInt();
        // The points and the entries already added accept drags while the page loads, so a hero
        // the player has put down keeps the point.
        if (heroes_[index] || !owned(heroId)) return;
        if (std::find(heroes_.begin(), heroes_.end(), std::optional<int64_t>(heroId)) !=
            heroes_.end())
            return;
        if (Ref<engine::Node> figure = makeFigure(heroId)) {
            standOn(index, figure, heroId);
            markEntry(heroId, true);
        }
    });
}

// --- Dragging -----------------------------------------------------------------------------------

void SelectHerosPosView::wireEntry(engine::Widget& entry, int64_t heroId) {
    entry.setTouchEnabled(true);
    entry.addTouchEventListener([this, heroId](engine::Widget& w, engine::TouchEventType type) {
        onEntryTouch(w, heroId, static_cast<int>(type));
    });
}

void SelectHerosPosView::wirePoint(size_t index) {
    points_[index]->setTouchEnabled(true);
    points_[index]->addTouchEventListener(
        [this, index](engine::Widget&, engine::TouchEventType type) {
            onPointTouch(index, static_cast<int>(type));
        });
}

// The new figure is already a child of figures_, so the caller must either stand it on a point or
// remove it, or it stays on the stage. Null when no spine could be made; callers then place
// nothing.
Ref<engine::Node> SelectHerosPosView::makeFigure(int64_t heroId) {
    const Value skin = kvOf(heroId).get("skin");
    Ref<engine::SkeletonAnimation> figure = uieasy::createCardSpine(Value(heroId), skin);
    if (!figure) return nullptr;
    figure->setUserField("_cardId", Value(heroId));
    figures_->addChild(figure);
    return figure;
}

void SelectHerosPosView::moveFigure(engine::Node& figure, engine::Vec2 world) {
    const engine::Vec2 local = figures_->convertToNodeSpace(world);
    figure.setPosition(local);
    // A figure lower on the screen is drawn in front: one at y 100 gets an order 200 above one at
    // y 300. Every move renews it, so the depth follows the drag.
    figure.setLocalZOrder(static_cast<int>(kDepthBase - local.y));
}

void SelectHerosPosView::onEntryTouch(engine::Widget& entry, int64_t heroId, int type) {
    switch (static_cast<engine::TouchEventType>(type)) {
        case engine::TouchEventType::Began: {
            drag_.reset();
            if (std::find(heroes_.begin(), heroes_.end(), std::optional<int64_t>(heroId)) !=
                heroes_.end()) {
                uieasy::showTip(kAlreadyPlaced);
                return;
            }
            if (placedCount() >= static_cast<size_t>(game::EMBATTLE_POS_MAX)) {
                uieasy::showTip(kTeamFull);
                return;
            }
            Ref<engine::Node> figure = makeFigure(heroId);
            if (!figure) return;
            moveFigure(*figure, entry.getTouchBeganPosition());
            // An empty `from` marks a drag out of the list; onPointTouch ignores such a drag when
            // it ends.
            drag_ = Drag{figure, heroId, std::nullopt};
            return;
        }
        case engine::TouchEventType::Moved:
            if (drag_) moveFigure(*drag_->figure, entry.getTouchMovePosition());
            return;
        case engine::TouchEventType::Ended:
        case engine::TouchEventType::Canceled: {
            // No drag exists when the start of the touch was refused or its figure could not be
            // made.
            if (!drag_) return;
            Drag d = std::move(*drag_);
            drag_.reset();
            // A canceled touch is dropped at its last moved position instead of an end position.
            const engine::Vec2 at =
                static_cast<engine::TouchEventType>(type) == engine::TouchEventType::Ended
                    ? entry.getTouchEndPosition()
                    : entry.getTouchMovePosition();
            const std::optional<size_t> target = pointUnder(at);
            // From the list only a free point accepts the hero. Over an occupied point the new
            // figure is discarded, whereas a drag between points exchanges the two.
            if (target && !heroes_[*target]) {
                standOn(*target, d.figure, d.heroId);
                markEntry(d.heroId, true);
            } else {
                d.figure->removeFromParent();
            }
            return;
        }
    }
}

void SelectHerosPosView::onPointTouch(size_t index, int type) {
    engine::Widget& p = *points_[index];
    switch (static_cast<engine::TouchEventType>(type)) {
        case engine::TouchEventType::Began:
            drag_.reset();
            if (!heroes_[index]) return;
            // The hero stays in heroes_ during the drag, so placedCount and placement still count
            // it on its old point until the drop.
            drag_ = Drag{standing_[index], *heroes_[index], index};
            return;
        case engine::TouchEventType::Moved:
            if (drag_) moveFigure(*drag_->figure, p.getTouchMovePosition());
            return;
        case engine::TouchEventType::Ended:
        case engine::TouchEventType::Canceled: {
            if (!drag_ || !drag_->from) return;
            Drag d = std::move(*drag_);
            drag_.reset();
            const engine::Vec2 at =
                static_cast<engine::TouchEventType>(type) == engine::TouchEventType::Ended
                    ? p.getTouchEndPosition()
                    : p.getTouchMovePosition();
            const size_t from = *d.from;
            const std::optional<size_t> target = pointUnder(at);
            if (target && *target != from) {
                // The two points exchange their figures; a free target simply takes it.
                const std::optional<int64_t> other = heroes_[*target];
                // Both values of the target are saved before standOn overwrites them. Dragging
                // hero 11 from point 1 onto hero 12 at point 4 first writes 11 to index 3, then 12
                // to index 0; without the copies hero 12 would be lost.
                Ref<engine::Node> otherFigure = standing_[*target];
                standOn(*target, d.figure, d.heroId);
                if (other) {
                    standOn(from, otherFigure, *other);
                } else {
                    // Cleared by hand, not through freePoint: standing_[from] still refers to the
                    // figure that has just moved, and freePoint would take it off the stage.
                    heroes_[from].reset();
                    standing_[from] = nullptr;
                }
            } else if (!target && overList(at)) {
                // Dropping on the list takes the hero out of the team. A point under the finger is
                // tested first and wins where the two overlap.
                freePoint(from);
                markEntry(d.heroId, false);
            } else {
                // Dropped on its own point or on nothing, the figure snaps back to where it came
                // from.
                standOn(from, d.figure, d.heroId);
            }
            return;
        }
    }
}

// Overwrites what the point held without removing an earlier figure; callers pass a free point, or
// keep the old figure and stand it elsewhere.
void SelectHerosPosView::standOn(size_t index, Ref<engine::Node> figure, int64_t heroId) {
    heroes_[index] = heroId;
    standing_[index] = figure;
    moveFigure(*figure, worldOf(*points_[index], {points_[index]->getContentSize().width / 2,
                                                  points_[index]->getContentSize().height / 2}));
}

void SelectHerosPosView::freePoint(size_t index) {
    if (standing_[index]) standing_[index]->removeFromParent();
    standing_[index] = nullptr;
    heroes_[index].reset();
}

void SelectHerosPosView::markEntry(int64_t heroId, bool placed) {
    auto at = entries_.find(heroId);
    if (at == entries_.end()) return;
    if (engine::Node* mark = nodetool::get(*at->second, "img_selected")) mark->setVisible(placed);
}

std::optional<size_t> SelectHerosPosView::pointUnder(engine::Vec2 world) const {
    // Where points overlap, the lowest index wins.
    for (size_t i = 0; i < kStagePoints; ++i)
        if (points_[i]->isVisible() && worldRect(*points_[i]).containsPoint(world)) return i;
    return std::nullopt;
}

bool SelectHerosPosView::overList(engine::Vec2 world) const {
    return worldRect(*list_).containsPoint(world);
}

// --- Reading the placement ----------------------------------------------------------------------

std::optional<int64_t> SelectHerosPosView::heroAt(size_t p) const {
    // Callers count points from 1; 0 and numbers past the layout give nothing.
    return p >= 1 && p <= kLayoutPoints ? heroes_[p - 1] : std::nullopt;
}

engine::Node* SelectHerosPosView::figureAt(size_t p) const {
    return p >= 1 && p <= kLayoutPoints ? standing_[p - 1].get() : nullptr;
}

engine::Widget* SelectHerosPosView::point(size_t p) const {
    return p >= 1 && p <= kLayoutPoints ? points_[p - 1] : nullptr;
}

engine::Widget* SelectHerosPosView::entryOf(int64_t heroId) const {
    // An entry found here may belong to a page that is not shown; null means none has been built
    // for the hero so far.
    auto at = entries_.find(heroId);
    return at == entries_.end() ? nullptr : at->second.get();
}

size_t SelectHerosPosView::placedCount() const {
    return static_cast<size_t>(
        std::count_if(heroes_.begin(), heroes_.end(), [](const auto& h) { return h.has_value(); }));
}

Value SelectHerosPosView::placement() const {
    Value map = makeTable();
    // Free points leave gaps in the map: heroes at indexes 1 and 4 give keys 2 and 5.
    for (size_t i = 0; i < kLayoutPoints; ++i)
        if (heroes_[i]) map.set(Value(static_cast<int64_t>(i + 1)), Value(*heroes_[i]));
    return map;
}

// --- Fire and close -----------------------------------------------------------------------------

void SelectHerosPosView::onFire() {
    const size_t count = placedCount();
    if (count == 0) {
        uieasy::showTip(langtool::getStr("need_heros_2_fight"));
        return;
    }
    const Value map = placement();
    const Value team = makeMap({{"heros", map}, {"plan", makeTable()}, {"posIds", map.deepCopy()}});
    // The message box may answer after the view is gone, so the callback holds it weakly and then
    // does nothing. The team is the one from the moment of the press.
    auto go = [weak = weakSelf(), team] {
        Ref<ViewBase> self = weak.lock();
        if (!self) return;
        uieasy::playSound(ui::SOUND_NAME["battle_start"]);
        static_cast<SelectHerosPosView&>(*self).launch(team);
    };
    // A lineup below the maximum asks first and goes on only through `yesCb`; a full one starts at
    // once.
    if (count < static_cast<size_t>(game::EMBATTLE_POS_MAX)) {
        Value params =
            makeMap({{"content", langtool::formatStr("select_heros_not_select_full",
                                                     std::to_string(game::EMBATTLE_POS_MAX))},
                     {"yesCb", Value::function([go](Args) {
                          go();
                          return Value();
                      })},
                     {"noCb", true}});
        uieasy::showMessageBox(params);
        return;
    }
    go();
}

// The device keeps one team for the dungeons, the arenas' attacks and the duel, and reads its
// id members as lists: the lineup goes there as its heroes in point order, with the points
// beside them.
Value SelectHerosPosView::deviceRecord(const Value& team) const {
    // Appending closes the gaps: {2 = 11, 5 = 12} becomes the list {11, 12}. Only `points` still
    // tells where they stood.
    Value ids = makeTable();
    for (const std::optional<int64_t>& hero : heroes_)
        if (hero) ids.asTable().append(Value(*hero));
    return makeMap({{"heros", ids},
                    {"plan", makeTable()},
                    {"posIds", ids.deepCopy()},
                    {"points", team.get("posIds").deepCopy()}});
}

void SelectHerosPosView::launch(const Value& team) {
    if (!store_) {
        logf(LogLevel::Warn, kTag, "instance {} has no team store: nothing is saved",
             instanceId_.describe());
        return;
    }
    // In save mode nothing is launched. The view closes once the save has succeeded; after a
    // refused one it stays open with the lineup intact.
    if (params_.get("isSave").truthy()) {
        store_->saveToServer(
            team,
            [weak = weakSelf()] {
                if (Ref<ViewBase> self = weak.lock()) self->onClose();
            },
            ReplyOwner(this));
        return;
    }
    // Calls saveToLocal directly because saveData would send a friendly duel's team to the server.
    // The launch does not wait for anything here.
    store_->saveToLocal(deviceRecord(team), [] {});
    launch_.choiceTeam = team.get("heros").deepCopy();
    launch_.posIds = team.get("posIds").deepCopy();
    launch_.choosePlan = makeTable();
    launch_.chioceZJTeam = makeTable();
    // The close callback goes on a copy, so launch_ stays free of it and a new press after a
    // refused start builds its context afresh.
    FightLaunchContext context = launch_;
    context.onClose2 = select_heros_battle::closeForLaunch(
        *this, [](ViewBase& v) { static_cast<SelectHerosPosView&>(v).removeForLaunch(); },
        params_.get("func2"));
    select_heros_battle::goFight(std::move(context));
}

void SelectHerosPosView::closeOnce(bool forLaunch) {
    // The back button, a save's reply and the launch can each ask to close. The flag is set before
    // func1 runs, so a func1 that closes the view again returns here at once.
    if (closed_) return;
    closed_ = true;
    list_->removeAllItems();
    entries_.clear();
    // func1 belongs to a plain close; on a launch it is skipped, and func2 runs through
    // closeForLaunch instead.
    if (!forLaunch) {
        const Value func1 = params_.get("func1");
        if (func1.isFunction()) func1.call({});
    }
    message::postMessage("select_heros_view_close");
    ViewBase::onClose();
}

void SelectHerosPosView::onClose() {
    closeOnce(false);
}

void SelectHerosPosView::removeForLaunch() {
    closeOnce(true);
}
