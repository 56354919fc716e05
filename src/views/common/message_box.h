#pragma once
// MessageBox: the shared message box ("common.message_box"), initialised with one
// messageBoxParams record:
//   title     UI string key of the title, default "sm_tip"
//   content   the text; "||" separates lines
//   yesText   UI string key of the confirm button, default "sm_confirm"
//   noText    UI string key of the cancel button, default "sm_cancel"
//   yesCb     function run by the confirm button
//   noCb      the cancel button shows only when this is given, and runs it when it is a function
//   autoClose default true: a button closes the box before its callback runs
// It swallows the touches around it, asks the view stack for the dark background when it is
// made and gives it back when it closes itself.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class MessageBox final : public ViewBase {
public:
    static constexpr ResourceFile<MessageBox> RESOURCE_FILENAME{"ui_message_box"};

    void bindNodes() override;
    void onCreate(Args args) override;

    engine::Text* labTitle() const { return labTitle_; }
    engine::Text* labContent() const { return labContent_; }
    engine::Button* btnYes() const { return btnYes_; }
    engine::Button* btnNo() const { return btnNo_; }

private:
    void onButton(std::string_view callbackKey);

    engine::Text* labTitle_ = nullptr;
    engine::Text* labContent_ = nullptr;
    engine::Button* btnYes_ = nullptr;
    engine::Button* btnNo_ = nullptr;
    Value params_;
};
