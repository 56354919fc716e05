/*
 * Turns resource paths into display nodes, chosen by file extension, and puts placeholders where
 * pictures are missing. What later calls need is kept in user fields on the node itself: its kind,
 * its colour before a highlight, its normal blend function and its path. A single registry,
 * switched on and off by the cache functions, holds created nodes weakly and so never keeps one
 * alive.
 */
#include "utils_ui/ui/spritetool.h"

#include "base/log.h"
#include "def/ui_def.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "utils_ui/ui/node_func.h"

namespace {

constexpr std::string_view kTag = "[spritetool]";
constexpr std::string_view kOldColorField = "oldColor_";
constexpr std::string_view kOrgBlendField = "orgBlendFunc_";
constexpr std::string_view kPathField = "__path__";

bool hasKind(const engine::Node* node, SpriteKind kind) {
    // An unmarked node reads as 0, which matches no kind because the kinds start at 1.
    return node && node->getUserField(kSpriteTypeField).toInt(0) == static_cast<int64_t>(kind);
}

void mark(engine::Node& node, SpriteKind kind) {
    node.setUserField(kSpriteTypeField, static_cast<int64_t>(kind));
}

// The letters after the last "." when they end the path; empty otherwise.
std::string_view extensionOf(std::string_view path) {
    // "ui/hero.png" gives "png", while "v1.2/hero" gives nothing because "2/hero" contains a
    // slash. Case is kept, so "PNG" does not match "png" in create.
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string_view ext = path.substr(dot + 1);
    for (char c : ext) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter) return {};
    }
    return ext;
}

Ref<engine::Node> createImage(std::string_view path) {
    if (!isImageExist(path)) {
        logWarn(kTag, "spritetool not find image, path " + std::string(path));
        return engine::Sprite::createOrPlaceholder(ui::TEXTURE_UNKNOWN_PATH);
    }
    Ref<engine::Sprite> s = engine::Sprite::create(path);
    // A path that does not load as a file is tried as the name of a sprite frame. Only a sprite
    // from one of these two attempts reaches the mark below; placeholders return without it.
    if (!s) s = engine::Sprite::createWithSpriteFrameName(path);
    if (!s) return engine::Sprite::createOrPlaceholder(ui::TEXTURE_UNKNOWN_PATH);
    mark(*s, SpriteKind::Normal);
    return s;
}

struct Registry {
    bool on = false;
    std::map<std::string, WeakRef<engine::Node>> nodes;
};

Registry& registry() {
    // Built on first use and shared by all the cache functions.
    static Registry r;
    return r;
}

Value colorValue(engine::Color3B c) {
    return makeList(
        {static_cast<int64_t>(c.r), static_cast<int64_t>(c.g), static_cast<int64_t>(c.b)});
}

std::optional<engine::Color3B> colorOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    auto part = [&](int i) {
        // Clamped before narrowing, so 300 becomes 255 and does not wrap to 44. The list positions
        // count from 1.
        return static_cast<uint8_t>(std::clamp<int64_t>(v.getInt(i), 0, 255));
    };
    return engine::Color3B(part(1), part(2), part(3));
}

Value blendValue(engine::BlendFunc f) {
    return makeList({static_cast<int64_t>(f.src), static_cast<int64_t>(f.dst)});
}

std::optional<engine::BlendFunc> blendOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    auto factor = [&](int i) {
        // The clamp keeps a stored number within the range of blend factors before it is cast to
        // the enum.
        int64_t n = std::clamp<int64_t>(
            v.getInt(i), 0, static_cast<int64_t>(engine::BlendFactor::OneMinusDstAlpha));
        return static_cast<engine::BlendFactor>(n);
    };
    return engine::BlendFunc{factor(1), factor(2)};
}

}  // namespace

bool isNormalSprite(const engine::Node* node) {
    return hasKind(node, SpriteKind::Normal);
}

bool isSpineSprite(const engine::Node* node) {
    return hasKind(node, SpriteKind::Spine);
}

bool isPlistSprite(const engine::Node* node) {
    return hasKind(node, SpriteKind::Plist);
}

