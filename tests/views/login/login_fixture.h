#pragma once
// The login screens against the loopback test server in this process: the view stack's fixture,
// local storage and an in-memory credential store in the case's folder, an account model, the
// server link fed by the frames, the SDK bridge and the login screen's hooks. The server serves
// the server list file and "memo.txt" from a static folder of the case (with "{port}" made the
// server's port) and answers the account posts and the two WebSocket login requests from a
// script the case builds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_sdk.h"
#include "app/game_ui_fixture.h"
#include "app/scoped_account.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "case_folder.h"
#include "def/app_def.h"
#include "engine/credential_store.h"
#include "engine/file_utils.h"
#include "engine/native_bridge.h"
#include "engine/net/tls.h"
#include "engine/touch_injection.h"
#include "engine/ui/text_field.h"
#include "frame_pump.h"
#include "loopback_server.h"
#include "test_certificate.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"
#include "utils_ui/ui/widget.h"
#include "views/login/login_view.h"

namespace test {

inline constexpr int kWatchdogFrames = 900;
inline constexpr double kDeviceT0 = 1700000000;
inline constexpr const char* kAccountId = "10001";
inline constexpr const char* kAccountSign = "demo-sign-10001";

// A reply of the account posts that names the account.
inline Value accountReply(const char* account = "player_one") {
    return makeMap({{"code", 0},
                    {"data", makeMap({{"accountId", kAccountId},
                                      {"accountSign", kAccountSign},
                                      {"account", account}})}});
}

// A server row: [_, name, address, status, _, id, opening time].
inline Value serverRow(int64_t id, int64_t status, const std::string& address,
                       const std::string& name = {}) {
    return makeList({0, Value(name.empty() ? "S" + std::to_string(id) : name), Value(address),
                     Value(status), 0, Value(id), Value("2030-01-01 10:00")});
}

class LoginFixture : public GameUIFixture {
protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        clocks::setDeviceTimeSource([] { return kDeviceT0 + clocks::frameTime(); });
        timetool::load();
        folder_ = caseFolder("login");
        engine::FileUtils::instance().setWritablePath((folder_ / "writable/").string());
        // The packaged content's manifest, which the version check reads off the desktop.
        oldPackageRoot_ = engine::FileUtils::instance().packageRoot();
        engine::FileUtils::instance().setPackageRoot(std::string(GAME_RES_DIR) + "/..");
        engine::setCredentialStore(std::make_unique<engine::MemoryCredentialStore>());
        app::Settings settings;
        settings.signSalt = kTestSalt;
        settings.autoAccountPassword = autoPassword_;
        ASSERT_TRUE(app::load(app::Sources{settings, makeTable()}));
        app::LANGUAGE = "en";
        app::SERVER_ID = 5;
        app::IN_NAME_FORCE_CHANGE = false;
        app::SERVER_LIST_FILE_URL = "serverlist.json";

        account_ = std::make_unique<ScopedAccount>();
        NetModel link;
        link.syncFromServer = [merge = account_->merge()](const Value& data, Push push) {
            merge(data, push == Push::Yes);
        };
        link.account = [this](std::string_view key) { return account_->get(key); };
        net_->setModel(std::move(link));
        director().addFrameStartHook([this] {
            if (net_) net_->update(director().getDeltaTime());
        });
        gGameSdk = std::make_unique<GameSdk>();
        // The preloading screen on the way into the city; without the kit's screen host the
        // toasts are logged ("[tip] ...") rather than shown.
        installUieasyHost();
        uieasy::setScreenHost({});
        LoginView::Hooks hooks;
        hooks.endApplication = [this] { ++ends_; };
        LoginView::setHooks(std::move(hooks));
        // Everything is logged, as in a developer build.
        oldDebugLevel_ = debugLevel();
        setDebugLevel(2);
    }
    void TearDown() override {
        setDebugLevel(oldDebugLevel_);
        LoginView::setHooks({});
        login_.reset();
        ui_.reset();
        net_.reset();
        server_.stop();
        pumpFrames(2);
        gGameSdk.reset();
        account_.reset();
        engine::setNativeBridge(std::make_unique<engine::NullNativeBridge>());
        engine::setCredentialStore(std::make_unique<engine::NoCredentialStore>());
        clocks::setDeviceTimeSource({});
        engine::FileUtils::instance().setPackageRoot(oldPackageRoot_);
        GameUIFixture::TearDown();
    }

    // From here on the server serves https and wss only, with a certificate of its own that the
    // client's link trusts; the deployment settings ask for both schemes.
    void useTls() {
        certificate_ = makeLoopbackCertificate();
        app::Settings settings;
        settings.signSalt = kTestSalt;
        settings.httpScheme = "https";
        settings.wsScheme = "wss";
        ASSERT_TRUE(app::load(app::Sources{settings, makeTable()}));
        app::LANGUAGE = "en";
        app::SERVER_ID = 5;
        app::SERVER_LIST_FILE_URL = "serverlist.json";
        Ref<engine::TlsTrust> trust = engine::TlsTrust::create();
        ASSERT_TRUE(trust->trustCertificate(certificate_->certPem));
        net_->netManager().setTlsTrust(trust);
    }

