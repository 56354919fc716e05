/*
 * Builds and runs the guild hall screen: it binds the layout's nodes, wires the buttons, and fills
 * the guild panel and one of four pages from the shared guild data. Control runs through
 * choosePage, which marks the tab, and drawPage, which redraws the panel and whichever page
 * currentPage reads back from the tabs. Members come from a client cache into members_, while the
 * log is requested from the server on demand and kept in log_ until it is dropped. Server actions
 * redraw or close the hall from their replies. bindNodes has to run before everything else, since
 * the drawing methods use the node pointers unchecked.
 */
#include "views/city/guild/guild_hall_view.h"

#include <cmath>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/guild.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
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
#include "views/common/red_dot_manager.h"

namespace {

// A namespace-scope object, so its constructor runs during static initialization and ties the
// class to its view name without a call from elsewhere in this code.
const mvc::ViewRegistration<GuildHallView> kRegistration{GuildHallView::kViewName};

using Page = GuildHallView::Page;

constexpr std::string_view kTag = "[Guild]";
constexpr int64_t kMembersRecord = 1;
constexpr int64_t kGuildDailyRecord = 2;
constexpr int64_t kPersonalModule = 37;
constexpr int64_t kSilver = 10001;
constexpr int64_t kNoticeFeature = 104;
constexpr double kTabGuard = 0.5;
constexpr double kIconScale = 1.37;
constexpr double kEntryIconScale = 1.35;
constexpr double kHeadScale = 0.85;
constexpr double kQuitCloseDelay = 0.5;
constexpr std::string_view kMask = "guild_yq/tongmeng_icon_mengban.astc";
// Index i here is entry i + 1 in openEntry and pairs with kEntryIcons[i], so the two arrays and
// the switch have to change together. panel_apply at index 0, for instance, takes icon ct_2 and
// opens as entry 1.
constexpr const char* kEntryPanels[] = {"panel_apply",  "panel_management", "panel_inner_notice",
                                        "panel_notice", "panel_setting",    "panel_dissolution"};
constexpr const char* kEntryIcons[] = {"ct_2", "mr_1", "zly_4", "ylk_4", "yf_2", "zyzz_1"};
// Same order as kPages and the tab buttons: index 0 is panel_members, Page::Detail and btn_tab_1.
// The Page values themselves (1, 3, 4, 5) are not indices.
constexpr const char* kPageNodes[] = {"panel_members", "panel_worship", "panel_log",
                                      "panel_management_page"};

const std::vector<CurrencySlot> kSlots = {CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3}};

// Yields an empty Value while the host has no guildInfo hook installed; guildRecord does the same
// for its own hook.
Value guildInfo() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.guildInfo ? h.guildInfo() : Value();
}

Value guildRecord(int64_t id) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.guildExInfo ? h.guildExInfo(id) : Value();
}

// Counts the host's member record, not the members_ vector, so the figure can be redrawn without
// taking the roster again.
int64_t memberCount() {
    const Value members = guildRecord(kMembersRecord);
    return members.isTable() ? static_cast<int64_t>(members.asTable().size()) : 0;
}

// A numeric setting in force wins; anything else falls back to the configured default, so callers
// get a usable cap in either case.
int64_t levelCap() {
    const Value v = easy::settingInForce("GUILD_MAX_LV");
    return v.isNumber() ? v.toInt() : config::kGuildLevelCapDefault;
}

// Rounds down, so 12.9 counts as 12 and a fraction is not shown as a full point. A record that is
// no table, or a key without a number, gives 0.
int64_t floorOf(const Value& record, std::string_view key) {
    const Value v = record.isTable() ? record.get(key) : Value();
    return v.isNumber() ? static_cast<int64_t>(std::floor(v.asNumber())) : 0;
}

// A null node or one of another type is skipped, because dynamic_cast gives null for both. Lookups
// in a cloned row can therefore be passed in directly.
void setText(engine::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) t->setString(text);
}

// A figure against its cap: colour 10 below it, 13 at or above it.
void drawAgainstCap(engine::Text& label, int64_t figure, int64_t cap) {
    // The comparison is strict: 29/30 takes colour 10 and 30/30 takes 13. A missing cap read as 0
    // also takes 13, since 0 is not below 0.
    label.setString(formatText("%s/%s", figure, cap));
    label.setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[figure < cap ? 10 : 13]));
}

