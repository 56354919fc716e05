#pragma once
// NodeKinds: a table of one function per node kind, each kind listed once. A node gets the
// function of the most derived listed kind it is an instance of, whatever order the kinds are
// listed in: a scroll view gets the panel's function while its own kind is not listed, and its
// own once it is.
//
// A node's listed kinds lie on its one line of base classes (each is a Node, and a node class
// has one Node in it), so the most derived of them is the one that derives from the most other
// listed kinds. That count is worked out when the table is compiled.

#include <array>
#include <cstddef>
#include <type_traits>

#include "engine/node.h"

namespace engine::sdl {

// A kind's row: its function.
template <class Kind, class Fn>
struct KindFn {
    Fn fn;
};

template <class Kind, class Fn>
constexpr KindFn<Kind, Fn> kindFn(Fn fn) {
    return {fn};
}

template <class Fn, class... Kinds>
class NodeKinds {
    static_assert((std::is_base_of_v<Node, Kinds> && ...), "a kind is a node class");

public:
    constexpr explicit NodeKinds(KindFn<Kinds, Fn>... rows) : fns_{rows.fn...} {}

    // The function of the most derived listed kind the node is; Fn{} when it is none of them.
    // Each call tests every listed kind: callers remember the answer per dynamic type.
    Fn find(const Node& node) const {
        size_t best = kCount;
        for (size_t i = 0; i < kCount; ++i)
            if (kIsA[i](node) && (best == kCount || kBases[i] > kBases[best])) best = i;
        return best == kCount ? Fn{} : fns_[best];
    }

private:
    static constexpr size_t kCount = sizeof...(Kinds);

    template <class Kind>
    static constexpr bool listedOnce = ((std::is_same_v<Kind, Kinds> ? 1 : 0) + ...) == 1;
    static_assert((listedOnce<Kinds> && ...), "a kind is listed once");

    // The other listed kinds that a kind derives from.
    template <class Kind>
    static constexpr size_t basesOf = ((std::is_base_of_v<Kinds, Kind> ? 1 : 0) + ...) - 1;

    template <class Kind>
    static bool isA(const Node& node) {
        return dynamic_cast<const Kind*>(&node) != nullptr;
    }

    static constexpr std::array<size_t, kCount> kBases{basesOf<Kinds>...};
    static constexpr std::array<bool (*)(const Node&), kCount> kIsA{&isA<Kinds>...};

    std::array<Fn, kCount> fns_;
};

template <class Fn, class... Kinds>
NodeKinds(KindFn<Kinds, Fn>...) -> NodeKinds<Fn, Kinds...>;

}  // namespace engine::sdl
