#pragma once
// GameUI: the screen manager. It owns the fixed layers of the main scene, the root view (the
// login screen, the city hub or the battle screen), the stack of views pushed over the root, the
// stash that keeps the city alive while a battle is the root, the top currency bar, the dark
// backgrounds behind dialogs and the touch-blocking counters of the top layer; the panels
// between the server link and the player (server errors, reconnection, the connecting indicator,
// the error panels: its network side, NetPanels in app/net_ui.h, offered under the same names);
// and the shared widget templates.
//
// Model:
// - Layers, children of the main scene: base 0 (the black backdrop, helper views, the hidden
//   templates), view 1 (the root; stacked views are the root's children), story 999, guide
//   1000, message 1024 and top 2048. The view, story and message layers sit at the design
//   origin. The top layer shows while any of its counters is above 0 and then swallows every
//   touch that the panels on it do not take.
// - Screens are made only by view name (mvc/view_registry.h). switchUI sets the root (the caller
//   first closes the old one with closeUIRoot); stackUI pushes a view. Entry n is the root's
//   child "<name>..stack<n>" at z 10n, over its touch-blocking layer
//   "stack_touch_layer_<10(n-1)+2>". One frame after a push the visibility is recomputed, the
//   captured background shows and "MsgViewOpen"(stack size, name) is posted, before the entry's
//   deferred onInit_.
// - Pop: when entry n leaves the scene, the entries above it close first, silently; then entry
//   n pops: visibility, a fresh touch block for the new top, the dark background, the top bar,
//   the city music and "MsgViewClose"(stack size, name). Its touch layer goes 0.35 s later
//   unless a push at that position takes it over first.
// - Closing the city root stashes it (its exit processing runs, then tearDown); a switchUI back
//   to the city rebuilds it and its stacked views in their old order.
// Every callback that the manager leaves on a node or hands to the server link checks that this
// manager still lives: a reload replaces it while its old scene lingers.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/net_ui.h"
#include "app/top_bar_view.h"
#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

class ViewApp;
class UiModule;

namespace engine {
class Layer;
class LayerColor;
class Scene;
}  // namespace engine

using ViewArgs = std::vector<Value>;

enum class TopLayerHold { Release, Hold };

class GameUI final : public ViewStackHost {
public:
    // View names the manager knows.
    static constexpr std::string_view kLoginView = "login.view";
    static constexpr std::string_view kCityView = "city.view";
    static constexpr std::string_view kBattleView = "battle.view";
    static constexpr std::string_view kTopUIView = "city.topui";
    static constexpr std::string_view kMessageBoxView = "common.message_box";
    static constexpr std::string_view kErrorBoxView = "common.error_box";
    static constexpr std::string_view kRedDotModule = "common.red_dot_manager";
    static constexpr std::string_view kGuideModule = "common.newbie_guide";
    static constexpr std::string_view kTestEntranceView = "zztests.entrance_view";

    // Root-layer names and top-layer counters.
    static constexpr std::string_view kTopLayerName = "topLayer";
    static constexpr std::string_view kMessageLayerName = "messageLayer";
    static constexpr std::string_view kGuideLayerName = "guideLayer";

    static constexpr std::string_view kStackTouchLayerPrefix = "stack_touch_layer_";
    static constexpr double kStackTouchLayerLinger = 0.35;
    static constexpr double kCityMusicDelay = 0.5;

    // The shared widget templates, loaded by addCommonUIResourceNode.
    static constexpr std::string_view kCommonUILayouts[] = {
        "ui_common_ui",   "ui_tips_item",  "ui_tips_hero",     "ui_tips_guild",
        "ui_tips_player", "ui_tips_other", "ui_tips_gem_suit", "ui_other",
    };

    // What start-up and the UI kit give the manager.
    struct Hooks {
        // Rebuilds the client (start-up's reloadGame): the OK of fatal errors and of the last
        // reconnect panel.
        std::function<void()> reloadGame;
        // The UI kit's background music, for the music of the return to the city.
        std::function<void(std::string_view musicName)> playMusic;
    };

