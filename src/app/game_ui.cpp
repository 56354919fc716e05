/*
 * Keeps one root view on screen, with a stack of further views as its children, inside a fixed set
 * of scene layers. closeUIRoot closes the old root, or stashes the city, before switchUI installs
 * the next one or brings the stash back. stackUI records a view's node name in uiStack_; the pop
 * comes from the view's own Exit event, through onStackViewExit, which then refreshes visibility,
 * touch layers, dark backgrounds, top bar and music. Delayed work that needs the object reaches it
 * through life_, whose pointer the destructor nulls. clean takes back the registrations the
 * constructor made.
 */
#include "app/game_ui.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/game_net.h"
#include "app/sdk_entry_points.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "battle/battle_data_check.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/touch_dispatcher.h"
#include "mvc/ui_module.h"
#include "mvc/view_app.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "settings/display.h"
#include "settings/gvars.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/widget.h"

// Set early in the constructor, so code that runs while the modules load can already see an object
// that is not complete yet.
GameUI* gGameUI = nullptr;

namespace {

constexpr std::string_view kTag = "[GameUI]";
// The user field of a stack touch layer that waits for its removal.
constexpr std::string_view kRemoveTicketField = "removeTicket_";

// Position 1 gives the suffix 2, position 2 gives 12, position 3 gives 22. The number is also the
// layer's z order. The name must depend on the position alone, since adding and removing both find
// the layer by it.
std::string stackTouchLayerName(int position) {
    return std::string(GameUI::kStackTouchLayerPrefix) + std::to_string(10 * (position - 1) + 2);
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

GameUI::GameUI(ViewApp& app, Hooks hooks)
    : app_(&app),
      scene_(&app.getScene()),
      hooks_(std::move(hooks)),
      life_(std::make_shared<GameUI*>(this)) {
    gGameUI = this;

    // The lowest layer also hosts what must not vanish with a root view: the hidden widget
    // templates and the delayed refresh of the top bar.
    baseLayer_ = engine::LayerColor::create({0, 0, 0, 255}, gDisplay.newFrameSize);
    baseLayer_->setName("baseLayer");
    scene_->addChild(baseLayer_, 0);

    auto layer = [this](const char* name, int z, engine::Vec2 at) {
        Ref<engine::Layer> l = engine::Layer::create();
        l->setName(name);
        l->setPosition(at);
        scene_->addChild(l, z);
        return l;
    };
    // The z values decide what covers what: screens at 1, then 999, 1000 and 1024, and the top
    // layer at 2048 over them all. The guide and top layers start at the scene's origin, the
    // others at the corner of the design area.
    viewLayer_ = layer("viewLayer", 1, gDisplay.designOrigin);
    juqingLayer_ = layer("juqingLayer", 999, gDisplay.designOrigin);
    guideLayer_ = layer("guideLayer", 1000, {0, 0});
    messageLayer_ = layer("messageLayer", 1024, gDisplay.designOrigin);
    topLayer_ = layer("topLayer", 2048, {0, 0});
    topLayer_->setVisible(false);

    // While shown, the top layer claims every touch the panels on it leave.
    Ref<engine::TouchListener> swallow = engine::TouchListener::create();
    swallow->setSwallowTouches(engine::Swallow::Yes);
    swallow->setHitArea(engine::HitArea::Anywhere);
    swallow->onTouchBegan = [](engine::Touch&) { return true; };
    engine::Director::instance().getTouchDispatcher().addListener(swallow, *topLayer_);

    setViewStackHost(this);
    try {
        if (developerAids()) addDeveloperAids();
        redDotManager_ = mvc::loadModule(kRedDotModule);
        redDotManager_->init();
        guideManager_ = mvc::loadModule(kGuideModule);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the two global pointers set above
        // are taken back by hand; they would otherwise point at a dead object.
        setViewStackHost(nullptr);
        gGameUI = nullptr;
        throw;
    }

    // These two registrations come after the loading that may throw, so a failed construction
    // leaves neither the net nor the SDK routes pointing here.
    if (gGameNet) gGameNet->setUi(&net_);
    sdkUiRoutes().setStackUI([life = Life(life_)](const std::string& name, const Value& options) {
        if (GameUI* ui = alive(life)) ui->stackUI(name, {options});
    });
}

GameUI::~GameUI() {
    // Runs before life_ is nulled, so the exit handlers of the views it closes still reach this
    // object. Closures that fire after the nulling find no object and return.
    if (!cleaned_) clean();
    *life_ = nullptr;
    // Another GameUI may have taken the global in the meantime; its pointer is left alone.
    if (gGameUI == this) gGameUI = nullptr;
}

void GameUI::addDeveloperAids() {
    auto outline = engine::DrawNode::create();
    const engine::Vec2 o = gDisplay.designOrigin;
    const double w = gDisplay.designSize.width;
    const double h = gDisplay.designSize.height;
    outline->drawPolygon({o, {o.x + w, o.y}, {o.x + w, o.y + h}, {o.x, o.y + h}}, {0, 0, 0, 0}, 2,
                         {0, 255, 0, 255});
    outline->setName("designArea");
    scene_->addChild(outline, 9999);

    // The test view is optional: without a registration only the outline is added. Its z of 9999
    // counts inside the view layer only, so it covers the screens but stays below the story,
    // guide, message and top layers, unlike the outline, which is a child of the scene.
    if (mvc::findView(kTestEntranceView)) {
        testUI_ = mvc::createRegisteredView(kTestEntranceView, app_, nullptr, nullptr);
        testUI_->setName(std::string(kTestEntranceView));
        testUI_->setViewName(std::string(kTestEntranceView));
        testUI_->init();
        testUI_->setPosition(gDisplay.screenOriginRef);
        viewLayer_->addChild(testUI_, 9999);
    }
}

// --- Creating views ----------------------------------------------------------------------------

Ref<ViewBase> GameUI::createView_(std::string_view name, engine::Node* parent, StackEntry entry) {
    // The new entry is not in uiStack_ yet, hence the plus one: over two stacked views it gets
    // position 3, a name ending in "..stack3" and z 30. The suffix lets the same view be stacked
    // twice and still be found by name. stackUI computes the position again after this call, so
    // nothing may be pushed in between. init is left to the caller.
    const int position = static_cast<int>(uiStack_.size()) + 1;
    std::string nodeName(name);
    ViewBase* stackParent = nullptr;
    if (entry == StackEntry::Yes) {
        nodeName += "..stack" + std::to_string(position);
        stackParent = getStackTopView();
    }
    Ref<ViewBase> view = mvc::createRegisteredView(name, app_, parent, stackParent);
    view->setName(std::move(nodeName));
    view->setViewName(std::string(name));
    view->setVisible(true);
    if (parent) {
        // Outside the stack the child count serves as z: a fifth child gets 4.
        const int z =
            entry == StackEntry::Yes ? 10 * position : static_cast<int>(parent->getChildrenCount());
        parent->addChild(view, z);
    }
    return view;
}

// The result must be tested before use and still needs its init call. Such a view is not in
// uiStack_ and has no pop handler, so closing it leaves the stack alone.
Ref<ViewBase> GameUI::createView(std::string_view name, engine::Node* parent) {
    // A part of a screen (the chat strip, a right panel) whose screen is not built: the caller
    // goes on without it.
    if (!viewBuilt(name)) return {};
    return createView_(name, parent, StackEntry::No);
}

// Builds a plain ViewBase around a layout without going through the view registry, so viewBuilt is
// not asked. The node name and the view name are the same here, the layout's name if none is
// given.
Ref<ViewBase> GameUI::createSimpleView(std::string_view layout, engine::Node* parent,
                                       std::string nodeName) {
    Ref<ViewBase> view = makeRef<ViewBase>();
    view->construct_({app_, parent, nullptr, layout, false});
    if (nodeName.empty()) nodeName = std::string(layout);
    view->setName(nodeName);
    view->setViewName(std::move(nodeName));
    if (parent) parent->addChild(view, static_cast<int>(parent->getChildrenCount()));
    return view;
}

// --- The root ----------------------------------------------------------------------------------

Ref<ViewBase> GameUI::switchUI(std::string_view name, ViewArgs args) {
    // The empty result means that nothing changed and args were dropped, so a caller cannot take
    // it for a view.
    if (uiRoot_ && uiRoot_->getViewName() == name) {
        logf(LogLevel::Info, kTag, "SwitchUI: {} is the root already", name);
        return {};
    }
    // Checked before anything is released, so a refused battle leaves a root that is still there
    // untouched. The battle data is the first argument; a switch without arguments skips the
    // check.
    if (name == kBattleView && !args.empty()) {
        if (auto checked = battle::checkBattleData(args[0]); !checked) {
            logf(LogLevel::Error, kTag, "SwitchUI: battle {} refused: {}",
                 args[0].get("battleId").describe(), checked.error().message);
            // A launch closes the city before it switches: bring it back, never an empty root.
            if (!uiRoot_) switchUI(kCityView);
            return {};
        }
    }
    const std::string previous = curViewName_.empty() ? "nil" : curViewName_;
    // Only the references are dropped here; onClose and the stashing are done by closeUIRoot. The
    // names in uiStack_ refer to children of the old root, so they go with it.
    uiRoot_.reset();
    uiStack_.clear();

    Ref<ViewBase> root;
    bool fromStash = false;
    // A stashed view is not initialised again and args are not used for it: it comes back with the
    // state it had. A switch to another name leaves the stash alone, which is how the city
    // outlasts a battle.
    if (stashUI_ && stashUI_->getViewName() == name) {
        root = std::move(stashUI_);
        stashUI_.reset();
        fromStash = true;
    } else {
        root = createView_(name, nullptr, StackEntry::No);
        root->init(std::move(args));
    }
    root->setVisible(true);
    viewLayer_->addChild(root);
    uiRoot_ = root;
    curViewName_ = std::string(name);

    if (name == kCityView) {
        if (!topUI_) {
            topUI_ = createView_(kTopUIView, nullptr, StackEntry::No);
            topUI_->init();
        } else if (TopBarView* bar = topUI()) {
            // Kept while the city was stashed: shown again as recorded for the root.
            bar->resetLastShow(SlideIn::No);
        }
        topUI_->setVisible(true);
    } else if (topUI_) {
        // The member is emptied before onClose, so code that runs during the close finds no top
        // bar, while the local reference keeps the view alive until the call returns.
        Ref<ViewBase> bar = std::move(topUI_);
        topUI_.reset();
        bar->onClose();
    }

    if (fromStash) {
        root->rebuild();
        // Positions are handed out afresh while the saved names are replayed: if the second of
        // three views is gone, the third moves to position 2. The pop handler captures its
        // position, so it has to be installed again for each view found.
        for (const std::string& nodeName : stashUIStack_) {
            ViewBase* child = root->onRebuildGetChildView(nodeName);
            if (!child) {
                logf(LogLevel::Warn, kTag, "SwitchUI: the stacked view {} is gone", nodeName);
                continue;
            }
            uiStack_.push_back(nodeName);
            const int position = static_cast<int>(uiStack_.size());
            child->stackIndex = position;
            child->cantTouchOnInit();
            installPopHandler(*child, position);
            child->rebuild();
        }
        engine::performWithDelay(
            *root,
            [life = Life(life_)] {
                if (GameUI* ui = alive(life)) {
                    ui->onlyShowStackUITopView();
                    ui->stackUITopViewDelayTouch();
                }
            },
            0);
    }
    logf(LogLevel::Info, kTag, "SwitchUI: {} --> {}, with Stash: {}", previous, name, fromStash);
    return root;
}

void GameUI::closeUIRoot() {
    if (!uiRoot_) return;
    // The city is taken off the scene but kept alive in stashUI_, so that switchUI can rebuild it;
    // any other root is closed for good.
    if (uiRoot_->getViewName() == kCityView) {
        logInfo(kTag, "closeUIRoot: the city view is stashed");
        stashUI_ = uiRoot_;
        // Copied before removeChild, because the exits triggered there run onStackViewExit, which
        // takes names off uiStack_, while switchUI needs the full list later.
        stashUIStack_ = uiStack_;
        stashUI_->setVisible(false);
        // The exit processing of the stacked views and the root runs here.
        viewLayer_->removeChild(stashUI_.get());
        stashUI_->tearDown();
        uiRoot_.reset();
        cityPlistFilesTb_.clear();
        // Walks the whole tree, not just the stacked views, since a view may sit below plain
        // nodes. cityPlistFilesTb_ ends up with the widget files of the stashed city and all views
        // inside it.
        std::function<void(engine::Node&)> collect = [&](engine::Node& node) {
            if (auto* view = dynamic_cast<ViewBase*>(&node))
                cityPlistFilesTb_.insert(view->widgetJsonFiles().begin(),
                                         view->widgetJsonFiles().end());
            for (const Ref<engine::Node>& child : node.getChildren())
                collect(*child);
        };
        collect(*stashUI_);
        return;
    }
    // The local reference holds the root until onClose returns. uiRoot_ is cleared only
    // afterwards, because the exit handlers of stacked views look up their siblings through it.
    Ref<ViewBase> root = uiRoot_;
    root->onClose();
    uiRoot_.reset();
}

// Throws in the gap between closeUIRoot and switchUI, when there is no root; rootIs answers false
// there instead.
const std::string& GameUI::getUIRootName() const {
    if (!uiRoot_) throw std::logic_error("getUIRootName without a root view");
    return uiRoot_->getViewName();
}

bool GameUI::rootIs(std::string_view name) const {
    return uiRoot_ && uiRoot_->getViewName() == name;
}

// --- The stack ---------------------------------------------------------------------------------

Ref<ViewBase> GameUI::stackUI(std::string_view name, ViewArgs args) {
    if (!uiRoot_) throw std::logic_error("stackUI without a root view: " + std::string(name));
    Ref<ViewBase> root = uiRoot_;
    // Made first: a name without a screen leaves the stack as it was.
    Ref<ViewBase> view = createView_(name, root.get(), StackEntry::Yes);
    const int position = static_cast<int>(uiStack_.size()) + 1;
    addStackTouchLayer(position);
    // Only the node name is stored; the view itself belongs to the root's children. A lookup by a
    // recorded name can therefore yield null, and the callers test for it.
    uiStack_.push_back(view->getName());
    view->stackIndex = position;
    view->cantTouchOnInit();
    installPopHandler(*view, position);
    logf(LogLevel::Info, kTag, "[UI Stack][PUSH]: {}, #uiStack: {}, ", name, uiStack_.size());

    view->initDelayOnStack_ = true;
    view->setBgBlur(HideUntilShown::Yes);
    // A raw pointer is enough for the closure below, because the action runs on this very view.
    ViewBase* self = view.get();
    // Before the entry's deferred onInit_, which init schedules on the same node after this.
    engine::performWithDelay(
        *view,
        [life = Life(life_), self] {
            GameUI* ui = alive(life);
            if (!ui) return;
            // The screens below stay as they were until this callback; hiding them and showing the
            // shot node happen together, so no frame falls between the two.
            ui->onlyShowStackUITopView();
            if (engine::Node* shot = self->getChildByName(ViewBase::kShotNodeName))
                shot->setVisible(true);
            message::postMessage("MsgViewOpen", ui->getUIStackTopIdx(), self->getViewName());
        },
        0);
    view->init(std::move(args));
    view->setVisible(true);
    return view;
}

// The layer for position 2 gets z 12, between the first view at 10 and the second at 20, so
// touches the upper view leaves do not reach the lower one.
void GameUI::addStackTouchLayer(int position) {
    const std::string name = stackTouchLayerName(position);
    // Clearing the ticket cancels the pending removal: the timer compares its number with an empty
    // value and leaves the layer in place.
    if (engine::Node* existing = uiRoot_->getChildByName(name)) {
        // A pop at this position less than 0.35 s ago: the layer stays.
        existing->setUserField(kRemoveTicketField, Value());
        return;
    }
    Ref<engine::LayerColor> layer = nodetool::addSwallowTouchesLayer(
        *uiRoot_, SwallowTap::ignore(), {0, 0, 0, 0}, TapSound(), name);
    layer->setLocalZOrder(10 * (position - 1) + 2);
}

// The names are captured as copies, since the handler runs while the view is leaving. Calling this
// again with another position, as switchUI does for a stashed stack, replaces what the view
// reports on exit.
void GameUI::installPopHandler(ViewBase& view, int position) {
    view.setEventHandler([life = Life(life_), position, nodeName = view.getName(),
                          viewName = view.getViewName()](engine::Node&, engine::NodeEvent event) {
        if (event != engine::NodeEvent::Exit) return;
        if (GameUI* ui = alive(life)) ui->onStackViewExit(position, nodeName, viewName);
    });
}

void GameUI::onStackViewExit(int position, const std::string& nodeName,
                             const std::string& viewName) {
    // Example: views 1, 2 and 3 are stacked and 1 exits. The names of 3 and 2 are popped first,
    // each before its view is closed, so their own exits arrive with a position above the current
    // size and are merely logged. Then position 1 equals the size and the real pop runs once, for
    // all three.
    const auto size = [this] { return static_cast<int>(uiStack_.size()); };
    const int closedTop = size();
    if (position < size()) {
        while (size() > position) {
            const std::string upper = uiStack_.back();
            uiStack_.pop_back();
            logf(LogLevel::Warn, kTag, "[UI Stack] {} closes with {}, which lay below it", upper,
                 nodeName);
            // With a root that is no longer running, the upper views are only taken off the list
            // and not closed one by one; a city on its way into the stash needs them later.
            if (uiRoot_ && uiRoot_->isRunning()) {
                if (ViewBase* view = stackView(upper)) view->onClose();
            }
        }
    }
    if (position == size()) {
        uiStack_.pop_back();
        if (topUI_) {
            const bool listed = ui::isNoCityAniView(viewName);
            // Scheduled on the base layer, because the closing view is leaving and could not carry
            // the action. The bar is looked up again when it fires, as a root switch may have
            // removed it.
            engine::performWithDelay(
                *baseLayer_,
                [life = Life(life_), slide = listed ? SlideIn::No : SlideIn::Yes] {
                    GameUI* ui = alive(life);
                    if (TopBarView* bar = ui ? ui->topUI() : nullptr) bar->resetLastShow(slide);
                },
                0);
        }
        // The layers of the entries that closed with this one go too: left behind, they would
        // cover the root for good.
        for (int p = position; p <= closedTop; ++p)
            removeStackTouchLayerLater(p);
        // From here on the calls read uiStack_, so they must follow the pop: they work on the view
        // that has just become the top, or on the root if the stack is empty.
        onlyShowStackUITopView();
        stackUITopViewDelayTouch();
        resetLastDarkBGLayerShow();
        onBack2CityPlayMusic();
        message::postMessage("MsgViewClose", getUIStackTopIdx(), viewName);
    }
    logf(LogLevel::Info, kTag, "[UI Stack][POP]: {}, stackIndex: {} , #uiStack: {}", viewName,
         position, uiStack_.size());
}

void GameUI::removeStackTouchLayerLater(int position) {
    if (!uiRoot_) return;
    const std::string layerName = stackTouchLayerName(position);
    engine::Node* layer = uiRoot_->getChildByName(layerName);
    if (!layer) return;
    // The newest ticket wins. If a layer is popped with ticket 7, reused, and popped again with
    // ticket 8, the first timer finds 8 and does nothing; the second one removes the layer, which
    // so gets its full linger time.
    const int64_t ticket = ++touchLayerTicket_;
    layer->setUserField(kRemoveTicketField, ticket);
    ViewBase* root = uiRoot_.get();
    engine::performWithDelay(
        *root,
        [root, layerName, ticket] {
            engine::Node* l = root->getChildByName(layerName);
            if (l && l->getUserField(kRemoveTicketField) == Value(ticket)) l->removeFromParent();
        },
        kStackTouchLayerLinger);
}

// Gives null without a root, for a name that is gone, and for a child that is not a view.
ViewBase* GameUI::stackView(const std::string& nodeName) const {
    if (!uiRoot_) return nullptr;
    return dynamic_cast<ViewBase*>(uiRoot_->getChildByName(nodeName));
}

ViewBase* GameUI::getStackTopView() const {
    if (uiStack_.empty()) return nullptr;
    return stackView(uiStack_.back());
}

// Positions count from 1 at the bottom, as in stackIndex; anything outside the stack gives null.
ViewBase* GameUI::getStackViewByIdx(int position) const {
    if (position < 1 || position > static_cast<int>(uiStack_.size())) return nullptr;
    return stackView(uiStack_[static_cast<size_t>(position - 1)]);
}

ViewBase* GameUI::getStackViewByName(std::string_view name) const {
    // Searched from the top, so of two entries with the same view name the upper one is returned.
    for (auto it = uiStack_.rbegin(); it != uiStack_.rend(); ++it) {
        ViewBase* view = stackView(*it);
        if (view && view->getViewName() == name) return view;
    }
    return nullptr;
}

bool GameUI::isTheViewInTop(std::string_view name) const {
    if (name.empty()) return false;
    ViewBase* top = getStackTopView();
    return top && top->getViewName() == name;
}

void GameUI::closeAllStackUI() {
    // Works on a copy, because every close may pop names from uiStack_. Going from the top down
    // keeps each close a simple pop of the last entry.
    const std::vector<std::string> names = uiStack_;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // A lower view's pop may have closed it already.
        if (ViewBase* view = stackView(*it); view && view->getParent()) view->onClose();
    }
}

void GameUI::onlyShowStackUITopView() {
    if (!uiRoot_) return;
    if (uiStack_.empty()) {
        uiRoot_->showResourceNode(true);
        return;
    }
    // Each level is decided by its direct neighbour above: it is shown if that view's
    // useParentAsBg_ is 0 and hidden otherwise. With A, B, C stacked, 1 on C and 0 on A and B, B
    // is hidden while A and the root are shown. An entry whose view is missing is skipped, and the
    // last view found keeps counting as the neighbour.
    ViewBase* above = getStackTopView();
    if (above) above->showResourceNode(true);
    for (int i = static_cast<int>(uiStack_.size()) - 1; i >= 1; --i) {
        ViewBase* view = getStackViewByIdx(i);
        if (!view) continue;
        view->showResourceNode(!above || above->useParentAsBg_ == 0);
        above = view;
    }
    uiRoot_->showResourceNode(!above || above->useParentAsBg_ == 0);
}

// Gives a view uncovered by a pop the same cantTouchOnInit call as a freshly stacked one.
void GameUI::stackUITopViewDelayTouch() {
    if (ViewBase* top = getStackTopView()) top->cantTouchOnInit();
}

void GameUI::onBack2CityPlayMusic() {
    if (!uiStack_.empty() || !rootIs(kCityView)) return;
    if (GVARS.lastPalyMusic == ui::MUSIC_NAME["city"]) return;
    // The conditions are tested again when the delay is over, since a view may have been stacked
    // or the root switched meanwhile; the city music would then start over another screen.
    engine::performWithDelay(
        *uiRoot_,
        [life = Life(life_)] {
            GameUI* ui = alive(life);
            if (!ui || !ui->uiStack_.empty() || !ui->rootIs(kCityView)) return;
            if (ui->hooks_.playMusic) ui->hooks_.playMusic(ui::MUSIC_NAME["city"]);
        },
        kCityMusicDelay);
}

// --- Dark backgrounds --------------------------------------------------------------------------

void GameUI::hideAllDarkBGLayer() {
    for (int i = 1; i <= getUIStackTopIdx(); ++i) {
        if (ViewBase* view = getStackViewByIdx(i)) view->showDarkBackGroundLayer_(false);
    }
    for (engine::Layer* layer : {topLayer_.get(), messageLayer_.get(), guideLayer_.get()}) {
        // Loops over a copy of the child list, so a call that adds or removes children cannot
        // disturb the iteration.
        for (const Ref<engine::Node>& child : std::vector<Ref<engine::Node>>(layer->getChildren()))
            if (auto* view = dynamic_cast<ViewBase*>(child.get()))
                view->showDarkBackGroundLayer_(false);
    }
}

bool GameUI::otherRootLayerShowDarkBGLayer(std::optional<int> type) {
    // Highest layer first, matching the z order of the scene. If both the message and the guide
    // layer are counted, only the message layer is scanned.
    const std::pair<std::string_view, engine::Layer*> order[] = {
        {kTopLayerName, topLayer_.get()},
        {kMessageLayerName, messageLayer_.get()},
        {kGuideLayerName, guideLayer_.get()},
    };
    for (const auto& [name, layer] : order) {
        if (rootLayerCount(name) <= 0) continue;
        const std::vector<Ref<engine::Node>> children = layer->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* view = dynamic_cast<ViewBase*>(it->get());
            if (!view) continue;
            // With a type, the uppermost view gets the background unconditionally; without one,
            // each view is asked in turn until one reports that it has shown its own.
            if (type) {
                view->showDarkBackGroundLayer_(true, type);
                return true;
            }
            if (view->showDarkBackGroundLayer_(true)) return true;
        }
        // Only the first counted layer is scanned.
        return false;
    }
    return false;
}

