// The team store against the test server in this process: what every dungeon type starts from
// and where its confirmed team goes, the peak arena's three teams, refused saves, and stored or
// server teams of the wrong shape.

#include "views/common/select_heros/select_heros_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "teams_fixture.h"
#include "utils_storage/user_data.h"
#include "views/common/select_heros/select_heros_battle.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kDeviceKey = "PVE_TEAM_77001";
constexpr const char* kWorldBossKey = "PVE_TEAM_77001_9";

class TeamStoreTest : public test::TeamsFixture {
protected:
    // The heroes of a team record, or of each of the three peak-arena teams, as text.
    static std::string heroesOf(const Value& team) {
        if (!team.get("heros").isNil() || !team.get(1).isTable())
            return jsonEncode(team.get("heros"));
        std::string out;
        for (int64_t i = 1; i <= 3; ++i)
            out += (i > 1 ? " " : "") + jsonEncode(team.get(i).get("heros"));
        return out;
    }
    static std::string stored(const char* key) {
        const Value v = userdata::getLocalData(key);
        return v.isNil() ? "nothing" : jsonEncode(v);
    }
    size_t setTeams() const {
        size_t n = 0;
        for (const std::string& a : sentActions())
            n += a == "team/setTeam";
        return n;
    }
};

// Dungeon types 0 to 13 and 100 to 105, each with and without fight: the starting team read, and
// where the confirmed team goes.
TEST_F(TeamStoreTest, EveryDungeonTypeReadsAndSavesWhereItsModeKeepsItsTeam) {
    startServer("saved.json");
    struct Mode {
        int64_t type;
        int64_t instanceId;
        // The starting heroes without and with fight.
        const char* readPlain;
        const char* readFight;
        // Where the team goes without and with fight: "device", "boss", "server <kind>" or
        // "nowhere".
        const char* savePlain;
        const char* saveFight;
    };
    const char* device = "[6,7]";
    const char* boss = "[10,13]";
    const char* none = "null";
    const char* peak = "[1,2] [3] [5,6]";
    const Mode modes[] = {
        {0, 101, none, device, "device", "device"},
        {1, 10101, none, device, "device", "device"},
        {2, 20101, none, device, "device", "device"},
        {3, 30101, none, device, "device", "device"},
        {4, 40101, none, device, "device", "device"},
        {5, 50101, none, device, "device", "device"},
        {6, 60101, none, device, "device", "device"},
        {7, 70101, none, device, "device", "device"},
        {8, 80101, none, device, "device", "device"},
        {9, 90000, boss, boss, "boss", "boss"},
        {10, 100101, none, device, "device", "device"},
        {11, 110101, none, device, "device", "device"},
        {12, 120100, none, device, "device", "device"},
        {13, 130101, none, device, "device", "device"},
        // The friendly duel and the official rank keep their teams on the server only.
        {100, 10085, "[7,1,5]", device, "server 3", "server 3"},
        // The arenas' attacks (with fight) take the shared device team.
        {101, 10086, "[3,2]", device, "server 1", "device"},
        {102, 10087, none, device, "server 2", "device"},
        {103, 10090, peak, peak, "nowhere", "nowhere"},
        // Kind 4's server team has heroes that are no list: it reads as empty.
        {104, 10091, none, device, "server 4", "server 4"},
        {105, 10092, none, device, "server 4", "server 4"},
    };
    for (const Mode& m : modes) {
        for (bool fight : {false, true}) {
            SCOPED_TRACE(std::to_string(m.type) + (fight ? " with fight" : " without fight"));
            userdata::setLocalData(kDeviceKey, test::json(R"({"name": "pve", "heros": [6, 7],
                "plan": [], "posIds": [7, 6]})"));
            userdata::setLocalData(kWorldBossKey,
                                   test::json(R"({"name": "pve", "heros": [10, 13]})"));
            std::optional<select_heros_data::TeamStore> store =
                select_heros_data::reset(Value(m.instanceId), fight);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->INCEnum(), m.type);
            EXPECT_EQ(store->fight(), fight);
            EXPECT_EQ(store->KEY_PV_X_TEAM(), m.type == 9 ? kWorldBossKey : kDeviceKey);
            const Value start = store->getSaveData();
            EXPECT_EQ(heroesOf(start), fight ? m.readFight : m.readPlain);

            const size_t before = setTeams();
            int done = 0;
            const Value team = test::json(R"({"name": "", "heros": [2, 5], "plan": [1],
                "extra": [], "reinforcements": [], "posIds": [5, 2]})");
            store->saveData(
                team, fight, [&] { ++done; }, ReplyOwner());
            test::pumpFrames(20);
            const std::string where = fight ? m.saveFight : m.savePlain;
            const std::string saved =
                R"({"name":"pve","heros":[2,5],"plan":[1],"extra":{},"reinforcements":{},"posIds":[5,2]})";
            if (where == "device" || where == "boss") {
                EXPECT_EQ(stored(where == "boss" ? kWorldBossKey : kDeviceKey), saved);
                EXPECT_EQ(setTeams(), before);
                EXPECT_EQ(done, 1);
            } else if (where == "nowhere") {
                EXPECT_EQ(setTeams(), before);
                EXPECT_EQ(done, 0);
                EXPECT_EQ(stored(kDeviceKey),
                          R"({"name":"pve","heros":[6,7],"plan":{},"posIds":[7,6]})");
            } else {
                ASSERT_EQ(setTeams(), before + 1);
                const Value sent = lastSent("team/setTeam");
                EXPECT_EQ(sent.get("teamType"), Value(std::stoll(where.substr(7))));
                // The heroes go in position order.
                EXPECT_EQ(jsonEncode(sent.get("heros")), "[5,2]");
                EXPECT_EQ(jsonEncode(sent.get("plan")), "[1]");
                EXPECT_EQ(done, 1);
                EXPECT_EQ(stored(kDeviceKey),
                          R"({"name":"pve","heros":[6,7],"plan":{},"posIds":[7,6]})");
            }
        }
    }
}