    // Stores the instance in gGameUI, builds the layers, loads the red-dot manager and the guide
    // manager, and becomes the view stack of the screens, the server link's panels and the SDK's
    // view opener.
    explicit GameUI(ViewApp& app, Hooks hooks = {});
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    // --- Layers -------------------------------------------------------------------------------
    engine::LayerColor& baseLayer() const { return *baseLayer_; }
    engine::Layer& viewLayer() const { return *viewLayer_; }
    engine::Layer& juqingLayer() const { return *juqingLayer_; }
    engine::Layer& guideLayer() const { return *guideLayer_; }
    engine::Layer& messageLayer() const { return *messageLayer_; }
    engine::Layer& topLayer() const { return *topLayer_; }
    ViewApp& getApp() const { return *app_; }

    // --- The root and the stack ---------------------------------------------------------------
    // Makes the view the root and returns it; nothing when a root of that name is shown. A name
    // without a screen throws ClientError "view:'<module>' not found:". A battle record (the
    // battle view's first argument) that the engine cannot fight as written starts no battle:
    // the refusal is logged and the root stays as it is.
    Ref<ViewBase> switchUI(std::string_view name, ViewArgs args = {});
    // Closes the root; the city is stashed instead.
    void closeUIRoot();
    // Creates the view, pushes it over the root and initialises it with the arguments. Needs a
    // root; a name without a screen throws and pushes nothing.
    Ref<ViewBase> stackUI(std::string_view name, ViewArgs args = {});
    // Creates the view, named and shown, on top of the parent when one is given; not initialised.
    // A name without a screen gives null and a warning (viewBuilt of app/uieasy_link.h).
    Ref<ViewBase> createView(std::string_view name, engine::Node* parent = nullptr);
    // A bare view showing that layout (none when empty); the node name defaults to the layout's.
    Ref<ViewBase> createSimpleView(std::string_view layout = {}, engine::Node* parent = nullptr,
                                   std::string nodeName = {});

    ViewBase* getUIRoot() const override { return uiRoot_.get(); }
    // The root's view name; a programming error (std::logic_error) without a root.
    const std::string& getUIRootName() const;
    int getUIStackTopIdx() const { return static_cast<int>(uiStack_.size()); }
    ViewBase* getStackTopView() const override;
    // Position 1 is the lowest.
    ViewBase* getStackViewByIdx(int position) const;
    // The topmost stacked view of that view name.
    ViewBase* getStackViewByName(std::string_view name) const;
    bool isTheViewInTop(std::string_view name) const;
    // Topmost first; each close pops.
    void closeAllStackUI();

    const std::string& curViewName() const { return curViewName_; }
    const std::vector<std::string>& uiStack() const { return uiStack_; }
    ViewBase* stashUI() const { return stashUI_.get(); }
    const std::vector<std::string>& stashUIStack() const { return stashUIStack_; }
    // The sprite sheets of the stashed city and its descendants, kept when frames are purged.
    const std::set<std::string>& cityPlistFilesTb() const { return cityPlistFilesTb_; }
    // The top currency bar; null while the city is not the root.
    TopBarView* topUI() const { return dynamic_cast<TopBarView*>(topUI_.get()); }

    // --- Dark backgrounds and root layers -----------------------------------------------------
    // Hides every dark background and shows one of the type (0 to 3) behind the topmost dialog.
    void showUniqueDarkBGLayer(int type = 0);
    // Hides every dark background and shows again the topmost one that still exists.
    void resetLastDarkBGLayerShow();
    void addRootLayerRecord(std::string_view layerName, RootLayerChange change) override;
    int rootLayerCount(std::string_view layerName) const;

    // --- The top layer ------------------------------------------------------------------------
    // Raises or lowers one counter (never below 0; ResetCount::Yes sets it to 0); the top layer
    // shows while any counter is above 0.
    void enableTopLayerSwallow(std::string_view counter, TopLayerHold hold,
                               ResetCount reset = ResetCount::No);
    int topLayerCount(std::string_view counter) const;

    // --- Server errors, reconnection, the indicator, the error panels (NetPanels) -------------
    // The server link talks to NetPanels directly; screens reach it through these names.
    void onServerError(std::optional<int64_t> code, const std::optional<std::string>& message) {
        net_.onServerError(code, message);
    }
    void showReconnectPanel(std::string_view reason) { net_.showReconnectPanel(reason); }
    void doReconnect() { net_.doReconnect(); }
    void showConnecting() { net_.showConnecting(); }
    void hideConnecting(ResetCount reset) { net_.hideConnecting(reset); }
    void showHttpNetError(std::optional<std::string> text, std::function<void()> onOk) {
        net_.showHttpNetError(std::move(text), std::move(onOk));
    }
    Ref<ViewBase> showErrorMessagePanel(Value options = Value(),
                                        std::function<void()> onClosed = {}) {
        return net_.showErrorMessagePanel(std::move(options), std::move(onClosed));
    }
    Ref<ViewBase> showErrorPanel(std::string text, std::function<void()> onOk = {}) {
        return net_.showErrorPanel(std::move(text), std::move(onOk));
    }
    const std::string& lastPanelText() const { return net_.lastPanelText(); }
    bool isForceReload() const { return net_.isForceReload(); }
    bool isReconnectPanelShowing() const { return net_.isReconnectPanelShowing(); }
    engine::Node* connectingNode() const { return net_.connectingNode(); }
    int connectingShowCount() const { return net_.connectingShowCount(); }