void GameUI::showUniqueDarkBGLayer(int type) {
    // Everything is hidden first, so at most one dark background is left: on a counted root layer
    // if one takes it, otherwise on the top stacked view.
    hideAllDarkBGLayer();
    if (otherRootLayerShowDarkBGLayer(type)) return;
    if (ViewBase* top = getStackTopView()) top->showDarkBackGroundLayer_(true, type);
}

void GameUI::resetLastDarkBGLayerShow() {
    hideAllDarkBGLayer();
    if (otherRootLayerShowDarkBGLayer(std::nullopt)) return;
    // Unlike showUniqueDarkBGLayer, this goes down the stack until a view accepts, as the top view
    // may have no background of its own to show.
    for (int i = getUIStackTopIdx(); i >= 1; --i) {
        ViewBase* view = getStackViewByIdx(i);
        if (view && view->showDarkBackGroundLayer_(true)) return;
    }
}

void GameUI::addRootLayerRecord(std::string_view layerName, RootLayerChange change) {
    // A count per layer name, raised and lowered in pairs. The entry is erased at 0, and a removal
    // without a record is ignored, so a count never goes negative. otherRootLayerShowDarkBGLayer
    // skips layers without a record.
    auto it = curTopRootLayerTb_.find(layerName);
    if (change == RootLayerChange::Add) {
        if (it == curTopRootLayerTb_.end()) {
            curTopRootLayerTb_.emplace(std::string(layerName), 1);
        } else {
            ++it->second;
        }
        return;
    }
    if (it == curTopRootLayerTb_.end()) return;
    if (--it->second <= 0) curTopRootLayerTb_.erase(it);
}

