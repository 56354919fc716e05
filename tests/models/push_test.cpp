/*
 * Follows a server push from the merge to its delayed handling. push() merges the data and posts
 * the refresh messages at once, while the part chosen by functionType waits for a timer on layer_,
 * so a test has to run frames before it looks at the results. These appear as posts in log_, as
 * saved lines in the Push messages, or as battle inputs in battles_ and replay files. The last
 * test calls a bare Push directly, without model or frames.
 */
#include "models/push.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/msgpack.h"
#include "case_folder.h"
#include "log_capture.h"
#include "model_fixture.h"

namespace {

using test::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PushDispatch : public test::GameModelFixture {
protected:
    void SetUp() override {
        GameModelFixture::SetUp();
        layer_ = addNode("base layer");
        replays_ = test::caseFolder("replays");
        // Replaces the host that the base fixture set. The lambdas read layer_ and root_ when they
        // are called, so a test can swap the node or the view name between pushes.
        PushHost host = test::frameHost([this] { return layer_.get(); }, &tips_);
        host.rootViewName = [this] { return root_; };
        host.startBackupBattle = [this](const Value& input) { battles_.push_back(input); };
        host.editorEnabled = [] { return true; };
        host.replayFolder = replays_.string();
        Push::setHost(std::move(host));
    }

    void push(std::string_view data) { sync(data, ServerData::Push); }
    // Frames until the dispatch has surely run (the watchdog bound).
    void runDispatch() { director().runFrames(10, 1.0 / 60); }
    std::vector<std::string> replayFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(replays_))
            names.push_back(e.path().filename().string());
        return names;
    }

    Ref<engine::Node> layer_;
    std::filesystem::path replays_;
    std::optional<std::string> root_ = "city.city";
    std::vector<Value> battles_;
};

TEST_F(PushDispatch, DataChangeComesAtOnceAndThePushTypeAfterTheDelay) {
    push(R"({"functionType": 2, "functionInType": 0, "autoStore": {"1": {"1001": 1}}})");
    EXPECT_THAT(log_.names(), ElementsAre("itemRefresh", "data_change"));

    int frames = 0;
    // Ends on the third post or after 60 checks without it, and the condition is true either way;
    // a missing post is caught by the list below. Once the post is there, || skips the increment,
    // so frames counts the checks that found it missing.
    ASSERT_TRUE(runUntil([&] { return log_.entries.size() == 3 || ++frames > 60; }));
    EXPECT_THAT(log_.names(), ElementsAre("itemRefresh", "data_change", "push_functionType_2"));
    // 0.05 s at 60 frames a second.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    // autoStore was used up by the merge and is gone from the posted record.
    EXPECT_VALUE(log_.entries.back().arg, R"({"functionType": 2, "functionInType": 0})");
}

TEST_F(PushDispatch, KindsWithoutAHandlerArePostedWithTheirRecord) {
    for (int type : {1, 9, 13}) {
        SCOPED_TRACE(type);
        log_.clear();
        push(R"({"functionType": )" + std::to_string(type) + R"(, "orderId": "A1"})");
        runDispatch();
        EXPECT_THAT(log_.names(), ElementsAre("push_functionType_" + std::to_string(type)));
        EXPECT_EQ(log_.entries.back().arg.getString("orderId"), "A1");
    }
    // No type: the merge happened, nothing is dispatched.
    log_.clear();
    push(R"({"autoStore": {"0": {"silver": 5}}})");
    runDispatch();
    EXPECT_THAT(log_.names(), ElementsAre("currencyRefresh", "data_change"));
}

TEST_F(PushDispatch, ANoticeScrollsAndBecomesASystemLine) {
    // msg is a string that itself holds JSON. The scrolling notice gets that string untouched,
    // while the saved line is translated: notice_boss gives "boss %s is up", boss_name gives
    // "Dragon", and the second fills the first.
    push(R"({"functionType": 3, "time": 1767225700, "msg": "[\"notice_boss\", \"boss_name\"]"})");
    runDispatch();
    EXPECT_EQ(log_.only("paomadeng_refresh"), Value(R"(["notice_boss", "boss_name"])"));
    EXPECT_VALUE(model().push().messages().get(3),
                 R"([{"time": 1767225700, "content": "boss Dragon is up"}])");
}

