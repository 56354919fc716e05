/*
 * Carries a screen from its layout to its exit. construct_ loads the layout and binds its nodes,
 * then init runs onCreate and onInit_, which shows the layout, runs the queued functions and
 * starts the per-frame update if the view asked for it. That update drives the view's hook, its
 * scheduler and its cooperative task, and onExit stops all three. tearDown and rebuild empty and
 * refill the same view without constructing it again. Background captures and root-layer records
 * go through the process-wide stack host, which may be null.
 */
#include "mvc/view_base.h"

#include <algorithm>

#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "mvc/view_app.h"
#include "settings/display.h"
#include "utils/message.h"
#include "utils_ui/ui/screen.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/widget.h"

namespace {

// Not owned: whoever installs a host has to set null here before destroying it.
ViewStackHost* gHost = nullptr;

struct DarkLook {
    std::optional<engine::Color3B> tint;
    int opacity;
};

DarkLook darkLook(int type) {
    switch (type) {
        case 1:
            return {engine::Color3B{0, 0, 0}, 230};
        case 2:
            return {engine::Color3B{1, 15, 33}, 255};
        case 3:
            return {engine::Color3B{70, 26, 54}, 255};
        default:
            return {std::nullopt, 255};
    }
}

// The visible skeletal animations below the node, which a background capture leaves out.
void collectVisibleSkeletons(engine::Node& node, std::vector<Ref<engine::Node>>& out) {
    for (const Ref<engine::Node>& child : std::vector<Ref<engine::Node>>(node.getChildren())) {
        // Hidden skeletons are left out because setBgBlur makes every collected one visible again
        // after the capture.
        if (dynamic_cast<engine::SkeletonAnimation*>(child.get()) && child->isVisible()) {
            out.push_back(child);
        }
        collectVisibleSkeletons(*child, out);
    }
}

}  // namespace

ViewStackHost* viewStackHost() {
    return gHost;
}

void setViewStackHost(ViewStackHost* host) {
    gHost = host;
}

ViewBase::ViewBase() = default;
ViewBase::~ViewBase() = default;

// --- Construction ------------------------------------------------------------------------------

void ViewBase::construct_(const Construction& c) {
    app_ = c.app;
    // Both parents are held weakly, so this view keeps neither alive and getStackParent has to
    // test them.
    parent_ = WeakRef<engine::Node>(c.parent);
    stackParent_ = WeakRef<ViewBase>(c.stackParent);
    hasViewUpdate_ = c.hasViewUpdate;
    if (!c.layout.empty()) createResourceNode(c.layout);
    bindMisses_.clear();
    // While this is set, noteBindMiss collects names instead of logging, so one error lists all
    // the misses, for example "title, btnOk (of another kind)".
    binding_ = true;
    bindNodes();
    binding_ = false;
    if (!bindMisses_.empty()) {
        std::string list;
        for (const std::string& miss : bindMisses_)
            list += (list.empty() ? "" : ", ") + miss;
        throw ClientError(formatText("ViewBase: the layout \"%s\" lacks nodes the screen uses: %s",
                                     layoutName_, list));
    }
    onBeforeInit_();
}

engine::Node* ViewBase::findLayoutNode(std::string_view name) const {
    if (!resourceNode_) return nullptr;
    if (engine::Node* leaf = widgettool::member(*resourceNode_, name)) return leaf;
    return nodetool::get(*resourceNode_, name);
}

void ViewBase::noteBindMiss(std::string_view name, bool wrongType) {
    const std::string miss = std::string(name) + (wrongType ? " (of another kind)" : "");
    if (!binding_) {
        logf(LogLevel::Warn, "[ViewBase]", "{}: the layout \"{}\" has no node {}", viewName_,
             layoutName_, miss);
        return;
    }
    bindMisses_.push_back(miss);
}

ViewBase* ViewBase::onRebuildGetChildView(std::string_view nodeName) {
    return dynamic_cast<ViewBase*>(getChildByName(nodeName));
}

