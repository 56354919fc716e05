// The server page "login.servers" over a plain root: the groups of ten, the rows a player is
// offered, the role tab and the status checks of a pick.

#include "views/login/server_list_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "login_fixture.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// SetUp stores this as "server_ip" and rows() gives it to every row, so a test that wants a server
// at another address has to build that row by hand.
constexpr const char* kHost = "10.0.0.1:9000";

// Tests fill app::SERVER_LIST, and roles() where needed, before they call open(). The label, slot
// and role helpers read through page_, so they need open() to have run. A pick is observed from
// outside the page, through the "refreshLogin" messages gathered in refreshed_.
class ServerPage : public test::LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        ui_->switchUI("test.plain");
        // Under this channel the page shows the rows in reverse; the test that wants them sorted
        // by server id overwrites it before open().
        app::CHANNEL = "test_channel";
        userdata::setLocalData("server_ip", Value(kHost));
        // The arguments are copied into a vector of their own, so a test can examine them after
        // the message call has returned. Passing this as the target lets TearDown remove the
        // handler again.
        message::regMessage(
            "refreshLogin", this, [](ServerPage& self, std::string_view, Args args) {
                self.refreshed_.push_back(std::vector<Value>(args.begin(), args.end()));
            });
    }
    void TearDown() override {
        // The handler works on this fixture object, so it has to go before the object does; a
        // later "refreshLogin" would otherwise reach a destroyed fixture.
        message::unRegTargetMessages(this);
        LoginFixture::TearDown();
    }

    // Rows of ids 1 to n at kHost, status 1 unless the map says otherwise.
    static Value rows(int n, std::map<int, int> statuses = {}) {
        Value list = makeTable();
        for (int id = 1; id <= n; ++id) {
            auto it = statuses.find(id);
            // The id doubles as the list position, which keeps the list contiguous from 1. With
            // statuses {{2, 5}}, row 2 gets status 5 and the others get 1.
            list.set(id, test::serverRow(id, it == statuses.end() ? 1 : it->second, kHost));
        }
        return list;
    }
    // Role records of player ids on servers, with their last login times (-1: none).
    void roles(std::vector<std::tuple<int64_t, int64_t, std::string>> entries) {
        // Records are keyed by player id, and the digits above the last five give the server:
        // 200001 is a role on server 2, 400123 one on server 4.
        Value record = makeTable();
        for (const auto& [playerId, timer, name] : entries) {
            Value role = makeMap({{"name", Value(name)}, {"level", 12}});
            // A negative time leaves the field out altogether instead of storing -1, which gives
            // the page a record with no "timer".
            if (timer >= 0) role.set("timer", timer);
            record.set(playerId, role);
        }
        account_->set("recordPlayer", record);
    }
    ServerListPage& open() {
        page_ =
            Ref<ServerListPage>(dynamic_cast<ServerListPage*>(ui_->stackUI("login.servers").get()));
        EXPECT_TRUE(page_);
        test::pumpFrames(30);
        return *page_;
    }
    // The labels of the group buttons, in list order.
    std::vector<std::string> groupLabels() const {
        // The role tab comes first, then the groups from the highest number down, so with n groups
        // the button of group g is at index n - g + 1.
        std::vector<std::string> out;
        auto* list =
            dynamic_cast<engine::ListView*>(findNamed(*page_->getResourceNode(), "sc_liebiao"));
        for (engine::Widget* item : list->getItems())
            out.push_back(dynamic_cast<engine::Text*>(findNamed(*item, "lab_name"))->getString());
        return out;
    }
    // The names shown in the server slots of the open group (hidden slots left out).
    std::vector<std::string> slotNames() const {
        std::vector<std::string> out;
        // Slot nodes are numbered from 1, hence the inclusive upper bound.
        for (size_t i = 1; i <= ServerListPage::kSlots; ++i) {
            engine::Node* slot =
                findNamed(*page_->getResourceNode(), "node_server_" + std::to_string(i));
            if (!slot->isVisible() || slot->getChildren().empty()) continue;
            out.push_back(dynamic_cast<engine::Text*>(findNamed(*slot, "lab_name"))->getString());
        }
        return out;
    }
    // Returns null for a slot without an item. Unlike slotNames() it does not look at visibility,
    // so an item in a hidden slot is returned too.
    engine::Node* slotItem(size_t i) const {
        engine::Node* slot =
            findNamed(*page_->getResourceNode(), "node_server_" + std::to_string(i));
        return slot->getChildren().empty() ? nullptr : slot->getChildren().front().get();
    }
    // The pointers are borrowed from the scroll view's children and hold only as long as those
    // items stay in place.
    std::vector<engine::Node*> roleItems() const {
        std::vector<engine::Node*> out;
        auto* scroll =
            dynamic_cast<engine::ScrollView*>(findNamed(*page_->getResourceNode(), "sc_role"));
        for (const Ref<engine::Node>& item : scroll->getChildren())
            out.push_back(item.get());
        return out;
    }

    Ref<ServerListPage> page_;
    // One entry per "refreshLogin" message: element 0 is the server id, element 1 its address.
    std::vector<std::vector<Value>> refreshed_;
};

