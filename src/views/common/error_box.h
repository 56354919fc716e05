#pragma once
// ErrorBox: the error box ("common.error_box"), initialised with (text, onOk): the text as one
// literal rich-text run in colour 84 3E 0C at size 15, wrapped at the width of the clipped area
// clip_node and anchored at its top left (what does not fit is cut off), and a confirm button
// that closes the box and then calls onOk when it is a function, one tap a second. It opens
// without the 0.4 s touch block.

#include <string>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
}  // namespace engine

class ErrorBox final : public ViewBase {
public:
    static constexpr ResourceFile<ErrorBox> RESOURCE_FILENAME{"ui_error_box"};
    static constexpr double kFontSize = 15;
    static constexpr double kButtonInterval = 1;

    void bindNodes() override;
    void onBeforeInit() override { useInitTouchLayer_ = false; }
    void onCreate(Args args) override;

    engine::Node* clipNode() const { return clipNode_; }
    engine::Button* btnConfirm() const { return btnConfirm_; }
    const std::string& text() const { return text_; }

private:
    engine::Node* clipNode_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    std::string text_;
    Value onOk_;
};
