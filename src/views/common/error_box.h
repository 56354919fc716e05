#pragma once
// ErrorBox: the error box ("common.error_box"), initialised with (text, onOk): the text in a
// scrolling area and a confirm button that closes the box and then calls onOk when it is a
// function. It opens without the 0.4 s touch block.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ScrollView;
class Text;
}  // namespace engine

class ErrorBox final : public ViewBase {
public:
    static constexpr ResourceFile<ErrorBox> RESOURCE_FILENAME{"ui_error_box"};

    void bindNodes() override;
    void onBeforeInit() override { useInitTouchLayer_ = false; }
    void onCreate(Args args) override;

    engine::Text* labText() const { return labText_; }
    engine::Button* btnOk() const { return btnOk_; }

private:
    engine::ScrollView* scText_ = nullptr;
    engine::Text* labText_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    Value onOk_;
};