TEST_F(PushDispatch, GlobalChatRemovalsReachTheSavedLinesAndTheAccount) {
    sync(R"({"globalChat": {"a": {"key": "a"}, "b": {"key": "b"}}})");
    // Three dispatches wait together and run in push order, saving c, a, d. The account keeps its
    // own a and b from the sync above.
    push(R"({"functionType": 4, "functionInType": 0, "chat": {"key": "c", "content": "hi"}})");
    push(R"({"functionType": 4, "functionInType": 0, "chat": {"key": "a", "content": "again"}})");
    push(R"({"functionType": 4, "functionInType": 0, "chat": {"key": "d"}})");
    runDispatch();
    ASSERT_EQ(model().push().messages().get(4).asTable().length(), 3u);

    push(R"({"functionType": 4, "functionInType": 1, "key": "a"})");
    push(R"({"functionType": 4, "functionInType": 1, "key": "nobody"})");
    // functionInType 2 removes nothing here: c is still saved afterwards, unlike a, which
    // functionInType 1 took from both the saved lines and the account.
    push(R"({"functionType": 4, "functionInType": 2, "key": "c"})");
    runDispatch();
    EXPECT_VALUE(model().push().messages().get(4),
                 R"([{"key": "c", "content": "hi"}, {"key": "d"}])");
    EXPECT_VALUE(model().account().get("globalChat"), R"({"b": {"key": "b"}})");

    // "all" empties both, lines that came by push included.
    push(R"({"functionType": 4, "functionInType": 1, "key": "all"})");
    runDispatch();
    EXPECT_VALUE(model().push().messages().get(4), "{}");
    EXPECT_VALUE(model().account().get("globalChat"), "{}");
    EXPECT_THAT(log_.names(), IsEmpty());
}

TEST_F(PushDispatch, AServerRunBattleNeedsARootViewOtherThanTheBattle) {
    struct Case {
        const char* name;
        std::optional<std::string> root;
        bool starts;
    };
    const Case cases[] = {
        {"no root view", std::nullopt, false},
        {"in battle", "battle.view", false},
        {"in the city", "city.city", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root_ = c.root;
        battles_.clear();
        push(R"({"functionType": 12, "battleParam": {"instanceId": 10101},
                 "battleData1": {"playerId": 1}, "battleData2": {"playerId": 2}})");
        runDispatch();
        ASSERT_EQ(battles_.size(), c.starts ? 1u : 0u);
    }
    // battles_ is cleared on each turn, so front() belongs to the third case: instanceId 10101 has
    // become sceneID, and battleData1 and battleData2 the two playerData fields.
    EXPECT_VALUE(battles_.front(), R"({"battleId": 900000001, "isServerRunBattle": true,
        "randSeed": 123456, "sceneID": 10101, "playerData1": {"playerId": 1},
        "playerData2": {"playerId": 2}})");
    EXPECT_THAT(log_.names(), IsEmpty());

#ifdef GAME_DEVELOPER_BUILD
    // One saved file, named by the local time and the instance id, holding the battle input.
    std::vector<std::string> files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(\d{6}-\d{6}-instance10101\.replay)")))
        << files[0];
    auto bytes = readWholeFile((replays_ / files[0]).string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, msgpackEncode(battles_.front()));
#else
    EXPECT_THAT(replayFiles(), IsEmpty());
#endif
}

TEST_F(PushDispatch, AServerRunBattleWithoutAWholeInstanceIdIsRefused) {
    struct Case {
        const char* push;
        const char* logged;
    };
    // The instance id becomes part of the replay's file name and must be a whole number: text,
    // 10.5 and a table are refused, with no battle started and no file written. A missing
    // battleParam is logged in words of its own. root_ stays "city.city", so the view is not what
    // stops these.
    const Case cases[] = {
        {R"({"functionType": 12, "battleData1": {}})", "without battleParam.instanceId"},
        {R"({"functionType": 12, "battleParam": {"instanceId": "../../evil"}})", "refused"},
        {R"({"functionType": 12, "battleParam": {"instanceId": 10.5}})", "refused"},
        {R"({"functionType": 12, "battleParam": {"instanceId": {"x": 1}}})", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        test::LogCapture logs;
        push(c.push);
        runDispatch();
        EXPECT_TRUE(logs.contains(c.logged));
    }
    EXPECT_THAT(battles_, IsEmpty());
    EXPECT_THAT(replayFiles(), IsEmpty());
}

TEST_F(PushDispatch, AWaitingDispatchEndsWithItsNodeOrItsModel) {
    push(R"({"functionType": 2})");
    // layer_ still holds a reference, so the node lives on; leaving the tree is enough to end the
    // waiting dispatch.
    layer_->removeFromParent();
    runDispatch();
    EXPECT_THAT(log_.names(), IsEmpty());

    // With a fresh node in the tree, clean() is what ends the second dispatch.
    layer_ = addNode("new base layer");
    push(R"({"functionType": 2})");
    model().clean();
    runDispatch();
    EXPECT_THAT(log_.names(), IsEmpty());
}

TEST(PushChatLines, SaveAndRemoveKeepTheOrderOfTheRest) {
    Push push{WeakRef<Account>()};
    push.saveChatMessage(Value(), makeMap({{"key", "x"}}));  // no type: nothing
    for (const char* k : {"a", "b", "a", "c"})
        push.saveChatMessage(4, makeMap({{"key", k}}));
    // Saving does not fold duplicates, so a is in the list twice; one call removes both and leaves
    // b and c in order.
    push.removeChatMessage(4, "a");
    push.removeChatMessage(7, "b");  // no such list: nothing
    EXPECT_VALUE(push.messages(), R"({"4": [{"key": "b"}, {"key": "c"}]})");
}

}  // namespace
