/*
 * Runs the founding dialog: onCreate() fills the widgets and wires the taps, and create() turns
 * the typed name and the chosen icon into one server request. icon_ links the two: the random
 * start value and the "guild_icon_change" message write it, drawIcon() shows it and create() sends
 * it. The checks in create() run in a fixed order, feature, name, then gold, and the request
 * leaves only from the callback of the last one. That callback and the reply hold the dialog
 * weakly, because it may be closed before they run.
 */
#include "views/city/guild/guild_create_view.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/guild/guild_join_rules.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildCreate> kRegistration{GuildCreate::kViewName};

constexpr std::string_view kIconView = "city.guild.guild_change_icon";
constexpr int64_t kGuildFeature = 101;
constexpr int64_t kCreateFeature = 103;
constexpr int64_t kGold = 10002;
constexpr int64_t kDefaultCost = 300;
constexpr double kIconScale = 1.5;

// Gives 0 when the table is missing or is no table, so a caller that needs a valid id must set its
// own lower bound.
int64_t iconCount() {
    const Value rows = tsv::common("guild_icon");
    return rows.isTable() ? static_cast<int64_t>(rows.asTable().size()) : 0;
}

}  // namespace

// The setting is read anew on each call, and both the price shown by onCreate() and the gold check
// in create() come from here. A fraction is cut: 299.9 becomes 299.
int64_t GuildCreate::cost() {
    const Value v = easy::settingInForce("GUILD_CREATE_COST");
    return v.isNumber() ? static_cast<int64_t>(v.toNumber()) : kDefaultCost;
}

void GuildCreate::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    nodeIcon_ = bind<engine::Node>("panel_box.node_icon");
    btnChangeIcon_ = bind<engine::Button>("panel_box.btn_change_icon");
    inputName_ = bind<engine::TextField>("panel_box.img_name_bg.input_name");
    labRequirement_ = bind<engine::Text>("panel_box.lab_requirement");
    nodeCost_ = bind<engine::Node>("panel_box.node_cost");
    btnCreate_ = bind<engine::Button>("panel_box.btn_create");
}

void GuildCreate::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildCreate::onCreate(Args) {
    // A later onCreate() on the same view skips this block, so an icon the player has already
    // picked survives.
    if (onFirstInitFlag()) {
        guild_panel::open(*this);
        // The row count serves as the highest icon id, so the ids must run from 1 without gaps.
        // With 12 rows the upper bound is 12; with no rows max lifts it from 0 to 1, which keeps
        // the range valid.
        icon_ = generalRandom().nextInt(1, std::max<int64_t>(1, iconCount()));
    }
    drawIcon();
    inputName_->setPlaceHolder(langtool::getStr("ui_guild_input_guild_create"));
    const int64_t vip = tsv::commonRow("function_on", Value(kCreateFeature)).getInt("openVip", 0);
    labRequirement_->setVisible(vip > 0);
    labRequirement_->setString(langtool::formatStr(Value("ui_guild_create_requirement"), vip));
    // Cleared first, because a repeated onCreate() would otherwise stack a second price on the
    // first.
    nodeCost_->removeAllChildren();
    if (Ref<engine::Node> widget =
            uieasy::createCYNCommonUI(Value(kGold), Value(cost()), makeTable()))
        nodeCost_->addChild(widget);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnChangeIcon_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_change_icon", kIconView);
    });
    widgetex::onClick(*btnCreate_, [this](const widgetex::ClickPayload&) { create(); });
    regMsg("guild_icon_change", [this](std::string_view, Args a) {
        if (a.empty() || !a[0].isNumber()) return;
        icon_ = a[0].toInt();
        drawIcon();
    });
}

void GuildCreate::drawIcon() {
    guild_panel::showIcon(*nodeIcon_, Value(icon_), kIconScale);
}

void GuildCreate::create() {
    if (!uieasy::functionOnTrace(Value(kCreateFeature), uieasy::ShowTip::Yes).open) return;
    const std::string name = inputName_->getString();
    if (const std::optional<std::string> refusal = guild_join::nameRefusal(name)) {
        uieasy::showTip(*refusal);
        return;
    }
    // Name and icon are copied at the tap, so the request carries what was confirmed then, even if
    // the field or icon_ changes before the callback runs.
    const WeakRef<ViewBase> weak = weakSelf();
    const int64_t icon = icon_;
    uieasy::checkGoldEnoughAndCall(Value(cost()), [weak, name, icon] {
        Ref<ViewBase> self = weak.lock();
        if (!self || !gGameNet) return;
        gGameNet->doServerLogic(
            "guild/create",
            [weak](const Value&) {
                // Only the close needs the dialog. The message and the entry into the guild stand
                // outside the if, since the guild has been founded by then either way.
                if (Ref<ViewBase> dialog = weak.lock()) dialog->onClose();
                message::postMessage("guild_create_over");
                uieasy::functionEnterMainView(Value(kGuildFeature));
            },
            {Value(name), Value(icon)}, ReplyOwner(self.get()));
    });
}
