#pragma once
// ViewBase: the base class of every screen, dialog and panel; and ViewStackHost, what a screen
// asks of the view stack that made it.
//
// Model:
// - Construction (construct_, run by the view registry or the view stack right after the C++
//   constructor): the layout named by the screen class's own RESOURCE_FILENAME becomes the
//   hidden child "resNode"; the screen binds the nodes it uses (bindNodes: every name the layout
//   lacks is collected and reported as one error, which stops the construction); onBeforeInit
//   sets the presentation flags.
// - init(args) keeps the arguments, runs onCreate(args) and then completes the initialisation
//   (onInit_: the layout shows, the after-create functions run, the per-frame update starts when
//   the screen has onViewUpdate, and 0.25 s later the guide flag is set): at once, or in the next
//   frame for a view being stacked (initDelayOnStack_).
// - The per-frame update runs onViewUpdate, then the view's scheduler, then its cooperative task.
//   It is scheduled only when one of them is in use.
// - Exit (the view leaves the running scene), in this order: the update stops, the messages are
//   unregistered, the schedules end, the root-layer registration is withdrawn, the swallow layer
//   and the dark background go, onViewCleanup runs, and a running task ends without its done
//   callback, which gives its UI-task count back.
// - A stashed view is torn down (kept alive, stripped to its layout file's nodes, "shotNode" and
//   its child views) and later rebuilt: onCreate again with the same arguments, onInit_,
//   onRebuild. onCreate must therefore tolerate running again; onFirstInitFlag guards what may
//   happen only once.
// Everything a view starts (messages, schedules, its task, its delayed actions) belongs to it and
// ends with it. A callback that the view hands to a longer-lived service holds it weakly
// (weakSelf, or the view itself as the ReplyOwner of a server request), so a reply or timer that
// arrives after the view closed does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/task.h"
#include "utils/message.h"
#include "utils/scheduler.h"
#include "utils_ui/ui/asyncload.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/tap.h"

class ViewApp;
class ViewBase;

// The layout file of a screen class. The owner type ties the name to the class that declares it,
// so a subclass that declares none gets no layout instead of its base class's.
template <class Owner>
struct ResourceFile {
    std::string_view name;
};

enum class RootLayerChange { Add, Remove };

// What a screen asks of the view stack: the counts of views shown on the root layers, and the
// root and top views that a background capture falls back to. GameUI implements it.
class ViewStackHost {
public:
    virtual void addRootLayerRecord(std::string_view layerName, RootLayerChange change) = 0;
    virtual ViewBase* getUIRoot() const = 0;
    virtual ViewBase* getStackTopView() const = 0;

protected:
    ~ViewStackHost() = default;
};

// The view stack of the running client; null while there is none.
ViewStackHost* viewStackHost();
void setViewStackHost(ViewStackHost* host);

enum class UseColour { No, Yes };
enum class HideUntilShown { No, Yes };
enum class StartPaused { No, Yes };

class ViewBase : public engine::Node {
public:
    // The base class has no layout.
    static constexpr ResourceFile<ViewBase> RESOURCE_FILENAME{};

    // Child node names.
    static constexpr std::string_view kResNodeName = "resNode";
    static constexpr std::string_view kSwallowLayerName = nodetool::kSwallowLayerName;
    static constexpr std::string_view kInitTouchNodeName = "touchNodeOnInit";
    static constexpr std::string_view kShotNodeName = "shotNode";
    static constexpr std::string_view kDarkBGLayerName = "darkBGLayer_";
    static constexpr std::string_view kTopUINodeName = "topUI_";
    static constexpr std::string_view kDarkBGPicture = "datu_yq/yaan_bj.astc";

    static constexpr double kInitTouchBlockSeconds = 0.4;
    static constexpr double kGuideFlagDelay = 0.25;
    static constexpr double kEnterAniSeconds = 0.4;
    static constexpr double kDarkBGFadeSeconds = 0.15;

    ViewBase();
    ~ViewBase() override;
    const char* typeName() const override { return "ViewBase"; }

    // --- Construction -------------------------------------------------------------------------
    struct Construction {
        ViewApp* app = nullptr;
        engine::Node* parent = nullptr;
        ViewBase* stackParent = nullptr;
        std::string_view layout;  // empty: no layout
        bool hasViewUpdate = false;
    };
    // Runs once, right after the C++ constructor (mvc::makeView does both). A layout that does
    // not load, or a node that bindNodes names and the layout lacks, throws ClientError.
    void construct_(const Construction& c);