int GameUI::rootLayerCount(std::string_view layerName) const {
    auto it = curTopRootLayerTb_.find(layerName);
    return it == curTopRootLayerTb_.end() ? 0 : it->second;
}

// --- The top layer -----------------------------------------------------------------------------

void GameUI::enableTopLayerSwallow(std::string_view counter, TopLayerHold hold, ResetCount reset) {
    // Each requester has its own counter, so one cannot release another's hold: with one counter
    // at 2 and another at 1, resetting the first still leaves the layer shown. A reset takes
    // precedence over hold.
    auto it = topLayerCountTb_.find(counter);
    if (it == topLayerCountTb_.end()) it = topLayerCountTb_.emplace(std::string(counter), 0).first;
    if (reset == ResetCount::Yes) {
        it->second = 0;
    } else if (hold == TopLayerHold::Hold) {
        ++it->second;
    } else {
        // A stray release must not cancel the hold of the next request.
        it->second = std::max(0, it->second - 1);
    }
    const bool show = std::any_of(topLayerCountTb_.begin(), topLayerCountTb_.end(),
                                  [](const auto& entry) { return entry.second > 0; });
    topLayer_->setVisible(show);
    logf(LogLevel::Debug, "[----]", "enableTopLayerSwallow enable: {}, show: {}",
         hold == TopLayerHold::Hold, show);
}

