/*
 * Edits one declaration and sends it to the server. onCreate tests the kind before it fills the
 * field or wires a button, so the rest of the class can rely on memoType_ being valid. tapConfirm
 * cuts, tests and masks the text in that order and then sends it; pending_ blocks a second request
 * until the reply or an error clears it. The masked text also goes to the callback, so the opener
 * shows what was sent.
 */
#include "views/city/pvp/pvp_change_memo_panel.h"

#include "app/game_net.h"
#include "base/format.h"
#include "base/log.h"
#include "base/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils/wordtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/wordtool_input.h"
#include "views/city/pvp/pvp_popup.h"

namespace {

const mvc::ViewRegistration<PVPChangeMemoPanel> kRegistration{PVPChangeMemoPanel::kViewName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kSetMemo = "memo/setMemo";
constexpr int64_t kFirstKind = 1;
constexpr int64_t kLastKind = 3;

using Panel = PVPChangeMemoPanel;

}  // namespace

void PVPChangeMemoPanel::bindNodes() {
    panelBox_ = bind<engine::Widget>("panel_box");
    input_ = bind<engine::TextField>("input_pvp_memo");
    labCurLen_ = bind<engine::Text>("panel_box.lab_cur_len");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void PVPChangeMemoPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void PVPChangeMemoPanel::onCreate(Args args) {
    const Value kind = args.empty() ? Value() : args[0];
    // An argument of another kind is dropped here, and the reply handler tests for a function
    // before it calls.
    callback_ = args.size() > 1 && args[1].isFunction() ? args[1] : Value();
    pending_ = false;
    pvp_popup::show(*this);
    if (!kind.isIntegral() || kind.asInt() < kFirstKind || kind.asInt() > kLastKind) {
        logf(LogLevel::Warn, kTag, "declaration editor of kind {}: the editor closes",
             kind.describe());
        // The close waits a frame because onCreate is still running. Returning here leaves the
        // field and the buttons unwired in the meantime.
        pvp_popup::closeNextFrame(*this);
        return;
    }
    memoType_ = kind.asInt();
    input_->setMaxLengthEnabled(true);
    input_->setMaxLength(MaxLen);
    const Value stored = uieasy::hostModule(recordNumber(ModulesRecord::memoModule)).get(memoType_);
    // Without a stored string for this kind the field starts empty.
    input_->setString(stored.isString() ? uieasy::getRealMemo(stored) : std::string());
    wordtool::addListener(*input_, std::nullopt,
                          [this](const std::string&, engine::TextFieldEventType event) {
                              // Gaining the input focus does not change the text, so that event
                              // alone skips the count.
                              if (event != engine::TextFieldEventType::AttachWithIme)
                                  setMemoLenNum();
                          });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) {
        Ref<ViewBase> keep(this);
        onClose();
    });
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { tapConfirm(); });
    // The field was filled before the listener was attached, so the first count is drawn by hand.
    setMemoLenNum();
}

void PVPChangeMemoPanel::setMemoLenNum() {
    // Characters are counted, not bytes: five characters of three bytes each read (5/15).
    labCurLen_->setString(
        formatText("(%s/%d)", static_cast<int64_t>(utf8Count(input_->getString())), MaxLen));
}

void PVPChangeMemoPanel::tapConfirm() {
    if (pending_ || !gGameNet) return;
    // The text is cut once more, so what is sent keeps the limit whatever the field let through.
    const std::string text(utf8Prefix(input_->getString(), MaxLen));
    if (uieasy::isStringAllSpaceOrEmpty(Value(text))) {
        uieasy::showTip(langtool::getStr("pvp_change_memo_tip_1"));
        return;
    }
    // Masked once and copied into the reply handler: the player may type on while the request
    // runs, and the callback must get the text that was sent.
    const std::string masked = wordtool::replacewordtool(text);
    pending_ = true;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        kSetMemo,
        [weak, masked](const Value&) {
            // The panel may have closed before the reply came; the weak reference then yields null
            // and nothing happens.
            auto* panel = dynamic_cast<Panel*>(weak.get());
            if (!panel) return;
            // The callback or onClose may release the panel, so a reference is held until both are
            // done.
            Ref<ViewBase> keep(panel);
            panel->pending_ = false;
            if (panel->callback_.isFunction()) panel->callback_(Value(masked));
            panel->onClose();
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // After an error confirm works again, with the text still in the field.
            if (auto* panel = dynamic_cast<Panel*>(weak.get())) panel->pending_ = false;
            return true;
        },
        {Value(memoType_), Value(uieasy::processMemo(Value(masked)))}, ReplyOwner(this));
}
