/*
 * Serves two views with one class: the sortable list of guild members and the panel about one
 * member with the actions open to the player. onCreate branches on isList(); a tap on a list row
 * stacks the second view with that member's id and record. The list works on members_ and sort_,
 * the info view on memberId_, record_ and shown_. Actions pass a local check where they have one,
 * mostly ask for confirmation and then send a request, and drawButtons reads the jobs again after
 * a change of job or follow state.
 */
#include "views/city/guild/guild_member_panel.h"

#include <cmath>
#include <string>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/chat_easy.h"
#include "uieasy/guanpin_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_panel.h"
#include "views/common/player_info_panel.h"

namespace {

// Both names create the same class; isList() tells the methods which of the two an instance was
// opened as.
const mvc::ViewRegistration<GuildMemberPanel> kList{GuildMemberPanel::kListName};
const mvc::ViewRegistration<GuildMemberPanel> kInfo{GuildMemberPanel::kInfoName};

using guild_hall::InfoButton;
using guild_hall::ListSort;

constexpr int64_t kMembersRecord = 1;
constexpr int64_t kImpeachRecord = 13;
constexpr double kListHeadScale = 0.8;
constexpr double kOfficialScale = 0.7;
constexpr double kExpelCloseDelay = 0.2;
// Index i in this table and in the captions below stands for the ListSort value i + 1. onCreate,
// chooseSort and drawList convert by adding or taking away 1, so the enum and both tables must
// keep the same order.
constexpr const char* kSortButtons[] = {"btn_last_login", "btn_7day_worship",
                                        "btn_7day_technology"};
constexpr const char* kSortCaptions[] = {"ui_guild_last_login", "ui_guild_7day_contribution",
                                         "ui_guild_7day_technology"};

const std::string kListPanel = "panel_member.";
const std::string kInfoPanel = "panel_member_info.";

// Pairs an action of the guild rules with its node in the layout. Binding, lookup, wiring and
// hiding all go through kButtons, so an action needs its entry there to appear at all.
struct ButtonNode {
    InfoButton button;
    const char* node;
};
// The order of these entries has no effect on the screen; positions follow the order of shown_.
constexpr ButtonNode kButtons[] = {
    {InfoButton::Chat, "btn_chat"},     {InfoButton::Worship, "btn_worship"},
    {InfoButton::Follow, "btn_follow"}, {InfoButton::Impeach, "btn_impeach"},
    {InfoButton::Expel, "btn_expel"},   {InfoButton::HandOver, "btn_hand_over"},
    {InfoButton::Deputy, "btn_deputy"},
};
// Where the shown buttons stand, in order: two rows of four.
constexpr double kButtonX0 = 180, kButtonDX = 280, kButtonY0 = 200, kButtonDY = 110;

// Gives nil when the host has no such hook, which drawList shows as 0 members.
Value guildRecord(int64_t id) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.guildExInfo ? h.guildExInfo(id) : Value();
}

int64_t setting(std::string_view name, int64_t def) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.toInt() : def;
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) t->setString(text);
}

// A login time that the rules cannot read gives an empty text, not a made-up age.
std::string loginAgo(const Value& record) {
    const std::optional<int64_t> at = guild_hall::loginSeconds(record.get("loginTime"));
    return at ? uieasy::getTimeAgoStr(Value(*at)) : std::string();
}

// A missing figure stays blank, so it can be told from a real 0.
std::string figureText(const Value& v) {
    return v.isNumber() ? numberToText(v.asNumber()) : std::string();
}

// Only an absent name becomes "?"; a name stored as a number is shown as its digits.
std::string nameOf(const Value& record) {
    const Value name = record.get("name");
    return name.isNil() ? std::string("?") : textOrNumberText(name);
}

}  // namespace

// Nodes of both panels are bound whichever name the view was opened under. The info nodes are not
// stored as pointers; the methods below fetch them again by path through getResourceNode, so the
// paths here and there must agree.
void GuildMemberPanel::bindNodes() {
    bind<engine::Button>(kListPanel + "btn_close");
    for (const char* b : kSortButtons) {
        bind<engine::Button>(kListPanel + b);
        bind<engine::Text>(kListPanel + b + ".lab_tab");
    }
    labMemberCount_ = bind<engine::Text>(kListPanel + "lab_member_count");
    listMember_ = bind<engine::ListView>(kListPanel + "list_member");
    rowTemplate_ = bind<engine::Widget>("panel_member_row");
    bind<engine::Button>(kInfoPanel + "btn_close");
    bind<engine::Node>(kInfoPanel + "node_head");
    bind<engine::Text>(kInfoPanel + "lab_name");
    bind<engine::Text>(kInfoPanel + "lab_login");
    bind<engine::Text>(kInfoPanel + "lab_7day_ctbt");
    bind<engine::Text>(kInfoPanel + "sm_official");
    bind<engine::Node>(kInfoPanel + "node_official");
    for (const ButtonNode& b : kButtons)
        bind<engine::Button>(kInfoPanel + b.node);
    bind<engine::Text>(kInfoPanel + "btn_follow.lab_title");
    bind<engine::Text>(kInfoPanel + "btn_deputy.lab_title");
}

void GuildMemberPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

// The list part returns early, and what follows it belongs to the info view. That one expects the
// member's id as the first argument and the member's record as the second.
void GuildMemberPanel::onCreate(Args args) {
    const bool first = onFirstInitFlag();
    if (first) guild_panel::open(*this);
    const std::string panel = isList() ? "panel_member" : "panel_member_info";
    guild_panel::showOnly(*this, panel);
    if (auto* close = dynamic_cast<engine::Button*>(getResourceNode(panel + ".btn_close")))
        widgetex::onClick(*close, [this](const widgetex::ClickPayload&) {
            uieasy::playSound(ui::SOUND_NAME["back"]);
            onClose();
        });
    if (isList()) {
        // Emptied first, so members of an earlier run do not show while the cache is still being
        // filled.
        members_.clear();
        if (uieasy::guildClientData().isTable()) {
            members_ = uieasy::getGuildData().value_or(std::vector<guild_hall::Member>{});
        } else {
            // Opened before the guild scene filled the member cache: redraw once it is.
            const WeakRef<ViewBase> weak = weakSelf();
            uieasy::updateGuildData(
                [weak] {
                    // The data may arrive after the view has closed; the weak reference then gives
                    // null and the callback ends.
                    auto* self = dynamic_cast<GuildMemberPanel*>(weak.get());
                    if (!self) return;
                    self->members_ =
                        uieasy::getGuildData().value_or(std::vector<guild_hall::Member>{});
                    // The sort chosen in the meantime stays. If no row has been drawn so far,
                    // drawList goes to the top despite the false.
                    self->drawList(false);
                },
                false);
        }
        for (int i = 0; i < 3; ++i)
            if (auto* b =
                    dynamic_cast<engine::Button*>(getResourceNode(kListPanel + kSortButtons[i])))
                widgetex::onClick(*b, [this, i](const widgetex::ClickPayload&) {
                    chooseSort(static_cast<ListSort>(i + 1));
                });
        // Registered on the first run alone, so a later onCreate on the same view does not add a
        // second set of handlers.
        if (first)
            for (const char* name : {"guild_member_count_change", "guild_member_job_change"})
                regMsg(name, [this](std::string_view, Args) {
                    // Without fresh data the members already held stay, unlike the fill above,
                    // where no data means an empty list. The false keeps the reader's place in the
                    // list.
                    members_ = uieasy::getGuildData().value_or(members_);
                    drawList(false);
                });
        // This also draws the list for the first time, so no separate drawList call is needed.
        chooseSort(ListSort::LastLogin);
        return;
    }
    memberId_ = args.empty() ? Value() : args[0];
    // A missing record becomes an empty table, so the info view still opens: the name shows as
    // "?", and the login time and the figure stay blank.
    record_ = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
    // Every action is wired once, shown or not. drawButtons can then change the visible set later
    // without touching the handlers.
    for (const ButtonNode& b : kButtons)
        if (engine::Button* node = button(b.button))
            widgetex::onClick(*node, [this, which = b.button](const widgetex::ClickPayload&) {
                tapButton(which);
            });
    drawInfo();
    drawButtons();
}

// The hall is told to refresh its member count when the list closes; the info view closes without
// a message. The post comes before the base class takes the view down.
void GuildMemberPanel::onClose() {
    if (isList()) message::postMessage("guild_hall_refresh_guild_member_count");
    ViewBase::onClose();
}

// ---- the member list -------------------------------------------------------------------------

void GuildMemberPanel::chooseSort(ListSort sort) {
    sort_ = sort;
    // With the sort value 2, chosen is 1: the second button is disabled, so it cannot be tapped
    // again, and takes text colour entry 13, while the other two are enabled with entry 10.
    const int chosen = static_cast<int>(sort) - 1;
    for (int i = 0; i < 3; ++i)
        if (auto* b =
                dynamic_cast<engine::Button*>(getResourceNode(kListPanel + kSortButtons[i]))) {
            b->setEnabled(i != chosen);
            if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*b, "lab_tab")))
                lab->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[i == chosen ? 13 : 10]));
        }
    drawList(true);
}