    // --- Hooks a screen class may define ------------------------------------------------------
    // Finds the nodes the screen uses (bind), once, after the layout is loaded.
    virtual void bindNodes() {}
    // Sets the presentation flags below.
    virtual void onBeforeInit() {}
    // The arguments of init; runs again on every rebuild.
    virtual void onCreate(Args args) { (void)args; }
    // Runs every frame once the initialisation completed (only screens that define it are
    // updated; the registry tells).
    virtual void onViewUpdate(double dt) { (void)dt; }
    virtual void onRebuild() {}
    // The stacked child view to restore after a stash; by default the child of that name.
    virtual ViewBase* onRebuildGetChildView(std::string_view nodeName);
    virtual void onViewCleanup() {}
    // Run by tearDown.
    virtual void onCleanup() {}
    // Removes the view from its parent; an overriding close does its own work first.
    virtual void onClose();
    // True while the view's own opening timeline still plays: a drive's still-wait waits for
    // its end (its 2 s cap counts from there), so a dump shows the settled screen.
    virtual bool isOpening() const { return false; }

    // --- Presentation flags (set in onBeforeInit; the view stack sets the last two) -----------
    // 0 keeps the layout of the view directly below drawn; any other value hides it; 1 and 2
    // also capture a background picture at push (1 from the stack parent, 2 from the root
    // view); 3 and 4 hide without a capture.
    int useParentAsBg_ = 0;
    // false turns off the 0.4 s touch block of cantTouchOnInit.
    bool useInitTouchLayer_ = true;
    // Set by many screens; the base class does not read it.
    bool useBgBlur_ = false;
    // The next init completes in the next frame.
    bool initDelayOnStack_ = false;
    // The position on the view stack (1 = lowest), 0 when not stacked.
    int stackIndex = 0;

    // --- Identity and structure ---------------------------------------------------------------
    ViewApp* getApp() const { return app_; }
    engine::Node* getRootParent() const { return parent_.get(); }
    // The stack parent, else the parent.
    engine::Node* getStackParent() const;
    void setViewName(std::string name) { viewName_ = std::move(name); }
    const std::string& getViewName() const { return viewName_; }
    // The layout root, or the node at the dotted child path inside it; null without one.
    engine::Node* getResourceNode(std::string_view childPath = {}) const;
    // Loads the layout as "resNode", replacing an earlier one; throws when it does not load.
    void createResourceNode(std::string_view layoutName);
    // Nothing without a layout.
    void showResourceNode(bool visible);
    // The sprite sheets the layout loaded.
    const std::vector<std::string>& widgetJsonFiles() const { return widgetJsonFiles_; }
    WeakRef<ViewBase> weakSelf() const { return WeakRef<ViewBase>(this); }

    // --- Initialisation -----------------------------------------------------------------------
    void onBeforeInit_();
    ViewBase& init(std::vector<Value> args = {});
    void onInit_();
    // True on its first call for the view, false afterwards.
    bool onFirstInitFlag();
    // Runs at every completion of the initialisation, the first and every rebuild.
    void addAfterCreateFunc(std::function<void()> fn);
    const std::vector<Value>& initArgs() const { return initArgs_; }
    // Re-creates a stashed view: onCreate with the last arguments, onInit_, shown, onRebuild.
    void rebuild();
    // Strips a view that is being stashed (see the model).
    void tearDown();

    // --- The per-frame update -----------------------------------------------------------------
    void enableUpdate();
    void disableUpdate();
    bool isUpdateEnabled() const { return updating_; }
    void onUpdate_(double dt);

    // --- Messages -----------------------------------------------------------------------------
    using MsgHandler = std::function<void(std::string_view name, Args args)>;
    // One handler per message name and view; the bus holds the view weakly.
    void regMsg(std::string_view name, MsgHandler handler);
    void unRegMsg();
    template <class... A>
    void postMsg(std::string_view name, A&&... args);
    bool hasRegMessage() const { return hasRegMessage_; }

    // --- Schedules ----------------------------------------------------------------------------
    // The callback returns void, bool or Value; an exact false ends it. Without a tag the
    // scheduler assigns the next negative one (-1, -2, ...). Returns the tag.
    template <class F>
    Scheduler::Tag viewSchedule(F&& callback, double interval = 1, double delay = 0,
                                std::optional<Scheduler::Tag> tag = {});
    // That callback, or every one without a tag.
    void viewUnSchedule(std::optional<Scheduler::Tag> tag = {});
    const Scheduler* scheduler() const { return scheduler_.get(); }

