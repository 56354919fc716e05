/*
 * Builds the server picker from two sources, the shared server list and the account's role
 * records, and reports the pick by message. initData turns them into the sorted rows, which the
 * groups address by position, and a lookup table from server id to row, which the role tab uses.
 * initServerlist then makes one button per group, and selectGroup redraws the right side, handing
 * over to selectGroup0 for group 0. Both fill their items through setServerItemShow and wire taps
 * to selectServer, which closes the page. Nodes have to be bound first, and initData has to run
 * before initServerlist.
 */
#include "views/login/server_list_page.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/account_fields.h"
#include "app/game_ui.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/sprite.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<ServerListPage> kRegistration{"login.servers"};

constexpr int kSelectedColour = 13;
constexpr int kOtherColour = 24;
constexpr int kRolesPerLine = 4;
constexpr double kRoleLeftMargin = 25;
constexpr engine::Vec2 kRoleGap{15, 30};
constexpr std::string_view kSheets[] = {"res/img/common_icon/common_icon",
                                        "res/img/card_avatar/card_avatar"};

// A status outside 1 to 4 borrows the nearest icon, so 6, which selectServer knows too, shows icon
// 4, and 0 would show icon 1.
std::string statusIcon(int64_t status) {
    return fmt::format("4_denglu_yq/fuwuqi_{}.astc", std::clamp<int64_t>(status, 1, 4));
}

engine::Text* textNode(engine::Node& node, std::string_view name) {
    return dynamic_cast<engine::Text*>(node.getChildByName(name));
}

bool isMergeChannel() {
    return app::CHANNEL == "pordell";
}

// The merged server's id of a server id, when the merge channel's map lists it.
std::optional<int64_t> mergedId(int64_t id) {
    if (!isMergeChannel()) return std::nullopt;
    const Value to = app::MerageServerIds.get(id);
    // An id the map does not list, or lists with something other than a whole number, counts as
    // not merged.
    if (!to.isNumber() || !to.isIntegral()) return std::nullopt;
    return to.asInt();
}

}  // namespace

void ServerListPage::bindNodes() {
    scLiebiao_ = bind<engine::ListView>("panel_box.sc_liebiao");
    itemFenzu_ = bind<engine::Widget>("panel_box.item_fenzu");
    panelServers_ = bind("panel_box.panel_servers");
    scRole_ = bind<engine::ScrollView>("panel_box.sc_role");
    itemFwq_ = bind<engine::Widget>("panel_box.item_fwq");
    itemFwqRole_ = bind<engine::Widget>("panel_box.item_fwq_role");
    // Cleared first so that a second bind cannot double the slots. The nodes are named from 1
    // while the vector starts at 0, so slots_[0] is node_server_1.
    slots_.clear();
    for (size_t i = 1; i <= kSlots; ++i)
        slots_.push_back(bind("panel_box.panel_servers.node_server_" + std::to_string(i)));
}

void ServerListPage::onCreate(Args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    uieasy::preloadPlistFiles(kSheets);
    for (engine::Widget* t : {itemFenzu_, itemFwq_, itemFwqRole_})
        t->setVisible(false);
    scLiebiao_->setScrollBarEnabled(false);
    scRole_->setScrollBarEnabled(false);
    initData();
    initServerlist();
    doEnterAni();
}

void ServerListPage::initData() {
    hasRoleTb_ = serverlist::sortedRoles(currentAccountField("recordPlayer"));
    hasRoleServerId_.clear();
    for (const serverlist::Role& role : hasRoleTb_)
        hasRoleServerId_.insert(serverlist::serverOfPlayer(role.playerId));

    const bool reversed = app::CHANNEL == "test_channel" &&
                          (!app::IS_3_CHANNEL || app::PLATFORM == app::Platform::Windows);
    sortedServerLists_ = serverlist::offeredRows(
        app::SERVER_LIST, app::IS_DEVELOPER,
        reversed ? serverlist::ReverseOrder::Yes : serverlist::ReverseOrder::No);
    if (!reversed) {
        // The sort is the list's own: the login screen keeps the sorted rows.
        std::vector<Value> all =
            serverlist::offeredRows(app::SERVER_LIST, true, serverlist::ReverseOrder::No);
        Value sorted = makeTable();
        for (size_t i = 0; i < all.size(); ++i)
            sorted.set(static_cast<int64_t>(i + 1), all[i]);
        // Replacing the shared list changes what other readers of app::SERVER_LIST see from now
        // on. It comes before getLocalServerList below, which reads the same variable. The true
        // passed above, in place of IS_DEVELOPER, means the account's developer flag has no say in
        // what is kept.
        app::SERVER_LIST = sorted;
    }
    groupNum_ = serverlist::groupCount(sortedServerLists_.size());

    serverListHash_ = makeTable();
    const Value local = getLocalServerList();
    if (const Table* rows = local.tablePtr()) {
        // Rows without an id are left out, and if two rows share an id, the one visited later
        // wins.
        rows->forEachIndex([&](int64_t, const Value& row) {
            if (std::optional<int64_t> id = serverlist::rowId(row)) serverListHash_.set(*id, row);
        });
    }
}