int GameUI::topLayerCount(std::string_view counter) const {
    auto it = topLayerCountTb_.find(counter);
    return it == topLayerCountTb_.end() ? 0 : it->second;
}

// --- Reload ------------------------------------------------------------------------------------

void GameUI::reload() {
    if (hooks_.reloadGame) {
        hooks_.reloadGame();
    } else {
        logWarn(kTag, "reloadGame is not installed");
    }
}

// --- Shared widget templates -------------------------------------------------------------------

void GameUI::addCommonUIResourceNode() {
    // A repeated call first drops the old templates, so it serves to load them anew. A layout that
    // fails to load is left out, and getCommonUINode then answers with an empty reference for it.
    for (auto& [name, node] : commonUI_)
        node->removeFromParent();
    commonUI_.clear();
    for (std::string_view name : kCommonUILayouts) {
        Result<widgettool::UIWidget> loaded = widgettool::getWidgetFromFile(name);
        if (!loaded || !loaded->root) {
            logf(LogLevel::Error, kTag, "the widget template {} does not load", name);
            continue;
        }
        loaded->root->setVisible(false);
        baseLayer_->addChild(loaded->root, -99);
        commonUI_.emplace(std::string(name), loaded->root);
    }
}

Ref<engine::Node> GameUI::getCommonUINode(std::string_view layoutName,
                                          std::string_view nodeName) const {
    auto it = commonUI_.find(layoutName);
    if (it == commonUI_.end()) return {};
    // Hands out a copy without a parent, so callers can change and place it while the template
    // stays as loaded.
    return copyOfNode(*it->second, nodeName);
}