    // --- The cooperative task -----------------------------------------------------------------
    // A screen task (it holds the UI-task count while it runs) on the view's own loader,
    // advanced by the view's per-frame update.
    void asyncFor(AsyncLoad::Body task, AsyncLoad::DoneFn onDone = {}, int budget = 1,
                  int resumesPerFrame = 2, StartPaused startPaused = StartPaused::No);
    void asyncStart();
    // co_await asyncYeild() inside the task gives up the frame. NOTE: the client's spelling.
    static engine::FrameYield asyncYeild() { return engine::yieldFrame(); }
    const AsyncLoad* asyncLoader() const { return asyncLoader_.get(); }

    // --- Touch layers -------------------------------------------------------------------------
    // A full-screen layer under the view ("touchLayer_", z -1) that takes every touch around
    // the view's widgets: absent onTapOutside closes the view (onClose), SwallowTap::ignore()
    // swallows the tap, a function is called. The colour is used only with UseColour::Yes.
    Ref<engine::LayerColor> addSwallowTouchLayer(std::optional<SwallowTap> onTapOutside = {},
                                                 std::optional<ui::Color> colour = {},
                                                 UseColour useColour = UseColour::No,
                                                 TapSound sound = TapSound("close"));
    // A full-screen cover that takes touches for 0.4 s, unless useInitTouchLayer_ is false.
    void cantTouchOnInit();

    // --- Background picture, opening animation, dark background -------------------------------
    // Captures the view below (useParentAsBg_ 1 or 2 only) into "shotNode".
    void setBgBlur(HideUntilShown hide);
    void addCaptureScreenView(std::string childPath);
    void isOnlyCaptureScreenView(bool only) { onlyUseCaptureScreenViews_ = only; }
    void doEnterAni();
    // With visible and a type (0 to 3), creates the dark background when the view has none.
    // When the view has one: shows or hides it and gives visible; otherwise nothing.
    std::optional<bool> showDarkBackGroundLayer_(bool visible, std::optional<int> type = {});

    // --- Root layers and the guide ------------------------------------------------------------
    // Registers the view as shown on a root layer of the view stack; an empty name does nothing.
    ViewBase& addToRootLayer(std::string_view layerName);
    void removeFromRootLayer_();
    const std::optional<std::string>& rootLayerName() const { return rootLayerName_; }
    // Sets the guide flag 0.25 s after the initialisation; a screen that reports itself ready
    // later does nothing here and calls reportGuideReady.
    virtual void onWaitNewbieGuideOpenFlag();
    void reportGuideReady() { viewShowFlag_ = true; }
    // False until 0.25 s after the initialisation completed.
    bool waitNewbieGuideOpenFlag() const { return viewShowFlag_; }

protected:
    // Finds a node of the layout by leaf name or dotted path; a miss (or a node of another type)
    // is collected and reported when bindNodes returns, and logged as a warning elsewhere.
    template <class T = engine::Node>
    T* bind(std::string_view name);

    void onExit() final;

private:
    engine::Node* findLayoutNode(std::string_view name) const;
    void noteBindMiss(std::string_view name, bool wrongType);
    ViewBase* captureSource() const;

    ViewApp* app_ = nullptr;
    WeakRef<engine::Node> parent_;
    WeakRef<ViewBase> stackParent_;
    std::string viewName_;
    Ref<engine::Node> resourceNode_;
    std::string layoutName_;
    std::vector<std::string> widgetJsonFiles_;
    std::vector<std::string> bindMisses_;
    bool binding_ = false;  // within bindNodes
    bool hasViewUpdate_ = false;

    std::vector<Value> initArgs_;
    std::vector<std::function<void()>> afterCreateFuncTb_;
    bool inited_ = false;
    bool updating_ = false;
    bool hasRegMessage_ = false;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AsyncLoad> asyncLoader_;

    std::vector<std::string> captureScreenViewNames_;
    bool onlyUseCaptureScreenViews_ = false;
    std::optional<std::string> rootLayerName_;
    bool viewShowFlag_ = false;
};

// --- Template bodies ---------------------------------------------------------------------------

template <class... A>
void ViewBase::postMsg(std::string_view name, A&&... args) {
    message::postMessage(name, std::forward<A>(args)...);
}

template <class F>
Scheduler::Tag ViewBase::viewSchedule(F&& callback, double interval, double delay,
                                      std::optional<Scheduler::Tag> tag) {
    if (!scheduler_) scheduler_ = std::make_unique<Scheduler>();
    const Scheduler::Tag used =
        scheduler_->schedule(std::forward<F>(callback), interval, delay, tag);
    enableUpdate();
    return used;
}

template <class T>
T* ViewBase::bind(std::string_view name) {
    engine::Node* node = findLayoutNode(name);
    T* typed = dynamic_cast<T*>(node);
    if (!typed) noteBindMiss(name, node != nullptr);
    return typed;
}
