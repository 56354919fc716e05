/*
 * Takes a role name from the player, checks it and sends it, either to create the role or to
 * change its name. Both panels build on one base whose name_ is the shared state: typing and
 * suggestions write it, the counter shows it, and the check reads it before a request goes out. A
 * rename closes the panel and then runs the caller's continuation, if there is one. Creation can
 * lead on to loading the city, and that path keeps its own record of asks so that a reply lost
 * with the link can be requested again.
 */
#include "views/login/role_panel.h"

#include <utility>

#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/to_city.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "def/app_def.h"
#include "def/channel_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/process_data_easy_times.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils/wordtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/wordtool_input.h"
#include "views/login/login_to_city.h"

namespace {

const mvc::ViewRegistration<RolePanel> kRoleRegistration{"login.role"};
const mvc::ViewRegistration<NameForceChangePanel> kForcedRegistration{"login.name_force_change"};

constexpr std::string_view kTag = "[RolePanel]";
constexpr size_t kDefaultNameLength = 6;
constexpr size_t kShortestName = 2;
constexpr double kRaise = 100;
constexpr std::string_view kCheckTip = "player_name_check_tip";
constexpr std::string_view kNameChanged = "my_name_change";

}  // namespace

namespace rolename {

// A setting that is missing, not a number or below 1 gives the default of 6. A fraction is cut
// off, so 7.9 allows 7.
size_t maxLength() {
    const double n = easy::settingInForce("CREATE_PLAYER_NAME_LENGTH").toNumber(0);
    return n >= 1 ? static_cast<size_t>(n) : kDefaultNameLength;
}

// The cheap checks of length and characters come first and give no cleaned name, as there is
// nothing to cut out. Only marks found by the word check produce one, and finding all of them lets
// every marked word be removed in one go.
Verdict checkRoleName(std::string_view name) {
    if (!wordtool::checkWordNum(name, kShortestName, maxLength()).ok) return {false, {}};
    if (!wordtool::checkValidWord(name)) return {false, {}};
    const wordtool::WordCheck words = wordtool::checkStrValid(name, wordtool::FindAll::Yes);
    if (words.ok) return {};
    if (words.marks.empty()) return {false, {}};
    return {false, wordtool::replacewordtool(name, "")};
}

std::optional<std::string> suggestName() {
    if (!chan::getChannelNameInfo(app::CHANNEL.value_or(std::string()))) return std::nullopt;
    return uieasy::getRandomName();
}

}  // namespace rolename

// --- What both panels share --------------------------------------------------------------------

void NamePanelBase::bindNodes() {
    panelBox_ = bind("panel_box");
    inputName_ = bind<engine::TextField>("input_name");
    labCount_ = bind<engine::Text>("lab_count");
    btnRandom_ = bind<engine::Button>("panel_box.btn_random");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void NamePanelBase::setUpName() {
    addSwallowTouchLayer(SwallowTap::ignore());
    // The offset is added to the current position, so applying it twice would lift the box by 200;
    // it therefore depends on the first-init flag.
    if (app::PLATFORM != app::Platform::Windows && onFirstInitFlag())
        panelBox_->setPositionY(panelBox_->getPositionY() + kRaise);
    uieasy::playCommonPopupAni(panelBox_);
    inputName_->setPlaceHolder(langtool::getStr("click_to_enter_name"));
    // Typed text is copied into name_, and later steps use that copy and do not read the field
    // again.
    wordtool::addListener(*inputName_, std::nullopt,
                          [this](const std::string& text, engine::TextFieldEventType) {
                              name_ = text;
                              showCount();
                          });
    widgetex::onClick(*btnRandom_, [this](const widgetex::ClickPayload&) { suggest(); });
    suggest();
}

void NamePanelBase::suggest() {
    const std::optional<std::string> name = rolename::suggestName();
    if (!name) {
        logWarn(kTag, "the channel has no name limits: no suggestion");
        inputName_->setString(rolename::kNoNameTable);
        // The field shows a message here, not a name. With name_ empty, a confirm falls short of
        // the shortest length and the message is never sent as a name.
        name_.clear();
        showCount();
        return;
    }
    name_ = *name;
    inputName_->setString(name_);
    showCount();
}

void NamePanelBase::showCount() {
    labCount_->setString(formatText("(%s/%s)", static_cast<int64_t>(wordtool::getWordNum(name_)),
                                    static_cast<int64_t>(rolename::maxLength())));
}

// A name that had to be cleaned is refused as well: the player sees the shortened text in the
// field and has to confirm it again.
std::optional<std::string> NamePanelBase::checkedName() {
    const rolename::Verdict verdict = rolename::checkRoleName(name_);
    if (verdict.ok) return name_;
    if (verdict.cleaned) {
        name_ = *verdict.cleaned;
        inputName_->setString(name_);
        showCount();
    }
    uieasy::showTip(langtool::getStr(kCheckTip));
    return std::nullopt;
}

void NamePanelBase::sendChangeName(const std::string& name, std::function<void()> done) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "player/changeName",
        [this, done = std::move(done)](const Value&) {
            // onClose may drop the last other reference to the panel, so this one keeps it alive
            // until the continuation has run.
            Ref<ViewBase> keep(this);
            message::postMessage(kNameChanged);
            onClose();
            if (done) done();
        },
        {Value(name)}, ReplyOwner(this));
}

