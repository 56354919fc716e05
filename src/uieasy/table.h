#pragma once
// The table `uieasy`: every member of the UI kit under its name, for the callers that reach the
// kit by name (the native SDK's sdk_call_uieasy_func). Code calls the members' C++ functions
// directly; the table holds each as a callable Value that takes its arguments as Values (nodes as
// object handles), plus the few data members. Each module's add function (include.h) registers
// short lambdas that convert the arguments and call the C++ function; a member that is a step of a
// cooperative task gives its task as a step function (margs::steps, member_args.h).
//
// Model: the kit's loader (include.h) fills the table from its modules in a fixed order; a name
// set again replaces the earlier member for every caller, so the module loaded last wins. A
// reload empties the table and the loader fills it again. Engine thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace uieasy {

class Table {
public:
    // Puts the member under the name, replacing one there; module names the module that set it.
    void set(std::string_view module, std::string_view name, Value member);
    template <class F>
    void setFunction(std::string_view module, std::string_view name, F&& f) {
        set(module, name, Value::function(std::forward<F>(f)));
    }

    // Nil when there is no such member.
    Value get(std::string_view name) const;
    bool has(std::string_view name) const { return members_.count(name) > 0; }
    // The module whose definition is in force; empty when there is no such member.
    std::string moduleOf(std::string_view name) const;
    // Calls the function member of that name; a name without one is a programming error
    // (ClientError).
    Value call(std::string_view name, Args args) const;
    template <class... A>
    Value call(std::string_view name, A&&... a) const {
        Value args[] = {Value(std::forward<A>(a))..., Value()};
        return call(name, Args(args, sizeof...(A)));
    }

    // In name order.
    std::vector<std::string> names() const;
    size_t size() const { return members_.size(); }
    void clear() { members_.clear(); }

private:
    struct Member {
        std::string module;
        Value value;
    };
    std::map<std::string, Member, std::less<>> members_;
};

// The table of the running client.
Table& table();

}  // namespace uieasy
