#pragma once
// The login screen's small notices, none of which sends anything:
// - AccountBannedTip ("login.account_banned_tip"): the ban message "text@@<end time>" that comes
//   with code -14 of "player/beforeLogin". The text fills lab_notice; with a part after "@@"
//   that is a whole number of seconds, lab_end_caption and lab_end_time show the end in the
//   device's zone ("%Y-%m-%d %H:%M:%S") and the panel grows in. Over the black shade; only its
//   OK closes it.
// - AgeAppropriatePanel ("login.age_tips"): the age-rating text; OK or a tap beside closes it.
// - MemoPanel ("login.memo"): one notice {title, content} as rich text, or "tip_no_gonggao"
//   without one; OK or a tap beside closes it.

#include <optional>
#include <string>
#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
}  // namespace engine

namespace loginnotice {

struct BanMessage {
    std::string text;
    // The end as a device-zone clock text; nothing without "@@" or a whole number after it.
    std::optional<std::string> endTime;
};
BanMessage splitBanMessage(const Value& message);

}  // namespace loginnotice

class AccountBannedTip final : public ViewBase {
public:
    static constexpr ResourceFile<AccountBannedTip> RESOURCE_FILENAME{"ui_login_fengjin"};

    void bindNodes() override;
    // (ban message)
    void onCreate(Args args) override;

private:
    engine::Node* panelBox_ = nullptr;
    engine::Text* labNotice_ = nullptr;
    engine::Text* labEndCaption_ = nullptr;
    engine::Text* labEndTime_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
};

class AgeAppropriatePanel final : public ViewBase {
public:
    static constexpr ResourceFile<AgeAppropriatePanel> RESOURCE_FILENAME{"ui_login_16"};

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    engine::Text* labNotice_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
};

class MemoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<MemoPanel> RESOURCE_FILENAME{"ui_login_gonggao"};

    void bindNodes() override;
    // (notice record) or nothing
    void onCreate(Args args) override;

private:
    engine::Text* labTitle_ = nullptr;
    engine::Node* panelNo_ = nullptr;
    engine::Node* nodeNoText_ = nullptr;
    engine::Node* panelContent_ = nullptr;
    engine::ListView* listContent_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
};
