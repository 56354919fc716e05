/*
 * Checks the bridge by which the game calls platform functions by name with JSON text, and the
 * entry points by which the platform calls back. The null bridge answers only what was registered
 * with it; the fake records calls and answers from a script, at once, on the next frame or when
 * released. Frames are pumped by hand, so the moment an answer arrives can be checked. The last
 * test changes the bridge in global use and has to put it back.
 */
#include "engine/native_bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error_hook.h"
#include "base/json.h"
#include "frame_pump.h"

namespace {

using engine::NativeDelivery;

TEST(NativeBridge, TheDesktopAnswersItsNullAnswersAtOnceAndNothingElse) {
    engine::NullNativeBridge bridge;
    EXPECT_EQ(bridge.platformName(), "windows");
    bridge.setNullAnswer("login", "{}");
    // An optional tells a callback that never ran from one that was given empty text.
    std::optional<std::string> login, unzip;
    bridge.call("login", "{\"a\":1}", [&](std::string_view json) { login = std::string(json); });
    EXPECT_EQ(login, "{}");  // before call() returned
    bridge.call("unzipFirstRes", "{}", [&](std::string_view json) { unzip = std::string(json); });
    bridge.call("login", "{}", nullptr);  // an absent callback is not called
    // Gives a late answer the chance to arrive before its absence is checked.
    test::pumpFrames(3);
    EXPECT_FALSE(unzip.has_value());
}

TEST(NativeBridge, TheFakeRecordsCallsAndAnswersFromItsScript) {
    engine::FakeNativeBridge fake("android");
    // An answer can be a JSON value, which is encoded for the callback, or a string, which is
    // passed on unchanged. Without a delivery, as for pay, the answer comes on the next frame.
    auto script = jsonDecode(R"({
        "checkNetState": {"answer": {"state": "success"}, "delivery": "atOnce"},
        "pay": {"answer": {"state": "success", "orderId": "o1"}},
        "login": {"answer": "{\"state\":\"success\",\"id\":7}", "delivery": "held"}
    })");
    ASSERT_TRUE(fake.loadScript(*script).ok());

    std::vector<std::string> answers;
    auto record = [&](std::string_view json) { answers.emplace_back(json); };
    fake.call("checkNetState", "{}", record);
    ASSERT_EQ(answers.size(), 1u);  // at once
    fake.call("pay", "{\"amount\":6}", record);
    fake.call("login", "{}", record);
    fake.call("initSdk", "{}", record);  // unscripted: never answered
    EXPECT_EQ(answers.size(), 1u);
    test::pumpFrames(1);
    ASSERT_EQ(answers.size(), 2u);  // next frame
    // Decoded before comparing, so the test does not depend on how the value was encoded.
    EXPECT_EQ(jsonDecode(answers[1])->getString("orderId"), "o1");
    EXPECT_EQ(fake.heldCount(), 1u);
    EXPECT_TRUE(fake.releaseHeld());
    EXPECT_FALSE(fake.releaseHeld());
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], "{\"state\":\"success\",\"id\":7}");
    // Answers already given must not be delivered again on later frames.
    test::pumpFrames(3);
    EXPECT_EQ(answers.size(), 3u);

    // Calls are recorded in order, including the unscripted one that got no answer.
    ASSERT_EQ(fake.calls().size(), 4u);
    EXPECT_EQ(fake.calls()[1].funcName, "pay");
    EXPECT_EQ(fake.calls()[1].json, "{\"amount\":6}");
    EXPECT_EQ(fake.platformName(), "android");

    EXPECT_FALSE(fake.loadScript(*jsonDecode(R"({"x": {"delivery": "someday"}})")).ok());
    EXPECT_FALSE(fake.loadScript(Value(3)).ok());
}

TEST(NativeBridge, EntryPointsAreCalledByNameAndGuarded) {
    std::vector<std::string> reports;
    // The hook refers to the local vector, so the previous one is put back below, before the
    // checks.
    auto previous = setErrorHook(
        [&](std::string_view message, std::string_view) { reports.emplace_back(message); });
    std::vector<std::string> got;
    engine::setNativeEntryPoint("sdk_send_msg_app",
                                [&](std::string_view json) { got.emplace_back(json); });
    engine::setNativeEntryPoint("show_panel_for_sdk",
                                [](std::string_view) { throw std::runtime_error("no view"); });
    // The result tells whether an entry point of that name exists, not whether it succeeded: the
    // one that throws still gives true, and its exception goes to the error hook instead of the
    // caller.
    EXPECT_TRUE(engine::callNativeEntryPoint("sdk_send_msg_app", "{\"a\":1}"));
    EXPECT_TRUE(engine::callNativeEntryPoint("show_panel_for_sdk", "{}"));
    EXPECT_FALSE(engine::callNativeEntryPoint("sdk_unknown", "{}"));
    setErrorHook(previous);
    EXPECT_EQ(got, (std::vector<std::string>{"{\"a\":1}"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no view"), std::string::npos);

    // The bridge in use can be swapped for a fake and back.
    engine::setNativeBridge(std::make_unique<engine::FakeNativeBridge>());
    engine::nativeBridge().call("logout", "{}", nullptr);
    // A cast to a reference throws if the bridge in use is not the fake.
    EXPECT_EQ(dynamic_cast<engine::FakeNativeBridge&>(engine::nativeBridge()).calls().size(), 1u);
    // Passing null brings back a null bridge, so later tests do not meet the fake.
    engine::setNativeBridge(nullptr);
    EXPECT_NE(dynamic_cast<engine::NullNativeBridge*>(&engine::nativeBridge()), nullptr);
}

}  // namespace
