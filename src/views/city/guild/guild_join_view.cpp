/*
 * Connects the guild list's buttons to server requests and turns the replies into rows. refresh
 * and search both end in showList, which replaces the rows and lets the handlers of each row hold
 * its record. apply asks the join rules for a wait before it sends; its reply and the status push
 * then meet in joinSuccess, where joinDone_ and the membership test make the order of the two
 * irrelevant. The box that follows is a free function, because it appears after the view has
 * closed.
 */
#include "views/city/guild/guild_join_view.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_join_rules.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<Guild> kRegistration{Guild::kViewName};

constexpr std::string_view kTag = "[Guild]";
constexpr std::string_view kCreateView = "city.guild.guild_create";
constexpr int64_t kGuildFeature = 101;
constexpr int64_t kCreateFeature = 103;
constexpr int64_t kStatusPush = 1;
constexpr double kIconScale = 0.8;

// Gives null both for a missing node and for one of another type, so callers have a single case to
// test.
template <class T>
T* child(engine::Node& node, std::string_view path) {
    return dynamic_cast<T*>(nodetool::get(node, path));
}

// A row layout without this text node is passed over silently, so one missing label does not stop
// the rest of the row.
void setText(engine::Node& row, std::string_view path, const std::string& text) {
    if (auto* t = child<engine::Text>(row, path)) t->setString(text);
}

// The box after the full guild reply; the join screen is gone by then.
void showJoinBox() {
    // The guild's name is read from the host when the box is built, not from the reply; a name
    // that is not text is shown as an empty string.
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value info = h.guildInfo ? h.guildInfo() : Value();
    const Value name = info.get("name");
    uieasy::showMessageBox(makeMap(
        {{"content", langtool::formatStr(Value("guild_join_success"),
                                         name.isString() ? name.asString() : std::string())},
         {"yesCb", Value::function([](Args) {
              uieasy::functionEnterMainView(Value(kGuildFeature));
              return Value();
          })}}));
}

}  // namespace

void Guild::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    inputSearch_ = bind<engine::TextField>("panel_box.img_search_bg.input_search");
    btnSearch_ = bind<engine::Button>("panel_box.btn_search");
    btnRefresh_ = bind<engine::Button>("panel_box.btn_refresh");
    btnCreate_ = bind<engine::Button>("panel_box.btn_create");
    listGuild_ = bind<engine::ListView>("panel_box.list_guild");
    rowTemplate_ = bind<engine::Widget>("panel_item");
}

void Guild::onBeforeInit() {
    useParentAsBg_ = 1;
}

void Guild::onCreate(Args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    // Each run of onCreate allows the join step once more.
    joinDone_ = false;
    rowTemplate_->setVisible(false);
    inputSearch_->setPlaceHolder(langtool::getStr("ui_guild_input_guild"));
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnSearch_, [this](const widgetex::ClickPayload&) { search(); });
    widgetex::onClick(*btnRefresh_, [this](const widgetex::ClickPayload&) { refresh(); });
    widgetex::onClick(*btnCreate_, [this](const widgetex::ClickPayload&) {
        // A closed feature ends the tap here, before the create dialog is stacked.
        if (!uieasy::functionOnTrace(Value(kCreateFeature), uieasy::ShowTip::Yes).open) return;
        stackFromControl("btn_create", kCreateView);
    });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter(TopBarShow{});
    regMsg("guild_create_over", [this](std::string_view, Args) { onClose(); });
    regMsg(formatText("push_functionType_%s", kStatusPush),
           [this](std::string_view, Args) { onStatusPush(); });
    refresh();
    uieasy::checkAutoGuide(ui::NEWBIE_GUIDE_CHECK_POINT_TYPE["juntuan"], Value());
}

void Guild::refresh() {
    if (!gGameNet) return;
    // The callback uses a bare this, so the request is given the view as its ReplyOwner. The
    // request in joinSuccess goes without one on purpose, since its reply has work to do after the
    // view has closed.
    gGameNet->doServerLogic(
        "guild/openSearchPage",
        [this](const Value& reply) { showList(reply.get("data").get("list")); }, {},
        ReplyOwner(this));
}

