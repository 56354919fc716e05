/*
 * Draws a dialog of numbered worship choices and sends the one the player taps. onCreate keeps the
 * member's id and level, then fills each choice's nodes from its config row. worship reads that
 * row again at the tap, runs the config check against the current counter, level and holdings, and
 * passes the result to guild_panel::payThen. The request leaves only from payThen's callback, so
 * the check and the payment step come before any traffic.
 */
#include "views/city/guild/guild_worship_panel.h"

#include <optional>
#include <string>

#include "app/game_net.h"
#include "base/format.h"
#include "base/number.h"
#include "config/guild.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildWorshipPanel> kRegistration{GuildWorshipPanel::kViewName};

constexpr double kCostScale = 0.7;
constexpr int kCostFont = 34;

// The choice number is itself the key of the `guild_worship` row, so the same 1 to kChoices picks
// the row, the icon and the panel nodes.
Value choiceRow(int64_t choice) {
    return tsv::commonRow("guild_worship", Value(choice));
}

std::string choicePanel(int64_t choice) {
    return formatText("panel_worship.panel_worship_%s", choice);
}

}  // namespace

void GuildWorshipPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_worship.btn_close");
    for (int64_t c = 1; c <= kChoices; ++c) {
        bind<engine::Node>(choicePanel(c) + ".node_icon");
        bind<engine::Text>(choicePanel(c) + ".lab_strength");
        bind<engine::Node>(choicePanel(c) + ".node_cost");
        bind<engine::Button>(choicePanel(c) + ".btn_worship");
    }
}

void GuildWorshipPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildWorshipPanel::onCreate(Args args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    guild_panel::showOnly(*this, "panel_worship");
    // With no arguments the id stays nil, and a level that is absent or not a number counts as 0.
    memberId_ = args.empty() ? Value() : args[0];
    memberLevel_ = args.size() > 1 && args[1].isNumber() ? args[1].toInt() : 0;
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    const Value icons = uieasy::getGuildConfig().get("Worship");
    for (int64_t c = 1; c <= kChoices; ++c) {
        engine::Node* panel = getResourceNode(choicePanel(c));
        const Value row = choiceRow(c);
        if (engine::Node* holder = nodetool::get(*panel, "node_icon")) {
            // The holders are emptied before they are filled, because onCreate can run again on a
            // view that is already initialised and the icons would otherwise pile up.
            holder->removeAllChildren();
            if (Ref<engine::Node> icon = uieasy::createItem(icons.get(c))) holder->addChild(icon);
        }
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*panel, "lab_strength")))
            lab->setString(langtool::formatStr(Value("ui_guild_get_strength"),
                                               row.getInt("getPveStamina", 0)));
        if (engine::Node* holder = nodetool::get(*panel, "node_cost")) {
            holder->removeAllChildren();
            // Only the first item of the cost is drawn. A row without a readable cost leaves the
            // holder empty.
            if (const std::optional<config::ItemCount> cost =
                    config::firstItemCount(row.get("cost"))) {
                auto [coin, width] = uieasy::createMoneyAndCountSprite(
                    Value(cost->id), kCostScale,
                    makeMap({{"str", numberToText(static_cast<double>(cost->count))},
                             {"fontSize", kCostFont}}));
                if (coin) holder->addChild(coin);
            }
        }
        if (auto* button = dynamic_cast<engine::Button*>(nodetool::get(*panel, "btn_worship")))
            widgetex::onClick(*button, [this, c](const widgetex::ClickPayload&) { worship(c); });
    }
}

// The counter, the player's level and the holdings are read at the tap rather than in onCreate, so
// a second worship from the still open dialog is checked against the values of that moment.
void GuildWorshipPanel::worship(int64_t choice) {
    const Value row = choiceRow(choice);
    const config::GuildActionCheck check = config::guildWorshipCheck(
        row, static_cast<int64_t>(uieasy::getLastTimeById(Value(uieasy::guild::WorshipTimesId))),
        memberLevel_, uieasy::hostPlayer().getInt("level", 0),
        [](int64_t id) { return static_cast<int64_t>(uieasy::getCurrencyOrItemCount(Value(id))); });
    // payThen may run the callback after the dialog has gone, so it holds a weak reference and
    // copies of the member, choice and row. Capturing `this` would leave a dangling pointer there.
    const WeakRef<ViewBase> weak = weakSelf();
    const Value member = memberId_;
    guild_panel::payThen(
        check, formatText("worship choice %s", choice), [weak, member, choice, row] {
            Ref<ViewBase> self = weak.lock();
            if (!self || !gGameNet) return;
            gGameNet->doServerLogic(
                "guild/worship",
                [row](const Value&) {
                    // The reply handler uses only its copied row and no view member. The tip
                    // therefore shows the stamina of the choice that was sent.
                    uieasy::showTip(langtool::formatStr(Value("ui_guild_worsh_suss"),
                                                        row.getInt("getPveStamina", 0)));
                    message::postMessage("guild_info_refresh");
                },
                {member, Value(choice)}, ReplyOwner(self.get()));
        });
}
