#pragma once
// PingJiaBox ("common.pingjia_box", layout "ui_pingjia"): the store-rating prompt, made by the
// UI kit's showPingJiaBox on the message layer with one record:
//   content   the text; "||" separates lines; not a text shows empty
//   awards    optional {item id, count}: the coin icon and "x count" in the reward line
//   yesCb     run after a confirm
//   noCb      run after a confirmed decline, only when it is a function
//   autoClose default true: an answer closes the prompt before its action runs
// Cancel asks again in the message box; cancelling that leaves the prompt open. Taps beside the
// dialog do nothing; each button takes one tap a second.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Layout;
class RichText;
class Text;
class ImageView;
}  // namespace engine

class PingJiaBox final : public ViewBase {
public:
    static constexpr ResourceFile<PingJiaBox> RESOURCE_FILENAME{"ui_pingjia"};
    static constexpr double kFontSize = 22;
    static constexpr double kLineGap = 10;
    static constexpr double kOneLineHeight = 31;
    static constexpr double kButtonGuard = 1;

    void bindNodes() override;
    void onCreate(Args args) override;

    engine::RichText* text() const { return text_; }
    engine::Layout* rewardPanel() const { return panelReward_; }
    engine::Button* btnConfirm() const { return btnConfirm_; }
    engine::Button* btnCancel() const { return btnCancel_; }

private:
    void showText(const Value& content);
    void showReward(const Value& awards);
    void confirm();
    void decline();
    bool closeIfAuto();

    engine::Layout* panelText_ = nullptr;
    engine::Layout* panelReward_ = nullptr;
    engine::ImageView* imgCoin_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::RichText* text_ = nullptr;
    Value params_;
};
