/*
 * Takes the player's text through an invisible field and mirrors it into a label, then sends it
 * once it passes three checks in turn: not blank, not too long, not too soon. The field holds the
 * text that send reads; the label is display alone and shows a placeholder while the field is
 * empty. The reply arrives later, so the message boxes keep a weak reference and touch the dialog
 * only if it still exists.
 */
#include "views/city/myinfo/yi_jian_fan_kui.h"

#include <algorithm>

#include "app/game_net.h"
#include "base/utf8.h"
#include "engine/label.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<YiJianFanKui> kRegistration{"city.myinfo.yijianfankui"};

constexpr std::string_view kSendTime = "FEEDBACKTIME";
constexpr double kLineHeight = 56;

// The time of the last attempt on this device; absent when it is no number or lies ahead.
std::optional<double> lastSend(double now) {
    const Value stored = userdata::getLocalData(kSendTime);
    // With now at 1030, a stored 1000 is returned and 30 s have passed; a stored 2000 lies ahead
    // and gives nothing, so it imposes no wait.
    if (!stored.isNumber() || stored.asNumber() > now) return std::nullopt;
    return stored.asNumber();
}

}  // namespace

void YiJianFanKui::bindNodes() {
    panelBox_ = bind("panel_box");
    input_ = bind<engine::TextField>("input_yijian");
    label_ = bind<engine::Text>("lab_suggestion");
    bind<engine::Button>("panel_box.btn_send");
}

void YiJianFanKui::onBeforeInit() {
    useParentAsBg_ = 1;
}

void YiJianFanKui::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);
    // The field's own rendering is hidden; the label shows its text.
    input_->setOpacity(0);
    engine::Label& lines = *label_->getLabel();
    lines.setLineSpacing(0);
    // The line height is read after the spacing is reset to 0. A line height of 40 then gets a
    // spacing of 16, and one of 60 gets 0 rather than a negative value.
    lines.setLineSpacing(std::max(0.0, kLineHeight - lines.getLineHeight()));
    setText("");
    input_->addEventListener([this](engine::TextField& field, engine::TextFieldEventType) {
        const std::string text = field.getString();
        label_->setString(text.empty() ? langtool::getStr("yijianfankui_placeHolder") : text);
    });
    widgetex::onClick(*bind<engine::Button>("panel_box.btn_send"),
                      [this](const widgetex::ClickPayload&) { send(); });
}

void YiJianFanKui::setText(std::string text) {
    input_->setString(text);
    // The label is set here as well, so the display does not depend on the field raising an event
    // for a change made in code.
    label_->setString(text.empty() ? langtool::getStr("yijianfankui_placeHolder") : text);
}

void YiJianFanKui::send() {
    const std::string text = input_->getString();
    if (uieasy::isStringAllSpaceOrEmpty(Value(text))) {
        uieasy::showTip(langtool::getStr("pvp_change_memo_tip_1"));
        return;
    }
    // Counted in characters, not bytes: 200 three-byte characters pass although they fill 600
    // bytes, and a 201st is refused.
    if (utf8Count(text) > kMaxCharacters) {
        uieasy::showTip(langtool::getStr("yijianfankui_check_tip"));
        return;
    }
    const double now = timetool::getTime();
    // A wait of 59 s is refused, one of exactly 60 s passes.
    if (std::optional<double> last = lastSend(now); last && now - *last < kWaitSeconds) {
        uieasy::showTip(langtool::getStr("yijianfankui_btn_tip"));
        return;
    }
    // Stored before the request, so a failed send starts the wait too.
    userdata::setLocalData(kSendTime, Value(now));
    if (!gGameNet) return;
    auto weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "feedback/feedback",
        [weak](const Value&) {
            uieasy::showMessageBox(makeMap({{"content", langtool::getStr("yijianfankui_tip_ok")},
                                            {"yesCb", Value::function([weak](Args) -> Value {
                                                 // The dialog leaves when the player confirms the
                                                 // box, not when the reply arrives; by then it may
                                                 // already be gone, hence the lock.
                                                 if (Ref<ViewBase> self = weak.lock())
                                                     self->onClose();
                                                 return Value();
                                             })}}));
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            uieasy::showMessageBox(
                makeMap({{"content", langtool::getStr("yijianfankui_tip_not_ok")},
                         {"yesCb", Value::function([weak](Args) -> Value {
                              // After a failure the dialog stays open and confirming empties the
                              // text. The cast holds because the weak reference was taken from
                              // this very object.
                              if (Ref<ViewBase> self = weak.lock())
                                  static_cast<YiJianFanKui&>(*self).setText("");
                              return Value();
                          })}}));
            return false;
        },
        {Value(text)}, ReplyOwner(this));
}