    // --- Shared widget templates --------------------------------------------------------------
    // Loads the templates hidden onto the base layer, replacing an earlier set.
    void addCommonUIResourceNode();
    // A clone of a template's leaf of that name, else of the node at that child path; null for a
    // layout that is no template or a node it lacks.
    Ref<engine::Node> getCommonUINode(std::string_view layoutName, std::string_view nodeName) const;
    // A fresh copy of a node of a loaded template: the member of that name, else the node at
    // that dotted path; null when there is neither.
    static Ref<engine::Node> copyOfNode(const engine::Node& templateRoot,
                                        std::string_view nodeName);

    // --- Modules of the common screens --------------------------------------------------------
    UiModule* redDotManager() const { return redDotManager_.get(); }
    UiModule* guideManager() const { return guideManager_.get(); }
    // The story dialogue panel, made on the story layer by the UI kit on first use.
    engine::Node* juqingSington() const { return juqingSington_.get(); }
    void setJuqingSington(Ref<engine::Node> panel) { juqingSington_ = std::move(panel); }
    ViewBase* testUI() const { return testUI_.get(); }

    // Rebuilds the client through the reloadGame hook (the OK of fatal errors, of the last
    // reconnect panel, and of a city that cannot be built).
    void reload();
    // Whether the root is the view of that name.
    bool rootIs(std::string_view name) const;
    // Releases everything for a reload or exit; the manager is not used again.
    void clean();

private:
    using Life = std::weak_ptr<GameUI*>;
    static GameUI* alive(const Life& life) {
        auto p = life.lock();
        return p ? *p : nullptr;
    }

    enum class StackEntry { No, Yes };
    Ref<ViewBase> createView_(std::string_view name, engine::Node* parent, StackEntry entry);
    void addStackTouchLayer(int position);
    // Removes the layer of that position 0.35 s from now, unless a push takes it over first.
    void removeStackTouchLayerLater(int position);
    void installPopHandler(ViewBase& view, int position);
    void onStackViewExit(int position, const std::string& nodeName, const std::string& viewName);
    void onlyShowStackUITopView();
    void stackUITopViewDelayTouch();
    void hideAllDarkBGLayer();
    bool otherRootLayerShowDarkBGLayer(std::optional<int> type);
    void onBack2CityPlayMusic();
    void addDeveloperAids();
    ViewBase* stackView(const std::string& nodeName) const;

    ViewApp* app_;
    engine::Scene* scene_;
    Hooks hooks_;
    std::shared_ptr<GameUI*> life_;
    bool cleaned_ = false;

    Ref<engine::LayerColor> baseLayer_;
    Ref<engine::Layer> viewLayer_;
    Ref<engine::Layer> juqingLayer_;
    Ref<engine::Layer> guideLayer_;
    Ref<engine::Layer> messageLayer_;
    Ref<engine::Layer> topLayer_;

    Ref<ViewBase> uiRoot_;
    std::string curViewName_;
    std::vector<std::string> uiStack_;
    Ref<ViewBase> stashUI_;
    std::vector<std::string> stashUIStack_;
    std::set<std::string> cityPlistFilesTb_;
    Ref<ViewBase> topUI_;
    std::map<std::string, int, std::less<>> topLayerCountTb_;
    std::map<std::string, int, std::less<>> curTopRootLayerTb_;
    int64_t touchLayerTicket_ = 0;

    NetPanels net_{*this};
    std::map<std::string, Ref<engine::Node>, std::less<>> commonUI_;

    Ref<UiModule> redDotManager_;
    Ref<UiModule> guideManager_;
    Ref<engine::Node> juqingSington_;
    Ref<ViewBase> testUI_;
};

// The manager of the running client: set by the constructor, cleared by the destructor.
extern GameUI* gGameUI;
