/*
 * Gives a node one picture, taken from a texture or a sprite frame, and keeps the placeholder
 * names that sprites and skeletons fall back to. The named setters leave the sprite as it was when
 * the lookup fails, while setPicture shows a placeholder and loadPictureOrClear empties the
 * sprite. Successful changes and placeholders meet in show, which stores the picture and then
 * settles the content size.
 */
#include "engine/sprite.h"

#include "engine/placeholders.h"

namespace engine {

namespace {
Placeholders gPlaceholders;
}  // namespace

// Affects later fallbacks; a sprite already showing a placeholder keeps it.
void setPlaceholders(Placeholders p) {
    gPlaceholders = std::move(p);
}

const Placeholders& placeholders() {
    return gPlaceholders;
}

Ref<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

// Gives null when the file cannot be loaded, whereas createOrPlaceholder returns a sprite either
// way.
Ref<Sprite> Sprite::create(std::string_view file) {
    auto s = create();
    if (!s->setTexture(file)) return nullptr;
    return s;
}

Ref<Sprite> Sprite::createWithSpriteFrameName(std::string_view frameName) {
    auto s = create();
    if (!s->setSpriteFrame(frameName)) return nullptr;
    return s;
}

// A null frame gives an empty sprite, not a null result.
Ref<Sprite> Sprite::createWithSpriteFrame(const Ref<SpriteFrame>& frame) {
    auto s = create();
    s->setSpriteFrame(frame);
    return s;
}

Ref<Sprite> Sprite::createWithTexture(const Ref<Texture2D>& texture) {
    auto s = create();
    s->setTexture(texture);
    return s;
}

Ref<Sprite> Sprite::createOrPlaceholder(std::string_view file) {
    auto s = create();
    s->setPicture(file, PictureSource::File);
    return s;
}

Ref<Node> Sprite::clone() const {
    auto copy = create();
    copy->copySpriteState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// Assigns the picture fields directly instead of going through show, so no size is derived from
// the picture. Texture and frame are shared with the source.
void Sprite::copySpriteState(const Sprite& source) {
    copyNodeState(source);
    spriteProps_ = source.spriteProps_;
}

void Sprite::show(Ref<Texture2D> texture, Ref<SpriteFrame> frame, std::string name,
                  PictureSource source, bool placeholder) {
    spriteProps_.texture = std::move(texture);
    spriteProps_.frame = std::move(frame);
    spriteProps_.pictureName = std::move(name);
    spriteProps_.source = source;
    spriteProps_.placeholder = placeholder;
    // Must follow the assignments, since getPictureSize reads them. A scale9 sprite sized 200x50
    // keeps that size when given a 32x32 picture; one with no size yet becomes 32x32.
    if (!spriteProps_.scale9 || getContentSize() == Size()) setContentSize(getPictureSize());
}

bool Sprite::setTexture(std::string_view file) {
    Ref<Texture2D> texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    show(texture, nullptr, std::string(file), PictureSource::File, false);
    return true;
}

void Sprite::setTexture(const Ref<Texture2D>& texture) {
    if (!texture) {
        clearPicture();
        return;
    }
    show(texture, nullptr, texture->getName(), PictureSource::File, false);
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
    Ref<SpriteFrame> frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const Ref<SpriteFrame>& frame) {
    if (!frame) {
        clearPicture();
        return;
    }
    Ref<Texture2D> texture(frame->getTexture());
    show(texture, frame, frame->getName(), PictureSource::Frame, false);
}

bool Sprite::loadPictureOrClear(std::string_view name, PictureSource source) {
    // An empty name clears the sprite without a lookup.
    bool found =
        !name.empty() && (source == PictureSource::File ? setTexture(name) : setSpriteFrame(name));
    if (!found) clearPicture();
    return found;
}

// False means the placeholder was used, not that nothing changed. If the placeholder cannot be
// found either, the sprite has no texture but still records the placeholder's name and flag.
bool Sprite::setPicture(std::string_view name, PictureSource source) {
    if (source == PictureSource::File) {
        if (setTexture(name)) return true;
        const std::string& p = placeholders().picture;
        show(TextureCache::instance().addImage(p), nullptr, p, PictureSource::File, true);
        return false;
    }
    if (setSpriteFrame(name)) return true;
    const std::string& p = placeholders().frame;
    Ref<SpriteFrame> frame = SpriteFrameCache::instance().getSpriteFrameByName(p);
    // The placeholder frame may be missing, so its texture is read just when there is a frame.
    Ref<Texture2D> texture = frame ? Ref<Texture2D>(frame->getTexture()) : nullptr;
    show(texture, frame, p, PictureSource::Frame, true);
    return false;
}

// The content size and the source kind stay as they were.
void Sprite::clearPicture() {
    spriteProps_.texture.reset();
    spriteProps_.frame.reset();
    spriteProps_.pictureName.clear();
    spriteProps_.placeholder = false;
}

// The frame is asked first because a framed sprite also holds the frame's texture, whose size is
// not that of the frame.
Size Sprite::getPictureSize() const {
    if (spriteProps_.frame) return spriteProps_.frame->getOriginalSize();
    if (spriteProps_.texture) return spriteProps_.texture->getContentSize();
    return Size();
}

void Sprite::setScale9Enabled(bool enabled) {
    // Repeating the current setting must not reach the resize below, or switching off twice would
    // discard a size set by hand in between.
    if (spriteProps_.scale9 == enabled) return;
    spriteProps_.scale9 = enabled;
    if (!spriteProps_.scale9) setContentSize(getPictureSize());
}

std::optional<std::string> Sprite::inspectPicture() const {
    if (spriteProps_.pictureName.empty()) return std::nullopt;
    return spriteProps_.pictureName;
}

}  // namespace engine
