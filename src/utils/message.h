#pragma once
// message: the process-wide bus through which the parts of the client announce what happened
// ("data_change", "MsgViewOpen", "push_functionType_7" ...) without holding each other.
//
// Model:
// - A registration is a pair (message name, target) with one handler; registering the pair again
//   replaces its handler. A target is an object identity. A RefCounted target is held weakly:
//   the bus never keeps it alive, and once it is released (or while nothing owns it) its pairs
//   are skipped by every post; they stay registered until removed. A plain target is an identity
//   only; it must remove its registrations before it dies.
// - postMessage calls the handlers of the name synchronously, in registration order, each as
//   handler(target, name, arguments); every handler has run when it returns. The arguments pass
//   unchanged, nil values and their count included. The bus keeps no history.
// - Handlers may post (nested posts are delivered completely before the handler goes on), and may
//   register and remove pairs while a post runs: a pair removed before its turn is not called, a
//   pair registered during the post is not called by it, and a replaced handler is called in its
//   new form. A RefCounted target is held alive while its handler runs.
// - A handler that throws is reported through the error hook; the other handlers still run.
// Screens remove all of their registrations with unRegTargetMessages when they exit.

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/ref.h"
#include "base/value.h"

namespace message {

namespace detail {

using Invoke = std::function<void(std::string_view name, Args args)>;

template <class T>
const void* identityOf(const T* target) {
    if constexpr (std::is_base_of_v<RefCounted, T>) {
        return static_cast<const void*>(static_cast<const RefCounted*>(target));
    } else {
        return static_cast<const void*>(target);
    }
}

void reg(std::string_view name, const void* identity, const RefCounted* weakTarget,
         std::function<void(std::string_view, Args)> handler);
void unReg(std::string_view name, const void* identity);
void unRegTarget(const void* identity);

}  // namespace detail

// Empties the registry (start-up and every reload).
void init();

// Registers handler for (name, target). The handler is called as handler(target, name, args);
// a member function of T taking (std::string_view, Args) fits directly.
template <class T, class F>
requires std::is_invocable_v<F&, T&, std::string_view, Args>
void regMessage(std::string_view name, T* target, F handler) {
    const void* id = detail::identityOf(target);
    if constexpr (std::is_base_of_v<RefCounted, T>) {
        detail::reg(name, id, target,
                    [target, handler = std::move(handler)](std::string_view n, Args args) mutable {
                        std::invoke(handler, *target, n, args);
                    });
    } else {
        detail::reg(name, id, nullptr,
                    [target, handler = std::move(handler)](std::string_view n, Args args) mutable {
                        std::invoke(handler, *target, n, args);
                    });
    }
}
template <class T, class F>
void regMessage(std::string_view name, const Ref<T>& target, F handler) {
    regMessage(name, target.get(), std::move(handler));
}

// Removes the pair; nothing happens for a pair that is not registered.
template <class T>
void unRegMessage(std::string_view name, const T* target) {
    detail::unReg(name, detail::identityOf(target));
}
// Removes every registration of the target under every name.
template <class T>
void unRegTargetMessages(const T* target) {
    detail::unRegTarget(detail::identityOf(target));
}
template <class T>
void unRegTargetMessages(const Ref<T>& target) {
    unRegTargetMessages(target.get());
}

void postMessage(std::string_view name, Args args);
template <class... A>
void postMessage(std::string_view name, A&&... a) {
    Value args[] = {Value(std::forward<A>(a))..., Value()};
    postMessage(name, Args(args, sizeof...(A)));
}

// The number of pairs registered for a name (0 when the name is not in the registry), released
// targets included.
size_t handlerCount(std::string_view name);
// The number of names in the registry.
size_t nameCount();

}  // namespace message
