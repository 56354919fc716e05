#include "engine/sprite.h"

#include "engine/placeholders.h"

namespace engine {

namespace {
Placeholders gPlaceholders;
}  // namespace

void setPlaceholders(Placeholders p) {
    gPlaceholders = std::move(p);
}

const Placeholders& placeholders() {
    return gPlaceholders;
}

Ref<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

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

void Sprite::copySpriteState(const Sprite& source) {
    copyNodeState(source);
    texture_ = source.texture_;
    frame_ = source.frame_;
    pictureName_ = source.pictureName_;
    source_ = source.source_;
    placeholder_ = source.placeholder_;
    blend_ = source.blend_;
    flipX_ = source.flipX_;
    flipY_ = source.flipY_;
    scale9_ = source.scale9_;
    capInsets_ = source.capInsets_;
}

void Sprite::show(Ref<Texture2D> texture, Ref<SpriteFrame> frame, std::string name,
                  PictureSource source, bool placeholder) {
    texture_ = std::move(texture);
    frame_ = std::move(frame);
    pictureName_ = std::move(name);
    source_ = source;
    placeholder_ = placeholder;
    if (!scale9_ || getContentSize() == Size()) setContentSize(getPictureSize());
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
    bool found =
        !name.empty() && (source == PictureSource::File ? setTexture(name) : setSpriteFrame(name));
    if (!found) clearPicture();
    return found;
}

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
    Ref<Texture2D> texture = frame ? Ref<Texture2D>(frame->getTexture()) : nullptr;
    show(texture, frame, p, PictureSource::Frame, true);
    return false;
}

void Sprite::clearPicture() {
    texture_.reset();
    frame_.reset();
    pictureName_.clear();
    placeholder_ = false;
}

Size Sprite::getPictureSize() const {
    if (frame_) return frame_->getOriginalSize();
    if (texture_) return texture_->getContentSize();
    return Size();
}

void Sprite::setScale9Enabled(bool enabled) {
    if (scale9_ == enabled) return;
    scale9_ = enabled;
    if (!scale9_) setContentSize(getPictureSize());
}

std::optional<std::string> Sprite::inspectPicture() const {
    if (pictureName_.empty()) return std::nullopt;
    return pictureName_;
}

}  // namespace engine
