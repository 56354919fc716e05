#pragma once
// ServerListPage ("login.servers"): the page on which the player picks another game server. It
// reads the list the login screen holds (app::SERVER_LIST) and the account's roles
// (`recordPlayer`) once, at creation:
// - the group list on the left: the role tab (group 0) first, then the groups of ten offered
//   rows from the newest down; the page opens on the role tab when the account has roles, else
//   on the newest group;
// - a group shows its rows in the ten slots of panel_servers; the role tab lists the ten most
//   recent roles with their head, server and last login time in sc_role;
// - picking a row checks its status (3 without a role, 4 and 6 are refused with their tips,
//   unless the account is a developer's), then closes the page and posts "refreshLogin" with the
//   row's id, address and the merge channel's extra value.
// A tap outside the page closes it.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "utils/easy/server_list.h"

namespace engine {
class ListView;
class Node;
class ScrollView;
class Widget;
}  // namespace engine

class ServerListPage final : public ViewBase {
public:
    static constexpr ResourceFile<ServerListPage> RESOURCE_FILENAME{"ui_login_fwq"};
    static constexpr size_t kSlots = 10;
    static constexpr size_t kMaxRoles = 10;

    void bindNodes() override;
    void onCreate(Args args) override;

    void initData();
    void initServerlist();
    void selectGroup(size_t group);
    void selectGroup0();
    // Checks the row's status and, when it may be picked, closes the page and posts
    // "refreshLogin".
    void selectServer(const Value& row, const Value& extra = Value());
    void setServerItemShow(engine::Node& item, const std::string& name, int64_t status,
                           const std::string& roleName, const Value& rowId);
    std::pair<size_t, size_t> getServersInGroupId(size_t group) const;
    // The rows the role list looks its servers up in: without an own SDK only those at the
    // address of the last login (else the current server's), otherwise all.
    Value getLocalServerList() const;

    size_t totalServerNum() const { return sortedServerLists_.size(); }
    size_t groupNum() const { return groupNum_; }
    size_t selectedGroup() const { return selectedGroup_; }
    bool hasRole() const { return !hasRoleTb_.empty(); }
    const std::vector<serverlist::Role>& hasRoleTb() const { return hasRoleTb_; }
    const std::vector<Value>& sortedServerLists() const { return sortedServerLists_; }

private:
    Ref<engine::Node> cloneTemplate(engine::Node& from);

    engine::ListView* scLiebiao_ = nullptr;
    engine::Widget* itemFenzu_ = nullptr;
    engine::Node* panelServers_ = nullptr;
    engine::ScrollView* scRole_ = nullptr;
    engine::Widget* itemFwq_ = nullptr;
    engine::Widget* itemFwqRole_ = nullptr;
    std::vector<engine::Node*> slots_;

    std::vector<serverlist::Role> hasRoleTb_;
    std::set<int64_t> hasRoleServerId_;
    size_t groupNum_ = 0;
    Value serverListHash_;
    std::vector<Value> sortedServerLists_;
    std::map<size_t, engine::Widget*> mGroupButtons_;
    size_t selectedGroup_ = 0;
};