TEST_F(TeamStoreTest, AnArenaAttackWithAnEmptyDeviceTeamStartsFromTheServerTeam) {
    std::optional<select_heros_data::TeamStore> store =
        select_heros_data::reset(Value(10086), true);
    ASSERT_TRUE(store);
    EXPECT_EQ(heroesOf(store->getSaveData()), "[3,2]");
    EXPECT_EQ(jsonEncode(store->getSaveData().get("plan")), "[1]");
    // The empty record when nothing is stored.
    EXPECT_EQ(jsonEncode(store->getLocalData()), R"({"name":"","heros":{},"extra":{},"plan":{}})");
    userdata::setLocalData(kDeviceKey, test::json(R"({"name": "pve", "heros": [], "plan": []})"));
    EXPECT_EQ(heroesOf(store->getSaveData()), "[3,2]");
    userdata::setLocalData(kDeviceKey, test::json(R"({"name": "pve", "heros": [13], "plan": []})"));
    EXPECT_EQ(heroesOf(store->getSaveData()), "[13]");
    // The world boss reads its own key even without fight.
    userdata::setLocalData(kWorldBossKey, test::json(R"({"name": "pve", "heros": [15]})"));
    EXPECT_EQ(heroesOf(select_heros_data::reset(Value(90000), false)->getSaveData()), "[15]");
}

// A refused save runs no done; the shared error panel shows the server's message.
TEST_F(TeamStoreTest, ARefusedSaveRunsNoDone) {
    startServer("refused.json");
    std::optional<select_heros_data::TeamStore> store =
        select_heros_data::reset(Value(10086), false);
    ASSERT_TRUE(store);
    int done = 0;
    store->saveData(
        test::json(R"({"heros": [1], "posIds": [1]})"), false, [&] { ++done; }, ReplyOwner());
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() > 0; }, kWatchdogFrames));
    EXPECT_EQ(ui_->lastPanelText(), "The server could not do that (error 21).");
    EXPECT_EQ(done, 0);
    EXPECT_THAT(sentActions(), ElementsAre("team/setTeam"));
}