void ViewBase::onClose() {
    // This may release the last reference to the view, so a caller without its own must not touch
    // the view afterwards.
    removeFromParent();
}

engine::Node* ViewBase::getStackParent() const {
    // The view that opened this one wins over the node that holds it; once it is gone, the node
    // parent is used.
    if (ViewBase* s = stackParent_.get()) return s;
    return parent_.get();
}

engine::Node* ViewBase::getResourceNode(std::string_view childPath) const {
    if (!resourceNode_) return nullptr;
    if (childPath.empty()) return resourceNode_.get();
    return nodetool::get(*resourceNode_, childPath);
}

void ViewBase::createResourceNode(std::string_view layoutName) {
    // The old layout goes before the new one loads, so a failed load leaves the view with none.
    if (resourceNode_) {
        removeChild(resourceNode_.get());
        resourceNode_.reset();
    }
    Result<widgettool::UIWidget> loaded = widgettool::getWidgetFromFile(layoutName);
    if (!loaded || !loaded->root) {
        throw ClientError(
            formatText("ViewBase:createResourceNode() - load resouce node from file \"%s\" failed",
                       layoutName));
    }
    layoutName_ = std::string(layoutName);
    widgetJsonFiles_ = loaded->plists;
    resourceNode_ = loaded->root;
    resourceNode_->setName(std::string(kResNodeName));
    // Hidden until onInit_, so that onCreate can fill the widgets before they are seen.
    resourceNode_->setVisible(false);
    addChild(resourceNode_);
}

void ViewBase::showResourceNode(bool visible) {
    if (resourceNode_) resourceNode_->setVisible(visible);
}

// --- Initialisation ----------------------------------------------------------------------------

void ViewBase::onBeforeInit_() {
    // Defaults go in before the hook, so what onBeforeInit chooses stands.
    useInitTouchLayer_ = true;
    useParentAsBg_ = 0;
    useBgBlur_ = false;
    onBeforeInit();
}

ViewBase& ViewBase::init(std::vector<Value> args) {
    // Kept in the member because rebuild passes the same arguments to onCreate again.
    initArgs_ = std::move(args);
    onCreate(Args(initArgs_.data(), initArgs_.size()));
    // Tested after onCreate, which may therefore ask for the delay. The flag serves one init only,
    // and with it init returns before the layout is shown and the queued functions have run.
    if (initDelayOnStack_) {
        initDelayOnStack_ = false;
        engine::performWithDelay(
            *this, [this] { onInit_(); }, 0);
    } else {
        onInit_();
    }
    return *this;
}

void ViewBase::onInit_() {
    showResourceNode(true);
    // Copied: a function may add another.
    std::vector<std::function<void()>> fns = afterCreateFuncTb_;
    // A function added during this loop waits for the next onInit_. The list is not emptied here,
    // so rebuild runs its functions again.
    for (const auto& fn : fns)
        fn();
    if (hasViewUpdate_) enableUpdate();
    onWaitNewbieGuideOpenFlag();
}

bool ViewBase::onFirstInitFlag() {
    // rebuild leaves inited_ set, so work behind this test is done once in the view's life, not
    // once per rebuild.
    if (inited_) return false;
    inited_ = true;
    return true;
}

void ViewBase::addAfterCreateFunc(std::function<void()> fn) {
    afterCreateFuncTb_.push_back(std::move(fn));
}

void ViewBase::rebuild() {
    // Runs the same steps as init, but calls onInit_ at once whatever initDelayOnStack_ says, so
    // onRebuild finds the layout shown and the queued functions done.
    onCreate(Args(initArgs_.data(), initArgs_.size()));
    onInit_();
    setVisible(true);
    onRebuild();
}