void GuildMemberPanel::drawList(bool top) {
    // The scroll position and whether rows existed must be read before removeAllItems, as
    // afterwards there is nothing left to tell them from.
    const double kept = listMember_->getInnerContainerPosition().y;
    const bool drawn = !listMember_->getItems().empty();
    listMember_->removeAllItems();
    // A copy is sorted, so members_ keeps the order it was delivered in and each sort starts from
    // that and not from the previous tab's result.
    std::vector<guild_hall::Member> sorted = members_;
    guild_hall::sortMemberList(sorted, sort_);
    const Value me = uieasy::myPlayerId();
    const int tab = static_cast<int>(sort_) - 1;
    for (const auto& [id, show] : sorted) {
        Ref<engine::Widget> row = nodetool::cloneShown(*rowTemplate_);
        setText(nodetool::get(*row, "lab_name"), nameOf(show));
        setText(nodetool::get(*row, "lab_caption"), langtool::getStr(kSortCaptions[tab]));
        std::string figure;
        switch (sort_) {
            case ListSort::LastLogin:
                figure = loginAgo(show);
                break;
            case ListSort::Contribution:
                figure = figureText(show.get("last7dayCtbt"));
                break;
            case ListSort::Technology:
                figure = figureText(show.get("last7dayTechnologyCtbt"));
                break;
        }
        setText(nodetool::get(*row, "lab_figure"), figure);
        if (engine::Node* holder = nodetool::get(*row, "node_head"))
            if (Ref<engine::Widget> head = uieasy::createPlayerHead(
                    makeMap({{"avatar", show.get("avatar")}, {"level", show.get("level")}}))) {
                // Multiplied, not set, so a scale given to the head at its creation stays in
                // effect: 0.5 becomes 0.4.
                head->setScale(head->getScale() * kListHeadScale);
                holder->addChild(head);
            }
        // Ids are compared when both are numbers; otherwise the row counts as someone else's and
        // stays open to taps. The player's own row is shown but leads nowhere.
        const bool own = id.isNumber() && me.isNumber() && id.asNumber() == me.asNumber();
        row->setTouchEnabled(!own);
        if (!own) {
            // The handler needs its own values, because it lives on after sorted and the loop's
            // references into it are gone.
            const Value memberId = id, record = show;
            widgetex::onClick(*row, [memberId, record](const widgetex::ClickPayload&) {
                stackFromControl("panel_member_row", GuildMemberPanel::kInfoName,
                                 {memberId, record});
            });
        }
        listMember_->pushBackCustomItem(row);
    }
    // The count is the size of member record 1 and not the number of rows drawn, so it does not
    // depend on what members_ holds at the moment.
    const Value members = guildRecord(kMembersRecord);
    labMemberCount_->setString(
        formatText("%s/%s", members.isTable() ? static_cast<int64_t>(members.asTable().size()) : 0,
                   static_cast<int64_t>(uieasy::getMyGuildMaxCount())));
    // The rows must be laid out before a position is restored, since the scroll range follows from
    // their total height.
    listMember_->forceDoLayout();
    // The old position is restored for a redraw over existing rows. A new sort, a list that was
    // empty before or an offset that is not finite starts at the top.
    if (!top && drawn && std::isfinite(kept))
        listMember_->setInnerContainerPosition({0, kept});
    else
        listMember_->jumpToTop();
}

// ---- the info panel --------------------------------------------------------------------------

engine::Button* GuildMemberPanel::button(InfoButton b) const {
    // The result is null for an action without an entry and for a node that is no button; callers
    // test it before use.
    for (const ButtonNode& n : kButtons)
        if (n.button == b)
            return dynamic_cast<engine::Button*>(getResourceNode(kInfoPanel + n.node));
    return nullptr;
}