Value ServerListPage::getLocalServerList() const {
    if (app::IS_3_CHANNEL) return app::SERVER_LIST;
    std::string address = userdata::getLocalData("server_ip").toString();
    if (address.empty()) address = app::GAME_URL.value_or("");
    Value rows = makeTable();
    int64_t n = 0;
    if (const Table* all = app::SERVER_LIST.tablePtr()) {
        // Matches are renumbered from 1 without gaps: if entries 2 and 5 match, they are stored as
        // 1 and 2.
        all->forEachIndex([&](int64_t, const Value& row) {
            if (serverlist::rowAddress(row) == address) rows.set(++n, row);
        });
    }
    return rows;
}

Ref<engine::Node> ServerListPage::cloneTemplate(engine::Node& from) {
    Ref<engine::Node> copy = from.clone();
    copy->setVisible(true);
    return copy;
}

void ServerListPage::initServerlist() {
    scLiebiao_->removeAllItems();
    // The map holds plain pointers to buttons that the list owns, so it is emptied together with
    // the list.
    mGroupButtons_.clear();
    auto addGroup = [this](size_t group, const std::string& label) {
        Ref<engine::Node> item = cloneTemplate(*itemFenzu_);
        auto* button = dynamic_cast<engine::Widget*>(item.get());
        if (!button) return;
        if (engine::Text* text = textNode(*item, "lab_name")) text->setString(label);
        widgetex::onClick(*button,
                          [this, group](const widgetex::ClickPayload&) { selectGroup(group); });
        mGroupButtons_[group] = button;
        scLiebiao_->pushBackCustomItem(Ref<engine::Widget>(button));
    };
    addGroup(0, langtool::getStr("serverGroupRole"));
    // The unsigned counter ends the loop on reaching 0, before it could wrap, and with no groups
    // the loop never starts.
    for (size_t g = groupNum_; g >= 1; --g) {
        auto [first, last] = getServersInGroupId(g);
        addGroup(g, langtool::formatStr("serverGroup", static_cast<int64_t>(first),
                                        static_cast<int64_t>(last)));
    }
    // Runs last because it recolours the buttons made above. With neither roles nor groups this is
    // group 0, an empty role tab.
    selectGroup(hasRole() ? 0 : groupNum_);
}

std::pair<size_t, size_t> ServerListPage::getServersInGroupId(size_t group) const {
    return serverlist::groupRange(group, sortedServerLists_.size());
}

void ServerListPage::selectGroup(size_t group) {
    selectedGroup_ = group;
    for (auto& [g, button] : mGroupButtons_) {
        const bool chosen = g == group;
        button->setEnabled(!chosen);
        button->setBright(!chosen);
        if (engine::Text* text = textNode(*button, "lab_name")) {
            text->setTextColor(
                uieasy::parts::color4(ui::TEXT_COLOR[chosen ? kSelectedColour : kOtherColour]));
            if (!chosen) text->disableEffect(engine::LabelEffect::Outline);
        }
    }
    panelServers_->setVisible(group > 0);
    scRole_->setVisible(group == 0);
    if (group == 0) {
        selectGroup0();
        return;
    }
    auto [first, last] = getServersInGroupId(group);
    // All ten slots are visited so that a short group clears what the previous one left. The range
    // is 1-based with both ends included: for 21 to 23, slots 0 to 2 show sortedServerLists_[20]
    // to [22], and slots 3 to 9 are emptied and hidden.
    for (size_t slot = 0; slot < kSlots; ++slot) {
        engine::Node* holder = slots_[slot];
        holder->removeAllChildren();
        const size_t index = first + slot;
        if (group > groupNum_ || index > last) {
            holder->setVisible(false);
            continue;
        }
        holder->setVisible(true);
        const Value row = sortedServerLists_[index - 1];
        Ref<engine::Node> item = cloneTemplate(*itemFwq_);
        item->setPosition(engine::Vec2(0, 0));
        // The empty role name makes setServerItemShow keep the name and status given, without
        // looking for a merged server.
        setServerItemShow(*item, serverlist::rowName(row), serverlist::rowStatus(row), {},
                          row.get(serverlist::kSlotId));
        if (auto* widget = dynamic_cast<engine::Widget*>(item.get())) {
            widgetex::onClick(*widget,
                              [this, row](const widgetex::ClickPayload&) { selectServer(row); });
        }
        holder->addChild(item);
    }
}

