/*
 * Shows a picture in a widget through one protected child sprite, kept centred and fitted to the
 * widget's content size. Loading a picture, switching nine-slice mode and copying another view's
 * state each end in onSizeChanged(), which refits the sprite from the current mode, picture size
 * and content size.
 */
#include "engine/ui/image_view.h"

namespace engine {

ImageView::ImageView() {
    renderer_ = Sprite::create();
    renderer_->setAnchorPoint(Vec2(0.5, 0.5));
    addProtectedChild(renderer_, -1);
}

Ref<ImageView> ImageView::create() {
    return makeRef<ImageView>();
}

Ref<ImageView> ImageView::create(std::string_view name, PictureSource source) {
    auto v = create();
    v->loadTexture(name, source);
    return v;
}

Ref<Node> ImageView::clone() const {
    auto copy = create();
    copy->copyImageState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void ImageView::copyImageState(const ImageView& s) {
    copyWidgetState(s);
    const Sprite& r = *s.renderer_;
    renderer_->setScale9Enabled(r.isScale9Enabled());
    renderer_->setCapInsets(r.getCapInsets());
    if (r.hasPicture()) renderer_->setPicture(r.getPictureName(), r.getPictureSource());
    renderer_->setBlendFunc(r.getBlendFunc());
    renderer_->setColor(r.getColor());
    // The size goes in after the picture, and the refit comes last because it reads both.
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

bool ImageView::loadTexture(std::string_view name, PictureSource source) {
    bool found = renderer_->loadPictureOrClear(name, source);
    setContentSizeFromContent(renderer_->getPictureSize());
    onSizeChanged();
    return found;
}

void ImageView::setScale9Enabled(bool enabled) {
    renderer_->setScale9Enabled(enabled);
    onSizeChanged();
}

void ImageView::onSizeChanged() {
    Size size = getContentSize();
    renderer_->setPosition(size.width / 2, size.height / 2);
    if (renderer_->isScale9Enabled()) {
        renderer_->setContentSize(size);
        // A plain fit may have left another scale behind.
        renderer_->setScale(1);
        return;
    }
    Size pic = renderer_->getPictureSize();
    // A 50 by 20 picture in a 100 by 60 view is scaled 2 by 3; a zero side keeps 1 rather than
    // dividing by zero.
    renderer_->setScale(pic.width > 0 ? size.width / pic.width : 1,
                        pic.height > 0 ? size.height / pic.height : 1);
}

}  // namespace engine
