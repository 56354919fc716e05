#pragma once
// A fixture for the view stack: the node helpers' fixture, the shipped string tables in
// English, an idle server link, a fake application object and a GameUI with recording hooks,
// plus the few views that tests push. "login.view" and "battle.view" stand in for the screens of
// those names until the screens' library has them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/model_link.h"
#include "app/net_fakes.h"
#include "app/uieasy_link.h"
#include "base/json.h"
#include "base/number.h"
#include "config/tsv.h"
#include "content_overlay.h"
#include "engine/content_files.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fake_view_app.h"
#include "mvc/view_registry.h"
#include "node_text.h"
#include "settings/gvars.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils_ui/ui/ui_fixture.h"
#include "utils_ui/ui/widget.h"

namespace test {

// A root or stacked screen for tests: the lifecycle events it lives through go to a shared log.
class PlainView : public ViewBase {
public:
    static constexpr ResourceFile<PlainView> RESOURCE_FILENAME{"ui_test_plain"};
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    void onCreate(Args args) override {
        std::string line = getViewName() + " onCreate";
        for (const Value& a : args)
            line += " " + a.describe();
        if (onFirstInitFlag()) {
            line += " first";
            addAfterCreateFunc([this] { log().push_back(getViewName() + " onInit"); });
        }
        log().push_back(line);
    }
    void onRebuild() override { log().push_back(getViewName() + " onRebuild"); }
};

// Hides the view below it without a capture.
class CoverView : public PlainView {
public:
    static constexpr ResourceFile<CoverView> RESOURCE_FILENAME{"ui_test_plain"};
    void onBeforeInit() override { useParentAsBg_ = 3; }
};

// Captures the view below as its background.
class BlurView : public PlainView {
public:
    static constexpr ResourceFile<BlurView> RESOURCE_FILENAME{"ui_test_plain"};
    void onBeforeInit() override { useParentAsBg_ = 1; }
};

// Once per test program: inline variables are made once, whichever files include this.
inline const mvc::ViewRegistration<PlainView> kPlainRegistration{"test.plain"};
inline const mvc::ViewRegistration<PlainView> kOtherRegistration{"test.other"};
inline const mvc::ViewRegistration<CoverView> kCoverRegistration{"test.cover"};
inline const mvc::ViewRegistration<BlurView> kBlurRegistration{"test.blur"};

inline constexpr const char* kPlainLayout = R"({
  "type": "Layout", "name": "panel_root", "size": [1920, 1080],
  "children": [
    {"type": "Button", "name": "btn_plain", "size": [200, 80], "position": [960, 540]}
  ]})";

class GameUIFixture : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        lib::resetProcessState();
        loadTestApp();
        app::LANGUAGE = "en";
        app::IS_IN_GAME = false;
        GVARS = {};
        // The run has had its start-up popups: a test of the popup queue clears the flag.
        gvars.set("popupViewShowed", true);
        loadStrings();
        overlay_.emplace();
        overlay_->addLayout("ui_test_plain", kPlainLayout);
        registerStandIns();
        PlainView::log().clear();
        net_ = std::make_unique<GameNet>();
        makeUi();
    }
    void TearDown() override {
        ui_.reset();
        net_.reset();
        lib::resetProcessState();
        overlay_.reset();
        UiFixture::TearDown();
    }

    // A data model (it becomes gGameModel) that the server link's replies merge into, the link
    // advanced at every frame start and the UI kit's hosts installed: what the screens' tests
    // against the test server run on.
    std::shared_ptr<GameModel> linkModel() {
        std::shared_ptr<GameModel> model = makeGameModel();
        NetModel link;
        link.syncFromServer = [](const Value& data, Push push) {
            syncModelFromServer(data, push == Push::Yes);
        };
        net_->setModel(std::move(link));
        director().addFrameStartHook([this] {
            if (net_) net_->update(director().getDeltaTime());
        });
        installUieasyHost();
        return model;
    }

    void makeUi() {
        GameUI::Hooks hooks;
        hooks.reloadGame = [this] { ++reloads_; };
        hooks.playMusic = [this](std::string_view music) { music_.emplace_back(music); };
        ui_ = std::make_unique<GameUI>(app_, std::move(hooks));
    }

    // The shipped string tables the view stack and its panels read.
    static void loadStrings() {
        Ref<Table> data = Table::make();
        for (const char* name : {"string_map", "ui_string_map"}) {
            auto text = engine::content::readText(std::string("res/config/data/") + name + ".json");
            auto doc = text ? jsonDecode(*text) : Result<Value>(text.error());
            ASSERT_TRUE(doc) << name;
            data->set(name, *doc);
        }
        tsv::setStore(makeMap({{"common", makeTable()}, {"data", Value(std::move(data))}}));
    }

    // Screens the view stack names that the screens' library may not have yet.
    static void registerStandIns() {
        for (const char* name : {"login.view", "battle.view"}) {
            if (mvc::findView(name)) continue;
            mvc::registerView(
                {name, "ui_test_plain", false, [] { return Ref<ViewBase>(makeRef<PlainView>()); }});
        }
    }

    // Records the messages the view stack posts, as "MsgViewOpen 2 name".
    struct MessageLog {
        std::vector<std::string> lines;
        void listen(std::initializer_list<std::string_view> names) {
            for (std::string_view name : names)
                message::regMessage(name, this, [](MessageLog& self, std::string_view n, Args a) {
                    std::string line(n);
                    for (const Value& v : a)
                        line += " " + (v.isString() ? std::string(v.asString()) : v.describe());
                    self.lines.push_back(line);
                });
        }
        ~MessageLog() { message::unRegTargetMessages(this); }
    };

    // The message box on the top layer that was opened last.
    ViewBase* lastPanel() const {
        const auto& children = ui_->topLayer().getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* view = dynamic_cast<ViewBase*>(it->get())) return view;
        return nullptr;
    }
    // The text a node of the last panel shows (node_text.h).
    std::string panelText(std::string_view node) const {
        ViewBase* panel = lastPanel();
        if (!panel) return "<no panel>";
        return test::nodeText(test::findNamed(*panel->getResourceNode(), node));
    }
    // Taps a button of the last panel.
    void tapPanel(std::string_view button) {
        ViewBase* panel = lastPanel();
        ASSERT_NE(panel, nullptr);
        engine::Node* node = test::findNamed(*panel->getResourceNode(), button);
        ASSERT_NE(node, nullptr) << button;
        engine::touch::tap(engine::touch::centreOf(*node));
    }
    size_t panelCount() const {
        size_t n = 0;
        for (const Ref<engine::Node>& child : ui_->topLayer().getChildren())
            n += dynamic_cast<ViewBase*>(child.get()) != nullptr;
        return n;
    }

    std::optional<ContentOverlay> overlay_;
    FakeViewApp app_;
    std::unique_ptr<GameNet> net_;
    std::unique_ptr<GameUI> ui_;
    int reloads_ = 0;
    std::vector<std::string> music_;
};

}  // namespace test
