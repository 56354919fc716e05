#pragma once
// CheckBox: a widget that toggles between selected and not selected on each tap, with a
// background, a selected background, a cross (the tick) and their disabled pictures. The cross
// shows while selected. Setting the state in code fires nothing; a tap fires Selected or
// Unselected after the click listener.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Widget {
public:
    using EventCallback = std::function<void(CheckBox&, CheckBoxEventType)>;

    CheckBox();
    static Ref<CheckBox> create();
    static Ref<CheckBox> create(std::string_view background, std::string_view cross,
                                PictureSource source = PictureSource::File);
    const char* typeName() const override { return "CheckBox"; }
    Ref<Node> clone() const override;

    // Empty names leave a picture unset; false when a named picture is missing.
    bool loadTextures(std::string_view background, std::string_view backgroundSelected,
                      std::string_view cross, std::string_view backgroundDisabled,
                      std::string_view crossDisabled, PictureSource source = PictureSource::File);

    void setSelected(bool selected);
    bool isSelected() const { return checkProps_.selected; }
    void addEventListener(EventCallback callback) { event_ = std::move(callback); }

    Sprite* getBackgroundRenderer() const { return background_.get(); }
    Sprite* getCrossRenderer() const { return cross_.get(); }
    Node* getVirtualRenderer() override { return background_.get(); }

    // The background picture that shows.
    std::optional<std::string> inspectPicture() const override;

protected:
    void copyCheckBoxState(const CheckBox& source);
    void onTouchEnded(Touch& touch) override;
    void onBrightStyleChanged() override { updateLook(); }
    void onSizeChanged() override;

private:
    void updateLook();
    Sprite* shownBackground() const;

    Ref<Sprite> background_, backgroundSelected_, backgroundDisabled_;
    Ref<Sprite> cross_, crossDisabled_;
    // What clone() copies of the check box, in one assignment.
    struct Props {
        bool selected = false;
    };
    Props checkProps_;
    EventCallback event_;
};

}  // namespace engine
