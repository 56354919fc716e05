#pragma once
// ProgramState: a shader program by name with its uniform values, as nodes carry it, and the
// rule for putting one on a node or on a node and its subtree. ShaderProgram: a program built
// from a vertex and a fragment file, with the uniforms it declares and the one state the platform
// keeps for it.
//
// One state may be put on many nodes; they then share its uniforms, so setting a uniform changes
// every user. A caller that needs values of its own makes a fresh state.

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// A built program. Headless nothing is compiled: the program records its files and uniform names,
// and its states carry its name, so a node shows which look it has; the window build compiles
// the sources.
class ShaderProgram : public RefCounted {
public:
    ShaderProgram(std::string name, std::string vertexFile, std::string fragmentFile,
                  std::vector<std::string> uniforms)
        : name_(std::move(name)),
          vertexFile_(std::move(vertexFile)),
          fragmentFile_(std::move(fragmentFile)),
          uniforms_(std::move(uniforms)) {}
    static Ref<ShaderProgram> create(std::string name, std::string vertexFile,
                                     std::string fragmentFile,
                                     std::vector<std::string> uniforms = {}) {
        return makeRef<ShaderProgram>(std::move(name), std::move(vertexFile),
                                      std::move(fragmentFile), std::move(uniforms));
    }

    const std::string& getName() const { return name_; }
    const std::string& getVertexFile() const { return vertexFile_; }
    const std::string& getFragmentFile() const { return fragmentFile_; }
    // The uniforms the program's users set, in declaration order.
    const std::vector<std::string>& getUniformNames() const { return uniforms_; }
    bool hasUniform(std::string_view name) const;

    // The platform's one state of this program, made on first use: every caller shares it and
    // the uniform values set on it.
    const Ref<ProgramState>& getSharedState();
    // A state of its own.
    Ref<ProgramState> newState() const { return ProgramState::create(name_); }

private:
    std::string name_;
    std::string vertexFile_;
    std::string fragmentFile_;
    std::vector<std::string> uniforms_;
    Ref<ProgramState> shared_;
};

enum class ShaderScope { NodeOnly, NodeAndChildren };

// Puts the state on the node, or on the node and, recursively, every child (the children the
// child API shows; parts such as a button's pictures are reached through their owner). A null
// state clears the nodes' states.
void applyProgramState(Node& node, const Ref<ProgramState>& state, ShaderScope scope);

}  // namespace engine
