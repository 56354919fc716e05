/*
 * Turns a look's name into a program state by way of one static table of names, fragment shaders
 * and uniform names. A shared request fills the cache on first need and then reuses the one state
 * each cached program keeps, while a fresh request builds a program beside the cache and leaves
 * the cached ones untouched. Both paths run through the same build step, so the build counter
 * covers them alike.
 */
#include "utils_ui/cache/shader_cache.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using U = std::string_view;
// Definitions keep only spans over these lists, so the lists must have static storage; a temporary
// list would leave a span dangling.
constexpr std::array<U, 0> kNone{};
constexpr std::array<U, 1> kBlur{"blurSize"};
constexpr std::array<U, 1> kColor{"color"};
constexpr std::array<U, 2> kCardBag{"brightness", "u_mask_texture"};
constexpr std::array<U, 2> kCutout{"u_mask_texture", "u_mask_uv"};
constexpr std::array<U, 5> kCutout2{"imgPos", "imgRect", "cutImgPos", "cutImgRect", "imgSize"};
constexpr std::array<U, 1> kCutout3{"u_mask_texture"};
constexpr std::array<U, 1> kGblur{"iResolution"};
constexpr std::array<U, 3> kHsl{"fhue", "saturation", "brightness"};
constexpr std::array<U, 1> kHslGray{"brightness"};

// The array size must equal the number of rows: too small does not compile, too large leaves an
// empty definition that init would build too.
const std::array<ShaderDef, 19> kDefinitions{{
    {"black", "res/shader/black_shader.fsh", kNone},
    {"blur", "res/shader/blur.fsh", kBlur},
    {"color", "res/shader/color.fsh", kColor},
    {"color2", "res/shader/color2.fsh", kColor},
    {"cutOutCardBag", "res/shader/cut_out_card_bag_shader.fsh", kCardBag},
    {"cutout", "res/shader/cut_out_shader.fsh", kCutout},
    {"cutout2", "res/shader/cut_out_shader2.fsh", kCutout2},
    {"cutout3", "res/shader/cut_out_shader3.fsh", kCutout3},
    {"darken", "res/shader/darken_shader.fsh", kNone},
    {"fire", "res/shader/fire.fsh", kNone},
    {"frozen", "res/shader/frozen_shader.fsh", kNone},
    {"gblur", "res/shader/gaussian_blur.fsh", kGblur},
    {"gray", "res/shader/gray_shader.fsh", kNone},
    {"hsl", "res/shader/hsl_shader.fsh", kHsl},
    {"hslgray", "res/shader/hsl_gray_shader.fsh", kHslGray},
    {"ice", "res/shader/ice_shader.fsh", kNone},
    {"normal", "res/shader/normal_shader.fsh", kNone},
    {"poison", "res/shader/poison_shader.fsh", kNone},
    {"stone", "res/shader/stone_shader.fsh", kNone},
}};

}  // namespace

std::span<const ShaderDef> ShaderCache::definitions() {
    return kDefinitions;
}

const ShaderDef* ShaderCache::findDefinition(std::string_view name) {
    for (const ShaderDef& d : kDefinitions)
        if (d.name == name) return &d;
    return nullptr;
}

Ref<engine::ShaderProgram> ShaderCache::build(const ShaderDef& def) {
    ++builds_;
    std::vector<std::string> uniforms(def.uniforms.begin(), def.uniforms.end());
    return engine::ShaderProgram::create(std::string(def.name), std::string(kVertexFile),
                                         std::string(def.fragmentFile), std::move(uniforms));
}

void ShaderCache::init() {
    if (!programs_.empty()) return;
    for (const ShaderDef& d : kDefinitions)
        programs_.insert(Value(d.name), Value::object(build(d)));
}

engine::ShaderProgram* ShaderCache::getProgram(std::string_view name) const {
    // The unchecked cast holds because init is the only writer of the map and stores nothing but
    // programs built here.
    return static_cast<engine::ShaderProgram*>(programs_.find(Value(name)).objectPtr());
}

Ref<engine::ProgramState> ShaderCache::getShader(std::string_view name, Fresh fresh) {
    // Looked up before anything is built, so an unknown name does not set off building the whole
    // table.
    const ShaderDef* def = findDefinition(name);
    if (!def) return nullptr;
    if (fresh == Fresh::Yes) return build(*def)->newState();
    init();
    engine::ShaderProgram* program = getProgram(name);
    return program ? program->getSharedState() : nullptr;
}

ShaderCache& shaderCache() {
    // Constructed on the first call, so another global may bind to it during its own
    // initialization, whatever the order of the source files.
    static ShaderCache cache;
    return cache;
}
