#pragma once
// The city hub on the real view stack, with the shipped design tables, a data model holding a
// small player, the UI kit's hosts of the application, the SDK bridge and the server link
// against the loopback test server (run in this process), which answers the city's requests
// and records them. Screens the city opens are stubs a test registers (stub_views.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_sdk.h"
#include "app/game_ui_fixture.h"
#include "app/scoped_account.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "case_folder.h"
#include "config/tsv.h"
#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/native_bridge.h"
#include "engine/touch_injection.h"
#include "frame_pump.h"
#include "loopback_server.h"
#include "signed_checks.h"
#include "stub_views.h"
#include "views/city/city_view.h"

namespace test {

inline constexpr int kCityWatchdogFrames = 900;
inline constexpr double kCityDeviceT0 = 1700000000;
// 2026-03-03 21:06:58 UTC: 03/04 05:06 on the server's wall clock (zone "cn", UTC+8).
inline constexpr double kCityServerTime = 1772572018;

// The story's chapters 1 to n of the normal dungeon, every place passed with three stars.
inline Value passedChapters(int n) {
    Value chapters = makeTable();
    for (int c = 1; c <= n; ++c) {
        Value places = makeTable();
        for (int p = 1; p <= 10; ++p)
            places.set(std::to_string(p), 3);
        chapters.set(std::to_string(c), places);
    }
    return makeMap({{"1", chapters}});
}

// Every feature of the shipped `function_on` whose unlock animation plays in the city.
inline Value shownUnlocks() {
    Value ids = makeTable();
    if (const Table* rows = tsv::common("function_on").tablePtr())
        rows->forEach([&](const Value& id, const Value& row) {
            const Value kind = row.get("cityAni");
            if (kind.isNumber() && (kind.asNumber() == 1 || kind.asNumber() == 2))
                ids.asTable().append(id);
        });
    return ids;
}

// The player of the tests: level 30, VIP 4, title 3, the first four story chapters passed, the
// city's guide done.
inline Value cityLoginData() {
    Value player = makeMap({{"playerId", 500012},
                            {"name", "Ann"},
                            {"level", 30},
                            {"vip", 4},
                            {"avatar", 100001},
                            {"privacy", 1},
                            {"cp", 4321},
                            {"gold", 5000},
                            {"point", 10},
                            {"totalRecharge", 100},
                            {"guildId", 0}});
    Value modules = makeMap({{"3", makeMap({{"evaluationReward", 0}})},
                             {"11", passedChapters(4)},
                             {"19", makeMap({{"playerTitle", 3}})},
                             {"69", makeMap({{"rewardLine", makeTable()}})},
                             // The sample city guide is done: no chain holds the city; every
                             // feature's unlock animation was shown.
                             {"61", makeMap({{"1", makeList({201})}, {"2", shownUnlocks()}})}});
    return makeMap(
        {{"time", kCityServerTime}, {"autoStore", makeMap({{"0", player}, {"3", modules}})}});
}

class CityFixture : public GameUIFixture {
protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        // The device store of this case alone: cases run in parallel, and what the city keeps
        // there (the level it saw last) must not reach another case.
        engine::KeyValueStore::closeShared();
        engine::FileUtils::instance().setWritablePath(caseFolder("city").string() + "/");
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        clocks::setDeviceTimeSource([] { return kCityDeviceT0 + clocks::frameTime(); });
        timetool::load();
        app::SERVER_ID = 5;
        app::UNIVERSAL_TIMEDELTA = app::zoneTimeDelta("cn");
        engine::AudioEngine::instance().reset();

        account_ = std::make_unique<ScopedAccount>();
        account_->set("accountId", 10086);
        account_->set("accountSign", "3f2a9c");
        account_->set("playerId", 500012);
        merge(loginData());
        NetModel link;
        link.syncFromServer = [merge = account_->merge()](const Value& data, Push push) {
            merge(data, push == Push::Yes);
        };
        link.account = [this](std::string_view key) { return account_->get(key); };
        net_->setModel(std::move(link));
        engine::Director::instance().addFrameStartHook([this] {
            if (net_) net_->update(engine::Director::instance().getDeltaTime());
        });
        gGameSdk = std::make_unique<GameSdk>();
        installUieasyHost();
    }
    void TearDown() override {
        city_.reset();
        ui_.reset();
        net_.reset();
        server_.stop();
        pumpFrames(2);
        gGameSdk.reset();
        account_.reset();
        engine::setNativeBridge(nullptr);
        app::PLATFORM = app::DESKTOP_PLATFORM;
        app::IS_3_CHANNEL = false;
        app::CHANNEL.reset();
        engine::AudioEngine::instance().reset();
        clocks::setDeviceTimeSource({});
        engine::KeyValueStore::closeShared();
        GameUIFixture::TearDown();
    }

