/*
 * Puts shader looks on nodes and holds sprites, sounds and compiled formulas for reuse. The
 * setters that take uniforms share one path: lookState fetches a program state or throws, the
 * uniforms are set on it, and applyLook hands it to the node and, depending on the scope, to its
 * descendants. Sprites and sounds are held under a group name until that group is cleaned; the
 * battle methods work on one fixed group, and getBattleSprite also hands a held node back out.
 * streval uses this object's formula cache only after init has run.
 */
#include "utils_ui/cache/cache.h"

#include "def/game_def.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"

GameCache gCache;

namespace {

// Keys start at 1, as in the other list values: list({0.5, 1}) gives {1: 0.5, 2: 1}.
Value list(std::initializer_list<double> parts) {
    Value v = makeTable();
    int64_t i = 1;
    for (double p : parts)
        v.set(i++, p);
    return v;
}

// The node that shows a button's look: its normal-state picture.
engine::Node& lookTarget(engine::Node& node) {
    // A button draws through its normal-state sprite, so the state has to go there; a button
    // without that sprite falls back to the node itself.
    if (auto* b = dynamic_cast<engine::Button*>(&node)) {
        if (engine::Sprite* normal = b->getRendererNormal()) return *normal;
    }
    return node;
}

// Depth first: the node's own look target, then each child with the same scope, so one state
// object ends up shared by the whole subtree.
void applyLook(engine::Node& node, const Ref<engine::ProgramState>& state,
               engine::ShaderScope scope) {
    lookTarget(node).setProgramState(state);
    if (scope == engine::ShaderScope::NodeOnly) return;
    // The loop runs over a copy of the list, whose references keep the children alive even if the
    // node's own list changes meanwhile.
    std::vector<Ref<engine::Node>> children = node.getChildren();
    for (const Ref<engine::Node>& c : children)
        applyLook(*c, state, scope);
}

// The picture sprite of a node: the sprite itself, or a widget's picture.
engine::Sprite* pictureOf(engine::Node& node) {
    if (auto* s = dynamic_cast<engine::Sprite*>(&node)) return s;
    if (auto* b = dynamic_cast<engine::Button*>(&node)) return b->getRendererNormal();
    if (auto* v = dynamic_cast<engine::ImageView*>(&node)) return v->getRenderer();
    return nullptr;
}

// Touches only the node's own picture, not its children; a node without a picture is left as it
// is.
void alphaBlend(engine::Node& node) {
    if (engine::Sprite* s = pictureOf(node))
        s->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
}

}  // namespace

// The "::" is needed: inside the class the plain name means the member, not the global function.
GameCache::GameCache() : shaderCache(::shaderCache()) {}

GameCache::~GameCache() {
    // Unhooks the formula cache only if it is the registered one, so destroying another GameCache
    // does not disconnect the one in use, and streval keeps no pointer to a destroyed member.
    if (&streval::formulaCache() == &formulaCache) streval::setFormulaCache(nullptr);
}

void GameCache::init() {
    shaderCache.init();
    streval::setFormulaCache(&formulaCache);
}

void GameCache::addFormula(const Value& formula, Ref<const streval::Formula> compiled) {
    formulaCache.addFormula(formula, std::move(compiled));
}

Ref<const streval::Formula> GameCache::getFormula(const Value& formula) const {
    return formulaCache.getFormula(formula);
}

// For setters that must write uniforms and so cannot go on without a state: a missing program
// throws here, while setShader and setShaderOnChanged just leave the node unchanged.
Ref<engine::ProgramState> GameCache::lookState(std::string_view name, Fresh fresh) {
    Ref<engine::ProgramState> state = shaderCache.getShader(name, fresh);
    if (!state) throw std::logic_error("gCache: no shader program \"" + std::string(name) + "\"");
    return state;
}