// --- The name panel ----------------------------------------------------------------------------

void RolePanel::bindNodes() {
    NamePanelBase::bindNodes();
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
}

void RolePanel::onCreate(Args args) {
    // Anything but the rename mode, a missing argument included, falls back to creation.
    mode_ =
        !args.empty() && args[0].toNumber(kCreateMode) == kRenameMode ? kRenameMode : kCreateMode;
    onDone_ = args.size() > 1 && args[1].isFunction() ? args[1] : Value();
    btnCancel_->setVisible(mode_ == kRenameMode);
    // Creation has no cancel button, so the confirm button moves to the middle: in a box 600 wide
    // it stands at 300.
    if (mode_ == kCreateMode) btnConfirm_->setPositionX(panelBox_->getContentSize().width / 2);
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onConfirm(); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { onClose(); });
    regMsg("MsgReconnect", [this](std::string_view, Args) { onLinkRestored(); });
    setUpName();
}

void RolePanel::onConfirm() {
    // Only creation is throttled, and only by a request that was really sent, so a refused name
    // can be corrected and confirmed at once. After a send at 10.0 seconds, taps are ignored until
    // 15.0.
    if (mode_ == kCreateMode && lastCreate_ && clocks::frameTime() - *lastCreate_ < kCreateThrottle)
        return;
    const std::optional<std::string> name = checkedName();
    if (!name) return;
    if (mode_ == kCreateMode) {
        create(*name);
    } else {
        rename(*name);
    }
}

void RolePanel::create(const std::string& name) {
    if (!gGameNet) return;
    // Stamped before the request goes out, so the wait applies whether it succeeds or fails.
    lastCreate_ = clocks::frameTime();
    gGameNet->doServerLogic(
        "player/create", [this](const Value&) { onCreated(); }, {Value(name), app::SERVER_ID},
        ReplyOwner(this));
}

void RolePanel::onCreated() {
    Ref<ViewBase> keep(this);
    if (gGameSdk) {
        gGameSdk->eventTracking({}, GameSdk::EventName::CreateRole);
        gGameSdk->eventTracking({}, GameSdk::EventName::PlayerLogin);
    }
    if (onDone_.isFunction()) {
        // Copied first, because the panel is closed before the continuation is called.
        const Value done = onDone_;
        onClose();
        done.call({});
    }
    if (app::IS_JUMP_NEWBIE_SCENE) loadGame();
}