// A guildId that is missing, not a number or 0 means the player has no guild.
bool inGuild() {
    const Value id = uieasy::hostPlayer().get("guildId");
    return id.isNumber() && id.asNumber() != 0;
}

// Null when there is no game UI or its manager is of another type; drawBadges then hides the
// badges.
RedDotManager* redDots() {
    return gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
}

// Turns a Page into its position in kPages, which also indexes tabs_ and pages_. A page not found
// there becomes 0, the Detail page, the same fallback as in currentPage.
size_t pageIndex(Page page) {
    for (size_t i = 0; i < GuildHallView::kPages.size(); ++i)
        if (GuildHallView::kPages[i] == page) return i;
    return 0;
}

}  // namespace

// Fills the pointers that the other methods dereference without a null check. Nodes bound here
// without a member to hold them, such as the tips and the entry icons, are looked up again later
// by the same path, so a renamed node must be changed in both places.
void GuildHallView::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_main.btn_close");
    const std::string g = "panel_main.panel_guild.";
    nodeIcon_ = bind<engine::Node>(g + "node_icon");
    labName_ = bind<engine::Text>(g + "lab_name");
    labId_ = bind<engine::Text>(g + "lab_id");
    labLevel_ = bind<engine::Text>(g + "lab_level");
    btnLevelUp_ = bind<engine::Button>(g + "btn_level_up");
    barLevel_ = bind<engine::LoadingBar>(g + "bar_level");
    labLevelProgress_ = bind<engine::Text>(g + "lab_level_progress");
    labMyCtbt_ = bind<engine::Text>(g + "lab_my_ctbt");
    labMyStaminaCtbt_ = bind<engine::Text>(g + "lab_my_stamina_ctbt");
    labMyOtherCtbt_ = bind<engine::Text>(g + "lab_my_other_ctbt");
    labCtbt_ = bind<engine::Text>(g + "lab_ctbt");
    labCtbtToday_ = bind<engine::Text>(g + "lab_ctbt_today");
    labMemberCount_ = bind<engine::Text>(g + "lab_member_count");
    labNotice_ = bind<engine::Text>(g + "lab_notice");
    btnQuit_ = bind<engine::Button>(g + "btn_quit");
    for (size_t i = 0; i < tabs_.size(); ++i) {
        // Node names count from 1 while the arrays count from 0: tabs_[0] is btn_tab_1 and
        // tabs_[3], the management tab, is btn_tab_4.
        tabs_[i] = bind<engine::Button>(formatText("panel_main.panel_tabs.btn_tab_%s", i + 1));
        bind<engine::Text>(formatText("panel_main.panel_tabs.btn_tab_%s.lab_tab", i + 1));
        pages_[i] = bind<engine::Widget>(std::string("panel_main.") + kPageNodes[i]);
    }
    tabBadge_ = bind<engine::Node>("panel_main.panel_tabs.btn_tab_4.img_red_dot");
    const std::string m = "panel_main.panel_management_page.";
    for (const char* entry : kEntryPanels) {
        bind<engine::Widget>(m + entry);
        bind<engine::Node>(m + entry + ".node_icon");
    }
    applyBadge_ = bind<engine::Node>(m + "panel_apply.img_red_dot");
    listMembers_ = bind<engine::ListView>("panel_main.panel_members.list_members");
    listLog_ = bind<engine::ListView>("panel_main.panel_log.list_log");
    labWorshipNumber_ = bind<engine::Text>("panel_main.panel_worship.lab_worship_number");
    labWorshipTimes_ = bind<engine::Text>("panel_main.panel_worship.lab_worship_times");
    nodeSilver_ = bind<engine::Node>("panel_main.panel_worship.node_silver");
    btnCollect_ = bind<engine::Button>("panel_main.panel_worship.btn_collect");
    for (const char* tip : {"node_tip_level", "node_tip_ctbt", "node_tip_my_ctbt"})
        bind<engine::Node>(tip);
    bind<engine::Button>(g + "btn_tip_level");
    bind<engine::Button>(g + "btn_tip_ctbt");
    bind<engine::Button>(g + "btn_tip_my_ctbt");
    // The two row templates. drawMembers and drawLog clone them for their rows and leave the
    // templates themselves unfilled.
    memberRow_ = bind<engine::Widget>("panel_member_item");
    logRow_ = bind<engine::Widget>("panel_log_item");
}

