/*
 * Edits a working copy of the guild's settings and sends it to the server in one record. The first
 * onCreate fills the copy from the guild model, the arrow buttons and the two picker messages
 * change it, and each change ends in draw. save compares the name with the one last saved: an
 * unchanged name goes straight to send, a new one passes a confirmation and a gold check first. A
 * successful reply announces the change and closes the panel.
 */
#include "views/city/guild/guild_setting_panel.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/guild/guild_join_rules.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildSettingPanel> kRegistration{GuildSettingPanel::kViewName};

constexpr std::string_view kIconView = "city.guild.guild_change_icon";
constexpr std::string_view kNameView = "city.guild.guild_change_name";
constexpr int64_t kGold = 10002;
constexpr int64_t kConditions = 3;
constexpr int64_t kNoLevelCap = 999;
constexpr double kIconScale = 0.8;
constexpr const char* kConditionKeys[kConditions] = {"ui_guild_condition1", "ui_guild_condition2",
                                                     "ui_guild_condition3"};

}  // namespace

int64_t GuildSettingPanel::renameCost() {
    return tsv::commonRow("config", Value("GULD_CHANGE_NAME_COST_GOLD")).getInt("val", 0);
}

// A numeric setting is cut to a whole number and raised to at least 1, so that the range from 1 to
// this value is never empty for the clamp in onCreate. Without a numeric setting the cap is 999.
int64_t GuildSettingPanel::highestLevel() {
    const Value v = easy::settingInForce("PLAYER_MAX_LEVEL");
    return v.isNumber() ? std::max<int64_t>(1, static_cast<int64_t>(v.toNumber())) : kNoLevelCap;
}

void GuildSettingPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_setting.btn_close");
    nodeIcon_ = bind<engine::Node>("panel_setting.node_icon");
    btnModifyIcon_ = bind<engine::Button>("panel_setting.btn_modify_icon");
    labName_ = bind<engine::Text>("panel_setting.lab_name");
    btnModifyName_ = bind<engine::Button>("panel_setting.btn_modify_name");
    btnConditionLeft_ = bind<engine::Button>("panel_setting.btn_condition_left");
    btnConditionRight_ = bind<engine::Button>("panel_setting.btn_condition_right");
    labCondition_ = bind<engine::Text>("panel_setting.lab_condition");
    btnLevelLeft_ = bind<engine::Button>("panel_setting.btn_level_left");
    btnLevelRight_ = bind<engine::Button>("panel_setting.btn_level_right");
    labLevel_ = bind<engine::Text>("panel_setting.lab_level");
    btnSave_ = bind<engine::Button>("panel_setting.btn_save");
}

void GuildSettingPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildSettingPanel::onCreate(Args) {
    // The model is read only under this flag, so a later onCreate keeps the unsaved choices and
    // merely binds and draws again.
    if (onFirstInitFlag()) {
        guild_panel::open(*this);
        const uieasy::ScreenHost& h = uieasy::screenHost();
        const Value info = h.guildInfo ? h.guildInfo() : Value();
        const Value avatar = info.get("avatar");
        icon_ = avatar.isNumber() ? avatar.toInt() : kUnknownIcon;
        const Value name = info.get("name");
        name_ = name.isString() ? name.asString() : std::string();
        savedName_ = name_;
        // The model counts conditions from 0 and the panel from 1: `verify` 2 becomes condition 3.
        // A missing value gives 1, and one out of range is pulled to the nearest end.
        condition_ = std::clamp<int64_t>(info.getInt("verify", 0) + 1, 1, kConditions);
        level_ = std::clamp<int64_t>(info.getInt("minLevel", 1), 1, highestLevel());
    }
    guild_panel::showOnly(*this, "panel_setting");
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnModifyIcon_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_modify_icon", kIconView);
    });
    widgetex::onClick(*btnModifyName_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_modify_name", kNameView);
    });
    widgetex::onClick(*btnConditionLeft_,
                      [this](const widgetex::ClickPayload&) { stepCondition(-1); });
    widgetex::onClick(*btnConditionRight_,
                      [this](const widgetex::ClickPayload&) { stepCondition(1); });
    widgetex::onClick(*btnLevelLeft_, [this](const widgetex::ClickPayload&) { stepLevel(-1); });
    widgetex::onClick(*btnLevelRight_, [this](const widgetex::ClickPayload&) { stepLevel(1); });
    widgetex::onClick(*btnSave_, [this](const widgetex::ClickPayload&) { save(); });
    // A picker's message changes only the working copy; one without a number is ignored and the
    // old icon stays.
    regMsg("guild_icon_change", [this](std::string_view, Args a) {
        if (a.empty() || !a[0].isNumber()) return;
        icon_ = a[0].toInt();
        draw();
    });
    regMsg("guild_change_name", [this](std::string_view, Args a) {
        if (a.empty() || !a[0].isString()) return;
        name_ = a[0].asString();
        draw();
    });
    draw();
}

void GuildSettingPanel::draw() {
    guild_panel::showIcon(*nodeIcon_, Value(icon_), kIconScale);
    labName_->setString(name_);
    // condition_ has to stay within 1 to 3, because it indexes the key array here without a check.
    labCondition_->setString(langtool::getStr(kConditionKeys[condition_ - 1]));
    labLevel_->setString(std::to_string(level_));
}

void GuildSettingPanel::stepCondition(int64_t step) {
    condition_ = guild_join::wrapStep(condition_, step, 1, kConditions);
    draw();
}

void GuildSettingPanel::stepLevel(int64_t step) {
    level_ = guild_join::wrapStep(level_, step, 1, highestLevel());
    draw();
}

// Turns the condition back to the model's count from 0, so condition 1 is sent as `verify` 0. The
// other three values are always present; a missing name tells the server side of the call nothing
// about a rename.
Value GuildSettingPanel::baseData(const std::optional<std::string>& name) const {
    Value record = makeMap({{"verify", condition_ - 1}, {"minLevel", level_}, {"avatar", icon_}});
    if (name) record.set("name", *name);
    return record;
}

void GuildSettingPanel::save() {
    if (name_ == savedName_) {
        send(std::nullopt);
        return;
    }
    // The box can outlive the panel, so its callbacks hold a weak reference. The name is copied,
    // so the name confirmed is the one sent even if name_ changes meanwhile; condition, level and
    // icon are read only when send builds the record.
    const WeakRef<ViewBase> weak = weakSelf();
    const std::string name = name_;
    uieasy::showMessageBox(
        makeMap({{"content", langtool::formatStr(Value("guild_change_name_tip"), renameCost(),
                                                 uieasy::getCurrencyName(Value(kGold)))},
                 {"yesText", "sm_confirm"},
                 {"noText", "sm_cancel"},
                 {"yesCb", Value::function([weak, name](Args) {
                      // The cost is looked up again on confirming, and the name is sent only from
                      // the callback of the gold check.
                      uieasy::checkGoldEnoughAndCall(Value(renameCost()), [weak, name] {
                          if (auto* panel = dynamic_cast<GuildSettingPanel*>(weak.get()))
                              panel->send(name);
                      });
                      return Value();
                  })},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Without a network object nothing happens and the panel stays open with its choices.
void GuildSettingPanel::send(const std::optional<std::string>& name) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/changeGuildBaseData",
        [this, name](const Value&) {
            // onClose may drop the last other reference to the panel, so this one keeps it alive
            // until the handler ends.
            Ref<ViewBase> keep(this);
            if (name) savedName_ = *name;
            message::postMessage("guild_info_refresh");
            onClose();
        },
        {baseData(name)}, ReplyOwner(this));
}
