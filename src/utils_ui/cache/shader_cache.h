#pragma once
// The shader program cache: the fixed table of named looks (grey, darkened, stone, frozen, hue
// shifts, blurs, masks ...) built once, and the program states handed out for them.
//
// All programs share the vertex shader "res/shader/shader.vsh"; each has its fragment shader and
// the uniforms its users set. Asking without Fresh gives the program's one shared state, so
// every such caller shares the uniform values set on it; asking with Fresh builds a program of
// its own, outside the cache, whose state no one else sees.

#include <span>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/program_state.h"
#include "utils/containers/cmap.h"

enum class Fresh { No, Yes };

struct ShaderDef {
    std::string_view name;
    std::string_view fragmentFile;
    std::span<const std::string_view> uniforms;
};

class ShaderCache {
public:
    static constexpr std::string_view kVertexFile = "res/shader/shader.vsh";
    // The table of looks, in name order.
    static std::span<const ShaderDef> definitions();
    static const ShaderDef* findDefinition(std::string_view name);

    // Builds every program of the table when the cache is empty; otherwise does nothing.
    void init();
    // The state of the named look: the shared one (building the table first when needed), or
    // with Fresh one of its own. Null for a name outside the table.
    Ref<engine::ProgramState> getShader(std::string_view name, Fresh fresh = Fresh::No);
    // The cached program; null before init or for a name outside the table.
    engine::ShaderProgram* getProgram(std::string_view name) const;

    size_t size() const { return programs_.size(); }
    bool empty() const { return programs_.empty(); }
    // Programs built so far, the fresh ones included (for tests of the build-once rule).
    size_t buildCount() const { return builds_; }

private:
    Ref<engine::ShaderProgram> build(const ShaderDef& def);

    CMap programs_;
    size_t builds_ = 0;
};

// The process's cache; the resource caches (gCache) hold it as their `shaderCache`.
ShaderCache& shaderCache();