void Guild::search() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guild/search", [this](const Value& reply) { showList(reply.get("data").get("list")); },
        {Value(inputSearch_->getString())}, ReplyOwner(this));
}

void Guild::showList(const Value& list) {
    // Cleared before the type check, so a reply without a table leaves an empty list instead of
    // the rows of an earlier request.
    listGuild_->removeAllItems();
    if (!list.isTable()) return;
    // Read once for the whole list; a player record without a level counts as level 0, which fails
    // any positive minLevel.
    const int64_t level = uieasy::hostPlayer().getInt("level", 0);
    list.asTable().forEach([&](const Value&, const Value& entry) {
        if (!entry.isTable()) {
            logf(LogLevel::Warn, kTag, "offered guild {} is no record: skipped", entry.describe());
            return;
        }
        Ref<engine::Widget> row = nodetool::cloneShown(*rowTemplate_);
        const Value name = entry.get("name");
        setText(*row, "lab_name", textOrNumberText(name));
        setText(*row, "lab_level",
                langtool::formatStr(Value("ui_guild_level"), entry.getInt("level", 0)));
        const guild_join::RowButton button = guild_join::rowButton(entry, level);
        setText(*row, "lab_num", button.members);
        setText(
            *row, "lab_need",
            langtool::formatStr(Value("ui_guild_join_need_level"), entry.getInt("minLevel", 0)));
        setText(*row, "lab_notice", uieasy::getGuildNotice(entry.get("outNotice")));
        if (engine::Node* holder = nodetool::get(*row, "node_icon"))
            guild_panel::showIcon(*holder, entry.get("avatar"), kIconScale);
        // The label, the enabled state and the look come from the same RowButton, so they cannot
        // contradict each other. The rules judged the record as it was listed; the waits are
        // checked later, in apply.
        if (auto* applyButton = child<engine::Button>(*row, "btn_apply")) {
            setText(*applyButton, "lab_apply", langtool::getStr(button.labelKey));
            applyButton->setEnabled(button.enabled);
            applyButton->setBright(button.enabled);
            widgetex::onClick(*applyButton,
                              [this, entry](const widgetex::ClickPayload&) { apply(entry); });
        }
        // A raw pointer is enough, as the handler belongs to the row itself; a Ref captured here
        // would make the row keep itself alive.
        engine::Widget* tapped = row.get();
        widgetex::onClick(*row, [entry, tapped](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["guild"]), entry, tapped);
        });
        listGuild_->pushBackCustomItem(row);
    });
}

void Guild::apply(const Value& entry) {
    const Value id = entry.get("guildId");
    if (!id.isNumber() || !gGameNet) return;
    // The waits are judged at the tap and not when the row is drawn, because a list can stay open
    // long enough for a wait to run out.
    const Value personal = uieasy::hostModule(recordNumber(ModulesRecord::guildPersonalModule));
    if (const std::optional<guild_join::Wait> wait = guild_join::applyWait(
            id.toInt(), personal, timetool::getTime(), guild_join::waitSettings())) {
        uieasy::showTip(guild_join::waitText(*wait));
        return;
    }
    gGameNet->doServerLogic(
        "guild/apply", [this](const Value&) { joinSuccess(); }, {id}, ReplyOwner(this));
}

void Guild::joinSuccess() {
    // Both callers may arrive before the host knows of the membership. Such a call ends here
    // without setting joinDone_, so the other one can still complete the step; after a completed
    // step the flag turns the later call away.
    if (joinDone_ || !uieasy::hostInGuild() || !gGameNet) return;
    joinDone_ = true;
    // The callback captures nothing of the view, which closes just below while the reply is still
    // under way.
    gGameNet->doServerLogic("guild/getGuildClientData", [](const Value&) { showJoinBox(); });
    // Keeps the view alive until this method returns, even if onClose gives up the last other
    // reference.
    Ref<ViewBase> keep(this);
    onClose();
}

// The push's arguments are not read; the membership known to the host decides between joining and
// the tip.
void Guild::onStatusPush() {
    if (uieasy::hostInGuild()) {
        joinSuccess();
        return;
    }
    uieasy::showTip(langtool::getStr("ui_guild_apply_info"));
}
