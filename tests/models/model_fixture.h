#pragma once
// A GameModel on a virtual clock: the Director runs an empty scene (the push dispatch waits on
// frames), the device clock is a number the test moves, a small design-table store holds the
// settings and rows the timers and the bonus data read, the push host is the application's on
// that Director, and the client's messages are recorded in the order they were posted.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "def/app_def.h"
#include "director_fixture.h"
#include "engine/director.h"
#include "model_json.h"
#include "models/game_model.h"
#include "models/process_state.h"
#include "models/push.h"
#include "store_fixture.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/time.h"
#include "utils/message.h"

namespace test {

// Records the posts of the given message names: the name and the first argument.
class MessageLog {
public:
    struct Entry {
        std::string name;
        Value arg;
    };

    void listen(std::span<const std::string_view> names) {
        for (std::string_view n : names) {
            message::regMessage(n, this, [](MessageLog& self, std::string_view name, Args args) {
                self.entries.push_back({std::string(name), args.empty() ? Value() : args[0]});
            });
        }
    }
    ~MessageLog() { message::unRegTargetMessages(this); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.name);
        return out;
    }
    // The argument of the only post of that name; nil (and a failure) otherwise.
    Value only(std::string_view name) const {
        Value found;
        int n = 0;
        for (const Entry& e : entries) {
            if (e.name == name) {
                found = e.arg;
                ++n;
            }
        }
        EXPECT_EQ(n, 1) << name;
        return found;
    }
    void clear() { entries.clear(); }

    std::vector<Entry> entries;
};

inline constexpr std::string_view kModelMessages[] = {
    "currencyRefresh",     "itemRefresh",          "levelChange",         "vipChange",
    "data_change",         "msgGuildTansuoChange", "paomadeng_refresh",   "push_functionType_1",
    "push_functionType_2", "push_functionType_9",  "push_functionType_13"};

// The push host as the application installs it (app/model_link.cpp), on the test's Director: the
// delayed dispatch on a timer of the node (none: the frame scheduler alone) and the notice posted
// as the UI kit's stand-in posts it ("paomadeng_refresh"). Tips go to the list when one is given.
inline PushHost frameHost(std::function<engine::Node*()> node = {},
                          std::vector<std::string>* tips = nullptr) {
    PushHost host;
    host.scheduleOnce = [node](std::function<void()> call, double seconds) {
        engine::Director::instance().getScheduler().scheduleOnce(std::move(call), seconds,
                                                                 node ? node() : nullptr);
    };
    host.showPaoMaDengNotice = [](const Value& text) {
        message::postMessage("paomadeng_refresh", text);
    };
    if (tips) host.showTip = [tips](std::string_view text) { tips->emplace_back(text); };
    return host;
}

// Server second at which every test starts.
inline constexpr double kStartTime = 1767225600;

class GameModelFixture : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        models::resetProcessState();
        Push::setHost(frameHost({}, &tips_));
        clocks::setDeviceTimeSource([this] { return device_; });
        previousLanguage_ = app::LANGUAGE;
        app::LANGUAGE = "cn";
        store_ = std::make_unique<fixture::ScopedStore>(fixture::Tables{
            {"config", R"({"PLAYER_SPEED_PVE_STAMINA": {"val": 180},
                           "PLAYER_SPEED_SKILL_POINTS": {"val": 200}})"},
            {"levelup_stamina", R"({"1": {"pve_stamina_max": 60}, "2": {"pve_stamina_max": 62},
                                    "5": {"pve_stamina_max": 100}})"},
            {"function_times", R"({"10085": {"timesVip0": 20, "timesVip1": 22, "timesVip2": 24}})"},
            {"card_title", R"({"3": {"titleAttrs": [[4, 100]]}, "4": {"titleAttrs": [[5, 7]]}})"},
            {"card_avatar_box", R"({"1": {"enableWay": 1}, "2002": {"enableWay": 2,
                                    "condition": 3, "frameAttrs": [[4, 50]]}})"},
            {"trans_string", R"({"notice_boss": {"cn": "boss %s is up"},
                                 "boss_name": {"cn": "Dragon"}})"},
        });
        model_ = std::make_unique<GameModel>();
        log_.listen(kModelMessages);
    }
    void TearDown() override {
        model_.reset();
        store_.reset();
        models::resetProcessState();
        clocks::setDeviceTimeSource({});
        app::LANGUAGE = previousLanguage_;
        DirectorFixture::TearDown();
    }

    // Merges data written as JSON (keys that read as numbers become numbers, as the server link
    // hands them over).
    void sync(std::string_view data, ServerData kind = ServerData::Reply) {
        model_->syncFromServer(json(data), kind);
    }
    // The server's clock moves with the device clock once a reply has set it.
    void setServerTime(double t) { sync(R"({"time": )" + std::to_string(t) + "}"); }
    void advance(double seconds) { device_ += seconds; }

    GameModel& model() { return *model_; }

    double device_ = 1767225600;
    std::unique_ptr<fixture::ScopedStore> store_;
    std::unique_ptr<GameModel> model_;
    MessageLog log_;
    std::vector<std::string> tips_;
    std::string previousLanguage_;
};

}  // namespace test
