#pragma once
// MessageBox: the shared message box ("common.message_box"), initialised with one
// messageBoxParams record:
//   title     UI string key of the title (a text that is no key shows as it is), default "sm_tip"
//   content   the text; "||" separates lines
//   yesText   UI string key of the confirm button, default "sm_confirm"
//   noText    UI string key of the cancel button, default "sm_cancel"
//   yesCb     function run by the confirm button
//   noCb      the cancel button shows only when this is given, and runs it when it is a function;
//             without it the confirm button stands 240 px to the left, where the pair is centred
//   autoClose default true: a button closes the box before its callback runs
// The content is plain text: each line is one literal rich-text run in colour 13 at size 35,
// wrapped at the width of node_desc, centred, 10 px apart, the block centred in node_desc. Both
// buttons take one tap a second. It swallows the touches around it, opens with the standard
// animation, asks the view stack for the dark background when it is made and gives it back when
// it closes itself.

#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class MessageBox final : public ViewBase {
public:
    static constexpr ResourceFile<MessageBox> RESOURCE_FILENAME{"ui_message_box"};
    static constexpr double kContentSize = 35;
    static constexpr double kLineGap = 10;
    static constexpr double kLoneConfirmShift = 240;
    static constexpr double kButtonInterval = 1;
    static constexpr double kOutline = 3;

    void bindNodes() override;
    void onCreate(Args args) override;

    engine::Text* labTitle() const { return labTitle_; }
    engine::Node* nodeDesc() const { return nodeDesc_; }
    engine::Button* btnConfirm() const { return btnConfirm_; }
    engine::Button* btnCancel() const { return btnCancel_; }
    engine::Text* confirmLabel() const { return smConfirm_; }
    engine::Text* cancelLabel() const { return smCancel_; }
    // The content's lines as shown, joined by line feeds.
    std::string contentText() const;
    const std::vector<std::string>& contentLines() const { return lines_; }

private:
    void showContent();
    void onButton(std::string_view callbackKey);

    engine::Text* labTitle_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::Text* smConfirm_ = nullptr;
    engine::Text* smCancel_ = nullptr;
    Value params_;
    std::vector<std::string> lines_;
};
