/*
 * Checks the message bus, which keeps handlers under a pair of message name and target and calls
 * them synchronously in order of registration. The bus is shared by the whole process, so the
 * fixture resets it with message::init around each test. Reference-counted targets are not kept
 * alive by registration, only during their own call. The later tests cover what a handler may do
 * in the middle of a post: unregister, register, post again, release its target or throw.
 */
#include "utils/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_hook.h"

namespace {

// A listener that records what reaches it.
struct Listener : RefCounted {
    explicit Listener(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    // Writes one line as "name:message arg arg", with nil spelled out so that a lost nil argument
    // would show.
    void onMessage(std::string_view msg, Args args) {
        std::string line = name + ":" + std::string(msg);
        for (const Value& a : args)
            line += " " + (a.isNil() ? std::string("nil") : a.describe());
        log->push_back(line);
    }
    std::string name;
    std::vector<std::string>* log;
};

class MessageBus : public testing::Test {
protected:
    void SetUp() override {
        message::init();
        // The previous hook is kept for TearDown; meanwhile reported errors are collected in the
        // fixture.
        oldHook =
            setErrorHook([this](std::string_view m, std::string_view) { errors.emplace_back(m); });
    }
    void TearDown() override {
        // Handlers may capture locals of the finished test, so their registrations must be gone
        // before anything posts again.
        message::init();
        // The test's hook captures the fixture and has to be replaced before the fixture is
        // destroyed.
        setErrorHook(std::move(oldHook));
    }
    Ref<Listener> make(const char* name) { return makeRef<Listener>(name, &log); }

    std::vector<std::string> log;
    std::vector<std::string> errors;
    ErrorHook oldHook;
};

TEST_F(MessageBus, DeliversToEachTargetWithItsArguments) {
    auto a = make("a"), b = make("b");
    message::regMessage("data_change", a, &Listener::onMessage);
    message::regMessage("data_change", b, &Listener::onMessage);
    // The nil in the middle must neither end the argument list nor be dropped.
    message::postMessage("data_change", 1, Value(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:data_change 1 nil 3", "b:data_change 1 nil 3"}));

    log.clear();
    message::postMessage("nobody_listens", 1);
    message::postMessage("Data_change");  // names are case-sensitive
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageBus, ArgumentCountIsKept) {
    auto a = make("a");
    // Starts at a count that no post here produces, so a handler that did not run would be
    // noticed.
    size_t count = 99;
    message::regMessage("m", a.get(), [&](Listener& target, std::string_view, Args args) {
        EXPECT_EQ(&target, a.get());
        count = args.size();
    });
    message::postMessage("m", 1, Value(), 3);
    EXPECT_EQ(count, 3u);
    // Nil arguments at the end still count.
    message::postMessage("m", Value(), Value());
    EXPECT_EQ(count, 2u);
    message::postMessage("m");
    EXPECT_EQ(count, 0u);
}

TEST_F(MessageBus, RegisteringAgainReplaces) {
    auto a = make("a");
    int first = 0, second = 0;
    message::regMessage("m", a.get(), [&](Listener&, std::string_view, Args) { ++first; });
    // The same name and target form the same pair, so this takes the place of the first handler
    // instead of joining it.
    message::regMessage("m", a.get(), [&](Listener&, std::string_view, Args) { ++second; });
    message::postMessage("m");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(message::handlerCount("m"), 1u);
}

TEST_F(MessageBus, RemovalByPairAndByTarget) {
    auto a = make("a"), b = make("b");
    message::regMessage("x", a, &Listener::onMessage);
    message::regMessage("y", a, &Listener::onMessage);
    message::regMessage("y", b, &Listener::onMessage);
    // Neither call matches a registration: the name is unknown, and "x" belongs to a, not b. Both
    // must leave the bus as it was.
    message::unRegMessage("nope", a.get());
    message::unRegMessage("x", b.get());
    EXPECT_EQ(message::nameCount(), 2u);

    // With a gone "x" has no handlers left and its name disappears, while "y" keeps b, so the name
    // count falls from 2 to 1.
    message::unRegTargetMessages(a);
    EXPECT_EQ(message::handlerCount("x"), 0u);
    EXPECT_EQ(message::nameCount(), 1u);
    message::postMessage("x");
    message::postMessage("y");
    EXPECT_EQ(log, std::vector<std::string>{"b:y"});
}

TEST_F(MessageBus, ReleasedTargetsAreSkippedButStayRegistered) {
    auto a = make("a");
    message::regMessage("m", a, &Listener::onMessage);
    WeakRef<Listener> weak(a);
    a.reset();  // the bus does not keep it alive
    EXPECT_TRUE(weak.expired());
    message::postMessage("m", 1);
    EXPECT_TRUE(log.empty());
    // A post passes over the dead target but does not remove its entry.
    EXPECT_EQ(message::handlerCount("m"), 1u);

    // A plain object is an identity only; it removes itself before it goes.
    struct Manager {
        int hits = 0;
    } manager;
    message::regMessage("m", &manager, [](Manager& m, std::string_view, Args) { ++m.hits; });
    message::postMessage("m");
    EXPECT_EQ(manager.hits, 1);
    message::unRegTargetMessages(&manager);
    // The remaining entry is that of the released listener; the manager's own is gone.
    EXPECT_EQ(message::handlerCount("m"), 1u);
}

TEST_F(MessageBus, ChangesDuringAPost) {
    auto a = make("a"), b = make("b"), c = make("c"), late = make("late");
    // The first handler makes all its changes while the outer post is still running. The expected
    // log then reads: a itself, c for the nested post, and last c for the outer one.
    message::regMessage("m", a.get(), [&](Listener& self, std::string_view n, Args args) {
        self.onMessage(n, args);
        message::unRegTargetMessages(b);                       // not yet called: skipped
        message::regMessage("m", late, &Listener::onMessage);  // not called by this post
        message::unRegMessage("m", &self);                     // its own pair
        // A nested post is delivered in full before the outer one goes on, hence "c:nested 7"
        // ahead of "c:m".
        message::postMessage("nested", 7);
    });
    message::regMessage("m", b, &Listener::onMessage);
    message::regMessage("m", c, &Listener::onMessage);
    message::regMessage("nested", c, &Listener::onMessage);
    message::postMessage("m");
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "c:nested 7", "c:m"}));

