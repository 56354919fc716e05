#pragma once
// StateMachine and State: states identified by codes, with enter, update and exit hooks.
//
// changeState(code, args): the first change only enters the new state; a change to another code
// calls the current state's onExit(args) and then the new one's onEnter(args); a change to the
// current code enters it again without an exit. The state that was current before the latest
// change is the last state; an absent last state marks the machine's first entry. The machine
// has no update of its own: its owner calls onUpdate() when the states should advance.
// Refusals (a missing state, an unregistered code) change nothing and are logged at debug level.

#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"

class State : public RefCounted {
public:
    State() = default;
    explicit State(Value code) : code(std::move(code)) {}

    virtual void onEnter(Args) {}
    virtual void onUpdate() {}
    virtual void onExit(Args) {}
    // The code the state registers under; nil (with a warning) when code was never set.
    virtual Value getCode() const;

    // Any value usable as a table key; 0 is a valid code.
    Value code;
};

class StateMachine {
public:
    StateMachine() = default;

    // Registers the state under its code, replacing a state registered with that code.
    void addState(const Ref<State>& state);
    // Removes the registration under the state's code, whatever state holds it; the current
    // state is not touched.
    void removeState(const Ref<State>& state);

    void changeState(const Value& code, Args args = {});
    template <class... A>
    void changeState(const Value& code, A&&... a) {
        Value args[] = {Value(std::forward<A>(a))..., Value()};
        changeState(code, Args(args, sizeof...(A)));
    }

    State* getCurrState() const { return curr_.get(); }
    Value getCurrStateCode() const { return curr_ ? curr_->getCode() : Value(); }
    State* getLastState() const { return last_.get(); }
    Value getLastStateCode() const { return last_ ? last_->getCode() : Value(); }

    void onUpdate();
    // Calls onExit() on every registered state; registrations, current and last state stay.
    void clear();

    State* find(const Value& code) const;

private:
    std::vector<std::pair<Value, Ref<State>>> states_;
    Ref<State> curr_;
    Ref<State> last_;
};
