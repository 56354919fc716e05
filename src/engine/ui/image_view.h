#pragma once
// ImageView: a widget that shows one picture (a file or a sprite frame), plain or nine-slice.
// Its size follows the picture until a size is set; a set size stretches
// a plain picture and resizes a nine-slice one, whose cap insets stay unscaled.

#include <optional>
#include <string>
#include <string_view>

#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

class ImageView : public Widget {
public:
    ImageView();
    static Ref<ImageView> create();
    static Ref<ImageView> create(std::string_view name, PictureSource source = PictureSource::File);
    const char* typeName() const override { return "ImageView"; }
    Ref<Node> clone() const override;

    // False when the picture is missing; the view then shows nothing.
    bool loadTexture(std::string_view name, PictureSource source = PictureSource::File);
    const std::string& getPictureName() const { return renderer_->getPictureName(); }
    PictureSource getPictureSource() const { return renderer_->getPictureSource(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
    void setCapInsets(Rect insets) { renderer_->setCapInsets(insets); }
    Rect getCapInsets() const { return renderer_->getCapInsets(); }

    Sprite* getRenderer() const { return renderer_.get(); }
    Node* getVirtualRenderer() override { return renderer_.get(); }

    std::optional<std::string> inspectPicture() const override {
        return renderer_->inspectPicture();
    }

protected:
    void copyImageState(const ImageView& source);
    void onSizeChanged() override;

private:
    Ref<Sprite> renderer_;
};

}  // namespace engine
