#pragma once
// Recording stand-ins for the view stack and the data model that the server link talks to, and
// the app settings the link reads.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/net_model.h"
#include "app/net_ui.h"
#include "base/value.h"
#include "def/app_def.h"
#include "utils/foo/time.h"

namespace test {

// A salt for tests only; a build takes its own from the settings file.
inline constexpr const char* kTestSalt = "0123456789ABCDEF0123456789ABCDEF";

// The app table as a fresh start-up leaves it, with the test salt.
inline void loadTestApp() {
    app::Settings settings;
    settings.signSalt = kTestSalt;
    auto loaded = app::load(app::Sources{settings, makeTable()});
    if (!loaded) throw std::runtime_error(loaded.error().message);
    // The native SDK's channel id, which account posts carry.
    app::PACKAGE_ID = Value("pkg-test");
}

class FakeNetUi : public NetUi {
public:
    struct ServerError {
        std::optional<int64_t> code;
        std::optional<std::string> message;
    };

    // Every call but the indicator's, in order: "serverError", "panel", "doReconnect",
    // "httpError:<text>".
    std::vector<std::string> events;
    std::vector<ServerError> serverErrors;
    std::vector<std::function<void()>> httpErrorOks;
    // The indicator's count as the view stack keeps it (never below 0), and the hides that found
    // it at 0 already.
    int showCount = 0;
    int strayHides = 0;

    void clear() {
        events.clear();
        serverErrors.clear();
        httpErrorOks.clear();
        showCount = 0;
        strayHides = 0;
    }

    std::function<void()> onDoReconnect;
    std::function<void(std::string_view reason)> onReconnectPanel;
    std::function<void(std::optional<int64_t> code)> onServerErrorHook;

    void onServerError(std::optional<int64_t> code,
                       const std::optional<std::string>& message) override {
        events.push_back("serverError");
        serverErrors.push_back({code, message});
        if (onServerErrorHook) onServerErrorHook(code);
    }
    void showReconnectPanel(std::string_view reason) override {
        events.push_back("panel");
        if (onReconnectPanel) onReconnectPanel(reason);
    }
    void doReconnect() override {
        events.push_back("doReconnect");
        if (onDoReconnect) onDoReconnect();
    }
    void showConnecting() override { ++showCount; }
    void hideConnecting(ResetCount reset) override {
        if (reset == ResetCount::Yes) {
            showCount = 0;
        } else if (showCount == 0) {
            ++strayHides;
        } else {
            --showCount;
        }
    }
    void showHttpNetError(std::optional<std::string> text, std::function<void()> onOk) override {
        events.push_back("httpError:" + text.value_or("<default>"));
        httpErrorOks.push_back(std::move(onOk));
    }
};

// Records every merge; sets the server clock from data.time as the model does.
class FakeModel {
public:
    struct Merge {
        Value data;
        Push push;
    };
    std::vector<Merge> merges;
    Value account = makeTable();
    // Shared with a test's callbacks to show the order of merge and callback.
    std::vector<std::string>* order = nullptr;

    NetModel link() {
        return {[this](const Value& data, Push push) {
                    if (data.get("time").isNumber())
                        timetool::syncServerTime(data.get("time").asNumber());
                    merges.push_back({data.deepCopy(), push});
                    if (order) order->push_back("merge");
                },
                [this](std::string_view key) { return account.get(Value(key)); }};
    }
};

}  // namespace test
