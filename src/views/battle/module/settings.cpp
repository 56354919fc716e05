/*
 * Runs the auto and speed buttons of a battle. setOperatorBtns shows or hides them and works out
 * their starting state, and the tap handlers change it afterwards. The state itself, isAutoSkill
 * and battleSpeedIdx, lives in the view, while this class keeps what the player may do with each
 * button. applyAuto and applySpeed carry the state to the battle model and the director's time
 * scale and then refresh the button. Choices are kept in the local user data, auto under key digit
 * 1 and speed under 2, and are read at the next setup.
 */
#include "views/battle/module/settings.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "battle/battle_model.h"
#include "def/ui_def.h"
#include "engine/director.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "models/game_model.h"
#include "models/plain_models.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[settings]";
constexpr std::string_view kSpeedPicture = "battle_yq/button_speed_%s.astc";
constexpr std::string_view kAutoEffectName = "spine_img_auto_effect";

std::string settingsKey(int digit) {
    return std::string(userdata::KEY.BATTLE_SETTINGS) + std::to_string(digit);
}

void showTipOf(std::string_view key) {
    uieasy::showTip(langtool::getStr(Value(key)));
}

}  // namespace

Settings::Settings(BattleView& view)
    : view_(view), isBattleRecord_(view.data().get("isBattleRecord").truthy()) {}

Settings::~Settings() = default;

std::optional<Value> Settings::notify(std::string_view method, Args args) {
    if (method != "setOperatorBtns") return std::nullopt;
    setOperatorBtns(argAt(args, 0));
    return Value();
}

double Settings::speedScale(int64_t step) {
    const Value v = easy::settingInForce("BATTLE_SPEED_PARAMS_" + std::to_string(step));
    // The setting may be a row with a "val" field or the number itself. Zero and negative values
    // are turned down, since a time scale of 0 would stop all animation.
    const Value n = v.isTable() ? v.get("val") : v;
    if (n.isNumber() && n.toNumber() > 0) return n.toNumber();
    logf(LogLevel::Warn, kTag, "no BATTLE_SPEED_PARAMS_{}: speed 1", step);
    return 1;
}

bool Settings::levelKnown() const {
    return gGameModel && !gGameModel->isCleaned() && gGameModel->player().get("level").isNumber();
}

bool Settings::functionOpen(int64_t id) const {
    // Until the player's level is known every function counts as closed, and functionOn is not
    // asked.
    return levelKnown() && uieasy::functionOn(Value(id)).open;
}

void Settings::setOperatorBtns(const Value& args) {
    // Both lists read alike: [1] whether the button shows, [2] whether the player may change it,
    // [3] the starting value.
    const Value autoArgs = args.get("canAutoSkill");
    const Value speedArgs = args.get("canSpeed");

    // The auto button.
    if (engine::Node* panel = view_.uiNode("panel_auto")) {
        if (!autoArgs.isTable() || !autoArgs.get(1).truthy()) {
            panel->setVisible(false);
        } else {
            panel->setVisible(true);
            view_.isAutoSkill = autoArgs.get(3).truthy();
            autoSwitchable_ = autoArgs.get(2).truthy();
            if (autoSwitchable_) {
                autoUnlocked_ = functionOpen(kAutoFunction);
                const Value stored = userdata::getLocalData(settingsKey(1));
                // The stored choice replaces the given start only in a player-versus-environment
                // battle with the function open. The unlock for a replay comes after this test, so
                // a replay can be switched by hand but does not take up the stored choice of a
                // locked function.
                if (autoUnlocked_ && view_.isPVE() && stored.isBool())
                    view_.isAutoSkill = stored.asBool();
                if (isBattleRecord_) autoUnlocked_ = true;
            }
            // Runs for a button that cannot be switched as well, so the model learns the given
            // value.
            applyAuto();
            if (auto* button = dynamic_cast<engine::Widget*>(panel)) {
                button->setTouchEnabled(true);
                widgetex::onClick(*button, [this](const widgetex::ClickPayload&) { onAutoTap(); });
            }
        }
    }

    // The speed button.
    engine::Node* panel = view_.uiNode("panel_speed");
    if (!panel) return;
    if (!speedArgs.isTable() || !speedArgs.get(1).truthy()) {
        panel->setVisible(false);
        return;
    }
    panel->setVisible(true);
    const bool pve = view_.isPVE();
    const bool step2 = !pve || functionOpen(kSpeedFunctions[0]);
    const bool step3 = !pve || functionOpen(kSpeedFunctions[1]);
    const bool step4 = !pve || functionOpen(kSpeedFunctions[2]);
    // The highest open step decides, even when a lower one is closed: with only the third open the
    // result is 3, and taps pass through 2 as well.
    highestStep_ = step4 ? 4 : step3 ? 3 : step2 ? 2 : 1;
    const Value stored = userdata::getLocalData(settingsKey(2));
    double start = speedArgs.get(3).toNumber(1);
    // A stored step wins over the given one. It is floored and then clamped: with highestStep_ 2,
    // a stored 4 starts at 2, and a stored 0 starts at 1. The clamped step is not written back, so
    // the stored choice stays as it was until the next tap.
    if (stored.isNumber() && std::isfinite(stored.toNumber())) start = stored.toNumber();
    view_.battleSpeedIdx =
        std::clamp<int64_t>(static_cast<int64_t>(std::floor(start)), 1, highestStep_);
    // Raised only after the clamp: a replay starts within the player's own steps, but taps can
    // reach at least step 3.
    if (isBattleRecord_) highestStep_ = step4 ? 4 : 3;
    applySpeed();
    speedChangeable_ = speedArgs.get(2).truthy();
    if (auto* button = dynamic_cast<engine::Widget*>(panel)) {
        button->setTouchEnabled(true);
        widgetex::onClick(*button, [this](const widgetex::ClickPayload&) { onSpeedTap(); });
    }
}