Ref<engine::ProgramState> GameCache::setShader(engine::Node& node, std::string_view name,
                                               engine::ShaderScope scope,
                                               Ref<engine::ProgramState> state) {
    // Setters that prepared uniforms pass their state in, so it is not looked up again, which
    // could yield a state without those values.
    if (!state) state = shaderCache.getShader(name);
    if (!state) return nullptr;
    applyLook(node, state, scope);
    return state;
}

bool GameCache::setShaderOnChanged(engine::Node& node, std::string_view name,
                                   engine::ShaderScope scope) {
    Ref<engine::ProgramState> state = shaderCache.getShader(name);
    // Compares state objects, not names, and looks only at the node's own target. When that
    // already matches, the children are not visited, so a child added later does not get the look
    // from this call.
    if (!state || lookTarget(node).getProgramState() == state.get()) return false;
    applyLook(node, state, scope);
    return true;
}

Ref<engine::ProgramState> GameCache::setColorShader(engine::Node& node, std::array<double, 3> c,
                                                    engine::ShaderScope scope, Fresh fresh) {
    auto state = lookState("color", fresh);
    state->setUniform("color", list({c[0], c[1], c[2]}));
    return setShader(node, "color", scope, state);
}

Ref<engine::ProgramState> GameCache::setColor4Shader(engine::Node& node, std::array<double, 4> c,
                                                     engine::ShaderScope scope, Fresh fresh) {
    // The four-component colour has its own program, "color2", but the uniform is still called
    // "color".
    auto state = lookState("color2", fresh);
    state->setUniform("color", list({c[0], c[1], c[2], c[3]}));
    return setShader(node, "color2", scope, state);
}

Ref<engine::ProgramState> GameCache::setHSLShader(engine::Node& node, engine::ShaderScope scope,
                                                  double hue, double saturation, double brightness,
                                                  Fresh fresh) {
    auto state = lookState("hsl", fresh);
    state->setUniform("fhue", hue);
    state->setUniform("saturation", saturation);
    state->setUniform("brightness", brightness);
    return setShader(node, "hsl", scope, state);
}

Ref<engine::ProgramState> GameCache::setBlurShader(engine::Node& node, std::array<double, 2> size,
                                                   engine::ShaderScope scope, Fresh fresh) {
    auto state = lookState("blur", fresh);
    state->setUniform("blurSize", list({size[0], size[1]}));
    return setShader(node, "blur", scope, state);
}

Ref<engine::ProgramState> GameCache::setGBlurShader(engine::Node& node, std::array<double, 3> r,
                                                    engine::ShaderScope scope, Fresh fresh) {
    auto state = lookState("gblur", fresh);
    state->setUniform("iResolution", list({r[0], r[1], r[2]}));
    return setShader(node, "gblur", scope, state);
}

Ref<engine::ProgramState> GameCache::setHSLGrayShader(engine::Node& node, double brightness,
                                                      engine::ShaderScope scope, Fresh fresh) {
    auto state = lookState("hslgray", fresh);
    state->setUniform("brightness", brightness);
    return setShader(node, "hslgray", scope, state);
}

bool GameCache::setShaderCutOut(engine::ImageView& widget, std::string_view maskPath) {
    auto state = lookState("cutout", Fresh::Yes);
    // The uniform carries only the path, so the image is put into the texture cache under that
    // path first.
    engine::TextureCache::instance().addImage(maskPath);
    state->setUniform("u_mask_texture", std::string(maskPath));
    engine::Sprite* picture = widget.getRenderer();
    // With neither a frame nor a texture these defaults give the mask rectangle 0, 0, 1, 1, the
    // whole picture.
    engine::Rect rect{0, 0, 1, 1};
    engine::Size texSize{1, 1};
    if (engine::SpriteFrame* f = picture->getSpriteFrame()) {
        rect = f->getRect();
        if (f->getTexture()) texSize = f->getTexture()->getContentSize();
    } else if (engine::Texture2D* t = picture->getTexture()) {
        texSize = t->getContentSize();
        rect = {0, 0, texSize.width, texSize.height};
    }
    if (texSize.width <= 0 || texSize.height <= 0) texSize = {1, 1};
    // The picture's rectangle as fractions of its texture: a frame at (256, 128) of size 128 x 64
    // in a 1024 x 512 texture gives 0.25, 0.25, 0.125, 0.125.
    state->setUniform("u_mask_uv",
                      list({rect.origin.x / texSize.width, rect.origin.y / texSize.height,
                            rect.size.width / texSize.width, rect.size.height / texSize.height}));
    applyLook(*picture, state, engine::ShaderScope::NodeAndChildren);
    // The widget's children are walked separately because applyLook on the widget would set the
    // state on the widget itself; lookTarget redirects only buttons.
    std::vector<Ref<engine::Node>> children = widget.getChildren();
    for (const Ref<engine::Node>& c : children)
        applyLook(*c, state, engine::ShaderScope::NodeAndChildren);
    alphaBlend(widget);
    return true;
}

