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

    void setBackGroundColorType(BackGroundColorType type) { layoutProps_.colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return layoutProps_.colorType; }
    void setBackGroundColor(Color3B color) { layoutProps_.bgColor = color; }
    // A gradient from start to end.
    void setBackGroundColor(Color3B start, Color3B end);
    Color3B getBackGroundColor() const { return layoutProps_.bgColor; }
    Color3B getBackGroundEndColor() const { return layoutProps_.bgEndColor; }
    void setBackGroundColorOpacity(int opacity);
    int getBackGroundColorOpacity() const { return layoutProps_.bgOpacity; }

    // A background picture stretched over the panel; false when it is missing.
    bool setBackGroundImage(std::string_view name, PictureSource source = PictureSource::File);
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(Rect insets);
    // The background picture's sprite; null without one.
    Sprite* getBackGroundImage() const { return bgImage_.get(); }

    void setClippingEnabled(bool enabled) { layoutProps_.clipping = enabled; }
    bool isClippingEnabled() const override { return layoutProps_.clipping; }

    std::optional<std::string> inspectPicture() const override;

protected:
    void copyLayoutState(const Layout& source);
    void onSizeChanged() override;

private:
    // What clone() copies of the panel, in one assignment.
    struct Props {
        BackGroundColorType colorType = BackGroundColorType::None;
        Color3B bgColor;
        Color3B bgEndColor;
        int bgOpacity = 255;
        bool clipping = false;
    };
    Props layoutProps_;
    Ref<Sprite> bgImage_;
};

}  // namespace engine
