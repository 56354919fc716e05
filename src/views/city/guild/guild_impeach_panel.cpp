/*
 * Shows a running guild vote and lets the player take part in it. draw and tick both read the
 * record afresh through the screen host, so the view keeps no copy: draw fills the texts and swaps
 * the two vote buttons for the counts, tick renews the remaining time. onCreate wires the buttons,
 * draws, and runs tick once by hand before it schedules it. over_ stops tick for good once the end
 * has been seen, until onCreate resets it.
 */
#include "views/city/guild/guild_impeach_panel.h"

#include <optional>
#include <string>

#include "app/game_net.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/guild/guild_hall_rules.h"
#include "views/city/guild/guild_panel.h"
#include "views/city/guild/guild_scene_rules.h"

namespace {

const mvc::ViewRegistration<GuildImpeach> kRegistration{GuildImpeach::kViewName};

constexpr int64_t kImpeachRecord = 13;

Value impeachRecord() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    // A host without this hook gives a nil value, which draw and tick pass on as they would a
    // missing record.
    return h.guildExInfo ? h.guildExInfo(kImpeachRecord) : Value();
}

int64_t setting(std::string_view name, int64_t def) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.toInt() : def;
}

}  // namespace

void GuildImpeach::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    labRule_ = bind<engine::Text>("panel_box.lab_rule");
    labSponsor_ = bind<engine::Text>("panel_box.lab_sponsor");
    labTime_ = bind<engine::Text>("panel_box.lab_time");
    btnSupport_ = bind<engine::Button>("panel_box.btn_support");
    btnOppose_ = bind<engine::Button>("panel_box.btn_oppose");
    panelVoted_ = bind<engine::Node>("panel_box.panel_voted");
    labSupportCount_ = bind<engine::Text>("panel_box.panel_voted.lab_support_count");
    labOppositionCount_ = bind<engine::Text>("panel_box.panel_voted.lab_opposition_count");
}

void GuildImpeach::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildImpeach::onCreate(Args) {
    const bool first = onFirstInitFlag();
    if (first) guild_panel::open(*this);
    over_ = false;
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnSupport_, [this](const widgetex::ClickPayload&) { vote(true); });
    widgetex::onClick(*btnOppose_, [this](const widgetex::ClickPayload&) { vote(false); });
    draw();
    // The first step runs at once, so the time line does not wait a second for its text; if it
    // already returns false, no timer is started.
    if (tick()) viewSchedule([this] { return tick(); }, 1);
}

void GuildImpeach::draw() {
    const Value record = impeachRecord();
    const int64_t dieHours = setting("GUILD_ACCUSE_HEAD_DIE_HOUR", 72);
    const int64_t coolingHours = setting("GUILD_ACCUSE_COOLING_HOUR", 12);
    const std::string head = record.getString("headPlayerName");
    const std::string sponsor = record.getString("sponsorPlayerName");
    labRule_->setString(langtool::formatStr(Value("guild_impeach_rule_detail"), head, coolingHours,
                                            sponsor, dieHours, sponsor, coolingHours));
    labSponsor_->setString(sponsor);
    const guild_hall::VoteState state = guild_hall::voteState(record, uieasy::myPlayerId());
    const bool voted = state.vote != guild_hall::Vote::None;
    // Buttons and counts exclude each other: a vote other than None hides both buttons and shows
    // the counts, whichever way the player voted.
    btnSupport_->setVisible(!voted);
    btnOppose_->setVisible(!voted);
    panelVoted_->setVisible(voted);
    labSupportCount_->setString(formatText("%s", state.support));
    labOppositionCount_->setString(formatText("%s", state.opposition));
}

bool GuildImpeach::tick() {
    if (over_) return false;
    const std::optional<double> left =
        guild_hall::voteSecondsLeft(impeachRecord(), timetool::getTime());
    if (!left) {
        // Set before the box is shown, so a further tick returns at its first line and cannot
        // raise a second box.
        over_ = true;
        // The box may outlast this panel, so its callback holds a weak reference and does nothing
        // when the panel is gone by the time of the tap.
        const WeakRef<ViewBase> weak = weakSelf();
        uieasy::showMessageBox(makeMap({{"content", langtool::getStr("guild_impeach_is_over")},
                                        {"yesText", "sm_confirm"},
                                        {"yesCb", Value::function([weak](Args) {
                                             if (Ref<ViewBase> self = weak.lock())
                                                 closeViewSoon(*self);
                                             return Value();
                                         })}}));
        return false;
    }
    labTime_->setString(langtool::getStr("time_left_to_vote") + " " +
                        guild_scene::timeLeftText(*left, langtool::getStr("tian")));
    return true;
}

void GuildImpeach::vote(bool support) {
    if (!gGameNet) return;
    // Nothing is redrawn until the reply comes, and draw then reads the record again instead of
    // the reply. The buttons therefore give way to the counts once the record holds this player's
    // vote.
    gGameNet->doServerLogic(
        "guildAccuse/vote", [this](const Value&) { draw(); }, {Value(support ? 1 : 0)},
        ReplyOwner(this));
}