bool GameCache::setSpriteFrameShaderCutOut(engine::Node& node, std::string_view frameName,
                                           std::string_view cutFrameName) {
    auto state = lookState("cutout2", Fresh::No);
    // Checked before any uniform is written, so a node that already wears this state returns false
    // with nothing changed. A missing frame below also returns before the state is touched.
    if (lookTarget(node).getProgramState() == state.get()) return false;
    auto& frames = engine::SpriteFrameCache::instance();
    Ref<engine::SpriteFrame> frame = frames.getSpriteFrameByName(frameName);
    Ref<engine::SpriteFrame> cut = frames.getSpriteFrameByName(cutFrameName);
    if (!frame || !cut) return false;
    const engine::Rect& a = frame->getRect();
    const engine::Rect& b = cut->getRect();
    engine::Size texSize =
        frame->getTexture() ? frame->getTexture()->getContentSize() : engine::Size();
    // Both rectangles go in undivided, unlike in setShaderCutOut; the texture size is passed
    // beside them as imgSize.
    state->setUniform("imgPos", list({a.origin.x, a.origin.y}));
    state->setUniform("imgRect", list({a.size.width, a.size.height}));
    state->setUniform("cutImgPos", list({b.origin.x, b.origin.y}));
    state->setUniform("cutImgRect", list({b.size.width, b.size.height}));
    state->setUniform("imgSize", list({texSize.width, texSize.height}));
    applyLook(node, state, engine::ShaderScope::NodeAndChildren);
    return true;
}

Ref<engine::ProgramState> GameCache::setShaderCutOut3(engine::Node& node,
                                                      std::string_view maskPath) {
    auto state = lookState("cutout3", Fresh::Yes);
    engine::TextureCache::instance().addImage(maskPath);
    state->setUniform("u_mask_texture", std::string(maskPath));
    applyLook(node, state, engine::ShaderScope::NodeAndChildren);
    alphaBlend(node);
    return state;
}

Ref<engine::ProgramState> GameCache::setShaderCutOutCardBag(engine::Node& node,
                                                            std::string_view maskPath,
                                                            double brightness) {
    auto state = lookState("cutOutCardBag", Fresh::Yes);
    engine::TextureCache::instance().addImage(maskPath);
    state->setUniform("brightness", brightness);
    state->setUniform("u_mask_texture", std::string(maskPath));
    applyLook(node, state, engine::ShaderScope::NodeAndChildren);
    alphaBlend(node);
    return state;
}

// One path can hold several nodes, and each call adds one more; a null node is ignored.
void GameCache::cacheSprite(std::string_view group, Ref<engine::Node> node, std::string_view path) {
    if (!node) return;
    auto& lists = spriteCache_[std::string(group)];
    lists[std::string(path)].push_back(std::move(node));
}

void GameCache::cleanSpriteCache(std::string_view group) {
    auto it = spriteCache_.find(group);
    if (it == spriteCache_.end()) return;
    // Moved out first: releasing a node may run code that caches again.
    PathLists released = std::move(it->second);
    // clean passes a view of this entry's own key, so group must not be read after the erase. The
    // nodes themselves are released when the function returns, with the map already consistent.
    spriteCache_.erase(it);
}

