/*
 * Pins how server list data from outside is read, chosen from and laid out in pages. Text bodies
 * go through readListFile, readCoopList or decodeMemo, which turn malformed input into empty
 * lists, defaults or no value. The rows that pass then feed chooseCurrentServer and offeredRows,
 * so those tests build their input with readServerRows and compare ids or row positions. Positions
 * in a row table count from 1. The tests share no state; the small helpers build rows as JSON text
 * and read their ids back.
 */
#include "utils/easy/server_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace {

// A text that fails to decode marks the test as failed but lets it go on with a nil value, so the
// later checks still report.
Value json(const std::string& text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// The ids of rows, in order.
std::vector<int64_t> ids(const Value& rows) {
    std::vector<int64_t> out;
    // A row without a readable id shows up as -1 instead of vanishing, so a wrong row can't hide
    // behind a list that is merely shorter.
    rows.asTable().forEachIndex(
        [&](int64_t, const Value& row) { out.push_back(serverlist::rowId(row).value_or(-1)); });
    return out;
}
std::vector<int64_t> ids(const std::vector<Value>& rows) {
    std::vector<int64_t> out;
    for (const Value& row : rows)
        out.push_back(serverlist::rowId(row).value_or(-1));
    return out;
}

// A row of id, status and address.
std::string row(int id, const std::string& status, const std::string& address = "10.0.0.1:9000") {
    return "[0, \"S" + std::to_string(id) + "\", \"" + address + "\", " + status + ", 0, " +
           std::to_string(id) + ", \"10:00\"]";
}

TEST(HostCheck, RefusesWhatIsNoHostAndPort) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // The port is optional, but once a colon is there it must be plain digits from 1 to 65535. The
    // twenty-digit port guards against overflow while parsing, and "host:+80" against a number
    // parser that accepts a sign.
    const Case cases[] = {
        {"127.0.0.1:8080", true},
        {"game-1.example.org", true},
        {"localhost:1", true},
        {"host:65535", true},
        {"evil/x?", false},
        {"user@host", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:99999999999999999999", false},
        {"a..b", false},
        {"", false},
        {".host", false},
        {"host.", false},
        {"host:", false},
        {":80", false},
        {"host:80:81", false},
        {"host:+80", false},
        {"http://host", false},
        {"host name", false},
        {"host\n", false},
        {"h\xc3\xa9st", false},
        {"[::1]:80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(serverlist::isHostPort(c.address), c.accepted);
    }
    // A label between dots may have 63 characters but not 64.
    EXPECT_TRUE(serverlist::isHostPort(std::string(63, 'a') + ".b"));
    EXPECT_FALSE(serverlist::isHostPort(std::string(64, 'a') + ".b"));
    std::string longHost;
    for (int i = 0; i < 64; ++i)
        longHost += "abc.";
    // Every label here is short, so the refusal comes from the total length: 64 times 4 characters
    // plus one is 257.
    EXPECT_FALSE(serverlist::isHostPort(longHost + "d"));
}

TEST(ServerListFile, KeepsTheRowsThatPassTheRules) {
    // Mixes three good rows with entries that must drop out one by one: a text, an empty list, a
    // bad address, the ids 4.5 and "5", and an address that is a number. One bad entry must not
    // cost the rest of the list.
    const serverlist::ListFile file =
        serverlist::readListFile("[" + row(1, "1") + ", \"text\", [], " + row(2, "\"busy\"") +
                                 ", " + row(3, "2", "evil/x?") +
                                 ", [0, \"S\", \"10.0.0.1\", 1, 0, 4.5], [0, \"S\", \"10.0.0.1\", "
                                 "1, 0, \"5\"], " +
                                 row(6, "7", "host.example:80") + ", [0, \"S\", 12, 1, 0, 7]]");
    // The kept rows close up without gaps, so get(3) below is the row of id 6, not the third entry
    // of the input.
    ASSERT_EQ(file.kind, serverlist::ListFile::Kind::Rows);
    EXPECT_EQ(ids(file.rows), (std::vector<int64_t>{1, 2, 6}));
    // A status of another kind counts as closed.
    EXPECT_EQ(file.rows.get(2).get(serverlist::kSlotStatus), Value(serverlist::kClosedStatus));
    EXPECT_EQ(serverlist::rowStatus(file.rows.get(3)), 7);
    EXPECT_EQ(serverlist::rowName(file.rows.get(1)), "S1");
    EXPECT_EQ(serverlist::rowAddress(file.rows.get(3)), "host.example:80");
}

TEST(ServerListFile, ABodyOfAnotherFormIsAnEmptyListAndAUrlIsChecked) {
    struct Case {
        const char* body;
        serverlist::ListFile::Kind kind;
        const char* url;
    };
    using Kind = serverlist::ListFile::Kind;
    // Without a "url" member the result is of kind Rows, even for text that isn't JSON. A "url"
    // that is present but not a plain host and port gives BadUrl, and the refused text is not
    // passed on in the url field.
    const Case cases[] = {
        {"not json", Kind::Rows, ""},
        {"", Kind::Rows, ""},
        {"42", Kind::Rows, ""},
        {"\"rows\"", Kind::Rows, ""},
        {"{}", Kind::Rows, ""},
        {"{\"servers\": []}", Kind::Rows, ""},
        {"{\"url\": \"10.1.2.3:7000\"}", Kind::Url, "10.1.2.3:7000"},
        {"{\"url\": \"10.1.2.3:7000/x?y\"}", Kind::BadUrl, ""},
        {"{\"url\": 7000}", Kind::BadUrl, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const serverlist::ListFile file = serverlist::readListFile(c.body);
        EXPECT_EQ(file.kind, c.kind);
        EXPECT_EQ(file.url, c.url);
        if (c.kind == Kind::Rows) {
            // Stops the test here if rows is no table, because the next line reads it as one.
            ASSERT_TRUE(file.rows.isTable());
            EXPECT_TRUE(file.rows.asTable().empty());
        }
    }
}

TEST(CoopList, MembersOfTheWrongKindTakeTheirDefaults) {
    // The key "merageServerIds" must keep this spelling, since the reader looks it up by exactly
    // this text.
    const serverlist::CoopList good = serverlist::readCoopList(
        json(R"({"isDeveloper": true, "merageServerIds": {"3": 1}, "serverListData": [)" +
             row(3, "1") + R"(], "loginBulletin": {"title": "T"}})"));
    EXPECT_TRUE(good.isDeveloper);
    EXPECT_EQ(good.mergeIds.get("3"), Value(1));
    EXPECT_EQ(ids(good.rows), (std::vector<int64_t>{3}));
    EXPECT_EQ(good.bulletin.getString("title"), "T");

    const serverlist::CoopList bad = serverlist::readCoopList(json(
        R"({"isDeveloper": 1, "merageServerIds": 5, "serverListData": {"a": 1},
            "loginBulletin": "today"})"));
    // The number 1 does not count as true; the flag needs a real boolean.
    EXPECT_FALSE(bad.isDeveloper);
    ASSERT_TRUE(bad.mergeIds.isTable());
    EXPECT_TRUE(bad.mergeIds.asTable().empty());
    EXPECT_TRUE(bad.rows.asTable().empty());
    // A bulletin of the wrong kind becomes nil, while the merge ids and the rows become empty
    // tables that can still be walked.
    EXPECT_TRUE(bad.bulletin.isNil());

    const serverlist::CoopList none = serverlist::readCoopList(Value());
    EXPECT_FALSE(none.isDeveloper);
    EXPECT_TRUE(none.rows.asTable().empty());
}

TEST(Memo, ReadsNumbersAtEveryDepthAndRefusesWhatIsNoRecord) {
    std::optional<Value> memo =
        serverlist::decodeMemo(R"({"title": "News", "id": "7", "list": {"2": ["3", "x"]}})");
    // Number texts turn into numbers both as values and as keys: "7" reads as 7, and the key "2"
    // is found with get(2). "x" stays text.
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->get("title"), Value("News"));
    EXPECT_EQ(memo->get("id"), Value(7));
    EXPECT_EQ(memo->get("list").get(2).get(1), Value(3));
    EXPECT_EQ(memo->get("list").get(2).get(2), Value("x"));
    // The quoted "news" and 12 are valid JSON, yet refused because a memo has to be an object.
    for (const char* body : {"", "news", "\"news\"", "12", "{broken"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(serverlist::decodeMemo(body));
    }
}

TEST(ServerChoice, FollowsTheRememberedServerThenTheSdkRuleThenTheFirstRow) {
    // Rows 3 and 4 share id 3 and differ in address, so matching by id alone would pick the wrong
    // one. Row 1 has status 3, which makes the own sdk rule skip to row 2.
    const Value rows = serverlist::readServerRows(
        json("[" + row(1, "3", "a.example:1") + ", " + row(2, "2", "a.example:1") + ", " +
             row(3, "1", "b.example:1") + ", " + row(3, "1", "c.example:1") + "]"));
    struct Case {
        const char* name;
        std::optional<int64_t> id;
        const char* address;
        serverlist::ChoiceRules rules;
        // The position of the chosen row, not its id: id 3 at c.example:1 is row 4.
        std::optional<size_t> row;
        std::optional<int64_t> extra;
    };
    // As the coop reply arrives: keys and numbers read from their texts.
    const Value merge =
        jsonDecode(R"({"9": "3", "8": "x"})", JsonNumbers::FromText).valueOr(Value());
    // In the merged case the remembered id 9 maps to 3, and with b.example:1 that finds row 3,
    // while extra keeps the 9. Id 8 maps to the text "x", which finds no row, so the choice falls
    // back to row 1 and extra is still 8.
    const Case cases[] = {
        {"remembered id and address", 3, "c.example:1", {}, 4, std::nullopt},
        {"the id at another address", 3, "d.example:1", {}, 1, std::nullopt},
        {"nothing remembered", std::nullopt, "", {}, 1, std::nullopt},
        {"own sdk: the first of status 1 or 2",
         std::nullopt,
         "",
         {true, false, {}},
         2,
         std::nullopt},
        {"own sdk: the remembered one first", 1, "a.example:1", {true, false, {}}, 1, std::nullopt},
        {"merged id", 9, "b.example:1", {false, true, merge}, 3, 9},
        {"merge map entry of the wrong kind", 8, "b.example:1", {false, true, merge}, 1, 8},
        {"merge channel without a remembered id", std::nullopt, "", {false, true, merge}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<serverlist::Choice> choice =
            serverlist::chooseCurrentServer(rows, {c.id, c.address}, c.rules);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->row, c.row);
        EXPECT_EQ(choice->extra, c.extra);
    }
    // With no rows there is no choice at all, even if a server is remembered.
    EXPECT_FALSE(serverlist::chooseCurrentServer(makeTable(), {1, "a"}, {}));
}

TEST(ServerPage, OffersAndOrdersTheRows) {
    const Value rows = serverlist::readServerRows(
        json("[" + row(5, "1") + ", " + row(2, "5") + ", " + row(9, "7") + ", " + row(1, "8") +
             ", " + row(3, "2") + ", " + row(4, "6") + ", " + row(7, "\"x\"") + "]"));
    // Statuses 5, 7 and 8 are held back unless the flag is true. Id 7 has a text as status, is
    // read as closed and stays on offer.
    EXPECT_EQ(ids(serverlist::offeredRows(rows, false, serverlist::ReverseOrder::No)),
              (std::vector<int64_t>{3, 4, 5, 7}));
    EXPECT_EQ(ids(serverlist::offeredRows(rows, true, serverlist::ReverseOrder::No)),
              (std::vector<int64_t>{1, 2, 3, 4, 5, 7, 9}));
    // Reversed means the order of arrival backwards, not descending ids: 5, 3, 4, 7 arrive, so 7,
    // 4, 3, 5 come out.
    EXPECT_EQ(ids(serverlist::offeredRows(rows, false, serverlist::ReverseOrder::Yes)),
              (std::vector<int64_t>{7, 4, 3, 5}));
}

TEST(ServerPage, GroupsByTens) {
    EXPECT_EQ(serverlist::groupCount(0), 0u);
    EXPECT_EQ(serverlist::groupCount(10), 1u);
    EXPECT_EQ(serverlist::groupCount(23), 3u);
    using Range = std::pair<size_t, size_t>;
    // Groups and both ends of a range count from 1, and the end is included. The last group stops
    // at the row count, so group 3 of 23 rows is 21 to 23.
    EXPECT_EQ(serverlist::groupRange(1, 23), (Range{1, 10}));
    EXPECT_EQ(serverlist::groupRange(2, 23), (Range{11, 20}));
    EXPECT_EQ(serverlist::groupRange(3, 23), (Range{21, 23}));
}

TEST(ServerPage, RolesMostRecentFirstAndATimeOfAnotherKindCountsZero) {
    const Value record = json(R"({
        "300001": {"name": "a", "timer": 100},
        "200001": {"name": "b", "timer": 300},
        "100002": {"name": "c"},
        "100001": {"name": "d", "timer": "soon"},
        "400001": {"name": "e", "timer": 100},
        "x": {"name": "f", "timer": 999}})");
    std::vector<int64_t> order;
    // Encoding and decoding again turns the keys into numbers, as sortedRoles needs them. The key
    // "x" can't become one, so its role is dropped in spite of the highest time.
    for (const serverlist::Role& r : serverlist::sortedRoles(
             jsonDecode(jsonEncode(record), JsonNumbers::FromText).valueOr(Value())))
        order.push_back(r.playerId);
    // Equal times are ordered by ascending id: 300001 before 400001 at 100, and 100001 before
    // 100002 at zero.
    EXPECT_EQ(order, (std::vector<int64_t>{200001, 300001, 400001, 100001, 100002}));
    EXPECT_TRUE(serverlist::sortedRoles(Value("none")).empty());
    // The server is the player id divided by 100000 without the rest, so an id below 100000 gives
    // 0.
    EXPECT_EQ(serverlist::serverOfPlayer(500012), 5);
    EXPECT_EQ(serverlist::serverOfPlayer(99999), 0);
}

}  // namespace
