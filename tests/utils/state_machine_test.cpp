/*
 * Tests StateMachine with states that write each hook call to a shared log, so one comparison
 * covers the order and the arguments of enter, update and exit. States are registered under their
 * code, and changeState() finds them by it.
 */
#include "utils/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recording : public State {
public:
    Recording(Value code, std::vector<std::string>* log) : State(std::move(code)), log_(log) {}
    void onEnter(Args args) override { record("enter", args); }
    void onUpdate() override { record("update", {}); }
    void onExit(Args args) override { record("exit", args); }

private:
    // Builds one line from code, hook and arguments: code 0 leaving with "next" and 2 gives "0
    // exit next 2".
    void record(const char* what, Args args) {
        std::string line = code.describe() + " " + what;
        for (const Value& a : args)
            line += " " + a.describe();
        log_->push_back(line);
    }
    std::vector<std::string>* log_;
};

class Machine : public testing::Test {
protected:
    Ref<State> state(Value code) { return makeRef<Recording>(std::move(code), &log); }
    // Declared before m and so destroyed after it: the states hold a plain pointer to this vector.
    std::vector<std::string> log;
    StateMachine m;
};

TEST_F(Machine, ChangesAndReentry) {
    m.addState(state(0));
    m.addState(state(1));
    EXPECT_TRUE(m.getCurrStateCode().isNil());

    m.changeState(0, "go");
    EXPECT_EQ(log, std::vector<std::string>{"0 enter go"});
    EXPECT_EQ(m.getCurrStateCode(), Value(0));
    EXPECT_TRUE(m.getLastStateCode().isNil());

    log.clear();
    m.changeState(1, "next", 2);
    // The old state leaves before the new one enters, and both get the same arguments.
    EXPECT_EQ(log, (std::vector<std::string>{"0 exit next 2", "1 enter next 2"}));
    EXPECT_EQ(m.getLastStateCode(), Value(0));

    log.clear();
    m.changeState(1);
    // Changing to the current state enters it again without an exit, and it becomes its own last
    // state.
    EXPECT_EQ(log, std::vector<std::string>{"1 enter"});
    EXPECT_EQ(m.getLastStateCode(), Value(1));
    EXPECT_EQ(m.getCurrStateCode(), Value(1));

    log.clear();
    m.onUpdate();
    EXPECT_EQ(log, std::vector<std::string>{"1 update"});
}

TEST_F(Machine, Refusals) {
    m.addState(Ref<State>());
    m.addState(makeRef<State>());  // no code
    m.addState(state(1));
    m.changeState(Value());
    m.changeState(7);
    // An unknown or nil code is ignored without an error, and no hook runs.
    EXPECT_EQ(m.getCurrState(), nullptr);
    EXPECT_TRUE(log.empty());

    m.changeState(1);
    Ref<State> other = state(1);
    m.addState(other);  // replaces the registration, not the current state
    EXPECT_NE(m.getCurrState(), other.get());
    // Removal goes by code: this third object was never added, yet it takes out the registration
    // of other, so the next change is refused.
    m.removeState(state(1));
    m.changeState(1);
    EXPECT_EQ(log, std::vector<std::string>{"1 enter"});
}

TEST_F(Machine, ClearExitsEveryState) {
    m.addState(state(1));
    m.addState(state(2));
    m.changeState(1);
    log.clear();
    m.clear();
    // State 2 was never entered but gets its exit too. The current state and the registrations
    // outlive clear(), so the change to 2 still works.
    EXPECT_EQ(log, (std::vector<std::string>{"1 exit", "2 exit"}));
    EXPECT_EQ(m.getCurrStateCode(), Value(1));
    m.changeState(2);
    EXPECT_EQ(m.getCurrStateCode(), Value(2));
}

}  // namespace
