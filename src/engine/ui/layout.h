#pragma once
// Layout: the panel widget, a container with a size, an optional background (a solid colour
// with its own opacity, or a picture, plain or nine-slice) and optional clipping of its
// content to its rectangle. Children are placed by their own positions.

#include <optional>
#include <string>

#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

enum class BackGroundColorType { None, Solid, Gradient };

class Layout : public Widget {
public:
    Layout();
    static Ref<Layout> create() { return makeRef<Layout>(); }
    const char* typeName() const override { return "Layout"; }
    Ref<Node> clone() const override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(Color3B color) { bgColor_ = color; }
    // A gradient from start to end.
    void setBackGroundColor(Color3B start, Color3B end);
    Color3B getBackGroundColor() const { return bgColor_; }
    Color3B getBackGroundEndColor() const { return bgEndColor_; }
    void setBackGroundColorOpacity(int opacity);
    int getBackGroundColorOpacity() const { return bgOpacity_; }

    // A background picture stretched over the panel; false when it is missing.
    bool setBackGroundImage(std::string_view name, PictureSource source = PictureSource::File);
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(Rect insets);
    // The background picture's sprite; null without one.
    Sprite* getBackGroundImage() const { return bgImage_.get(); }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const override { return clipping_; }

    std::optional<std::string> inspectPicture() const override;

protected:
    void copyLayoutState(const Layout& source);
    void onSizeChanged() override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B bgColor_;
    Color3B bgEndColor_;
    int bgOpacity_ = 255;
    Ref<Sprite> bgImage_;
    bool clipping_ = false;
};

}  // namespace engine