void GameCache::cacheBattleSprite(Ref<engine::Node> node, std::string_view path) {
    cacheSprite(kBattleGroup, std::move(node), path);
}

void GameCache::cleanBattleSprite() {
    cleanSpriteCache(kBattleGroup);
}

Ref<engine::Node> GameCache::getBattleSprite(std::string_view path) {
    auto group = spriteCache_.find(kBattleGroup);
    if (group == spriteCache_.end()) return nullptr;
    auto list = group->second.find(path);
    if (list == group->second.end() || list->second.empty()) return nullptr;
    // Takes the node cached last: of three under a path, the third goes out and two stay. A path
    // left empty is erased, so heldSprites then returns null for it.
    Ref<engine::Node> node = std::move(list->second.back());
    list->second.pop_back();
    if (list->second.empty()) group->second.erase(list);
    // The empty callback exists for its capture: it shares ownership of the node, so the node
    // outlives a caller that drops its reference before the hold time is over.
    engine::Director::instance().getScheduler().scheduleOnce([hold = node] {}, kHandOutHold);
    return node;
}

// The pointer leads into the cache itself, so it must not be kept across calls that hand out or
// clean sprites; heldSounds returns a copy instead.
const std::vector<Ref<engine::Node>>* GameCache::heldSprites(std::string_view group,
                                                             std::string_view path) const {
    auto g = spriteCache_.find(group);
    if (g == spriteCache_.end()) return nullptr;
    auto l = g->second.find(path);
    return l == g->second.end() ? nullptr : &l->second;
}

std::map<std::string, size_t, std::less<>> GameCache::heldSpriteCounts(
    std::string_view group) const {
    std::map<std::string, size_t, std::less<>> out;
    if (auto g = spriteCache_.find(group); g != spriteCache_.end()) {
        for (const auto& [path, nodes] : g->second)
            if (!nodes.empty()) out.emplace(path, nodes.size());
    }
    return out;
}

std::set<std::string, std::less<>> GameCache::heldSounds(std::string_view group) const {
    auto g = soundCache_.find(group);
    return g == soundCache_.end() ? std::set<std::string, std::less<>>{} : g->second;
}

void GameCache::cacheSoundEffect(std::string_view group, std::string_view file) {
    if (file.empty()) return;
    // The set keeps a file once per group however often it is cached, so cleaning the group
    // unloads it once.
    soundCache_[std::string(group)].insert(std::string(file));
    engine::AudioEngine::instance().preloadEffect(file);
}

void GameCache::cleanSoundEffect(std::string_view group) {
    auto it = soundCache_.find(group);
    if (it == soundCache_.end()) return;
    for (const auto& file : it->second)
        engine::AudioEngine::instance().unloadEffect(file);
    // Erased last, since the loop reads the entry and group may be a view of its key.
    soundCache_.erase(it);
}

void GameCache::cacheBattleSoundEffect(std::string_view file) {
    cacheSoundEffect(kBattleGroup, file);
}

void GameCache::cleanBattleSoundEffect() {
    cleanSoundEffect(kBattleGroup);
}

void GameCache::clean() {
    // Restarts from the first group each time instead of iterating, because releasing nodes may
    // add or remove groups. Sounds come second, so those cached during the release are cleaned
    // too.
    while (!spriteCache_.empty())
        cleanSpriteCache(spriteCache_.begin()->first);
    while (!soundCache_.empty())
        cleanSoundEffect(soundCache_.begin()->first);
}

void GameCache::clearTextureCache(Heavy heavy) {
    // Calls add up until a purge is due: ten light calls and one heavy one make 10 x 0.02 + 0.3 =
    // 0.5.
    purgeBudget_ += heavy == Heavy::Yes ? 0.3 : 0.02;
    // In battle the sum keeps growing without a purge and is not reset, so once the threshold is
    // reached, the first call after the battle purges.
    if (purgeBudget_ < kTexturePurgeThreshold || game::IS_IN_BATTLE) return;
    purgeBudget_ = 0;
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
}
