/*
 * Keeps uniform values by name and hands one state to a node or down a subtree. The nodes receive
 * the same reference, not copies, so a later setUniform reaches them all. States take just the
 * program's name, not the program.
 */
#include "engine/program_state.h"

#include "engine/node.h"

namespace engine {

void ProgramState::setUniform(std::string_view name, Value value) {
    auto it = uniforms_.find(name);
    if (value.isNil()) {
        if (it != uniforms_.end()) uniforms_.erase(it);
    } else if (it != uniforms_.end()) {
        it->second = std::move(value);
    } else {
        uniforms_.emplace(std::string(name), std::move(value));
    }
}

Value ProgramState::getUniform(std::string_view name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? Value() : it->second;
}

Ref<ProgramState> ProgramState::clone() const {
    auto copy = create(program_);
    // The copy starts empty, so each emplace succeeds; deepCopy keeps a later change inside a
    // table value from reaching the original.
    for (const auto& [k, v] : uniforms_)
        copy->uniforms_.emplace(k, v.deepCopy());
    return copy;
}

bool ShaderProgram::hasUniform(std::string_view name) const {
    for (const auto& u : uniforms_)
        if (u == name) return true;
    return false;
}

// The reference points at this program's member, so a caller that may outlive the program should
// copy the Ref.
const Ref<ProgramState>& ShaderProgram::getSharedState() {
    if (!shared_) shared_ = newState();
    return shared_;
}

void applyProgramState(Node& node, const Ref<ProgramState>& state, ShaderScope scope) {
    node.setProgramState(state);
    if (scope == ShaderScope::NodeOnly) return;
    // A copy: nothing here changes the tree, but a child list may be redirected.
    std::vector<Ref<Node>> children = node.getChildren();
    for (const Ref<Node>& c : children)
        applyProgramState(*c, state, scope);
}

}  // namespace engine