// What the store does not send: a team without heroes, a mode without a kind; and a done whose
// owner is gone does not run.
TEST_F(TeamStoreTest, SavesThatAreNotSentAndRepliesWhoseOwnerIsGone) {
    startServer("saved.json");
    int done = 0;
    auto count = [&] { ++done; };
    std::optional<select_heros_data::TeamStore> pvp = select_heros_data::reset(Value(10086), false);
    std::optional<select_heros_data::TeamStore> dungeon =
        select_heros_data::reset(Value(10101), false);
    test::LogCapture log;
    pvp->saveToServer(test::json(R"({"name": "x", "plan": [1]})"), count, ReplyOwner());
    dungeon->saveToServer(test::json(R"({"heros": [1]})"), count, ReplyOwner());
    pvp->saveToServer2(test::json(R"({"1": {"heros": [1]}})"), count, ReplyOwner());
    test::pumpFrames(20);
    EXPECT_THAT(sentActions(), IsEmpty());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(log.contains("the team has no heroes"));
    EXPECT_TRUE(log.contains("the mode keeps no server team"));

    Ref<ViewBase> owner = ui_->stackUI("test.plain");
    pvp->saveToServer(test::json(R"({"heros": [1]})"), count, ReplyOwner(owner.get()));
    owner->onClose();
    owner.reset();
    test::pumpFrames(20);
    EXPECT_THAT(sentActions(), ElementsAre("team/setTeam"));
    EXPECT_EQ(done, 0);

    EXPECT_FALSE(select_heros_data::reset(Value(999999), true));
    EXPECT_TRUE(log.contains("instance 999999 has no row"));
}

// The peak arena's three teams: sent only when all three are there, then
// "MsgResetTeamsDefenceCards" and done; a refusal posts nothing and runs no done.
class PeakTeamsSave : public TeamStoreTest {
protected:
    void saveThree(bool accepted) {
        struct Posts {
            int count = 0;
            ~Posts() { message::unRegTargetMessages(this); }
        } posts;
        message::regMessage(select_heros_battle::kMsgResetTeamsDefenceCards, &posts,
                            [](Posts& self, std::string_view, Args) { ++self.count; });
        std::optional<select_heros_data::TeamStore> store =
            select_heros_data::reset(Value(10090), false);
        ASSERT_TRUE(store);
        int done = 0;
        test::LogCapture log;
        store->saveToServer2(
            test::json(R"({"1": {"heros": [1, 2], "plan": [1]},
                                             "2": {"heros": [3], "plan": []}})"),
            [&] { ++done; }, ReplyOwner());
        test::pumpFrames(10);
        EXPECT_THAT(sentActions(), IsEmpty());
        EXPECT_TRUE(log.contains("team 3 is missing"));

        Value teams = makeTable();
        teams.set("1", test::json(R"({"heros": [1, 2], "plan": [1]})"));
        teams.set("2", test::json(R"({"heros": [3], "plan": []})"));
        teams.set("3", test::json(R"({"heros": [5, 6]})"));
        store->saveToServer2(
            teams, [&] { ++done; }, ReplyOwner());
        test::pumpFrames(30);
        ASSERT_THAT(sentActions(), ElementsAre("teamGroup/setTeam"));
        const Value sent = lastSent("teamGroup/setTeam");
        EXPECT_EQ(sent.get("teamType"), Value(6));
        EXPECT_EQ(jsonEncode(sent.get("teams")),
                  R"({"1":{"heros":[1,2],"plan":[1]},"2":{"heros":[3],"plan":{}},)"
                  R"("3":{"heros":[5,6],"plan":{}}})");
        EXPECT_EQ(posts.count, accepted ? 1 : 0);
        EXPECT_EQ(done, accepted ? 1 : 0);
        if (!accepted) {
            EXPECT_EQ(ui_->lastPanelText(), "The server could not do that (error 21).");
        }
    }
};

TEST_F(PeakTeamsSave, AllThreeGoTogetherThenTheArenaHears) {
    startServer("saved.json");
    saveThree(true);
}

TEST_F(PeakTeamsSave, ARefusalPostsNothing) {
    startServer("refused.json");
    saveThree(false);
}

