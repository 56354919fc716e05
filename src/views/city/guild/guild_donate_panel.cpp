/*
 * Draws the donation tiers and sends the donations. A tier number from 1 to 3 ties together a
 * button, an icon and a config row, while the arrays are indexed from 0. The panel stores no
 * counts or balances: draw() and donate() read them anew each time. donate() hands its check
 * result and the request to guild_panel::payThen as a callback, and the reply leads back to
 * draw().
 */
#include "views/city/guild/guild_donate_panel.h"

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
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildDonatePanel> kRegistration{GuildDonatePanel::kViewName};

constexpr int64_t kDonateTimes = 10064;
constexpr int64_t kGold = 10002;
constexpr int64_t kGoldDonationFeature = 102;
constexpr int64_t kLuxury = 3;
// The order is the tier order: index 0 is tier 1. kTierIcons uses the same index, so both lists
// must change together.
constexpr const char* kTierButtons[GuildDonatePanel::kTiers] = {
    "btn_donation_primary", "btn_donation_senior", "btn_donation_luxury"};
constexpr int64_t kTierIcons[GuildDonatePanel::kTiers] = {10001, 4458, 4459};
constexpr double kIconScale = 1.2;
constexpr double kCostScale = 0.7;
constexpr int kCostFont = 40;

Value tierRow(int64_t tier) {
    return tsv::commonRow("guild_donate", Value(tier));
}

// A path that is missing or leads to a node other than a Text makes the cast null, and the call
// then does nothing.
void setText(engine::Node& parent, std::string_view path, const std::string& text) {
    if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(parent, path))) t->setString(text);
}

// Emptying the holder first lets draw() run any number of times without piling up nodes. Null
// content leaves the holder empty.
void refill(engine::Node& parent, std::string_view path, const Ref<engine::Node>& content) {
    engine::Node* holder = nodetool::get(parent, path);
    if (!holder) return;
    holder->removeAllChildren();
    if (content) holder->addChild(content);
}

}  // namespace

void GuildDonatePanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    for (int64_t t = 0; t < kTiers; ++t)
        tiers_[t] = bind<engine::Button>(formatText("panel_box.%s", kTierButtons[t]));
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    panelTest_ = bind<engine::Widget>("panel_box.panel_test");
    inputTimes_ = bind<engine::TextField>("panel_box.panel_test.img_times_bg.input_times");
    btnTest_ = bind<engine::Button>("panel_box.panel_test.btn_test");
}

void GuildDonatePanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildDonatePanel::onCreate(Args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    // Each handler keeps its own copy of t and adds 1: a tap on tiers_[2] calls donate(3), the
    // luxury tier.
    for (int64_t t = 0; t < kTiers; ++t)
        widgetex::onClick(*tiers_[t], [this, t](const widgetex::ClickPayload&) { donate(t + 1); });
    panelTest_->setVisible(developerAids());
    widgetex::onClick(*btnTest_, [this](const widgetex::ClickPayload&) {
        // Text that is no finite number gives no value and is ignored, and so is anything below 1,
        // such as 0 or 0.5.
        const std::optional<Value> times = parseFiniteNumber(inputTimes_->getString());
        if (times && times->toNumber() >= 1) donateRepeatedly(times->toInt());
    });
    for (const char* name : {"currencyRefresh", "itemRefresh"})
        regMsg(name, [this](std::string_view, Args) { draw(); });
    draw();
}

void GuildDonatePanel::draw() {
    for (int64_t t = 0; t < kTiers; ++t) {
        engine::Button& button = *tiers_[t];
        const Value row = tierRow(t + 1);
        Ref<engine::Node> icon = uieasy::createItem(Value(kTierIcons[t]));
        if (icon) icon->setScale(kIconScale);
        refill(button, "node_icon", icon);
        // The first entry of the row's cost decides currency and amount. Without a readable cost
        // the sprite is still built, with the gold id and -1 as its text.
        const std::optional<config::ItemCount> cost = config::firstItemCount(row.get("cost"));
        auto [coin, width] = uieasy::createMoneyAndCountSprite(
            Value(cost ? cost->id : kGold), kCostScale,
            makeMap({{"str", numberToText(cost ? static_cast<double>(cost->count) : -1)},
                     {"fontSize", kCostFont}}));
        refill(button, "node_cost", coin);
        setText(button, "lab_ctbt", std::to_string(row.getInt("getCtbt", 0)));
        setText(button, "lab_coin", std::to_string(row.getInt("getGuildCoin", 0)));
    }
    // Donations left come first, then the total: two left of three ends the label in "2/3".
    labCount_->setString(
        formatText("%s %s/%s", langtool::getUIStr("sm_lls_last_num"),
                   numberToText(uieasy::getLastTimeById(Value(kDonateTimes))),
                   numberToText(uieasy::getFunctionTimesData(Value(kDonateTimes)))));
}

// Checks first, then pays and sends. Nothing is sent from this method directly; the request sits
// in the callback given to payThen.
void GuildDonatePanel::donate(int64_t tier) {
    const Value row = tierRow(tier);
    const config::GuildActionCheck check = config::guildDonateCheck(
        row, static_cast<int64_t>(uieasy::getLastTimeById(Value(kDonateTimes))), true,
        [](int64_t id) { return static_cast<int64_t>(uieasy::getCurrencyOrItemCount(Value(id))); });
    // The feature test runs only when the check found no obstacle. With no donations left, for
    // example, tipKey is set, this test is skipped and the refusal goes on to payThen, so the
    // player is not shown the feature tip instead.
    if (check.tipKey.empty() && check.cost && check.cost->id == kGold &&
        !uieasy::functionOnTrace(Value(kGoldDonationFeature), uieasy::ShowTip::Yes).open)
        return;
    const WeakRef<ViewBase> weak = weakSelf();
    // The row travels by value through both callbacks, so the gain shown after the reply comes
    // from the same row that was checked. The panel is held weakly, and if it is gone by now no
    // request is made.
    guild_panel::payThen(check, formatText("donation tier %s", tier), [weak, tier, row] {
        Ref<ViewBase> self = weak.lock();
        if (!self || !gGameNet) return;
        gGameNet->doServerLogic(
            "guild/donate",
            [weak, row](const Value&) {
                // The tip and the message do not use the panel; only the redraw does, and it is
                // skipped when the panel no longer exists.
                uieasy::showTip(langtool::formatStr(Value("ui_guild_donate_suss"),
                                                    row.getInt("getCtbt", 0),
                                                    row.getInt("getGuildCoin", 0)));
                message::postMessage("guild_info_refresh");
                if (auto* panel = dynamic_cast<GuildDonatePanel*>(weak.get())) panel->draw();
            },
            {Value(tier)}, ReplyOwner(self.get()));
    });
}

// Each reply calls the method again with one less: 3 sends a request, its reply sends the second,
// that reply the third, and the call with 0 ends the chain. It makes none of the checks of
// donate() and shows no gain.
void GuildDonatePanel::donateRepeatedly(int64_t times) {
    if (times <= 0 || !gGameNet) return;
    gGameNet->doServerLogic(
        "guild/donate", [this, times](const Value&) { donateRepeatedly(times - 1); },
        {Value(kLuxury)}, ReplyOwner(this));
}