void GuildHallView::onBeforeInit() {
    useParentAsBg_ = 1;
}

// Written to be run more than once on the same view: each run takes the members again, forgets the
// log and returns to Detail, while the steps under the first-init flag must not be repeated.
void GuildHallView::onCreate(Args) {
    const bool first = onFirstInitFlag();
    if (first) guild_panel::open(*this);
    // Comes before choosePage at the end, because the Detail page is drawn from members_.
    takeMembers();
    // Without a stored log the Log page asks the server again on its next visit. Clearing the
    // pending flag as well keeps an unanswered request of an earlier run from blocking that.
    log_.reset();
    logPending_ = false;
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnLevelUp_, [this](const widgetex::ClickPayload&) { levelUp(); });
    widgetex::onClick(*btnQuit_, [this](const widgetex::ClickPayload&) { quit(); });
    widgetex::onClick(*btnCollect_, [this](const widgetex::ClickPayload&) { collectWorship(); });
    // The index is captured by value, since the handler runs long after the loop variable has
    // gone.
    for (size_t i = 0; i < tabs_.size(); ++i)
        widgetex::onClick(
            *tabs_[i], [this, i](const widgetex::ClickPayload&) { choosePage(kPages[i]); },
            kTabGuard);
    const std::string g = "panel_main.panel_guild.";
    for (const auto& [button, tip] :
         {std::pair{"btn_tip_level", "node_tip_level"}, std::pair{"btn_tip_ctbt", "node_tip_ctbt"},
          std::pair{"btn_tip_my_ctbt", "node_tip_my_ctbt"}})
        if (auto* b = dynamic_cast<engine::Button*>(getResourceNode(g + button)))
            if (engine::Node* node = getResourceNode(tip)) holdTip(*b, *node);
    buildManagement();
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = kSlots;
        bar->noAniEnter(show);
    }
    // Subscribing again on a later run would make one message redraw the hall several times. Guild
    // membership is tested when a message arrives, not here, because the player can leave the
    // guild while the hall is still open.
    if (first) {
        regMsg("guild_info_refresh", [this](std::string_view, Args) {
            if (inGuild()) drawPage();
        });
        for (const char* name : {"guild_member_count_change", "guild_member_job_change"})
            regMsg(name, [this](std::string_view, Args) {
                if (inGuild()) onMembersChanged();
            });
        regMsg("guild_hall_refresh_guild_member_count", [this](std::string_view, Args) {
            if (inGuild()) drawMemberCount();
        });
        regMsg("red_dot_update", [this](std::string_view, Args) {
            if (inGuild()) drawBadges();
        });
    }
    drawBadges();
    // Last, as it draws the page and needs the members, the handlers and the entry icons in place.
    choosePage(Page::Detail);
}

// Has two paths: with the client cache filled, members_ is ready on return; otherwise it is
// emptied and filled when the update calls back, so the first draw may show an empty roster.
void GuildHallView::takeMembers() {
    if (uieasy::guildClientData().isTable()) {
        members_ = uieasy::getGuildData().value_or(std::vector<guild_hall::Member>{});
        return;
    }
    // Opened before the guild scene filled the member cache: fill it and redraw.
    members_.clear();
    // The update can finish after the hall has closed, so the callback holds a weak reference in
    // place of this and does nothing once the view is gone.
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::updateGuildData(
        [weak] {
            auto* self = dynamic_cast<GuildHallView*>(weak.get());
            if (!self) return;
            self->members_ = uieasy::getGuildData().value_or(std::vector<guild_hall::Member>{});
            // The page was possibly drawn with no members in the meantime; this draw brings the
            // roster in.
            self->drawPage();
        },
        false);
}

// Shows the tip only while the button is held. Canceled has to hide it too, or a finger that
// slides off the button before lifting would leave the tip on screen.
void GuildHallView::holdTip(engine::Button& button, engine::Node& tip) {
    engine::Node* shown = &tip;
    button.addTouchEventListener([shown](engine::Widget&, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Began) {
            shown->setVisible(true);
            uieasy::playCommonPopupAni(shown);
        } else if (type == engine::TouchEventType::Ended ||
                   type == engine::TouchEventType::Canceled) {
            shown->setVisible(false);
        }
    });
}

