/*
 * Looks up nodes of a small class tree in two tables that list the same kinds in opposite orders.
 * Both must give the same answer, so the most derived match has to win whatever its place in the
 * list.
 */
#include "engine/sdl/node_kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::Node;
using engine::sdl::kindFn;
using engine::sdl::NodeKinds;

class Base : public Node {};
class Mid : public Base {};
class Leaf : public Mid {};
class Other : public Node {};

TEST(NodeKinds, ANodeGetsTheFunctionOfTheMostDerivedListedKindItIsInAnyListOrder) {
    static constexpr NodeKinds kBaseFirst{kindFn<Base>("base"), kindFn<Mid>("mid"),
                                          kindFn<Other>("other")};
    static constexpr NodeKinds kDerivedFirst{kindFn<Other>("other"), kindFn<Mid>("mid"),
                                             kindFn<Base>("base")};
    struct Case {
        const char* what;
        Ref<Node> node;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a kind that is not listed, nor any of its bases", makeRef<Node>(), nullptr},
        {"a listed kind", makeRef<Base>(), "base"},
        {"a listed kind derived from another listed kind", makeRef<Mid>(), "mid"},
        {"a kind below listed kinds takes the nearest", makeRef<Leaf>(), "mid"},
        {"a listed kind on another line", makeRef<Other>(), "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT_STREQ takes two null pointers as equal, so the unlisted kind passes only when
        // find returns null.
        EXPECT_STREQ(kBaseFirst.find(*c.node), c.expected);
        EXPECT_STREQ(kDerivedFirst.find(*c.node), c.expected);
    }
}

}  // namespace
