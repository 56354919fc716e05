#pragma once
// ProgramState: a shader program by name with its uniform values, as nodes carry it, and the
// rule for putting one on a node or on a node and its subtree.
//
// One state may be put on many nodes; they then share its uniforms, so setting a uniform changes
// every user. A caller that needs values of its own makes a fresh state.

#include <map>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"

namespace engine {

class Node;

class ProgramState : public RefCounted {
public:
    using Uniforms = std::map<std::string, Value, std::less<>>;

    explicit ProgramState(std::string program) : program_(std::move(program)) {}
    static Ref<ProgramState> create(std::string program) {
        return makeRef<ProgramState>(std::move(program));
    }

    const std::string& getProgramName() const { return program_; }
    // Setting nil removes the uniform.
    void setUniform(std::string_view name, Value value);
    Value getUniform(std::string_view name) const;
    const Uniforms& getUniforms() const { return uniforms_; }
    // A state of its own with the same program and values (tables copied in depth).
    Ref<ProgramState> clone() const;

private:
    std::string program_;
    Uniforms uniforms_;
};

enum class ShaderScope { NodeOnly, NodeAndChildren };

// Puts the state on the node, or on the node and, recursively, every child (the children the
// child API shows; parts such as a button's pictures are reached through their owner). A null
// state clears the nodes' states.
void applyProgramState(Node& node, const Ref<ProgramState>& state, ShaderScope scope);

}  // namespace engine