void ServerListPage::selectGroup0() {
    scRole_->removeAllChildren();
    std::vector<engine::Node*> items;
    const size_t count = std::min(kMaxRoles, hasRoleTb_.size());
    for (size_t i = 0; i < count; ++i) {
        const serverlist::Role& role = hasRoleTb_[i];
        const int64_t serverId = serverlist::serverOfPlayer(role.playerId);
        // A role on a merged server is looked up under the id it was merged into, otherwise under
        // its own. The result is nil when the local list lacks that id: the item then shows no
        // name and the closed status, and gets no tap handler.
        const Value row = serverListHash_.get(mergedId(serverId).value_or(serverId));
        Ref<engine::Node> item = cloneTemplate(*itemFwqRole_);
        setServerItemShow(*item, row.isNil() ? std::string() : serverlist::rowName(row),
                          row.isNil() ? serverlist::kClosedStatus : serverlist::rowStatus(row),
                          role.record.getString("name"), row.get(serverlist::kSlotId));
        if (engine::Node* icon = item->getChildByName("node_icon")) {
            Value head = role.record;
            // A record without an avatar gets the head named by the CREATE_PLAYER_AVATAR setting,
            // at level 0 if the record has no level either.
            if (head.get("avatar").isNil()) {
                head = makeMap(
                    {{"avatar", easy::settingInForce("CREATE_PLAYER_AVATAR")},
                     {"level",
                      role.record.get("level").isNil() ? Value(0) : role.record.get("level")}});
            }
            if (Ref<engine::Widget> widget = uieasy::createPlayerHead(head)) icon->addChild(widget);
        }
        if (engine::Text* time = textNode(*item, "lab_time")) {
            std::string ago = uieasy::getTimeAgoStr(Value(role.timer), uieasy::JustNow::Yes);
            time->setString(ago.empty() ? "???" : ago);
        }
        auto* widget = dynamic_cast<engine::Widget*>(item.get());
        if (widget && !row.isNil()) {
            // The row may be the merged server's, so the role's own server id travels along; off
            // the merge channel extra stays nil.
            const Value extra = isMergeChannel() ? Value(serverId) : Value();
            widgetex::onClick2(*widget, [this, row, extra](const widgetex::ClickPayload&) {
                selectServer(row, extra);
            });
        }
        scRole_->addChild(item);
        items.push_back(item.get());
    }
    uieasy::ScrollArrangeParams arrange;
    arrange.node = scRole_;
    arrange.items = items;
    // Ten roles at four per line give lines of 4, 4 and 2.
    arrange.oneLine = kRolesPerLine;
    arrange.gap = kRoleGap;
    arrange.leftPadding = kRoleLeftMargin;
    arrange.changeSize = true;
    arrange.maxSize = scRole_->getContentSize();
    uieasy::arrangeItemsForScrollView(arrange);
}

void ServerListPage::setServerItemShow(engine::Node& item, const std::string& name, int64_t status,
                                       const std::string& roleName, const Value& rowId) {
    std::string shownName = name;
    int64_t shownStatus = status;
    // Only role items look for a merged server. If the row's id maps to one that serverListHash_
    // lists, that row's name and status replace the given ones; otherwise the given ones stay.
    // Without a role name, lab_role_name is left untouched.
    if (!roleName.empty()) {
        if (engine::Text* role = textNode(item, "lab_role_name")) role->setString(roleName);
        if (rowId.isNumber() && rowId.isIntegral()) {
            if (std::optional<int64_t> to = mergedId(rowId.asInt())) {
                const Value merged = serverListHash_.get(*to);
                if (!merged.isNil()) {
                    shownName = serverlist::rowName(merged);
                    shownStatus = serverlist::rowStatus(merged);
                }
            }
        }
    }
    if (engine::Text* label = textNode(item, "lab_name")) label->setString(shownName);
    if (auto* icon = dynamic_cast<engine::Sprite*>(item.getChildByName("spr_icon")))
        icon->setTexture(statusIcon(shownStatus));
}

void ServerListPage::selectServer(const Value& row, const Value& extra) {
    // A nil row, or one without a status, is ignored silently, as there is nothing to check.
    if (!row.isTable() || row.get(serverlist::kSlotStatus).isNil()) return;
    const int64_t status = serverlist::rowStatus(row);
    const std::optional<int64_t> id = serverlist::rowId(row);
    if (!app::IS_DEVELOPER) {
        if (status == 3 && (!id || !hasRoleServerId_.contains(*id))) {
            uieasy::showTip(langtool::getStr("server_status_3_tip"));
            return;
        }
        if (status == 4) {
            uieasy::showTip(langtool::getStr("server_status_4_tip"));
            return;
        }
        if (status == 6) {
            uieasy::showTip(langtool::formatStr("server_status_6_tip",
                                                row.getString(serverlist::kSlotOpenTime)));
            return;
        }
    }
    // onClose may drop the last other reference to the page, so this one keeps it alive until the
    // message is out.
    Ref<ViewBase> keep(this);
    onClose();
    message::postMessage("refreshLogin", row.get(serverlist::kSlotId),
                         row.get(serverlist::kSlotAddress), extra);
}
