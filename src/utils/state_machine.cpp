/*
 * Keeps a list of code and state pairs and moves between the states through their hooks. addState
 * overwrites a matching entry in place, so a code occurs at most once and find can stop at the
 * first match. Each hook runs while a local Ref or copied list holds its state, so a hook may drop
 * registrations without destroying the object it runs in.
 */
#include "utils/state_machine.h"

#include <algorithm>

#include "base/log.h"

namespace {

void devLog(std::string_view text) {
    logDebug("[StateMachine]", text);
}

// The registration code of a state, or nil after logging why it has none.
Value codeOf(const Ref<State>& state) {
    if (!state) {
        devLog("[warn]:param state is nil");
        return Value();
    }
    Value code = state->getCode();
    if (code.isNil()) devLog("[warn]:param state is nil");
    return code;
}

}  // namespace

Value State::getCode() const {
    if (code.isNil()) devLog("[warn]:if u not override func getCode, u must have param code!");
    return code;
}

State* StateMachine::find(const Value& code) const {
    for (const auto& [c, s] : states_) {
        if (c == code) return s.get();
    }
    return nullptr;
}

void StateMachine::addState(const Ref<State>& state) {
    // The code is read once and stored beside the state; find compares this stored code, not the
    // state's present one.
    Value code = codeOf(state);
    if (code.isNil()) return;
    for (auto& [c, s] : states_) {
        if (c == code) {
            s = state;
            return;
        }
    }
    states_.emplace_back(code, state);
}

void StateMachine::removeState(const Ref<State>& state) {
    Value code = codeOf(state);
    if (code.isNil()) return;
    std::erase_if(states_, [&](const auto& entry) { return entry.first == code; });
}

void StateMachine::changeState(const Value& code, Args args) {
    if (code.isNil()) {
        devLog("[warn]:param code is nil");
        return;
    }
    Ref<State> next(find(code));
    if (!next) {
        devLog("[error]:state must be added in addState");
        return;
    }
    if (!curr_) {
        curr_ = next;
        next->onEnter(args);
        return;
    }
    // Set before any hook runs, so onExit and onEnter already see the state being left as the last
    // state. Entering the current code again makes it its own last state.
    last_ = curr_;
    if (curr_->getCode() == next->getCode()) {
        curr_ = next;
        next->onEnter(args);
        return;
    }
    Ref<State> leaving = curr_;
    // curr_ still names the leaving state during its onExit and names the new one by the time
    // onEnter runs.
    leaving->onExit(args);
    curr_ = next;
    next->onEnter(args);
}

void StateMachine::onUpdate() {
    if (Ref<State> s = curr_) s->onUpdate();
}

void StateMachine::clear() {
    // A copy: an onExit hook may add or remove states.
    std::vector<std::pair<Value, Ref<State>>> states = states_;
    for (auto& [code, s] : states)
        s->onExit(Args());
}