void Settings::applyAuto() {
    const Value list[] = {Value(view_.isAutoSkill)};
    // The model is told before the effect is looked for, so a missing holder or skeleton does not
    // keep the switch from working.
    view_.operateToModel(battle::BattleOperate["auto"], list);
    // Made on the first call and kept; later calls only change its animation.
    if (!autoEffect_) {
        engine::Node* holder = view_.uiNode("panel_auto.node_auto");
        if (!holder) return;
        uieasy::SpineParams params;
        params.anim = "stand";
        params.name = std::string(kAutoEffectName);
        autoEffect_ = uieasy::createCommonSpine(
            formatText(ui::SPINE_BATTLE_PATH, kAutoEffect, kAutoEffect), params);
        if (!autoEffect_) return;
        holder->addChild(autoEffect_);
    }
    spinetool::play(autoEffect_.get(), view_.isAutoSkill ? "stand2" : "stand",
                    spinetool::Loop::Yes);
}

void Settings::onAutoTap() {
    // Tested first, because autoUnlocked_ is worked out only for a switchable button.
    if (!autoSwitchable_) {
        showTipOf("ui_zidong");
        return;
    }
    if (!autoUnlocked_) {
        showTipOf("battle_check_auto_tip");
        return;
    }
    view_.isAutoSkill = !view_.isAutoSkill;
    applyAuto();
    // Stored under the same condition as it is read, so other battles leave the choice alone.
    if (view_.isPVE()) userdata::setLocalData(settingsKey(1), Value(view_.isAutoSkill));
}

void Settings::applySpeed() {
    engine::Director::instance().setTimeScale(speedScale(view_.battleSpeedIdx));
    const std::string picture = formatText(kSpeedPicture, std::to_string(view_.battleSpeedIdx));
    if (auto* image = dynamic_cast<engine::ImageView*>(view_.uiNode("panel_speed.img_speed")))
        if (!image->loadTexture(picture, engine::PictureSource::Frame))
            spritetool::loadTextureEx(image, picture);
}

void Settings::onSpeedTap() {
    if (!speedChangeable_) {
        showTipOf("battle_check_speed_tip5");
        return;
    }
    int64_t step = view_.battleSpeedIdx + 1;
    // Past the highest step the speed wraps to 1. With highestStep_ 2, a tap at 2 shows
    // "battle_check_speed_tip3" and goes back to 1; when highestStep_ has reached kMaxStep it
    // wraps without a tip.
    if (step > highestStep_) {
        if (highestStep_ < kMaxStep)
            showTipOf("battle_check_speed_tip" + std::to_string(highestStep_ + 1));
        step = 1;
    }
    view_.battleSpeedIdx = step;
    applySpeed();
    // Unlike the auto choice, the step is stored whatever the kind of battle.
    userdata::setLocalData(settingsKey(2), Value(step));
}

}  // namespace battleview
