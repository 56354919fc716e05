#pragma once
// YiJianFanKui ("city.myinfo.yijianfankui"): the feedback dialog, stacked by the profile. The
// text of at most 200 characters goes to "feedback/feedback" as typed; one send a minute per
// device ("FEEDBACKTIME", the server time of the last attempt, shared by every account). A
// stored time that is no number, or later than the server time now, counts as absent, so a
// skewed or corrupt value cannot block feedback. A tap outside the dialog closes it.

#include <string>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class TextField;
}  // namespace engine

class YiJianFanKui final : public ViewBase {
public:
    static constexpr ResourceFile<YiJianFanKui> RESOURCE_FILENAME{"ui_player_feedback"};
    static constexpr size_t kMaxCharacters = 200;
    static constexpr double kWaitSeconds = 60;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The text as the field holds it, shown by the label.
    void setText(std::string text);
    void send();

private:
    engine::Node* panelBox_ = nullptr;
    engine::TextField* input_ = nullptr;
    engine::Text* label_ = nullptr;
};