// Gives the six management entries their icons and touch handlers. This happens once per onCreate,
// which is why drawPage has nothing to do for the Management page.
void GuildHallView::buildManagement() {
    const std::string m = "panel_main.panel_management_page.";
    for (int i = 0; i < 6; ++i) {
        auto* panel = dynamic_cast<engine::Widget*>(getResourceNode(m + kEntryPanels[i]));
        engine::Node* holder = getResourceNode(m + kEntryPanels[i] + ".node_icon");
        if (!panel || !holder) continue;
        // onCreate can come here again, and without this a second icon would be stacked on the
        // first.
        holder->removeAllChildren();
        Ref<engine::Node> icon = uieasy::createSimpleClippingNode(
            kMask, formatText("res/img/skill_icon/%s.astc", kEntryIcons[i]), kEntryIconScale);
        if (icon) holder->addChild(icon);
        panel->setTouchEnabled(true);
        engine::Node* shown = holder;
        panel->addTouchEventListener([this, i, shown](engine::Widget&,
                                                      engine::TouchEventType type) {
            // The icon is at full brightness (255) on the press and goes back to the dimmed 220 on
            // any later touch event, whether the finger moves, lifts or is cancelled.
            shown->setColor(type == engine::TouchEventType::Began ? engine::Color3B{255, 255, 255}
                                                                  : engine::Color3B{220, 220, 220});
            // Only a finger lifted on the entry opens it; a cancelled touch does not. Index 0
            // opens entry 1.
            if (type == engine::TouchEventType::Ended) openEntry(i + 1);
        });
        holder->setColor(engine::Color3B{220, 220, 220});
    }
}

// The page is not stored anywhere: the disabled tab is the record of it, as choosePage disables
// the chosen tab and enables the rest. Code that enables or disables tabs for another reason would
// change the answer. With no tab disabled it is Detail.
GuildHallView::Page GuildHallView::currentPage() const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (!tabs_[i]->isEnabled()) return kPages[i];
    return kPages[0];
}

void GuildHallView::choosePage(Page page) {
    const size_t chosen = pageIndex(page);
    const bool admin = uieasy::isOwnAdminRight(uieasy::myPlayerId());
    // Admin rights are asked again on each page change, so the management tab follows a change of
    // job.
    tabs_[3]->setVisible(admin);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setEnabled(i != chosen);
        pages_[i]->setVisible(i == chosen);
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*tabs_[i], "lab_tab")))
            lab->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[i == chosen ? 13 : 10]));
    }
    // Must follow the loop, because drawPage finds the page through the tabs' enabled state.
    drawPage();
}

// The guild panel stands beside each of the pages, so it is redrawn every time; of the pages, only
// the open one is. The others catch up when they are chosen.
void GuildHallView::drawPage() {
    drawGuildPanel();
    switch (currentPage()) {
        case Page::Detail:
            drawMembers();
            break;
        case Page::MoBai:
            drawWorship();
            break;
        case Page::Log:
            drawLog();
            break;
        case Page::Management:
            break;
    }
}