    // The login reply's data the model starts from.
    virtual Value loginData() const { return cityLoginData(); }

    // Merges a reply's data into the model as the server link does: keys and values that read
    // as numbers become numbers first.
    void merge(const Value& data) {
        auto decoded =
            GameNet::decodeServerText(jsonEncode(makeMap({{"code", 0}, {"data", data}})));
        ASSERT_TRUE(decoded) << decoded.error().message;
        account_->merge()(decoded->get("data"), false);
    }
    // Changes player fields without the refresh messages.
    void setPlayer(std::initializer_list<std::pair<const char*, Value>> fields) {
        Value changes = makeTable();
        for (const auto& [k, v] : fields)
            changes.set(k, v);
        account_->modelSync("player", changes);
    }
    void setRecord(ModulesRecord record, const Value& data) {
        merge(
            makeMap({{"autoStore",
                      makeMap({{"3", makeMap({{std::to_string(recordNumber(record)), data}})}})}}));
    }

    // The loopback server answering the city's requests from these actions (a reply or a list
    // of replies), signed in and in the game.
    void startServer(Value actions = makeTable()) {
        actions.set("player/iAmOnline", makeMap({{"code", 0}}));
        server_.start(makeMap({{"salt", kTestSalt},
                               {"limits", makeMap({{"seconds", 300}, {"messages", 10000}})},
                               {"ws", makeMap({{"actions", actions}})}}));
        app::GAME_URL = server_.host();
        net_->wsLogin(server_.host(), 10086, "3f2a9c");
        ASSERT_TRUE(pumpUntil([&] { return net_->isWSOK(); }, kCityWatchdogFrames));
        app::IS_IN_GAME = true;
    }
    std::vector<std::string> received() const { return server_.receivedActions(); }
    // The messages of one action as JSON, without the action and the request tag.
    std::vector<std::string> sent(std::string_view action) const {
        std::vector<std::string> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action) {
                Value copy = m.deepCopy();
                copy.set("action", Value());
                copy.set("requestTag", Value());
                out.push_back(jsonEncode(copy));
            }
        return out;
    }

    // The city as the root, its screen-edge panels slid in and its entry sequence's guide and
    // popup steps (0.5 and 0.6 s) run.
    CityView& openCity() {
        Ref<ViewBase> root = ui_->switchUI("city.view");
        city_ = Ref<CityView>(dynamic_cast<CityView*>(root.get()));
        EXPECT_TRUE(city_);
        advance(0.7);
        return *city_;
    }
    void advance(double seconds) {
        const int frames = static_cast<int>(seconds / 0.02 + 0.5);
        pumpFrames(frames, 0.02);
    }
    // Waits until the request and its reply are done (the connecting count back at 0).
    bool settle() {
        return pumpUntil([&] { return net_->awaitedCount() == 0 && net_->heldCount() == 0; },
                         kCityWatchdogFrames);
    }

    template <class T = engine::Node>
    T* node(std::string_view name) const {
        engine::Node* root = city_->uiWidget();
        engine::Node* found = widgettool::member(*root, name);
        if (!found) found = root->getChildByPath(name);
        return dynamic_cast<T*>(found);
    }
    engine::ScrollView& scene() const { return *node<engine::ScrollView>("sc_bg"); }
    // A touch that begins and ends at the node's centre, through the touch dispatcher.
    void tap(std::string_view name) {
        engine::Node* n = node(name);
        ASSERT_NE(n, nullptr) << name;
        engine::touch::tap(engine::touch::centreOf(*n));
    }
    std::string text(std::string_view name) const {
        auto* t = node<engine::Text>(name);
        return t ? t->getString() : "<no text " + std::string(name) + ">";
    }

    // The toasts on the message layer, oldest first.
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren()) {
            auto* view = dynamic_cast<ViewBase*>(child.get());
            if (!view || view->getViewName() != "common.tip") continue;
            auto* label = dynamic_cast<engine::Text*>(view->getChildByPath("panel_tip.lab_tip"));
            texts.push_back(label ? label->getString() : "?");
        }
        return texts;
    }
    // Clears the toasts and the stacked screens, and waits out the touch layers they leave.
    void clearScreens() {
        ui_->closeAllStackUI();
        ui_->messageLayer().removeAllChildren();
        advance(0.5);
    }

    LoopbackServer server_;
    std::unique_ptr<ScopedAccount> account_;
    Ref<CityView> city_;
};

}  // namespace test
