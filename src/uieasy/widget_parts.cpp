/*
 * Builds the small nodes the kit's widgets share, choosing a loaded sprite frame before a picture
 * file and the bitmap font before a TrueType one.
 */
#include "uieasy/widget_parts.h"

#include "engine/layer.h"
#include "engine/sprite_frame_cache.h"
#include "settings/build_settings.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"

namespace uieasy::parts {

namespace {

constexpr engine::Color4B kBackdropColor{0, 255, 0, 255};

}  // namespace

bool frameLoaded(std::string_view name) {
    return !name.empty() && engine::SpriteFrameCache::instance().hasSpriteFrame(name);
}

Ref<engine::ImageView> frameImage(std::string_view name) {
    Ref<engine::ImageView> image = engine::ImageView::create();
    image->loadTexture(name, engine::PictureSource::Frame);
    return image;
}

Ref<engine::ImageView> pictureImage(std::string_view name) {
    if (frameLoaded(name)) return frameImage(name);
    Ref<engine::ImageView> image = engine::ImageView::create();
    // Tested first so that a missing picture leaves an empty image widget instead of a load of a
    // file that is not there.
    if (isImageExist(name)) image->loadTexture(name, engine::PictureSource::File);
    return image;
}

Ref<engine::Label> numberLabel(std::string_view text, double size) {
    if (Ref<engine::Label> label = labeltool::newLabelBMF(text, size, kNumberFont)) return label;
    return labeltool::newLabel(text, size);
}

void setRenderTag(engine::Node& layer, std::optional<int> base, int offset) {
    // A base of 0 counts as given: base 0 with offset 3 gives 3, while no base gives 0 whatever
    // the offset.
    layer.setDrawTag(base ? *base + offset : 0);
}

void addTestBackdrop(engine::Node& widget, engine::Size size) {
    if (!developerAids()) return;
    widget.addChild(engine::LayerColor::create(kBackdropColor, size), -1);
}

}  // namespace uieasy::parts