// Server teams with members of the wrong kind read as empty records; the peak arena's teams as
// empty teams.
TEST_F(TeamStoreTest, ServerTeamsOfTheWrongShapeReadAsEmpty) {
    struct Case {
        const char* name;
        int64_t instanceId;
        const char* data;
        const char* read;
    };
    const Case cases[] = {
        {"heros a text", 10086, R"({"3": {"2": {"1": {"heros": "x", "plan": []}}}})", "{}"},
        {"a hero id a text", 10086, R"({"3": {"2": {"1": {"heros": [1, "y"], "plan": []}}}})",
         "{}"},
        {"plan a number", 10086, R"({"3": {"2": {"1": {"heros": [1], "plan": 2}}}})", "{}"},
        {"the team a number", 10086, R"({"3": {"2": {"1": 5}}})", "{}"},
        {"no plan", 10086, R"({"3": {"2": {"1": {"heros": [2]}}}})", R"({"heros":[2],"plan":{}})"},
        {"a peak team a text", 10090,
         R"({"3": {"52": {"6": {"teams": {"1": "x", "2": {"heros": [3]}}}}}})",
         R"([{},{"heros":[3],"plan":{}}])"},
        {"the peak teams a list of texts", 10090, R"({"3": {"52": {"6": {"teams": "x"}}}})", "{}"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh model for each case: the merge adds members, it does not take them away.
        model_.reset();
        model_ = makeGameModel();
        syncModelFromServer(player_.deepCopy(), false);
        sync(std::string(R"({"autoStore": )") + k.data + "}");
        test::LogCapture log;
        const Value read = select_heros_data::reset(Value(k.instanceId), false)->getServerData();
        EXPECT_EQ(jsonEncode(read), k.read);
        if (std::string(k.name) != "no plan") {
            EXPECT_TRUE(log.contains("read"));
        }
    }
}

// A stored device team that does not read starts as the empty record, and the next save
// replaces it.
TEST_F(TeamStoreTest, AStoredTeamThatDoesNotReadIsReplacedAtTheNextSave) {
    for (const char* raw : {"{not json", R"("text")", R"({"heros": [1, 2.5]})"}) {
        SCOPED_TRACE(raw);
        engine::KeyValueStore::shared().set(kDeviceKey, raw);
        std::optional<select_heros_data::TeamStore> store =
            select_heros_data::reset(Value(10101), true);
        test::LogCapture log;
        EXPECT_EQ(jsonEncode(store->getLocalData()),
                  R"({"name":"","heros":{},"extra":{},"plan":{}})");
        EXPECT_FALSE(log.lines().empty());
        // A dungeon keeps no server team: the choice starts empty.
        EXPECT_EQ(jsonEncode(store->getSaveData()), "{}");
        int done = 0;
        store->saveData(
            test::json(R"({"heros": [3], "plan": []})"), true, [&] { ++done; }, ReplyOwner());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(stored(kDeviceKey), R"({"heros":[3],"plan":{},"name":"pve"})");
    }
}

// The preset messages' arguments: read when they have their kinds, else nothing (logged).
TEST_F(TeamStoreTest, PresetMessagesOfTheWrongKindChangeNothing) {
    using select_heros::getKey;
    struct Case {
        const char* name;
        std::vector<Value> args;
        bool read;
    };
    const Case cases[] = {
        {"heroes, a trick and extras", {test::json("[7, 2]"), Value(1), test::json("[3]")}, true},
        {"no trick", {test::json("[7]"), Value(), makeTable()}, true},
        {"nothing at all", {}, true},
        {"heroes a text", {Value("7,2"), Value(1), makeTable()}, false},
        {"a hero id a text", {test::json(R"([7, "2"])"), Value(), makeTable()}, false},
        {"a trick a text", {test::json("[7]"), Value("1"), makeTable()}, false},
        {"extras a number", {test::json("[7]"), Value(), Value(3)}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::LogCapture log;
        std::optional<select_heros_data::PresetChoice> choice =
            select_heros_data::readPresetMessage("use_pre_set_team", k.args);
        EXPECT_EQ(choice.has_value(), k.read);
        EXPECT_EQ(log.contains("use_pre_set_team with heroes"), !k.read);
    }
    std::optional<select_heros_data::PresetChoice> choice = select_heros_data::readPresetMessage(
        "edit_pre_set_team",
        std::vector<Value>{test::json("[7, 2, 65000]"), Value(1), test::json("[3]")});
    ASSERT_TRUE(choice);
    // An id without a card row has no key.
    EXPECT_EQ(choice->heros, (select_heros::KeyList{getKey(7, 1), getKey(2, 3)}));
    EXPECT_EQ(jsonEncode(choice->plan), "[1]");
    EXPECT_EQ(choice->extra, (select_heros::KeyList{getKey(3, 2)}));

    EXPECT_EQ(select_heros_data::readPresetName(std::vector<Value>{Value("Aces")}), "Aces");
    test::LogCapture log;
    EXPECT_FALSE(select_heros_data::readPresetName(std::vector<Value>{Value(3)}));
    EXPECT_FALSE(select_heros_data::readPresetName({}));
    EXPECT_TRUE(log.contains("saves nothing"));
}

}  // namespace
