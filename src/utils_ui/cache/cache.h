#pragma once
// gCache: what is costly to make more than once. Compiled formulas, the shader programs, nodes
// created ahead of time (by group and path) and preloaded sound effects; and the operations with
// which screens put a look (shader) on a node: greyed-out buttons, tinted icons, masked hero
// pictures, blur.
//
// Lifetime: init() runs once when start-up loads the cache (it builds the shader programs and
// installs the formula cache for the evaluator); clean() runs on reload and exit and empties the
// node and sound groups, keeping formulas and shader programs. Held nodes are retained until they
// are handed out or their group is cleaned.
//
// Looks: by default a look goes on the node and, recursively, on every child (ShaderScope
// NodeAndChildren); a button takes it on its normal-state picture. The tinting and masking
// operations use, with Fresh::Yes (and where they always do), a program state of the node's own;
// otherwise the shared state of the program, whose uniform values every user of it shares.
// Uniform values are numbers, lists of numbers for vectors, and picture names for textures.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "engine/program_state.h"
#include "utils/foo/eval.h"
#include "utils_ui/cache/shader_cache.h"

namespace engine {
class ImageView;
}

enum class Heavy { No, Yes };

class GameCache {
public:
    static constexpr std::string_view kDefaultGroup = "normal";
    static constexpr std::string_view kDefaultPath = "nopath";
    static constexpr std::string_view kBattleGroup = "battle";
    static constexpr double kTexturePurgeThreshold = 10;
    // How long the cache keeps holding a node it handed out, so the caller can attach it first.
    static constexpr double kHandOutHold = 0.1;

    GameCache();
    ~GameCache();
    GameCache(const GameCache&) = delete;
    GameCache& operator=(const GameCache&) = delete;

    void init();

    // --- Formulas
    // ---------------------------------------------------------------------------------
    void addFormula(const Value& formula, Ref<const streval::Formula> compiled);
    Ref<const streval::Formula> getFormula(const Value& formula) const;

    // --- Looks -----------------------------------------------------------------------------------
    // The given state, or the shared state of the named program; with neither nothing happens and
    // null is given.
    Ref<engine::ProgramState> setShader(
        engine::Node& node, std::string_view name,
        engine::ShaderScope scope = engine::ShaderScope::NodeAndChildren,
        Ref<engine::ProgramState> state = nullptr);
    // The named shared program, only when the node does not show it already; true when it changed.
    bool setShaderOnChanged(engine::Node& node, std::string_view name,
                            engine::ShaderScope scope = engine::ShaderScope::NodeAndChildren);

    Ref<engine::ProgramState> setColorShader(engine::Node& node, std::array<double, 3> color,
                                             engine::ShaderScope scope, Fresh fresh);
    Ref<engine::ProgramState> setColor4Shader(engine::Node& node, std::array<double, 4> color,
                                              engine::ShaderScope scope, Fresh fresh);
    Ref<engine::ProgramState> setHSLShader(engine::Node& node, engine::ShaderScope scope,
                                           double hue, double saturation, double brightness,
                                           Fresh fresh);
    Ref<engine::ProgramState> setBlurShader(engine::Node& node, std::array<double, 2> blurSize,
                                            engine::ShaderScope scope, Fresh fresh);
    Ref<engine::ProgramState> setGBlurShader(engine::Node& node, std::array<double, 3> resolution,
                                             engine::ShaderScope scope, Fresh fresh);
    Ref<engine::ProgramState> setHSLGrayShader(
        engine::Node& node, double brightness = -0.2,
        engine::ShaderScope scope = engine::ShaderScope::NodeAndChildren, Fresh fresh = Fresh::No);

    // Masks. Each sets alpha blending (source alpha, one minus source alpha) on the node it is
    // given, except setSpriteFrameShaderCutOut.
    // A fresh "cutout" with the mask picture and the rectangle of the picture the widget shows
    // over its texture's size, on the widget's picture and its children.
    bool setShaderCutOut(engine::ImageView& widget, std::string_view maskPath);
    // The shared "cutout2" with the rectangles of both frames and the first frame's texture size,
    // on the node and its children; only when the node does not show that state yet, and false
    // when either frame is not loaded. True when applied.
    bool setSpriteFrameShaderCutOut(engine::Node& node, std::string_view frameName,
                                    std::string_view cutFrameName);
    // A fresh "cutout3" with the mask, on the node and its children.
    Ref<engine::ProgramState> setShaderCutOut3(engine::Node& node, std::string_view maskPath);
    // A fresh "cutOutCardBag" with the brightness and the mask (hero pictures in bag lists).
    Ref<engine::ProgramState> setShaderCutOutCardBag(engine::Node& node, std::string_view maskPath,
                                                     double brightness = -0.2);

    // --- Nodes -----------------------------------------------------------------------------------
    // Appends a node (null: nothing) to the list of the group and path and holds it.
    void cacheSprite(std::string_view group, Ref<engine::Node> node,
                     std::string_view path = kDefaultPath);
    // Releases every node of the group.
    void cleanSpriteCache(std::string_view group = kDefaultGroup);
    void cacheBattleSprite(Ref<engine::Node> node, std::string_view path = kDefaultPath);
    void cleanBattleSprite();
    // The node of group "battle" cached last for the path, taken out of the cache; the cache lets
    // go of it 0.1 s later, once the caller has attached it. Null when none is held.
    Ref<engine::Node> getBattleSprite(std::string_view path);
    // The nodes held for the group and path, in the order they were cached.
    const std::vector<Ref<engine::Node>>* heldSprites(std::string_view group,
                                                      std::string_view path) const;
    // Each path of the group with the number of nodes held for it.
    std::map<std::string, size_t, std::less<>> heldSpriteCounts(std::string_view group) const;

    // --- Sounds ----------------------------------------------------------------------------------
    // Notes the file (empty: nothing) in the group and preloads it in the audio engine.
    void cacheSoundEffect(std::string_view group, std::string_view file);
    // Unloads every file of the group.
    void cleanSoundEffect(std::string_view group = kDefaultGroup);
    // The files noted in the group.
    std::set<std::string, std::less<>> heldSounds(std::string_view group) const;
    void cacheBattleSoundEffect(std::string_view file);
    void cleanBattleSoundEffect();

    // Empties every node and sound group; formulas and shader programs stay.
    void clean();

    // Adds 0.3 to the purge budget for a heavy call, else 0.02. Once it reaches 10, outside a
    // battle, the budget returns to 0 and the sprite frames no longer in use are dropped; during a
    // battle it stays, so the first call after the battle purges.
    void clearTextureCache(Heavy heavy = Heavy::No);
    double getTexturePurgeBudget() const { return purgeBudget_; }

    streval::FormulaCache formulaCache;
    ShaderCache& shaderCache;

private:
    using PathLists = std::map<std::string, std::vector<Ref<engine::Node>>, std::less<>>;
    std::map<std::string, PathLists, std::less<>> spriteCache_;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> soundCache_;
    double purgeBudget_ = 0;

    Ref<engine::ProgramState> lookState(std::string_view name, Fresh fresh);
};

extern GameCache gCache;
