#pragma once
// GameSet ("city.myinfo.notification_set"): the player's local display and sound switches, the
// server-side privacy switch and five notification check boxes, stacked by the profile. It edits
// its own copy of the "PUSH_TEAM" record: volumes and the frame interval change at once, the
// privacy flag only after its request succeeds, and the whole record reaches the live tables and
// the device when the screen closes (a tap outside the panel).
//
// The record's fields that are absent, empty or not true/false count as not set: a display
// switch not set shows on and is stored on; a notification box not set keeps the layout's state
// and its first change sets it on.

#include <array>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class CheckBox;
}  // namespace engine

class GameSet final : public ViewBase {
public:
    static constexpr ResourceFile<GameSet> RESOURCE_FILENAME{"ui_main_set_shezhi"};

    struct DisplaySwitch {
        std::string_view field;
        std::string_view shortName;
    };
    // In the order of the screen.
    static constexpr std::array<DisplaySwitch, 7> kDisplaySwitches{{{"shakeOn", "pbzd"},
                                                                    {"huajiOn", "sdhj"},
                                                                    {"highFps", "gsxp"},
                                                                    {"musicOn", "music"},
                                                                    {"effectOn", "texiao"},
                                                                    {"soundOn", "effect"},
                                                                    {"privacyOn", "yinsi"}}};
    static constexpr std::array<std::string_view, 5> kNotifyFields{"wctz", "shoptz", "tlhftz",
                                                                   "jndtz", "gjzxtz"};

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    // Hands the record to the live tables and the device, then closes.
    void onClose() override;

    // The screen's copy of the record.
    const Value& record() const { return record_; }
    // A tap on the display switch of that field, as the button does.
    void tapSwitch(std::string_view field);

private:
    bool isOn(std::string_view field) const;
    // Writes the opposite of the field into the record, shows it and gives the new value.
    bool toggle(std::string_view field);
    void show(std::string_view field, bool on);
    // The message box of the text; confirming toggles the field and runs then with its value.
    void confirmToggle(std::string_view field, std::string_view text,
                       std::function<void(bool)> then = {});
    void togglePrivacy();

    engine::Node* panelBox_ = nullptr;
    Value record_;
};
