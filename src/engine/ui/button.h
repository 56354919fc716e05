#pragma once
// Button: a widget with normal, pressed and disabled pictures (files or sprite frames), an
// optional title label and a press effect.
//
// What shows: Normal, the normal picture; Pressed (a touch holds it), the pressed picture when
// one is loaded, else the normal one, scaled to 1 + zoom scale while the press effect is on;
// Disabled (not enabled, or not bright), the disabled picture when one is loaded, else the
// normal one. The button's size follows the normal picture until a size is set; a set size
// stretches the pictures (nine-slice pictures are resized instead).

#include <optional>
#include <string>
#include <string_view>

#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

class Button : public Widget {
public:
    Button();
    static Ref<Button> create();
    static Ref<Button> create(std::string_view normal, std::string_view pressed = {},
                              std::string_view disabled = {},
                              PictureSource source = PictureSource::File);
    const char* typeName() const override { return "Button"; }
    Ref<Node> clone() const override;

    // Empty names leave that picture unset. Each returns false when its picture is missing
    // (the picture is then unset).
    bool loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      PictureSource source = PictureSource::File);
    bool loadTextureNormal(std::string_view name, PictureSource source = PictureSource::File);
    bool loadTexturePressed(std::string_view name, PictureSource source = PictureSource::File);
    bool loadTextureDisabled(std::string_view name, PictureSource source = PictureSource::File);

    Sprite* getRendererNormal() const { return normal_.get(); }
    Sprite* getRendererClicked() const { return pressed_.get(); }
    Sprite* getRendererDisabled() const { return disabled_.get(); }
    Node* getVirtualRenderer() override { return normal_.get(); }
    // The renderer that shows in the current state.
    Sprite* getShownRenderer() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return buttonProps_.scale9; }
    void setCapInsets(Rect insets);
    Rect getCapInsets() const { return buttonProps_.capInsets; }

    void setTitleText(std::string_view text);
    std::string getTitleText() const;
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;
    void setTitleFontSize(double size);
    double getTitleFontSize() const;
    void setTitleFontName(std::string_view font);
    // The title label, made on first use.
    Label* getTitleLabel();
    bool hasTitle() const { return static_cast<bool>(title_); }

    // The press effect: while pressed the picture scales to 1 + zoom scale (default 0.1).
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return buttonProps_.pressedAction; }
    void setZoomScale(double scale);
    double getZoomScale() const { return buttonProps_.zoomScale; }

    std::optional<std::string> inspectText() const override;
    std::optional<std::string> inspectPicture() const override;

protected:
    void copyButtonState(const Button& source);
    void onBrightStyleChanged() override;
    void onSizeChanged() override;

private:
    bool load(Ref<Sprite>& slot, std::string_view name, PictureSource source);
    void updateLook();

    Ref<Sprite> normal_;
    Ref<Sprite> pressed_;
    Ref<Sprite> disabled_;
    // What clone() copies of the button, in one assignment.
    struct Props {
        bool hasPressed = false;
        bool hasDisabled = false;
        bool scale9 = false;
        Rect capInsets;
        bool pressedAction = false;
        double zoomScale = 0.1;
    };
    Props buttonProps_;
    Ref<Label> title_;
};

}  // namespace engine