Ref<engine::Node> GameUI::copyOfNode(const engine::Node& templateRoot, std::string_view nodeName) {
    // The widget's own member names are tried first, then the general node lookup; if both fail
    // the result is empty.
    engine::Node* found = widgettool::member(templateRoot, nodeName);
    if (!found) found = nodetool::get(templateRoot, nodeName);
    return found ? found->clone() : Ref<engine::Node>();
}

// --- Clean-up ----------------------------------------------------------------------------------

void GameUI::clean() {
    // Makes a second call harmless, for instance when the destructor follows an explicit clean.
    if (cleaned_) return;
    if (uiRoot_) {
        // The root closes first, while the stack, the top bar and the layers still exist, because
        // the exit handlers of its stacked views use them.
        Ref<ViewBase> root = uiRoot_;
        root->onClose();
        uiRoot_.reset();
    }
    for (engine::Layer* layer : {viewLayer_.get(), guideLayer_.get(), messageLayer_.get(),
                                 topLayer_.get(), juqingLayer_.get()})
        layer->removeAllChildren();
    // The helper views (the reconnect waiter, the start-up preload) would outlive this client
    // with their schedules and tasks; the templates stay with the old scene.
    for (const Ref<engine::Node>& child :
         std::vector<Ref<engine::Node>>(baseLayer_->getChildren())) {
        if (dynamic_cast<ViewBase*>(child.get())) child->removeFromParent();
    }
    cleaned_ = true;
    uiStack_.clear();
    curViewName_.clear();
    net_.clean();
    topLayerCountTb_.clear();
    topLayer_->setVisible(false);
    curTopRootLayerTb_.clear();
    // The managers go after the views have been removed, so views can still reach them while they
    // exit.
    redDotManager_.reset();
    guideManager_.reset();
    juqingSington_.reset();
    stashUI_.reset();
    stashUIStack_.clear();
    topUI_.reset();
    testUI_.reset();
    // The host is cleared only if it is still this object, so a successor that has registered
    // itself stays in place.
    if (viewStackHost() == this) setViewStackHost(nullptr);
    if (gGameNet) gGameNet->setUi(nullptr);
    sdkUiRoutes().setStackUI({});
}
