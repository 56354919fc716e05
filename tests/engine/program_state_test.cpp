/*
 * Checks how a program state gives nodes their shader name and uniforms. Nodes handed the same
 * state read one set of uniforms, while a clone of the state or of a node keeps its own.
 * applyProgramState puts a state on one node or on its whole subtree, depending on the scope.
 */
#include "engine/program_state.h"

#include <gtest/gtest.h>

#include "engine/node.h"

namespace {

using engine::Node;
using engine::ProgramState;
using engine::ShaderScope;

TEST(ProgramStateTest, AppliesToANodeAloneOrToItsSubtree) {
    struct Case {
        ShaderScope scope;
        const char* childProgram;
    };
    const Case cases[] = {{ShaderScope::NodeOnly, ""}, {ShaderScope::NodeAndChildren, "gray"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childProgram);
        auto parent = Node::create();
        auto child = Node::create();
        auto grandchild = Node::create();
        parent->addChild(child);
        child->addChild(grandchild);
        engine::applyProgramState(*parent, ProgramState::create("gray"), c.scope);
        EXPECT_EQ(parent->getShaderName(), "gray");
        EXPECT_EQ(child->getShaderName(), c.childProgram);
        // The grandchild shows that the wider scope reaches below direct children.
        EXPECT_EQ(grandchild->getShaderName(), c.childProgram);
    }
}

TEST(ProgramStateTest, ASharedStateSharesItsUniformsAndAFreshOneDoesNot) {
    auto shared = ProgramState::create("hsl");
    auto a = Node::create(), b = Node::create(), c = Node::create();
    a->setProgramState(shared);
    b->setProgramState(shared);
    // The clone is taken before any uniform is set, so the later fhue of 0.5 must not show up in
    // it.
    c->setProgramState(shared->clone());
    shared->setUniform("fhue", 0.5);
    EXPECT_EQ(b->getShaderParam("fhue").asNumber(), 0.5);
    EXPECT_TRUE(c->getShaderParam("fhue").isNil());
    // A clone of the node does not share the state either.
    auto copy = a->clone();
    // The copy was made while fhue was 0.5 and must keep that value after the shared state moves
    // to 0.25.
    shared->setUniform("fhue", 0.25);
    EXPECT_EQ(copy->getShaderParam("fhue").asNumber(), 0.5);
    EXPECT_EQ(copy->getShaderName(), "hsl");
    // A null state takes the shader off the node.
    engine::applyProgramState(*a, nullptr, ShaderScope::NodeOnly);
    EXPECT_EQ(a->getShaderName(), "");
}

}  // namespace