void GuildHallView::drawGuildPanel() {
    const Value info = guildInfo();
    const Value avatar = info.get("avatar");
    // The icon is rebuilt only for a changed avatar, as this method runs on each redraw. The check
    // for children covers the first draw, when a missing avatar would equal the still empty
    // iconShown_.
    if (!(avatar == iconShown_) || nodeIcon_->getChildren().empty()) {
        nodeIcon_->removeAllChildren();
        uieasy::GuildIconOptions options;
        options.iconScale = kIconScale;
        options.clippingRes = std::string(kMask);
        if (Ref<engine::Node> icon = uieasy::crateGuildIcon(avatar, options))
            nodeIcon_->addChild(icon);
        iconShown_ = avatar;
    }
    labName_->setString(info.getString("name"));
    // A guild id that is no number is shown as -1.
    labId_->setString(
        formatText("%s", info.get("guildId").isNumber() ? info.getInt("guildId") : int64_t{-1}));
    const int64_t level = info.getInt("level", 0);
    const int64_t cap = levelCap();
    labLevel_->setString(formatText("%s/%s", level, cap));
    const int64_t ctbt = floorOf(info, "ctbt");
    // At the cap there is no next level to measure against, so the progress shows the word for
    // highest on both sides and a full bar.
    if (level >= cap) {
        const std::string highest = langtool::getStr("highest");
        labLevelProgress_->setString(formatText("%s/%s", highest, highest));
        barLevel_->setPercent(100);
    } else {
        const int64_t need = config::guildNextNeed(tsv::common("guild_levelup"), level);
        labLevelProgress_->setString(formatText("%s/%s", ctbt, need));
        // With 300 of 1200 the bar stands at 25; with 1500 of 1200 it would be 125 and is held at
        // 100. A need of 0 or less gives a full bar and avoids the division.
        barLevel_->setPercent(need > 0 ? std::min(100.0, 100.0 * static_cast<double>(ctbt) /
                                                             static_cast<double>(need))
                                       : 100);
    }
    const Value personal = uieasy::hostModule(kPersonalModule);
    const double stamina = personal.getNumber("ctbtDaily", 0);
    const double other = personal.getNumber("ctbtOtherDaily", 0);
    // The sum is rounded once, after adding: 10.6 and 5.6 show as 16 here, although the two parts
    // below show as 10 and 5.
    labMyCtbt_->setString(formatText("%s", static_cast<int64_t>(std::floor(stamina + other))));
    labMyStaminaCtbt_->setString(
        formatText("%s/%s", static_cast<int64_t>(std::floor(stamina)),
                   static_cast<int64_t>(uieasy::getGuildMemberGXMaxToday())));
    labMyOtherCtbt_->setString(formatText("%s", static_cast<int64_t>(std::floor(other))));
    drawAgainstCap(*labCtbt_, ctbt, static_cast<int64_t>(uieasy::getGuildGXMax()));
    // Today's cap belongs to the guild's current level. Without a dailyMaxCtbt in the row the cap
    // is 0 and the figure takes the at-cap colour.
    const Value row = tsv::commonRow("guild_levelup", Value(level));
    drawAgainstCap(*labCtbtToday_, floorOf(guildRecord(kGuildDailyRecord), "ctbtDaily"),
                   row.getInt("dailyMaxCtbt", 0));
    drawMemberCount();
    labNotice_->setString(uieasy::getGuildNotice(info.get("inNotice")));
}

void GuildHallView::drawMemberCount() {
    drawAgainstCap(*labMemberCount_, memberCount(),
                   static_cast<int64_t>(uieasy::getMyGuildMaxCount()));
}

