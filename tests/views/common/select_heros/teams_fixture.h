#pragma once
// The teams' tests in this process: the view stack over the city, the shipped tables, the
// player of tests/fixtures/teams/player.json in the model, the kit's hosts, a device store of the
// case's own and the test server with a script of tests/fixtures/testserver/teams/; the toasts
// and message boxes shown.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "app/model_link.h"
#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "config/tsv.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "frame_pump.h"
#include "loopback_server.h"
#include "utils/easy/config.h"
#include "utils/easy/derived_build.h"
#include "utils/foo/func.h"
#include "utils/message.h"
#include "views/common/message_box.h"
#include "views/common/tip.h"

namespace test {

inline Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? keyToNumber(*v) : Value();
}

inline Value fixtureJson(const std::string& path) {
    auto text = readWholeFile(GAME_FIXTURES_DIR "/" + path);
    EXPECT_TRUE(text) << path;
    return text ? json(*text) : Value();
}

// Records the messages posted under some names, as "name arg arg", and the last arguments.
struct Posted {
    std::vector<std::string> lines;
    std::vector<Value> args;
    explicit Posted(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            message::regMessage(name, this, [](Posted& self, std::string_view n, Args a) {
                std::string line(n);
                for (const Value& v : a)
                    line += " " + (v.isString() ? std::string(v.asString()) : jsonEncode(v));
                self.lines.push_back(line);
                self.args.assign(a.begin(), a.end());
            });
    }
    ~Posted() { message::unRegTargetMessages(this); }
};

class TeamsFixture : public GameUIFixture {
protected:
    static constexpr int kWatchdogFrames = 1200;

    void SetUp() override {
        GameUIFixture::SetUp();
        engine::FileUtils::instance().setWritablePath(caseFolder("teams").string() + "/");
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
        model_ = linkModel();
        player_ = fixtureJson("teams/player.json");
        syncModelFromServer(player_.deepCopy(), false);
        ui_->switchUI("city.view");
    }
    void TearDown() override {
        ui_.reset();
        net_.reset();
        server_.stop();
        pumpFrames(2);
        model_.reset();
        easy::resetDerivedLookups();
        tsv::clear();
        GameUIFixture::TearDown();
    }

    void startServer(const std::string& file) {
        Value script = fixtureJson("testserver/teams/" + file);
        script.set("salt", kTestSalt);
        server_.start(std::move(script));
        net_->wsLogin(server_.host(), Value("10001"), Value("sign-10001"));
        ASSERT_TRUE(pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    }
    void sync(std::string_view data) { syncModelFromServer(json(data), false); }

    // The own heroes of the player fixture, ascending.
    Value ownedIds() const {
        std::vector<int64_t> ids;
        player_.get("autoStore").get(2).asTable().forEach([&](const Value& id, const Value&) {
            ids.push_back(id.toInt());
        });
        std::sort(ids.begin(), ids.end());
        Value out = makeTable();
        for (int64_t id : ids)
            out.asTable().append(Value(id));
        return out;
    }
    // The garrison records of the player fixture whose hero array is whole.
    Value garrisons() const {
        Value out = makeTable();
        player_.get("autoStore")
            .get(5)
            .get(5)
            .asTable()
            .forEach([&](const Value& id, const Value& record) {
                if (record.get("hero").isTable()) out.set(id, record);
            });
        return out;
    }

    // The requests sent but the heartbeat, by action.
    std::vector<std::string> sentActions() const {
        std::vector<std::string> out;
        for (const std::string& a : server_.receivedActions())
            if (a != "player/iAmOnline") out.push_back(a);
        return out;
    }
    Value lastSent(std::string_view action) const {
        for (auto it = server_.received.rbegin(); it != server_.received.rend(); ++it)
            if (it->getString("action") == action) return *it;
        return Value();
    }
    // Frames until the requests have had their replies.
    void settle(int frames = 30) { pumpFrames(frames); }

    // The toasts shown now, in order.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* tip = dynamic_cast<Tip*>(child.get()))
                if (!tip->initArgs().empty()) out.push_back(tip->initArgs()[0].toString());
        return out;
    }
    MessageBox* box() const {
        MessageBox* found = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) found = b;
        return found;
    }
    void tapBox(bool yes) {
        MessageBox* b = box();
        ASSERT_NE(b, nullptr);
        engine::touch::tap(engine::touch::centreOf(yes ? *b->btnConfirm() : *b->btnCancel()));
    }
    // Takes the toasts and boxes away.
    void closeMessages() {
        std::vector<Ref<engine::Node>> shown;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (dynamic_cast<Tip*>(child.get()) || dynamic_cast<MessageBox*>(child.get()))
                shown.push_back(child);
        for (const Ref<engine::Node>& child : shown)
            child->removeFromParent();
    }

    LoopbackServer server_;
    std::shared_ptr<GameModel> model_;
    Value player_;
};

}  // namespace test