void ViewBase::tearDown() {
    // The copy keeps the walk valid while removeChild changes the real list.
    const std::vector<Ref<engine::Node>> children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Node* child = it->get();
        if (auto* view = dynamic_cast<ViewBase*>(child)) {
            // A nested view is emptied but stays attached, so onRebuildGetChildView can still find
            // it by name.
            view->tearDown();
            continue;
        }
        // The layout has to stay: the nodes bound in construct_ belong to it, and rebuild does not
        // bind again.
        if (child == resourceNode_.get() || child->getName() == kShotNodeName) continue;
        removeChild(child);
    }
    onCleanup();
    if (resourceNode_) widgettool::clean(*resourceNode_);
    viewShowFlag_ = false;
}

// --- The per-frame update ----------------------------------------------------------------------

void ViewBase::enableUpdate() {
    // asyncFor calls this on views that may already be updating; the test keeps the hook from
    // being scheduled twice.
    if (updating_) return;
    updating_ = true;
    // The hook belongs to this node and goes with it.
    scheduleUpdate([this](double dt) { onUpdate_(dt); });
}

void ViewBase::disableUpdate() {
    updating_ = false;
    unscheduleUpdate();
}

void ViewBase::onUpdate_(double dt) {
    if (!updating_) return;
    if (hasViewUpdate_) onViewUpdate(dt);
    if (scheduler_) scheduler_->update(dt);
    if (asyncLoader_ && asyncLoader_->isRunning()) asyncLoader_->update(dt);
}

// --- Exit --------------------------------------------------------------------------------------

void ViewBase::onExit() {
    // The update, the messages and the schedules are cut off first, so none of them calls into a
    // view whose onViewCleanup has begun.
    disableUpdate();
    unRegMsg();
    viewUnSchedule();
    removeFromRootLayer_();
    removeChildByName(kSwallowLayerName);
    removeChildByName(kDarkBGLayerName);
    guard("ViewBase.onViewCleanup", [this] { onViewCleanup(); });
    captureScreenViewNames_.clear();
    onlyUseCaptureScreenViews_ = false;
    if (asyncLoader_) {
        // Gives the UI-task count back; the task's done callback does not run.
        if (asyncLoader_->isRunning()) asyncLoader_->overNoCallBack();
        asyncLoader_.reset();
    }
}

// --- Messages ----------------------------------------------------------------------------------

void ViewBase::regMsg(std::string_view name, MsgHandler handler) {
    hasRegMessage_ = true;
    // Registered under this view as the target, which lets unRegMsg drop all its handlers with one
    // call.
    message::regMessage(name, this,
                        [handler = std::move(handler)](ViewBase&, std::string_view n, Args args) {
                            handler(n, args);
                        });
}

void ViewBase::unRegMsg() {
    if (!hasRegMessage_) return;
    message::unRegTargetMessages(this);
    hasRegMessage_ = false;
}

// --- Schedules and the task --------------------------------------------------------------------

void ViewBase::viewUnSchedule(std::optional<Scheduler::Tag> tag) {
    if (!scheduler_) return;
    if (tag) {
        scheduler_->unSchedule(*tag);
    } else {
        scheduler_->unSchedulerAll();
    }
}

void ViewBase::asyncFor(AsyncLoad::Body task, AsyncLoad::DoneFn onDone, int budget,
                        int resumesPerFrame, StartPaused startPaused) {
    // One loader serves the view's tasks in turn; it gets the application object as the counter of
    // running UI tasks.
    if (!asyncLoader_) asyncLoader_ = std::make_unique<AsyncLoad>(app_);
    asyncLoader_->init(std::move(task), std::move(onDone), budget, AsyncLoad::Kind::Screen,
                       resumesPerFrame);
    if (startPaused == StartPaused::Yes) asyncLoader_->pause();
    // The loader advances only inside onUpdate_, so a view without a per-frame hook needs the
    // update switched on here. A paused task also waits for asyncStart.
    enableUpdate();
}

void ViewBase::asyncStart() {
    if (asyncLoader_) asyncLoader_->resume();
}

// --- Touch layers ------------------------------------------------------------------------------