// Rebuilds the whole roster from members_ and puts the scroll position back, so a refresh message
// doesn't throw a reading player to the top.
void GuildHallView::drawMembers() {
    // Has to be read before the rows are removed, since emptying the list can move the inner
    // container.
    const double kept = listMembers_->getInnerContainerPosition().y;
    const bool drawn = !listMembers_->getItems().empty();
    listMembers_->removeAllItems();
    // Sorts a copy, which leaves members_ in the order the cache gave it.
    std::vector<guild_hall::Member> sorted = members_;
    guild_hall::sortHallMembers(sorted);
    const Value me = uieasy::myPlayerId();
    const int64_t myLevel = uieasy::hostPlayer().getInt("level", 0);
    // Read once for the whole draw, so all the worship buttons agree.
    const bool worshipsLeft = uieasy::getLastTimeById(Value(uieasy::guild::WorshipTimesId)) > 0;
    for (const auto& [id, show] : sorted) {
        Ref<engine::Widget> row = nodetool::cloneShown(*memberRow_);
        const Value name = show.get("name");
        setText(nodetool::get(*row, "lab_name"), name.isNil() ? "?" : textOrNumberText(name));
        const Value cp = show.get("cp");
        setText(nodetool::get(*row, "lab_cp"),
                " " + (cp.isNumber() ? numberToText(cp.asNumber()) : std::string("-1")));
        const Value daily = show.get("dailyTotalCtbt");
        setText(nodetool::get(*row, "lab_ctbt"),
                daily.isNumber()
                    ? formatText("%s", static_cast<int64_t>(std::floor(daily.asNumber())))
                    : std::string("-1"));
        // A login text that can't be parsed leaves the label empty instead of showing a wrong age.
        const std::optional<int64_t> login = guild_hall::loginSeconds(show.get("loginTime"));
        setText(nodetool::get(*row, "lab_login"),
                login ? uieasy::getTimeAgoStr(Value(*login)) : std::string());
        if (engine::Node* holder = nodetool::get(*row, "node_head"))
            if (Ref<engine::Widget> head = uieasy::createPlayerHead(
                    makeMap({{"avatar", show.get("avatar")}, {"level", show.get("level")}}))) {
                // Multiplies the scale the head came with, so a change made to it in
                // createPlayerHead still counts.
                head->setScale(head->getScale() * kHeadScale);
                holder->addChild(head);
            }
        const int64_t job = uieasy::getGuildJob(id);
        if (engine::Node* mark = nodetool::get(*row, "img_head_mark"))
            mark->setVisible(job == guild_hall::kJobHead);
        if (engine::Node* mark = nodetool::get(*row, "img_deputy_mark"))
            mark->setVisible(job == guild_hall::kJobDeputy);
        auto* worship = dynamic_cast<engine::Button*>(nodetool::get(*row, "btn_worship"));
        // Ids match either as equal Values or as equal numbers; one of the two is enough to treat
        // the row as the player's own.
        const bool own =
            id == me || (id.isNumber() && me.isNumber() && id.asNumber() == me.asNumber());
        const int64_t level = show.getInt("level", 0);
        if (worship) {
            // Offered only toward others of a strictly higher level: a level 30 player sees it at
            // 31 but not at 30. With no worships left the button stays visible but greyed and
            // disabled.
            worship->setVisible(!own && level > myLevel);
            worship->setEnabled(worshipsLeft);
            worship->setBright(worshipsLeft);
            const Value memberId = id;
            widgetex::onClick(*worship, [this, memberId, level](const widgetex::ClickPayload&) {
                stackFromControl("btn_worship", "city.guild.guild_worship",
                                 {memberId, Value(level)});
            });
        }
        if (!own) {
            row->setTouchEnabled(true);
            // Copies for the click handler, which lives on with the row, while id and show refer
            // into the local vector that ends with this method.
            const Value memberId = id, record = show;
            widgetex::onClick(*row, [this, memberId, record](const widgetex::ClickPayload&) {
                stackFromControl("panel_member_item", "city.guild.guild_member_info",
                                 {memberId, record});
            });
        } else {
            row->setTouchEnabled(false);
        }
        listMembers_->pushBackCustomItem(row);
    }
    // The layout has to be done first: the restored position only makes sense once the container
    // has the size of the new rows.
    listMembers_->forceDoLayout();
    // The old position is used only if the list had rows before and the value is finite; a first
    // draw starts at the top.
    if (drawn && std::isfinite(kept))
        listMembers_->setInnerContainerPosition({0, kept});
    else
        listMembers_->jumpToTop();
}

void GuildHallView::drawWorship() {
    const Value timesId(uieasy::guild::WorshipTimesId);
    const auto total = static_cast<int64_t>(uieasy::getFunctionTimesData(timesId));
    const auto left = static_cast<int64_t>(uieasy::getLastTimeById(timesId));
    labWorshipNumber_->setString(langtool::formatStr(Value("ui_guild_worship_number"), total));
    labWorshipTimes_->setString(formatText("%s/%s", left, total));
    // Rounded down, and the button below follows the rounded figure: 0.7 silver shows as 0 and
    // can't be collected.
    const int64_t silver = floorOf(uieasy::hostModule(kPersonalModule), "beiWorshipSilver");
    nodeSilver_->removeAllChildren();
    auto [coin, width] = uieasy::createMoneyAndCountSprite(
        Value(kSilver), 1, makeMap({{"str", formatText("%s", silver)}, {"fontSize", 35}}));
    (void)width;
    if (coin) nodeSilver_->addChild(coin);
    btnCollect_->setEnabled(silver > 0);
    btnCollect_->setBright(silver > 0);
}

// The reply's content isn't used. The redraw reads the silver afresh from the player's module,
// which also decides whether the button stays enabled.
void GuildHallView::collectWorship() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/getWorshipReward",
        [this](const Value&) {
            uieasy::showTip(langtool::getStr("ui_guild_get_reward_suss"));
            drawPage();
        },
        {}, ReplyOwner(this));
}