    log.clear();
    // The changes take effect now: a and b are gone, and late follows c because it registered
    // after it.
    message::postMessage("m");
    EXPECT_EQ(log, (std::vector<std::string>{"c:m", "late:m"}));
}

TEST_F(MessageBus, ATargetReleasedInsideItsHandlerLivesUntilItReturns) {
    auto a = make("a");
    WeakRef<Listener> weak(a);
    message::regMessage("m", a.get(), [&](Listener& self, std::string_view, Args) {
        // Drops the test's own reference. The bus must hold another during the call, or self would
        // dangle in the lines below.
        a.reset();
        EXPECT_FALSE(weak.expired());
        self.log->push_back("still here");
    });
    message::postMessage("m");
    // The bus gives up its reference by the end of the post, so the target is destroyed then.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log, std::vector<std::string>{"still here"});
}

TEST_F(MessageBus, AThrowingHandlerIsReportedAndTheOthersRun) {
    auto a = make("a"), b = make("b");
    message::regMessage("m", a.get(), [](Listener&, std::string_view, Args) {
        throw std::runtime_error("handler failed");
    });
    message::regMessage("m", b, &Listener::onMessage);
    // The exception does not leave postMessage; it is passed to the error hook and the next
    // handler still runs.
    message::postMessage("m");
    EXPECT_EQ(log, std::vector<std::string>{"b:m"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("handler failed"), std::string::npos);
}

TEST_F(MessageBus, NoHistory) {
    // With no listener the message is dropped, and registering afterwards does not replay it.
    message::postMessage("early", 1);
    auto a = make("a");
    message::regMessage("early", a, &Listener::onMessage);
    EXPECT_TRUE(log.empty());
    // init also drops registrations, so the second post finds no listener.
    message::init();
    message::postMessage("early", 2);
    EXPECT_TRUE(log.empty());
}

}  // namespace
