#pragma once
// The agreements of channels that ask for consent.
// - XieYiPanel ("login.xieyi"): the viewer of one agreement table by mode (1 user agreement,
//   2 privacy policy, 3 children's privacy, 4 other parties' services): lab_title, then one
//   rich-text block per row's `text` in the list, rows 1, 2, 3 ... up to the first without one,
//   built in the view's task with a pause before the first block and after every fifth. OK or a
//   tap beside closes it.
// - LoginXieYiPanel ("login.xieyi_login"): the consent popup over a dark cover that swallows
//   every touch. btn_ok stores "ok" under kAgreedKey, closes and runs the acceptance callback;
//   btn_no asks "xieyi_no_agree", whose OK ends the application and whose cancel leaves the popup;
//   btn_xieyi and btn_yinsi open the viewer in modes 1 and 2.

#include <string>
#include <string_view>
#include <vector>

#include "engine/task.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Text;
}  // namespace engine

namespace xieyi {

inline constexpr std::string_view kAgreedKey = "fuck_ys_ok";
inline constexpr std::string_view kViewer = "login.xieyi";
inline constexpr int kUserMode = 1;
inline constexpr int kPrivacyMode = 2;

// Whether the stored answer is "ok" (any other value is not).
bool accepted();
void store(bool ok);

// The paragraphs of the mode's table, rows 1, 2, 3 ... up to the first row without `text`;
// empty for an unknown mode or a missing table.
std::vector<std::string> paragraphs(int mode);
// The title text key of the mode; empty for an unknown mode.
std::string_view titleKey(int mode);

// Opens the viewer in the mode when it is registered.
void openViewer(int mode);

}  // namespace xieyi

class XieYiPanel final : public ViewBase {
public:
    static constexpr ResourceFile<XieYiPanel> RESOURCE_FILENAME{"ui_login_xieyi"};
    static constexpr int kBlocksPerPause = 5;
    static constexpr double kFontSize = 30;
    static constexpr int kTextColour = 9;
    static constexpr double kLineSpacing = 12;
    static constexpr double kItemsMargin = 12;

    void bindNodes() override;
    // (mode)
    void onCreate(Args args) override;
    void initContent(int mode);

    engine::ListView* list() const { return list_; }

private:
    engine::Task buildBlocks(std::vector<std::string> texts);

    engine::Text* labTitle_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
};

class LoginXieYiPanel final : public ViewBase {
public:
    static constexpr ResourceFile<LoginXieYiPanel> RESOURCE_FILENAME{"ui_login_xieyi_queren"};
    static constexpr uint8_t kCoverOpacity = 200;

    void bindNodes() override;
    // (acceptance callback) or nothing
    void onCreate(Args args) override;

private:
    void onDecline();

    engine::Node* panelBox_ = nullptr;
    engine::Text* labNotice_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Button* btnNo_ = nullptr;
    engine::Button* btnXieyi_ = nullptr;
    engine::Button* btnYinsi_ = nullptr;
    Value onAccept_;
};