void GuildHallView::drawLog() {
    // No log held yet: ask for it and leave the list empty. fetchLog calls this method again when
    // the reply is in and the page is still open.
    if (!log_) {
        fetchLog();
        listLog_->removeAllItems();
        return;
    }
    listLog_->removeAllItems();
    const std::string guildName = guildInfo().getString("name");
    // log_ runs from oldest to newest, so walking it backwards puts the newest on top. A stored
    // run of Monday's record, Monday's date row and Tuesday's record comes out as Tuesday's
    // record, Monday's date, Monday's record, which makes the date a heading for its day.
    for (auto it = log_->rbegin(); it != log_->rend(); ++it) {
        Ref<engine::Widget> row = nodetool::cloneShown(*logRow_);
        if (it->showDate) {
            setText(nodetool::get(*row, "lab_date"), guild_hall::logDate(it->time));
            // Both kinds of row come from one template, so each kind hides the nodes that belong
            // to the other.
            for (const char* n : {"lab_time", "lab_name", "lab_text", "img_bg"})
                if (engine::Node* node = nodetool::get(*row, n)) node->setVisible(false);
        } else {
            const guild_hall::LogText text = guild_hall::logText(it->record, guildName);
            setText(nodetool::get(*row, "lab_time"), guild_hall::logClock(it->time));
            setText(nodetool::get(*row, "lab_name"), text.name);
            setText(nodetool::get(*row, "lab_text"), text.text);
            if (engine::Node* node = nodetool::get(*row, "lab_date")) node->setVisible(false);
        }
        listLog_->pushBackCustomItem(row);
    }
    listLog_->jumpToTop();
}

void GuildHallView::fetchLog() {
    // One request at a time: redraws of the Log page while a reply is outstanding would otherwise
    // each send another.
    if (logPending_ || !gGameNet) return;
    logPending_ = true;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "guildFunctionLog/getFunctionLog",
        [this](const Value& reply) {
            // Cleared before the early return, so a reply without data leaves log_ unset and the
            // next draw of the page can ask again.
            logPending_ = false;
            const Value data = reply.get("data");
            if (data.isNil()) return;
            int dropped = 0;
            log_ = guild_hall::buildLog(data, static_cast<int64_t>(timetool::getTime()), &dropped);
            if (dropped > 0)
                logf(LogLevel::Warn, kTag, "{} log values are no records with a time: dropped",
                     dropped);
            // The player may have moved to another page by now; the log is then kept and shown on
            // the next visit.
            if (currentPage() == Page::Log) drawLog();
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // A failed request has to release the flag too, or the log could not be fetched again
            // while this hall lives. The weak reference covers a hall that closed before the error
            // came.
            if (auto* self = dynamic_cast<GuildHallView*>(weak.get())) self->logPending_ = false;
            return true;
        },
        {Value(3)}, ReplyOwner(this));
}

void GuildHallView::drawBadges() {
    RedDotManager* dots = redDots();
    const bool shown = dots && dots->isShowRedDot(Value(game::RED_DOT_TYPE["guildApply"]));
    tabBadge_->setVisible(shown);
    applyBadge_->setVisible(shown);
}

void GuildHallView::onMembersChanged() {
    // If the cache has nothing to give, the old roster stays, unlike in takeMembers, which falls
    // back to an empty one.
    members_ = uieasy::getGuildData().value_or(members_);
    // The held log predates the change. If the Log page is open, drawPage below fetches a new one;
    // otherwise the next visit does.
    log_.reset();
    // A player who lost admin rights must not stay on the management page. choosePage updates the
    // tab and redraws, so the method can end there.
    if (currentPage() == Page::Management && !uieasy::isOwnAdminRight(uieasy::myPlayerId())) {
        choosePage(Page::Detail);
        return;
    }
    tabs_[3]->setVisible(uieasy::isOwnAdminRight(uieasy::myPlayerId()));
    drawPage();
}