void GuildMemberPanel::drawInfo() {
    if (engine::Node* holder = getResourceNode(kInfoPanel + "node_head")) {
        // The holder is emptied first, so a repeated onCreate does not put a second head on top of
        // the first.
        holder->removeAllChildren();
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(record_)) holder->addChild(head);
    }
    setText(getResourceNode(kInfoPanel + "lab_name"), nameOf(record_));
    setText(getResourceNode(kInfoPanel + "lab_login"), loginAgo(record_));
    setText(getResourceNode(kInfoPanel + "lab_7day_ctbt"), figureText(record_.get("last7dayCtbt")));
    engine::Node* placeholder = getResourceNode(kInfoPanel + "sm_official");
    engine::Node* holder = getResourceNode(kInfoPanel + "node_official");
    const Value office = record_.get("officeLevel");
    // The placeholder and the rank exclude each other: office level 3 puts the rank into the
    // holder and hides the placeholder, while 0 or a missing level clears the holder and shows it.
    const bool ranked = office.isNumber() && office.asNumber() > 0;
    if (holder) {
        holder->removeAllChildren();
        if (ranked)
            if (Ref<engine::Node> level = uieasy::createGPLevelText(office)) {
                level->setScale(kOfficialScale);
                holder->addChild(level);
            }
    }
    if (placeholder) placeholder->setVisible(!ranked);
}

// Both jobs and the follow state are read at the time of the call, so callers just run this again
// after a change and need not pass what changed.
void GuildMemberPanel::drawButtons() {
    const int64_t mine = uieasy::getGuildJob(uieasy::myPlayerId());
    const int64_t theirs = uieasy::getGuildJob(memberId_);
    shown_ = guild_hall::infoButtons(mine, theirs);
    // All buttons are hidden before the allowed ones are shown, because a change of job can shrink
    // the set and leave buttons from the last call standing.
    for (const ButtonNode& b : kButtons)
        if (engine::Button* node = button(b.button)) node->setVisible(false);
    for (size_t i = 0; i < shown_.size(); ++i)
        if (engine::Button* node = button(shown_[i])) {
            node->setVisible(true);
            // Fills a row from the left, then starts the next one below. The sixth button has i =
            // 5, column 1 and row 1, and stands at x = 180 + 280 = 460, y = 200 - 110 = 90. Hidden
            // buttons leave no gaps, as i counts shown ones.
            node->setPosition({kButtonX0 + kButtonDX * static_cast<double>(i % 4),
                               kButtonY0 - kButtonDY * static_cast<double>(i / 4)});
        }
    setText(getResourceNode(kInfoPanel + "btn_follow.lab_title"),
            langtool::getUIStr(uieasy::judegIsWatch(memberId_) ? "sm_guild_follow_cancel"
                                                               : "sm_guild_follow"));
    // The caption names what a tap would do: a deputy gets the key for taking the job away, others
    // the key for giving it.
    setText(getResourceNode(kInfoPanel + "btn_deputy.lab_title"),
            langtool::getUIStr(theirs == guild_hall::kJobDeputy ? "sm_guild_set_ftz1"
                                                                : "sm_guild_set_ftz"));
}

void GuildMemberPanel::tapButton(InfoButton b) {
    switch (b) {
        case InfoButton::Chat: {
            // There is no private chat with oneself, so the tap ends without a tip.
            if (memberId_ == uieasy::myPlayerId()) return;
            const Value partner =
                makeMap({{"playerId", memberId_}, {"name", record_.getString("name")}});
            stackFromControl("btn_chat", "city.chat.chat", {Value(uieasy::chat::Private), partner});
            return;
        }
        case InfoButton::Worship:
            stackFromControl("btn_worship", "city.guild.guild_worship",
                             {memberId_, Value(record_.getInt("level", 0))});
            return;
        case InfoButton::Follow:
            follow();
            return;
        case InfoButton::Impeach:
            impeach();
            return;
        case InfoButton::Expel:
            expel();
            return;
        case InfoButton::HandOver:
            handOver();
            return;
        case InfoButton::Deputy:
            changeDeputy();
            return;
    }
}

void GuildMemberPanel::follow() {
    // The direction is fixed before the box opens and travels with the callback. Confirming
    // therefore does what the question said, even if the follow state changes while the box is
    // open.
    const bool watch = !uieasy::judegIsWatch(memberId_);
    const Value id = memberId_;
    const Value show = record_;
    guild_panel::confirmThen(langtool::getStr(watch ? "friend_tip_2" : "friend_tip_3"), *this,
                             [watch, id, show](ViewBase& self) {
                                 // The cast holds because this very panel was handed to
                                 // confirmThen, which passes it back as a ViewBase.
                                 auto* panel = static_cast<GuildMemberPanel*>(&self);
                                 player_info::sendFollow(self, watch, id, show,
                                                         [panel] { panel->drawButtons(); });
                             });
}