// Every ask raises the count and marks a reply as awaited; onLinkRestored relies on both to decide
// whether to ask again.
void RolePanel::loadGame() {
    if (!gGameNet) return;
    ++loginDataAsks_;
    awaitingLoginData_ = true;
    // The panel may have closed for the caller's continuation: the retries then belong to no
    // screen, and the link itself holds them.
    ReplyOwner owner = getParent() ? ReplyOwner(this) : ReplyOwner();
    toCity(
        *gGameNet,
        [weak = weakSelf()](const Value&) {
            if (Ref<ViewBase> self = weak.lock())
                static_cast<RolePanel*>(self.get())->awaitingLoginData_ = false;
            // Called outside the check of the weak reference, so the city loads even when the
            // panel is already gone.
            logincity::loadCity(logincity::CheckOrders::No);
        },
        [weak = weakSelf()](std::optional<int64_t>, const std::optional<std::string>&,
                            const Value&) {
            // The server answered: the link holds, and the player's OK asks anew.
            if (Ref<ViewBase> self = weak.lock()) {
                auto* panel = static_cast<RolePanel*>(self.get());
                panel->awaitingLoginData_ = false;
                // An error is still an answer, so the count starts over and the player's retry
                // gets the full number of asks again.
                panel->loginDataAsks_ = 0;
            }
            if (!gGameUI) return false;
            Value options = makeTable();
            options.set("content", langtool::getStr("net_server_get_data_error"));
            options.set("yesCb", Value::function([weak](Args) {
                            if (Ref<ViewBase> self = weak.lock())
                                static_cast<RolePanel*>(self.get())->loadGame();
                            return Value();
                        }));
            gGameUI->showErrorMessagePanel(options);
            return false;
        },
        std::move(owner));
}

void RolePanel::onLinkRestored() {
    // A reconnection matters only while the login data is awaited; at other times it is ignored.
    if (!awaitingLoginData_ || !gGameNet) return;
    // The reply went with the old link: asked again once, then the player decides.
    if (loginDataAsks_ < kLoginDataAsks) {
        logInfo(kTag, "the link came back: the login data is asked again");
        loadGame();
        return;
    }
    // Cleared before the error panel appears, so another reconnection does not send an ask while
    // the player is still deciding.
    awaitingLoginData_ = false;
    loginDataAsks_ = 0;
    logWarn(kTag, "the login data was lost with the link again: the player may retry");
    if (!gGameUI) return;
    Value options = makeTable();
    options.set("title", "sm_error");
    options.set("content", gGameNet->lostReplyText());
    options.set("yesCb", Value::function([weak = weakSelf()](Args) {
                    if (Ref<ViewBase> self = weak.lock())
                        static_cast<RolePanel*>(self.get())->loadGame();
                    return Value();
                }));
    gGameUI->showErrorMessagePanel(options);
}

void RolePanel::rename(const std::string& name) {
    // A free rename that is left goes out directly; otherwise the purchase check comes first, and
    // the request follows only if the player pays and the panel still exists.
    if (uieasy::getLastTimeById(Value(kFreeRenameTimes)) > 0) {
        sendChangeName(name);
        return;
    }
    uieasy::buySomethingTimesCheck(
        Value(kBoughtRenameTimes), Value(kRenamePrice), makeTable(),
        [weak = weakSelf(), name](bool pay) {
            Ref<ViewBase> self = weak.lock();
            if (pay && self) static_cast<RolePanel*>(self.get())->sendChangeName(name);
        });
}

// --- The forced rename -------------------------------------------------------------------------

void NameForceChangePanel::bindNodes() {
    NamePanelBase::bindNodes();
    labNotice_ = bind<engine::Text>("lab_notice");
}

void NameForceChangePanel::onCreate(Args args) {
    onDone_ = !args.empty() && args[0].isFunction() ? args[0] : Value();
    labNotice_->setString(langtool::getStr("name_force_change_tip"));
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onConfirm(); });
    // Comes last, since it also makes the first suggestion, by which time the notice and the
    // confirm button are ready.
    setUpName();
}

void NameForceChangePanel::onConfirm() {
    const std::optional<std::string> name = checkedName();
    if (!name) return;
    // The continuation is copied into the closure because it runs after the panel has closed. The
    // flag is cleared only on success and before the continuation, which therefore no longer sees
    // a forced rename pending.
    sendChangeName(*name, [done = onDone_] {
        app::IN_NAME_FORCE_CHANGE = false;
        if (done.isFunction()) done.call({});
    });
}