// Tests the floored contribution, the same figure the panel shows. Being at the cap ends the
// attempt silently, a tip key explains any other refusal, and only a check without a tip reaches
// the server.
void GuildHallView::levelUp() {
    const Value info = guildInfo();
    const config::GuildLevelUpCheck check =
        config::guildLevelUpCheck(tsv::common("guild_levelup"), info.getInt("level", 0), levelCap(),
                                  uieasy::getGuildJob(uieasy::myPlayerId()), floorOf(info, "ctbt"));
    if (check.decision == config::GuildLevelUp::AtCap) return;
    if (!check.tipKey.empty()) {
        uieasy::showTip(langtool::getStr(check.tipKey));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/levelUp", [this](const Value&) { drawPage(); }, {}, ReplyOwner(this));
}

void GuildHallView::quit() {
    if (uieasy::checkCityJTFBIsOpen()) {
        uieasy::showTip(langtool::getStr("guild_fb_cant_do_behaviour_in_duration"));
        return;
    }
    const bool head = uieasy::isGuildLeader(uieasy::myPlayerId());
    // A head may quit only as the sole member, and is then asked with a different text from an
    // ordinary member's.
    if (head && members_.size() > 1) {
        uieasy::showTip(langtool::getStr("ui_guild_quit2"));
        return;
    }
    guild_panel::confirmThen(
        langtool::getStr(head ? "ui_guild_quit" : "ui_guild_quit1"), *this, [](ViewBase& self) {
            // Tested at the moment of confirmation, since time passes between the question and the
            // answer.
            if (!gGameNet) return;
            ViewBase* hall = &self;
            gGameNet->doServerLogic(
                "guild/quit",
                [hall](const Value&) {
                    uieasy::showTip(langtool::getStr("ui_guild_operation_success"));
                    // Closing waits half a second after the success tip. The hall stays open and
                    // can still receive messages in that time, which the inGuild tests in onCreate
                    // allow for.
                    hall->viewSchedule(
                        [hall] {
                            message::postMessage("quit_or_diss_guild");
                            hall->onClose();
                            return false;
                        },
                        0, kQuitCloseDelay);
                },
                {}, ReplyOwner(hall));
        });
}

// The running-event check comes first, so during that time its tip is shown even to a player who
// also lacks the right to dismiss.
void GuildHallView::dismiss() {
    if (uieasy::checkCityJTFBIsOpen()) {
        uieasy::showTip(langtool::getStr("guild_fb_cant_do_behaviour_in_duration"));
        return;
    }
    if (!uieasy::isGuildLeader(uieasy::myPlayerId())) {
        uieasy::showTip(langtool::getStr("guild_insufficient_permissions"));
        return;
    }
    guild_panel::confirmThen(langtool::getStr("ui_guild_dissolution"), *this, [](ViewBase& self) {
        if (!gGameNet) return;
        ViewBase* hall = &self;
        gGameNet->doServerLogic(
            "guild/dismiss",
            [hall](const Value&) {
                // onClose may give up the last reference to the hall; this one holds the view
                // until the message has been posted and the callback ends.
                Ref<ViewBase> keep(hall);
                hall->onClose();
                message::postMessage("quit_or_diss_guild");
            },
            {}, ReplyOwner(hall));
    });
}

// Numbers follow kEntryPanels from 1 to 6; any other number is ignored.
void GuildHallView::openEntry(int entry) {
    switch (entry) {
        case 1:
            stackFromControl("panel_apply", "city.guild.guild_apply");
            return;
        case 2:
            stackFromControl("panel_management", "city.guild.guild_member",
                             {Value(uieasy::isGuildLeader(uieasy::myPlayerId()))});
            return;
        case 3:
        case 4: {
            // Stricter than the page itself, which opens to anyone with admin rights: both notice
            // editors need the guild's leader.
            if (!uieasy::isGuildLeader(uieasy::myPlayerId())) {
                uieasy::showTip(langtool::getStr("guild_insufficient_permissions"));
                return;
            }
            // The check is asked to show its own tip, so a closed feature needs no further message
            // here.
            if (!uieasy::functionOnTrace(Value(kNoticeFeature), uieasy::ShowTip::Yes).open) return;
            // Both editors are one view told apart by its argument: entry 3 uses
            // panel_inner_notice with 0, entry 4 uses panel_notice with 1.
            stackFromControl(kEntryPanels[entry - 1], "city.guild.guild_gonggao",
                             {Value(entry == 3 ? 0 : 1)});
            return;
        }
        case 5:
            stackFromControl("panel_setting", "city.guild.guild_setting");
            return;
        case 6:
            dismiss();
            return;
        default:
            return;
    }
}
