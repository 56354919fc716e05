#pragma once
// The role's name: the name panel "login.role" (RolePanel: mode 1 creates the role, mode 2
// renames it) and the forced rename "login.name_force_change" (NameForceChangePanel), which
// the city puts on the message layer when the server asks for a new name.
//
// Both start with a random suggestion drawn from the design table `name` within the channel's
// name limits (a channel without them shows kNoNameTable and leaves the name empty), count the
// name's UTF-8 characters against CREATE_PLAYER_NAME_LENGTH in lab_count as the player types,
// and check the name before anything is sent (checkRoleName; a refusal is the toast
// "player_name_check_tip"). Taps beside the panel are swallowed.
//
// Creating sends "player/create" (a tap within kCreateThrottle seconds of the last send does
// nothing), reports "createRole" and "playerLogin", runs the caller's continuation and, when the
// player skips the opening battle, loads the city behind the preloading screen; a failed
// "player/getLoginData" shows "net_server_get_data_error", whose OK asks again. A reply lost
// with the link (a silent reconnection) is asked for again, and after kLoginDataAsks asks the
// link's own panel (GameNet::lostReplyText) offers the retry. Renaming sends
// "player/changeName" with a free rename (times 10052) or a bought one (times 10051, price 10)
// and posts "my_name_change". Errors of both requests take the standard error panel and leave the
// panel with the name as typed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class TextField;
}  // namespace engine

namespace rolename {

// What the field shows on a channel without name limits.
inline constexpr std::string_view kNoNameTable = "Ca! tsv.data.name can't find !!! ";

// The longest name in characters (the design setting, 6 by default).
size_t maxLength();

struct Verdict {
    bool ok = true;
    // Set when forbidden words were found: the name without them.
    std::optional<std::string> cleaned;
};
// Length 2 to maxLength, the language's characters ("en": ASCII letters and digits), then the
// forbidden-word check (blank, in "cn" a bare number, a forbidden word).
Verdict checkRoleName(std::string_view name);

// A surname and a given name drawn within the channel's limits; nothing without limits.
std::optional<std::string> suggestName();

}  // namespace rolename

// What the two panels share: the field, the counter, the suggestion and the check.
class NamePanelBase : public ViewBase {
public:
    void bindNodes() override;

    const std::string& currentName() const { return name_; }
    engine::TextField* inputName() const { return inputName_; }
    engine::Text* labCount() const { return labCount_; }

protected:
    // Listener, buttons, touch layer and the first suggestion.
    void setUpName();
    void suggest();
    void showCount();
    // The name when it passes the check; else the toast (and the field cleaned) and nothing.
    std::optional<std::string> checkedName();
    // "player/changeName"; success posts "my_name_change" and closes the panel, then runs done.
    void sendChangeName(const std::string& name, std::function<void()> done = {});

    engine::Node* panelBox_ = nullptr;
    engine::TextField* inputName_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnRandom_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;

private:
    std::string name_;
};

class RolePanel final : public NamePanelBase {
public:
    static constexpr ResourceFile<RolePanel> RESOURCE_FILENAME{"ui_new_name"};
    static constexpr int kCreateMode = 1;
    static constexpr int kRenameMode = 2;
    static constexpr double kCreateThrottle = 5;
    static constexpr int64_t kFreeRenameTimes = 10052;
    static constexpr int64_t kBoughtRenameTimes = 10051;
    static constexpr int64_t kRenamePrice = 10;
    static constexpr int kLoginDataAsks = 2;

    void bindNodes() override;
    // (mode, onDone): onDone a function or absent.
    void onCreate(Args args) override;

    int mode() const { return mode_; }
    void onConfirm();

private:
    void create(const std::string& name);
    void rename(const std::string& name);
    void onCreated();
    void loadGame();
    // A silent reconnection lost the login data's reply: asked again, and after kLoginDataAsks
    // asks the link's panel, whose OK asks again.
    void onLinkRestored();

    engine::Button* btnCancel_ = nullptr;
    int mode_ = kCreateMode;
    Value onDone_;
    std::optional<double> lastCreate_;
    bool awaitingLoginData_ = false;
    int loginDataAsks_ = 0;
};

class NameForceChangePanel final : public NamePanelBase {
public:
    static constexpr ResourceFile<NameForceChangePanel> RESOURCE_FILENAME{"ui_name_chongqi"};

    void bindNodes() override;
    // (onDone): the city's continuation.
    void onCreate(Args args) override;
    void onConfirm();

private:
    engine::Text* labNotice_ = nullptr;
    Value onDone_;
};