TEST_F(ServerPage, TwentyThreeRowsGiveThreeGroupsUnderTheRoleTab) {
    app::SERVER_LIST = rows(23);
    ServerListPage& page = open();
    EXPECT_EQ(page.totalServerNum(), 23u);
    EXPECT_EQ(page.groupNum(), 3u);
    EXPECT_THAT(groupLabels(),
                ElementsAre("My roles", "Servers 21-23", "Servers 11-20", "Servers 1-10"));
    // Without roles the page opens on the newest group; on the shipped channel the rows come
    // in reverse order as received.
    EXPECT_EQ(page.selectedGroup(), 3u);
    // Groups are cut from the reversed list, so 23 rows give S23 to S14 in group 1, S13 to S4 in
    // group 2 and the remaining S3 to S1 in group 3.
    EXPECT_THAT(slotNames(), ElementsAre("S3", "S2", "S1"));
    page.selectGroup(1);
    EXPECT_THAT(slotNames(),
                ElementsAre("S23", "S22", "S21", "S20", "S19", "S18", "S17", "S16", "S15", "S14"));
    EXPECT_EQ(slotItem(10) != nullptr, true);
}

TEST_F(ServerPage, AnotherChannelSortsTheListItselfByServerId) {
    app::CHANNEL = "vosk";
    Value list = makeList({test::serverRow(12, 1, kHost), test::serverRow(3, 1, kHost),
                           test::serverRow(7, 1, kHost)});
    app::SERVER_LIST = list;
    open();
    EXPECT_THAT(slotNames(), ElementsAre("S3", "S7", "S12"));
    // The sort changes the global list itself, not just what is shown: field 6, the server id, now
    // reads 3 in first place and 12 in last.
    EXPECT_EQ(app::SERVER_LIST.get(1).get(6), Value(3));
    EXPECT_EQ(app::SERVER_LIST.get(3).get(6), Value(12));
}

TEST_F(ServerPage, HiddenStatusesAreOfferedToADeveloperOnly) {
    app::SERVER_LIST = rows(6, {{2, 5}, {4, 7}, {5, 8}});
    open();
    // Ids 2, 4 and 5 carry the statuses 5, 7 and 8, which leaves three of the six rows.
    EXPECT_EQ(page_->totalServerNum(), 3u);
    EXPECT_THAT(slotNames(), ElementsAre("S6", "S3", "S1"));
    page_->onClose();

    app::IS_DEVELOPER = true;
    open();
    EXPECT_EQ(page_->totalServerNum(), 6u);
    EXPECT_THAT(slotNames(), ElementsAre("S6", "S5", "S4", "S3", "S2", "S1"));
    // The flag is a global that outlives the test object, so it is put back by hand.
    app::IS_DEVELOPER = false;
}

TEST_F(ServerPage, TheRoleTabListsTheTenMostRecentRoles) {
    // A role record without a head shows the head of new roles.
    Value store = tsv::store().deepCopy();
    // The change is made on a deep copy, which leaves the current store untouched until setStore()
    // swaps the new one in ahead of open().
    store.get("common").set("config",
                            makeMap({{"CREATE_PLAYER_AVATAR", makeMap({{"val", 100001}})}}));
    tsv::setStore(store);
    app::SERVER_LIST = rows(3);
    std::vector<std::tuple<int64_t, int64_t, std::string>> entries;
    for (int i = 1; i <= 12; ++i)
        entries.emplace_back(100000 + i, 1000 + i, "role" + std::to_string(i));
    // A role without a time counts as the oldest.
    entries.emplace_back(300000, -1, "timeless");
    roles(entries);
    ServerListPage& page = open();
    // Group 0 is the role tab, where the page opens once the player has roles.
    EXPECT_EQ(page.selectedGroup(), 0u);
    // The limit of ten applies to the items drawn, not to this table: it holds all 13 roles, while
    // the tab shows times 1012 down to 1003.
    ASSERT_EQ(page.hasRoleTb().size(), 13u);
    EXPECT_EQ(page.hasRoleTb().back().playerId, 300000);
    std::vector<engine::Node*> items = roleItems();
    ASSERT_EQ(items.size(), 10u);
    std::vector<std::string> names;
    for (engine::Node* item : items)
        names.push_back(
            dynamic_cast<engine::Text*>(findNamed(*item, "lab_role_name"))->getString());
    EXPECT_THAT(names, ElementsAre("role12", "role11", "role10", "role9", "role8", "role7", "role6",
                                   "role5", "role4", "role3"));
    // Each shows its server's name and a head.
    EXPECT_EQ(dynamic_cast<engine::Text*>(findNamed(*items[0], "lab_name"))->getString(), "S1");
    EXPECT_FALSE(findNamed(*items[0], "node_icon")->getChildren().empty());
    EXPECT_NE(dynamic_cast<engine::Text*>(findNamed(*items[0], "lab_time"))->getString(), "");
}