    // Starts the server with the script's members (http, get, ws, limits ...) and the static
    // files (path under the static folder -> text, "{port}" made the server's port), and points
    // the game and static file addresses at it.
    void startServer(Value script, std::vector<std::pair<std::string, std::string>> files = {}) {
        const std::filesystem::path root = folder_ / "static_root";
        std::filesystem::create_directories(root / "static");
        Value templates = makeTable();
        int64_t n = 0;
        // Off the desktop the version check reads its list first: without patches by default.
        const bool hasList = std::any_of(files.begin(), files.end(), [](const auto& file) {
            return file.first == "cdn_zip_versions";
        });
        if (!hasList) files.emplace_back("cdn_zip_versions", R"({"versions": []})");
        for (const auto& [path, text] : files) {
            ASSERT_TRUE(writeFileAtomic((root / "static" / path).string(), text));
            templates.set(++n, Value("static/" + path));
        }
        if (!script.isTable()) script = makeTable();
        script.set("salt", kTestSalt);
        if (script.get("limits").isNil()) script.set("limits", makeMap({{"seconds", 300}}));
        if (n > 0) script.set("templates", templates);
        if (certificate_) {
            server_.start(script, root.string(), certificate_->certPem, certificate_->keyPem);
        } else {
            server_.start(script, root.string());
        }
        host_ = server_.host();
        app::GAME_URL = host_;
        app::STATIC_FILE_URL = (certificate_ ? "https://" : "http://") + host_ + "/static/";
    }

    // A list file of one server at the loopback server (status 1, id 5).
    static std::pair<std::string, std::string> oneServerList() {
        return {"serverlist.json", R"([[0, "Loopback", "127.0.0.1:{port}", 1, 0, 5, ""]])"};
    }
    static std::pair<std::string, std::string> memo(const std::string& text) {
        return {"memo.txt", text};
    }

    // The login screen as start-up leaves it: the root, not yet shown.
    LoginView& showLogin(bool reloaded = false) {
        Ref<ViewBase> root = ui_->switchUI("login.view", {Value(reloaded)});
        login_ = Ref<LoginView>(dynamic_cast<LoginView*>(root.get()));
        EXPECT_TRUE(login_);
        return *login_;
    }
    // beginShow, then frames until the sequence waits for the login button.
    LoginView& shownLogin(bool reloaded = false) {
        LoginView& login = showLogin(reloaded);
        login.beginShow();
        EXPECT_TRUE(pumpUntil(
            [&] {
                return (login.state() != LoginView::State::Init &&
                        login.state() != LoginView::State::InitOK) ||
                       !errors_.empty();
            },
            kWatchdogFrames));
        return login;
    }

    // The first node of that name below the root, depth first; null without one.
    static engine::Node* findNamed(const engine::Node& root, std::string_view name) {
        for (const Ref<engine::Node>& child : root.getChildren()) {
            if (child->getName() == name) return child.get();
            if (engine::Node* found = findNamed(*child, name)) return found;
        }
        return nullptr;
    }
    // A node of the login screen's layout by name.
    engine::Node* loginNode(std::string_view name) const {
        return findNamed(*login_->getResourceNode(), name);
    }
    // A node of a stacked view by name; null without the view or the node.
    engine::Node* stackedNode(std::string_view view, std::string_view name) const {
        ViewBase* v = ui_->getStackViewByName(view);
        if (!v || !v->getResourceNode()) return nullptr;
        return findNamed(*v->getResourceNode(), name);
    }
    // A tap through the touch dispatcher at the node's centre, as a finger would.
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        engine::touch::tap(engine::touch::centreOf(*node));
    }
    // Taps a node once the view's touch cover of its first 0.4 s has gone.
    void tapAfterCover(engine::Node* node) {
        pumpFrames(30);
        tapNode(node);
    }
    // Types into a text field as the input method does.
    static void typeInto(engine::Node* node, const std::string& text) {
        auto* field = dynamic_cast<engine::TextField*>(node);
        ASSERT_NE(field, nullptr);
        field->attachWithIME();
        field->insertText(text);
        field->detachWithIME();
    }
    bool stacked(std::string_view view) const { return ui_->getStackViewByName(view) != nullptr; }
    // Waits for the login notice, which opens over the screen once the server is chosen, and
    // closes it.
    void closeNotice() {
        ASSERT_TRUE(pumpUntil([&] { return stacked("city.gonggao"); }, kWatchdogFrames));
        ui_->getStackViewByName("city.gonggao")->onClose();
    }

    std::vector<std::string> receivedActions() const { return server_.receivedActions(); }
    // The `account` members of the posts, in order ("" for a post without one).
    std::vector<std::string> postedAccounts() const {
        std::vector<std::string> out;
        for (const Value& body : server_.posts)
            out.push_back(body.getString("account"));
        return out;
    }

    std::optional<std::string> autoPassword_ = "135790";
    std::optional<Certificate> certificate_;
    std::filesystem::path folder_;
    LoopbackServer server_;
    std::unique_ptr<ScopedAccount> account_;
    Ref<LoginView> login_;
    std::string host_;
    int ends_ = 0;
    int oldDebugLevel_ = 0;
    std::string oldPackageRoot_;
};

}  // namespace test