// The limit is checked for an appointment but not for a removal. With the fallback of 1 and one
// deputy in the member record, 1 >= 1 stops the request and shows the limit in the tip.
void GuildMemberPanel::changeDeputy() {
    const bool deputy = uieasy::getGuildJob(memberId_) == guild_hall::kJobDeputy;
    if (!deputy) {
        const int64_t most = setting("GUILD_JOB_DEPUTY_HEAD_NUM", 1);
        if (guild_hall::deputyCount(guildRecord(kMembersRecord)) >= most) {
            uieasy::showTip(langtool::formatStr(Value("ui_guild_ftz_max"), most));
            return;
        }
    }
    const Value job(deputy ? guild_hall::kJobCommon : guild_hall::kJobDeputy);
    guild_panel::confirmThen(
        langtool::getStr(deputy ? "ui_guild_cancel_ftz" : "ui_guild_set_ftz"), *this,
        [job](ViewBase& self) { static_cast<GuildMemberPanel&>(self).sendJob(job); });
}

void GuildMemberPanel::handOver() {
    // No check comes before the question here; confirming sends the job as the text "0" through
    // the same request that changeDeputy uses.
    guild_panel::confirmThen(langtool::getStr("ui_guild_set_chief"), *this, [](ViewBase& self) {
        static_cast<GuildMemberPanel&>(self).sendJob(Value("0"));
    });
}

// Last step of both changeDeputy and handOver. The reply's content is not used: drawButtons reads
// the jobs again, so the set of buttons and the deputy caption follow the data known by then.
void GuildMemberPanel::sendJob(const Value& job) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/changeJob",
        [this](const Value&) {
            uieasy::showTip(langtool::getStr("ui_guild_operation_success"));
            drawButtons();
        },
        {memberId_, job}, ReplyOwner(this));
}

void GuildMemberPanel::expel() {
    // Both refusals come before the question, so the player is not asked to confirm something that
    // would be turned down at once. A deputy cannot be expelled from here until that job is taken
    // away.
    if (uieasy::checkCityJTFBIsOpen()) {
        uieasy::showTip(langtool::getStr("guild_fb_cant_do_behaviour_in_duration"));
        return;
    }
    if (uieasy::getGuildJob(memberId_) == guild_hall::kJobDeputy) {
        uieasy::showTip(langtool::getStr("ui_guild_kick_out"));
        return;
    }
    guild_panel::confirmThen(
        langtool::formatStr(Value("ui_guild_kick_out1"), record_.getString("name")), *this,
        [](ViewBase& self) {
            if (!gGameNet) return;
            ViewBase* panel = &self;
            gGameNet->doServerLogic(
                "guild/removePlayer",
                [panel](const Value&) {
                    uieasy::showTip(langtool::getStr("ui_guild_operation_success"));
                    // The panel stays for kExpelCloseDelay after the success tip instead of
                    // closing inside the reply callback. Returning false ends the schedule after
                    // this one run.
                    panel->viewSchedule(
                        [panel] {
                            panel->onClose();
                            return false;
                        },
                        0, kExpelCloseDelay);
                },
                {static_cast<GuildMemberPanel*>(panel)->memberId_}, ReplyOwner(panel));
        });
}

void GuildMemberPanel::impeach() {
    const int64_t dieHours = setting("GUILD_ACCUSE_HEAD_DIE_HOUR", 72);
    const int64_t coolingHours = setting("GUILD_ACCUSE_COOLING_HOUR", 12);
    // The time, the hours and the player's own right are passed in, so the rule itself decides
    // from its arguments. The login time is the one in the record this panel was opened with, not
    // a newly fetched one.
    const std::optional<guild_hall::Refusal> refusal = guild_hall::impeachRefusal(
        guildRecord(kImpeachRecord), guild_hall::loginSeconds(record_.get("loginTime")),
        timetool::getTime(), dieHours, coolingHours, uieasy::canIImpeach());
    if (refusal) {
        // An argument above 0 is put into the tip's text; 0 or less marks a tip without a number,
        // which is looked up as it stands.
        uieasy::showTip(refusal->arg > 0 ? langtool::formatStr(Value(refusal->tipKey), refusal->arg)
                                         : langtool::getStr(refusal->tipKey));
        return;
    }
    guild_panel::confirmThen(langtool::formatStr(Value("guild_whether_to_impeach"), coolingHours),
                             *this, [](ViewBase& self) {
                                 if (!gGameNet) return;
                                 ViewBase* panel = &self;
                                 gGameNet->doServerLogic(
                                     "guildAccuse/startAccuse",
                                     [panel](const Value&) {
                                         uieasy::showTip(langtool::getStr("guild_begin_impeach"));
                                         // Closes through closeViewSoon and not by a direct
                                         // onClose from within the reply's callback.
                                         closeViewSoon(*panel);
                                     },
                                     {}, ReplyOwner(panel));
                             });
}