namespace spritetool {

Ref<engine::Node> create(std::string_view path) {
    if (path.empty()) return nullptr;
    std::string_view ext = extensionOf(path);
    Ref<engine::Node> node;
    if (ext == "skel" || ext == "json") {
        // The engine reads the descriptor of either form and stands in the default skeleton
        // for a missing one.
        Ref<engine::SkeletonAnimation> s = engine::SkeletonAnimation::createWithFile(path);
        if (s) mark(*s, SpriteKind::Spine);
        node = s;
    } else if (ext == "png" || ext == "jpg" || ext == "astc") {
        node = createImage(path);
    } else if (ext == "plist") {
        Ref<engine::ParticleSystem> p = engine::ParticleSystem::create(path);
        if (p) {
            mark(*p, SpriteKind::Plist);
            node = p;
        } else {
            logWarn(kTag, "spritetool not find particle, path " + std::string(path));
            node = engine::Sprite::create();
        }
    } else {
        node = engine::Sprite::create();
    }
    // Registers placeholders and empty sprites as well, under the path that was asked for. The
    // test is needed because the skeleton branch can leave the node null.
    if (node) addCache(*node, path);
    return node;
}

void loadImage(std::string path, std::function<void(const std::string& path)> done) {
    engine::Director::instance().getScheduler().runNextFrame(
        [path = std::move(path), done = std::move(done)] {
            if (isImageExist(path)) engine::TextureCache::instance().addImage(path);
            // Runs whether or not the picture exists, so a caller waiting for it is always
            // answered.
            if (done) done(path);
        });
}

Ref<engine::Sprite> scale9Create(std::string_view file, engine::Rect capInsets, engine::Size size) {
    Ref<engine::Sprite> s = engine::Sprite::createOrPlaceholder(getResPath(file));
    s->setScale9Enabled(true);
    s->setCapInsets(capInsets);
    s->setContentSize(size);
    return s;
}

std::string getResPath(std::string_view path) {
    // Setters that go through here replace the old picture with the placeholder when the new one
    // is missing; they do not keep the old one.
    return isImageExist(path) ? std::string(path) : std::string(ui::TEXTURE_UNKNOWN_PATH);
}

void loadTextureEx(engine::Node* widget, std::string_view path) {
    if (!widget) return;
    if (auto* v = dynamic_cast<engine::ImageView*>(widget)) {
        v->loadTexture(getResPath(path));
    } else if (auto* b = dynamic_cast<engine::LoadingBar*>(widget)) {
        b->loadTexture(getResPath(path));
    } else {
        logWarn(kTag, "Node has not function: loadTexture!");
    }
}

void setTextureEx(engine::Node* sprite, std::string_view path) {
    if (!sprite) return;
    if (auto* s = dynamic_cast<engine::Sprite*>(sprite)) {
        s->setTexture(getResPath(path));
    } else {
        logWarn(kTag, "Node has not function: setTexture!");
    }
}

void setAltasTexture(engine::Node* node, std::string_view frameName) {
    if (!node) return;
    std::string_view name = frameName;
    // The name is settled before the node type is looked at, so sprites and image views share the
    // same fallback. Other node types are passed over without a log line.
    if (name.empty() || !engine::SpriteFrameCache::instance().hasSpriteFrame(name))
        name = ui::UNKNOWN_COMMON_ICON;
    if (auto* s = dynamic_cast<engine::Sprite*>(node)) {
        s->setPicture(name, engine::PictureSource::Frame);
    } else if (auto* v = dynamic_cast<engine::ImageView*>(node)) {
        v->loadTexture(name, engine::PictureSource::Frame);
    }
}

void setHighlight(engine::Node& sprite, int level) {
    // Must be read before the tint is set below. The field holds the colour at the latest call, so
    // call resetHighlight before highlighting the node again.
    sprite.setUserField(kOldColorField, colorValue(sprite.getColor()));
    if (auto* s = dynamic_cast<engine::Sprite*>(&sprite))
        s->setBlendFunc({engine::BlendFactor::One, engine::BlendFactor::One});
    // With additive blending the tint sets how much light the picture adds: a full 255 red channel
    // adds 65 at level 2 and 45 at any other level.
    sprite.setColor(level == 2 ? engine::Color3B(65, 66, 67) : engine::Color3B(45, 46, 47));
}

void resetHighlight(engine::Node& sprite) {
    // The recorded fields are read but not cleared, so a second reset gives the same result. A
    // node that was never highlighted turns white.
    if (auto* s = dynamic_cast<engine::Sprite*>(&sprite))
        s->setBlendFunc(blendOf(s->getUserField(kOrgBlendField))
                            .value_or(engine::BlendFunc::alphaPremultiplied()));
    sprite.setColor(
        colorOf(sprite.getUserField(kOldColorField)).value_or(engine::Color3B::white()));
}

void setOriginBlendFunc(engine::Sprite& sprite, engine::BlendFunc blend) {
    sprite.setBlendFunc(blend);
    sprite.setUserField(kOrgBlendField, blendValue(blend));
}

void beginCache() {
    registry().on = true;
    // Each session starts empty, so nodes of an earlier screen do not show up in this one.
    registry().nodes.clear();
}

void endCache() {
    // The entries stay, so cachedNodes still finds the session's nodes after it has ended.
    registry().on = false;
}

bool canCache() {
    return registry().on;
}

void initCache() {
    // Empties the registry without changing whether it is on.
    registry().nodes.clear();
}

void addCache(engine::Node& node, std::string_view path) {
    if (!registry().on) return;
    node.setUserField(kPathField, std::string(path));
    // Adding the same node again overwrites its entry, and the latest path wins.
    registry().nodes[node.getIdentity()] = WeakRef<engine::Node>(&node);
}

std::map<std::string, Ref<engine::Node>> cachedNodes() {
    std::map<std::string, Ref<engine::Node>> out;
    for (const auto& [id, weak] : registry().nodes)
        if (Ref<engine::Node> n = weak.lock()) out.emplace(id, n);
    return out;
}

}  // namespace spritetool
