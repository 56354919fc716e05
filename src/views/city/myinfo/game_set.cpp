/*
 * Runs a settings popup on a private copy of the stored record: onCreate loads it, taps edit it,
 * and onClose hands it to syncLocalSettings. Display switches all go through tapSwitch, which
 * flips the flag at once, asks first, or waits for the server, depending on the field. Check boxes
 * write their flag straight into the record. Switches draw their state through show, so a path
 * that changes a switch's flag must also call it.
 */
#include "views/city/myinfo/game_set.h"

#include <string>

#include "app/game_app.h"
#include "app/game_net.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/local_settings.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<GameSet> kRegistration{"city.myinfo.notification_set"};

// Returns null for a field that is not a display switch, which show takes as nothing to draw.
const GameSet::DisplaySwitch* switchOf(std::string_view field) {
    for (const GameSet::DisplaySwitch& s : GameSet::kDisplaySwitches)
        if (s.field == field) return &s;
    return nullptr;
}

// A stored field counts only as true or false.
std::optional<bool> storedFlag(const Value& record, std::string_view field) {
    // A number such as 1 counts as missing. Returning no value leaves the default to the caller:
    // onCreate takes true for display switches, while isOn and toggle take false.
    const Value v = record.get(field);
    if (!v.isBool()) return std::nullopt;
    return v.asBool();
}

}  // namespace

void GameSet::bindNodes() {
    panelBox_ = bind("panel_box");
    // The returned nodes are not kept; onCreate and show bind them again by the same names, built
    // from shortName and not from the record's field.
    for (const DisplaySwitch& s : kDisplaySwitches) {
        bind<engine::Button>("panel_box.btn_" + std::string(s.shortName));
        bind("img_" + std::string(s.shortName) + "_open");
        bind("img_" + std::string(s.shortName) + "_close");
    }
    for (std::string_view f : kNotifyFields)
        bind<engine::CheckBox>("cb_" + std::string(f));
    bind<engine::Button>("btn_touminganniu");
}

void GameSet::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GameSet::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);

    const Value stored = userdata::getLocalData(userdata::KEY.PUSH_TEAM);
    // The deep copy keeps edits away from the stored table until the popup closes; without a
    // stored table it starts from an empty one.
    record_ = stored.isTable() ? stored.deepCopy() : makeTable();
    for (const DisplaySwitch& s : kDisplaySwitches) {
        std::optional<bool> flag = storedFlag(record_, s.field);
        // Writes the default back so the record agrees with the switch drawn as on. Otherwise
        // toggle would read the missing flag as off, and the first tap would turn on what already
        // looks on.
        if (!flag) record_.set(s.field, Value(true));
        show(s.field, flag.value_or(true));
        widgetex::onClick(
            *bind<engine::Button>("panel_box.btn_" + std::string(s.shortName)),
            [this, field = s.field](const widgetex::ClickPayload&) { tapSwitch(field); });
    }
    for (std::string_view f : kNotifyFields) {
        auto* box = bind<engine::CheckBox>("cb_" + std::string(f));
        // A missing flag leaves the box as the layout set it and is not written to the record.
        if (std::optional<bool> flag = storedFlag(record_, f)) box->setSelected(*flag);
        box->addEventListener([this, field = f](engine::CheckBox&, engine::CheckBoxEventType) {
            // The new value is the opposite of the recorded one, not the box's own state; a
            // missing flag counts as off, so the first change stores true.
            record_.set(field, Value(!storedFlag(record_, field).value_or(false)));
        });
    }
    widgetex::onClick(*bind<engine::Button>("btn_touminganniu"), [](const widgetex::ClickPayload&) {
        // The overlay exists only in developer builds.
        if (!developerBuild()) return;
        gBuildSettings.SHOW_FPS = !gBuildSettings.SHOW_FPS;
        engine::Director::instance().setDisplayStats(gBuildSettings.SHOW_FPS ? engine::Stats::On
                                                                             : engine::Stats::Off);
    });
}

void GameSet::onClose() {
    // The record is handed over before the base class closes the view that holds it.
    uieasy::syncLocalSettings(record_);
    ViewBase::onClose();
}

bool GameSet::isOn(std::string_view field) const {
    return storedFlag(record_, field).value_or(false);
}

// Returns the new state, so a caller can pass it straight on, as the music and sound switches do.
bool GameSet::toggle(std::string_view field) {
    const bool on = !storedFlag(record_, field).value_or(false);
    record_.set(field, Value(on));
    show(field, on);
    return on;
}

void GameSet::show(std::string_view field, bool on) {
    const DisplaySwitch* s = switchOf(field);
    if (!s) return;
    const std::string name(s->shortName);
    // The two pictures are set to opposite visibility, so one of them shows at a time.
    bind("img_" + name + "_open")->setVisible(on);
    bind("img_" + name + "_close")->setVisible(!on);
}

void GameSet::confirmToggle(std::string_view field, std::string_view text,
                            std::function<void(bool)> then) {
    // Nothing changes until the player agrees, and the weak reference makes a late answer harmless
    // once the popup is gone. The callback keeps field as a view, so its text must outlive the
    // message box; tapSwitch passes on the field of a kDisplaySwitches entry.
    auto weak = weakSelf();
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr(text)},
                                    {"yesCb", Value::function([weak, field, then](Args) -> Value {
                                         Ref<ViewBase> self = weak.lock();
                                         if (!self) return Value();
                                         const bool on = static_cast<GameSet&>(*self).toggle(field);
                                         if (then) then(on);
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

void GameSet::tapSwitch(std::string_view field) {
    if (field == "huajiOn") {
        toggle(field);
    } else if (field == "musicOn") {
        uieasy::openMusic(toggle(field));
    } else if (field == "soundOn") {
        uieasy::openSound(toggle(field));
    } else if (field == "shakeOn") {
        // Only switching off asks for consent; switching on takes effect at once.
        if (isOn(field))
            confirmToggle(field, "set_close_pbzd");
        else
            toggle(field);
    } else if (field == "highFps") {
        // The question follows the present state, and the frame rate changes only after consent.
        // The flag is inverted on the way: high rate on means LowFps::No.
        confirmToggle(field, isOn(field) ? "set_close_gsxp" : "set_open_gsxp", [](bool on) {
            if (gGameApp) gGameApp->changeLowFPS(on ? LowFps::No : LowFps::Yes);
        });
    } else if (field == "effectOn") {
        confirmToggle(field, isOn(field) ? "set_close_texiao" : "set_open_texiao");
    } else if (field == "privacyOn") {
        togglePrivacy();
    }
}

void GameSet::togglePrivacy() {
    if (!gGameNet) return;
    // The wanted state is fixed at the tap and captured, so the reply shows what was requested.
    // Record and pictures change only in the reply handler. The server's argument is inverted: on
    // sends 0, off sends 1.
    const bool on = !isOn("privacyOn");
    gGameNet->doServerLogic(
        "player/setPrivacy",
        [this, on](const Value&) {
            record_.set("privacyOn", Value(on));
            show("privacyOn", on);
            uieasy::showTip(langtool::getStr(on ? "set_yinsi_open" : "set_yinsi_close"));
        },
        {Value(on ? 0 : 1)}, ReplyOwner(this));
}