TEST_F(ServerPage, ARoleOnAServerAtAnotherAddressShowsNoServerAndCannotBeTapped) {
    app::SERVER_LIST =
        makeList({test::serverRow(1, 1, kHost), test::serverRow(2, 1, "10.9.9.9:1")});
    // The later time, 50 against 40, puts "far" at items[0] and "near" at items[1].
    roles({{200001, 50, "far"}, {100001, 40, "near"}});
    open();
    std::vector<engine::Node*> items = roleItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(dynamic_cast<engine::Text*>(findNamed(*items[0], "lab_name"))->getString(), "");
    test::pumpFrames(30);
    tapNode(items[0]);
    test::pumpFrames(2);
    EXPECT_TRUE(refreshed_.empty());
    // The same kind of tap on the reachable role does send a message, which shows that the silence
    // above comes from the role and not from a tap that missed.
    tapNode(items[1]);
    ASSERT_EQ(refreshed_.size(), 1u);
    EXPECT_EQ(refreshed_[0][0], Value(1));
    EXPECT_EQ(refreshed_[0][1], Value(kHost));
}

// What a pick of each status does: refused with its tip, or the page closes and names the row.
struct PickCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of characters
    // valid in an identifier.
    const char* name;
    int status;
    bool hasRole;
    bool developer;
    const char* tip;  // nullptr: the pick goes through
};

class ServerPick : public ServerPage, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ServerPick, ChecksTheStatus) {
    const PickCase& c = GetParam();
    app::IS_DEVELOPER = c.developer;
    Value row = test::serverRow(4, c.status, kHost);
    app::SERVER_LIST = makeList({row});
    if (c.hasRole) roles({{400123, 10, "here"}});
    ServerListPage& page = open();
    test::LogCapture log;
    // The row is handed over directly instead of being tapped, so a status that gets no slot for
    // an ordinary player, such as 7, can be tried as well.
    page.selectServer(row);
    if (c.tip) {
        EXPECT_TRUE(log.contains(std::string("[tip] ") + c.tip));
        EXPECT_TRUE(refreshed_.empty());
        EXPECT_TRUE(stacked("login.servers"));
    } else {
        // An ASSERT, because the lines below index the first message and must not run without one.
        ASSERT_EQ(refreshed_.size(), 1u);
        EXPECT_EQ(refreshed_[0][0], Value(4));
        EXPECT_EQ(refreshed_[0][1], Value(kHost));
        EXPECT_FALSE(stacked("login.servers"));
    }
    app::IS_DEVELOPER = false;
}

// Status 3 depends on having a role, 4 and 6 on the developer flag; 1, 2 and 7 pass with neither.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ServerPick,
    ::testing::Values(PickCase{"Smooth", 1, false, false, nullptr},
                      PickCase{"Busy", 2, false, false, nullptr},
                      PickCase{"RolesOnlyWithout", 3, false, false,
                               "This server takes only players who have a role on it."},
                      PickCase{"RolesOnlyWith", 3, true, false, nullptr},
                      PickCase{"Closed", 4, false, false, "This server is under maintenance."},
                      PickCase{"NotOpen", 6, false, false,
                               "This server opens at 2030-01-01 10:00."},
                      PickCase{"HiddenPickedByCode", 7, false, false, nullptr},
                      PickCase{"ClosedForADeveloper", 4, false, true, nullptr},
                      PickCase{"NotOpenForADeveloper", 6, false, true, nullptr}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

TEST_F(ServerPage, AGroupButtonShowsItsRowsAndMarksItself) {
    app::SERVER_LIST = rows(12);
    ServerListPage& page = open();
    auto* list = dynamic_cast<engine::ListView*>(findNamed(*page.getResourceNode(), "sc_liebiao"));
    ASSERT_EQ(list->getItems().size(), 3u);
    // Twelve rows make two groups, so behind the role tab index 1 is group 2 and index 2 is group
    // 1.
    engine::Widget* first = list->getItems()[2];
    tapNode(first);
    EXPECT_EQ(page.selectedGroup(), 1u);
    // The open group's button is marked by being disabled, while the others stay enabled.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(list->getItems()[1]->isEnabled());
    EXPECT_EQ(slotNames().size(), 10u);
    // A tap on a row picks it.
    tapNode(slotItem(1));
    ASSERT_EQ(refreshed_.size(), 1u);
    // Group 1 starts at the end of the received list, so its first slot holds server 12.
    EXPECT_EQ(refreshed_[0][0], Value(12));
}

}  // namespace