Ref<engine::LayerColor> ViewBase::addSwallowTouchLayer(std::optional<SwallowTap> onTapOutside,
                                                       std::optional<ui::Color> colour,
                                                       UseColour useColour, TapSound sound) {
    engine::Color4B fill{0, 0, 0, 0};
    // The colour counts only when it is both given and asked for; otherwise the layer stays fully
    // transparent.
    if (useColour == UseColour::Yes && colour) fill = {colour->r, colour->g, colour->b, colour->a};
    SwallowTap tap;
    if (onTapOutside) {
        tap = std::move(*onTapOutside);
    } else {
        // The layer lives below the view, so the view outlives every tap on it.
        tap = SwallowTap([this] { onClose(); });
    }
    if (resourceNode_) {
        // Taps beside the dialog's widgets go through the layout's root to the layer.
        if (auto* w = dynamic_cast<engine::Widget*>(resourceNode_.get())) w->setTouchEnabled(false);
        // With cascading off, the zero opacity hides only the root's own picture and the widgets
        // on it stay visible.
        resourceNode_->setCascadeOpacity(engine::Cascade::Off);
        resourceNode_->setOpacity(0);
    }
    return nodetool::addSwallowTouchesLayer(*this, std::move(tap), fill, std::move(sound),
                                            std::string(kSwallowLayerName));
}

void ViewBase::cantTouchOnInit() {
    if (!useInitTouchLayer_) return;
    // Removing an earlier cover first means a repeated call restarts the blocking time instead of
    // stacking covers.
    removeChildByName(kInitTouchNodeName);
    auto cover = engine::Layout::create();
    cover->setAnchorPoint({0, 0});
    cover->setContentSize(gDisplay.newFrameSize);
    // The screen's corner, so the cover spans tall screens too.
    cover->setPosition(gDisplay.screenOriginRef);
    cover->setTouchEnabled(true);
    cover->setName(std::string(kInitTouchNodeName));
    addChild(cover, 1000);
    cover->runAction(engine::actions::sequence(
        {engine::actions::delay(kInitTouchBlockSeconds), engine::actions::removeSelf()}));
}

// --- Background picture, opening animation, dark background ------------------------------------

ViewBase* ViewBase::captureSource() const {
    ViewStackHost* host = viewStackHost();
    ViewBase* root = host ? host->getUIRoot() : nullptr;
    // Mode 2 goes straight to the root view. Otherwise the first with a layout wins, the stack
    // parent before the view on top of the stack, and the root is the last resort, with or without
    // a layout.
    if (useParentAsBg_ == 2) return root;
    ViewBase* source = dynamic_cast<ViewBase*>(getStackParent());
    if (source && source->getResourceNode()) return source;
    ViewBase* top = host ? host->getStackTopView() : nullptr;
    // This view is already on the stack; it is never its own background.
    if (top && top != this && top->getResourceNode()) return top;
    return root;
}

void ViewBase::setBgBlur(HideUntilShown hide) {
    if (useParentAsBg_ != 1 && useParentAsBg_ != 2) return;
    ViewBase* source = captureSource();
    if (!source || source == this) return;
    engine::Node* layout = source->getResourceNode();
    if (!layout) return;

    std::vector<engine::Node*> nodes{layout};
    // Both conditions are needed: with the flag set but no names added, the whole layout is
    // captured as usual. When only named nodes count, the layout still comes first in the list and
    // noCaptureFirstNode keeps it out of the picture.
    const bool onlyNamed =
        !source->captureScreenViewNames_.empty() && source->onlyUseCaptureScreenViews_;
    if (!onlyNamed) {
        if (engine::Node* bar = source->getChildByName(kTopUINodeName)) nodes.push_back(bar);
    }
    for (const std::string& path : source->captureScreenViewNames_) {
        if (engine::Node* n = nodetool::get(*source, path)) nodes.push_back(n);
    }

    // Nothing may return between hiding these and the loop that shows them again, or the source
    // view would lose its animations.
    std::vector<Ref<engine::Node>> skeletons;
    collectVisibleSkeletons(*layout, skeletons);
    for (const Ref<engine::Node>& s : skeletons)
        s->setVisible(false);

    removeChildByName(kShotNodeName);
    screentool::BackgroundOptions options;
    options.name = std::string(kShotNodeName);
    options.pos = engine::Vec2{gDisplay.border_left, gDisplay.border_down};
    options.anchor = {0, 0};
    // Far below the dark background's -1, so that layer lies over the picture and darkens it.
    options.zorder = -999;
    options.noCaptureFirstNode = onlyNamed;
    Ref<engine::Sprite> shot = screentool::captureForBackgroud(*this, nodes, options);
    if (shot && hide == HideUntilShown::Yes) shot->setVisible(false);

    for (const Ref<engine::Node>& s : skeletons)
        s->setVisible(true);
}

