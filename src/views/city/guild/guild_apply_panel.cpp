/*
 * Lists the players asking to join the guild and lets each be accepted or refused. Opening loads
 * the list from the server, and showApplicants builds the rows from the reply. A tap on a row's
 * button sends the answer, and its reply starts the load again, so rows follow the server instead
 * of being edited locally. Closing takes the badge number from the rows still in the list widget.
 */
#include "views/city/guild/guild_apply_panel.h"

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_panel.h"
#include "views/common/red_dot_manager.h"

namespace {

const mvc::ViewRegistration<GuildApplyPanel> kRegistration{GuildApplyPanel::kViewName};

constexpr std::string_view kTag = "[Guild]";
constexpr int64_t kMembersRecord = 1;
constexpr double kHeadScale = 0.8;

// Gives 0 when the host has no `guildExInfo` function set or the record is not a table.
int64_t memberCount() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value members = h.guildExInfo ? h.guildExInfo(kMembersRecord) : Value();
    return members.isTable() ? static_cast<int64_t>(members.asTable().size()) : 0;
}

}  // namespace

void GuildApplyPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_apply.btn_close");
    listApply_ = bind<engine::ListView>("panel_apply.list_apply");
    imgEmpty_ = bind<engine::Node>("panel_apply.img_empty");
    labMemberCount_ = bind<engine::Text>("panel_apply.lab_member_count");
    rowTemplate_ = bind<engine::Widget>("panel_apply_item");
}

void GuildApplyPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildApplyPanel::onCreate(Args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    guild_panel::showOnly(*this, "panel_apply");
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    load();
}

void GuildApplyPanel::load() {
    // The old rows go before the request, so none can be tapped twice while the reply is on its
    // way.
    listApply_->removeAllItems();
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/getGuildApplyList",
        [this](const Value& reply) { showApplicants(reply.get("data").get("applyClientData")); },
        {}, ReplyOwner(this));
}

void GuildApplyPanel::showApplicants(const Value& applicants) {
    // Cleared again because two quick loads can overlap; the second reply would otherwise add its
    // rows below those of the first.
    listApply_->removeAllItems();
    bool any = false;
    if (applicants.isTable()) {
        applicants.asTable().forEach([&](const Value& playerId, const Value& applicant) {
            // A skipped entry does not set `any`, so a reply holding nothing but such entries
            // still shows the empty mark.
            if (!applicant.isTable()) {
                logf(LogLevel::Warn, kTag, "applicant {} is no record: skipped",
                     playerId.describe());
                return;
            }
            any = true;
            Ref<engine::Widget> row = nodetool::cloneShown(*rowTemplate_);
            if (auto* name = dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_name")))
                name->setString(textOrNumberText(applicant.get("name")));
            if (engine::Node* holder = nodetool::get(*row, "node_head"))
                if (Ref<engine::Widget> head =
                        uieasy::createPlayerHead(makeMap({{"avatar", applicant.get("avatar")},
                                                          {"level", applicant.get("level")}}))) {
                    // Multiplies the scale the head came with: a head at 0.5 ends at 0.4.
                    head->setScale(head->getScale() * kHeadScale);
                    holder->addChild(head);
                }
            // Both buttons share one handler that differs only in `accept`. The handler keeps its
            // own copies of the id and the flag, since the loop variables are gone when the tap
            // comes.
            for (const auto& [button, accept] :
                 {std::pair{"btn_accept", true}, std::pair{"btn_refuse", false}})
                if (auto* b = dynamic_cast<engine::Button*>(nodetool::get(*row, button)))
                    widgetex::onClick(
                        *b, [this, playerId, accept = accept](const widgetex::ClickPayload&) {
                            answer(playerId, accept);
                        });
            listApply_->pushBackCustomItem(row);
            labMemberCount_->setString(formatText(
                "%s/%s", memberCount(), static_cast<int64_t>(uieasy::getMyGuildMaxCount())));
        });
    } else if (!applicants.isNil()) {
        // A nil reply field means no applicants and is not logged; any other value that is not a
        // table is. Both end with the empty mark shown.
        logf(LogLevel::Warn, kTag, "applyClientData {} is no record: nobody listed",
             applicants.describe());
    }
    imgEmpty_->setVisible(!any);
}

// Sends 1 for accept and 0 for refuse. The reply's content is not read; its arrival alone starts
// the new load.
void GuildApplyPanel::answer(const Value& playerId, bool accept) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/controlGuildApply", [this](const Value&) { load(); },
        {playerId, Value(accept ? 1 : 0)}, ReplyOwner(this));
}

void GuildApplyPanel::onClose() {
    const int64_t badge = game::RED_DOT_TYPE["guildApply"];
    // Without a game UI or a red dot manager the badge update is skipped, but the messages below
    // still go out.
    if (auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr)
        manager->updateRedDotValue(Value(badge),
                                   Value(static_cast<int64_t>(listApply_->getItems().size())));
    message::postMessage("red_dot_update", Value(badge));
    message::postMessage("guild_hall_refresh_guild_member_count");
    // The base close comes last because the badge number above is read from this panel's own list.
    ViewBase::onClose();
}