void ViewBase::addCaptureScreenView(std::string childPath) {
    captureScreenViewNames_.push_back(std::move(childPath));
}

void ViewBase::doEnterAni() {
    if (!resourceNode_) return;
    // Read before the scale is set to 0.5, so the animation ends at the layout's own size: a
    // layout scaled 0.8 grows from 0.5 to 0.8, with BackOut passing the target briefly before it
    // settles.
    const double sx = resourceNode_->getScaleX();
    const double sy = resourceNode_->getScaleY();
    resourceNode_->setScale(0.5);
    resourceNode_->setVisible(true);
    resourceNode_->runAction(
        engine::actions::ease(engine::actions::scaleTo(kEnterAniSeconds, sx, sy),
                              engine::Easing::of(engine::EasingKind::BackOut)));
}

std::optional<bool> ViewBase::showDarkBackGroundLayer_(bool visible, std::optional<int> type) {
    engine::Node* bg = getChildByName(kDarkBGLayerName);
    // The type matters only when the picture is first made; later calls reuse that picture and
    // change just its visibility. Without a type and without a picture the result is empty.
    if (visible && type && !bg) {
        Ref<engine::Node> picture = spritetool::create(kDarkBGPicture);
        if (picture) {
            const DarkLook look = darkLook(*type);
            // Centred on the design area, so the picture covers the whole screen.
            picture->setAnchorPoint({0.5, 0.5});
            picture->setPosition(gDisplay.designCenter);
            if (look.tint) picture->setColor(*look.tint);
            // The fade starts at half strength: type 1 goes from 115 to 230, the others from 127
            // to 255.
            picture->setOpacity(look.opacity / 2);
            picture->runAction(engine::actions::fadeTo(kDarkBGFadeSeconds, look.opacity));
            picture->setName(std::string(kDarkBGLayerName));
            addChild(picture, -1);
            bg = picture.get();
        }
    }
    if (!bg) return std::nullopt;
    bg->setVisible(visible);
    return visible;
}

// --- Root layers and the guide -----------------------------------------------------------------

ViewBase& ViewBase::addToRootLayer(std::string_view layerName) {
    if (layerName.empty()) return *this;
    // A view holds one root-layer record at a time, so the host gets the Remove for the old name
    // before the Add for the new one.
    removeFromRootLayer_();
    rootLayerName_ = std::string(layerName);
    if (ViewStackHost* host = viewStackHost())
        host->addRootLayerRecord(layerName, RootLayerChange::Add);
    return *this;
}

void ViewBase::removeFromRootLayer_() {
    if (!rootLayerName_) return;
    // The name is taken out and cleared before the host is called, so a second call, as from
    // onExit, finds nothing and each Add gets one Remove.
    const std::string name = std::move(*rootLayerName_);
    rootLayerName_.reset();
    if (ViewStackHost* host = viewStackHost())
        host->addRootLayerRecord(name, RootLayerChange::Remove);
}

void ViewBase::onWaitNewbieGuideOpenFlag() {
    // The flag turns true only after the delay; tearDown clears it and the onInit_ of a rebuild
    // starts the wait again.
    engine::performWithDelay(
        *this, [this] { viewShowFlag_ = true; }, kGuideFlagDelay);
}
