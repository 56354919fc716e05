/*
 * Drives the userdata functions on a test key-value store and checks both ends: the text that
 * lands in the store, through kv(), and the value that comes back. Plain values are stored as JSON
 * text, day values sit under a date derived from a pinned clock, and account names sit in numbered
 * slots beside passwords held in a separate credential store. A login rewrites the slots, so the
 * account tests start from a known list and compare names and passwords slot by slot. Tests with a
 * case table call SetUp() again for each case, so that no case sees what the one before it stored.
 */
#include "utils_storage/user_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error_hook.h"
#include "base/json.h"
#include "def/app_def.h"
#include "local_store_fixture.h"
#include "utils/foo/func.h"

namespace {

// A text that does not decode is recorded as a failure but still yields a nil value, so the
// calling test goes on to its own comparison and prints both messages.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? *v : Value();
}

using UserData = test::LocalStoreFixture;

TEST_F(UserData, ValuesRoundTripWithNumericKeysRestored) {
    struct Case {
        const char* what;
        Value value;
        const char* storedText;
    };
    // Lists count from 1 when they become objects: {10, 20} is stored with the keys "1" and "2".
    // The stored text is compared exactly, so number formatting, quoting and spacing are part of
    // what is checked.
    const Case cases[] = {
        {"a list becomes an object", makeList({10, 20}), R"({"1":10,"2":20})"},
        {"text keys that read as numbers", makeMap({{"5", "x"}}), R"({"5":"x"})"},
        {"nested", makeMap({{3, makeMap({{"7", makeList({1, 2})}})}}),
         R"({"3":{"7":{"1":1,"2":2}}})"},
        {"inf and nan stay texts", makeMap({{"inf", 1}, {"nan", 2}}), R"({"inf":1,"nan":2})"},
        {"a text", Value("abc"), R"("abc")"},
        {"a number", Value(12), "12"},
        {"a flag", Value(false), "false"},
        {"an empty table", makeTable(), "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        userdata::setLocalData("k", c.value);
        EXPECT_EQ(kv().get("k"), c.storedText);
        // Keys come back as numbers wherever they read as one.
        Value back = userdata::getLocalData("k");
        // The original cannot be compared directly, since its text keys have turned into numbers
        // on the way. Passing it through keyToNumber gives the shape expected back: {"5":"x"} must
        // equal a map with the number 5 as its key.
        EXPECT_TRUE(deepEquals(back, keyToNumber(c.value))) << jsonEncode(back);
    }
    // The number replaces the text key rather than standing beside it, so a caller that looks up
    // "5" after a round trip finds nothing.
    userdata::setLocalData("k", makeMap({{"5", "x"}}));
    EXPECT_EQ(userdata::getLocalData("k").get(5), Value("x"));
    EXPECT_TRUE(userdata::getLocalData("k").get("5").isNil());
    // Floating-point parsers such as strtod accept "inf" as a number, so this key shows that the
    // conversion does not simply take whatever parses.
    userdata::setLocalData("k", makeMap({{"inf", 1}}));
    EXPECT_EQ(userdata::getLocalData("k").get("inf"), Value(1));
}

TEST_F(UserData, NothingStoredGivesTheDefault) {
    EXPECT_TRUE(userdata::getLocalData("never").isNil());
    EXPECT_EQ(userdata::getLocalData("never", 7), Value(7));
    // Written through kv() directly, because setLocalData would encode an empty text as a pair of
    // quotes, which is valid JSON and not an empty entry.
    kv().set("empty", "");
    EXPECT_EQ(userdata::getLocalData("empty", 7), Value(7));
    // Text that cannot be decoded counts as nothing stored: the caller gets its default and no
    // error.
    kv().set("broken", "{not json");
    EXPECT_EQ(userdata::getLocalData("broken", 7), Value(7));

    userdata::setLocalData("gone", 1);
    // Storing nil removes the entry. Asking the store itself tells a removed key from one that
    // holds a null, which getLocalData alone could not show.
    userdata::setLocalData("gone", Value());
    EXPECT_FALSE(kv().get("gone").has_value());
    userdata::setLocalData("never", Value());  // deleting nothing is quiet
    EXPECT_FALSE(kv().get("never").has_value());
}

TEST_F(UserData, KeyTemplatesAreFilledWithIds) {
    // The id is appended directly, so a separator has to be part of the template: BANDITWORD and
    // PVE_TEAM end in an underscore, the two below do not. Ids may be numbers or texts.
    EXPECT_EQ(userdata::keyWith(userdata::KEY.BANDITWORD, 10023), "BANDIT_WORD_10023");
    EXPECT_EQ(userdata::keyWith(userdata::KEY.PVE_TEAM, "77_9"), "PVE_TEAM_77_9");
    EXPECT_EQ(userdata::keyWith(userdata::KEY.GAME_EVALUATION_POPUP, 5), "GAME_EVALUATION_POPUP5");
    EXPECT_EQ(userdata::keyWith(userdata::KEY.BATTLE_SETTINGS, 2), "BATTLE_SETTINGS2");
}

TEST_F(UserData, PlatformBindingsKeepOkForTheLinkedSlots) {
    // Slots 1 and 2 end up as "ok" whatever is passed, even nil, while slot 3 keeps its text. The
    // three calls add to one record, so a later call must not drop the earlier slots.
    userdata::setSDKAccountBindingLocal(1, "anything");
    userdata::setSDKAccountBindingLocal(3, "auto_7f3a");
    userdata::setSDKAccountBindingLocal(2, Value());
    Value record = userdata::getLocalData(userdata::KEY.AUTO_ACCOUNT_RECORD);
    EXPECT_TRUE(
        deepEquals(record, json(R"({"account1":"ok","account3":"auto_7f3a","account2":"ok"})")))
        << jsonEncode(record);

    // The runtime table is nil until it is first set up, so the set-up call has to come before the
    // first write to it.
    EXPECT_TRUE(userdata::accountBindingRuntime().isNil());
    userdata::setSDKAccountBindingRuntime();
    userdata::accountBindingRuntime().set(1, true);
    userdata::setSDKAccountBindingRuntime();  // kept, not made anew
    EXPECT_EQ(userdata::accountBindingRuntime().get(1), Value(true));
}

// The server clock runs in UTC+8; the fixture puts it at 2024-03-10 04:30 there.
class TodayData : public test::LocalStoreFixture {
protected:
    void SetUp() override {
        LocalStoreFixture::SetUp();
        // 28800 seconds are 8 hours. The instant below is 20:30 UTC on 9 March, so the server's
        // date is already one day ahead of the UTC date, and a day computed without the offset
        // would show up as a wrong key.
        app::UNIVERSAL_TIMEDELTA = 28800;
        // The device clock and the server sync get the same instant, so no difference between the
        // two clocks enters the dates.
        clocks::setDeviceTimeSource([] { return 1710016200.0; });
        timetool::load();
        timetool::syncServerTime(1710016200.0);  // 2024-03-10 04:30 UTC+8
    }
    void TearDown() override {
        // The time sources are set through free functions and would outlast this fixture, so both
        // are replaced by empty ones before the next test.
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
        LocalStoreFixture::TearDown();
    }
};

TEST_F(TodayData, BeforeTheFreshTimeTheDayIsYesterday) {
    const timetool::HourMin five{5, 0}, four{4, 0};
    // It is 04:30. With a fresh time of 05:00 the new day has not begun and the key is 20240309;
    // with 04:00 it has, and the key is 20240310.
    userdata::setTodayData("daily", makeMap({{"7", 1}}), five);
    EXPECT_EQ(kv().get("daily"), R"({"20240309":{"7":1}})");
    EXPECT_TRUE(deepEquals(userdata::getTodayData("daily", Value(), five), makeMap({{7, 1}})));
    // With a fresh time already passed, today is the 10th, which holds nothing.
    EXPECT_EQ(userdata::getTodayData("daily", 0, four), Value(0));

    // Storing another day's value drops the old day.
    userdata::setTodayData("daily", 3, four);
    // The whole text is compared to show that the entry for 20240309 is gone and that one day is
    // held at a time.
    EXPECT_EQ(kv().get("daily"), R"({"20240310":3})");
    // Without a fresh time the default one applies; at 04:30 it leads to the same day as 04:00
    // did.
    EXPECT_EQ(userdata::getTodayData("daily"), Value(3));

    // Nil removes the whole key, not just the value under today's date.
    userdata::setTodayData("daily", Value());
    EXPECT_FALSE(kv().get("daily").has_value());
}

TEST_F(TodayData, AMapOverTodaysPlainValueIsAProgrammingError) {
    userdata::setTodayData("seen", 1);
    // The exception is caught by hand because its message is compared too; EXPECT_THROW would
    // check the type alone.
    try {
        userdata::setTodayData("seen", makeMap({{"a", 1}}));
        FAIL() << "no error";
    } catch (const ClientError& e) {
        EXPECT_STREQ(e.what(), "userdata: key(seen) already exists and was not table");
    }
    // The refused call must leave the earlier value as it was.
    EXPECT_EQ(userdata::getTodayData("seen"), Value(1));
}

// The shared "pw-" prefix lets one search of the stored bytes find any password made here.
std::string password(std::string_view name) {
    return "pw-" + std::string(name) + "-9c1e";
}

// Slots count from 1, so slot s lands at index s - 1 of the result. The same holds for
// slotPasswords below.
std::vector<std::string> slotNames() {
    std::vector<std::string> out;
    for (int s = 1; s <= userdata::ACCOUNT_SLOTS; ++s)
        out.push_back(userdata::getAccountName(s));
    return out;
}

std::vector<std::optional<std::string>> slotPasswords() {
    std::vector<std::optional<std::string>> out;
    for (int s = 1; s <= userdata::ACCOUNT_SLOTS; ++s)
        out.push_back(userdata::getAccountPassword(s));
    return out;
}

// The account list, from A (slot 1) to E, with passwords that must never reach the key-value
// file.
class AccountList : public test::LocalStoreFixture {
protected:
    // Each login goes to the top, so the names are logged in from last to first: E is pushed down
    // four times and ends in slot 5, A stays in slot 1.
    void SetUp() override {
        LocalStoreFixture::SetUp();
        for (const char* n : {"E", "D", "C", "B", "A"})
            userdata::saveLoginAccount(n, password(n));
    }
    void expectNoPasswordInFile(std::initializer_list<std::string_view> secrets = {}) {
        const std::string bytes = kvFileBytes();
        // A search in an empty file would find nothing and prove nothing, so an empty file is a
        // failure of its own.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.find("pw-"), std::string::npos);
        // Passwords without the common prefix, such as the legacy ones, have to be named by the
        // caller.
        for (std::string_view s : secrets)
            EXPECT_EQ(bytes.find(s), std::string::npos) << s;
    }
};

TEST_F(AccountList, LoginsRotateTheSlots) {
    using Passwords = std::vector<std::optional<std::string>>;
    struct Case {
        const char* what;
        const char* login;
        // No value stands for a login without a password. For the name already on top this keeps
        // the stored password; for a name that moves up, like D, slot 1 ends up without one.
        std::optional<std::string> password;
        std::vector<std::string> names;
        Passwords passwords;
    };
    auto pw = [](const char* n) { return std::optional<std::string>(password(n)); };
    // Before each case the list is A, B, C, D, E. When C logs in it leaves slot 3 for slot 1, A
    // and B move down by one, and D and E stay. Each password has to travel with its name, which
    // is why both lists are given in full.
    const Case cases[] = {
        {"a sixth name pushes the oldest out",
         "F",
         pw("F"),
         {"F", "A", "B", "C", "D"},
         {pw("F"), pw("A"), pw("B"), pw("C"), pw("D")}},
        {"a listed name moves to the top",
         "C",
         pw("C"),
         {"C", "A", "B", "D", "E"},
         {pw("C"), pw("A"), pw("B"), pw("D"), pw("E")}},
        {"the top name again changes nothing",
         "A",
         pw("A"),
         {"A", "B", "C", "D", "E"},
         {pw("A"), pw("B"), pw("C"), pw("D"), pw("E")}},
        {"the top name without a password keeps the stored one",
         "A",
         std::nullopt,
         {"A", "B", "C", "D", "E"},
         {pw("A"), pw("B"), pw("C"), pw("D"), pw("E")}},
        {"the top name with a new password stores it",
         "A",
         pw("A2"),
         {"A", "B", "C", "D", "E"},
         {pw("A2"), pw("B"), pw("C"), pw("D"), pw("E")}},
        {"a login without a password clears its slot's",
         "D",
         std::nullopt,
         {"D", "A", "B", "C", "E"},
         {std::nullopt, pw("A"), pw("B"), pw("C"), pw("E")}},
        {"an empty name changes nothing",
         "",
         pw("X"),
         {"A", "B", "C", "D", "E"},
         {pw("A"), pw("B"), pw("C"), pw("D"), pw("E")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        userdata::saveLoginAccount(c.login, c.password);
        EXPECT_EQ(slotNames(), c.names);
        EXPECT_EQ(slotPasswords(), c.passwords);
        // getAccount reads name and password together and has to agree with the two separate
        // getters.
        auto last = userdata::getAccount(1);
        EXPECT_EQ(last.name, c.names[0]);
        EXPECT_EQ(last.password, c.passwords[0]);
        expectNoPasswordInFile();
    }
}

TEST_F(UserData, AShortListFillsFromTheTop) {
    userdata::saveLoginAccount("solo", std::string("pw-solo"));
    userdata::saveLoginAccount("duo", std::string("pw-duo"));
    // This fixture starts without accounts; slots that were not filled read as empty names.
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"duo", "solo", "", "", ""}));
    EXPECT_EQ(kv().get("account1"), R"("duo")");
    EXPECT_EQ(userdata::getAccountPassword(2), "pw-solo");
    EXPECT_FALSE(kvFileContains("pw-"));
}

TEST_F(AccountList, WithoutAProtectedStoreNoPasswordIsKept) {
    // The names live in the key-value store and outlast the change of credential store, so the
    // list still rotates from A to E while the passwords are gone.
    useCredentials(test::Protected::No);
    userdata::saveLoginAccount("F", password("F"));
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"F", "A", "B", "C", "D"}));
    for (const auto& p : slotPasswords())
        EXPECT_FALSE(p.has_value());
    expectNoPasswordInFile();
}

// A protected store that refuses every save while it is locked (a keyring the user keeps shut).
class LockedKeyring final : public engine::CredentialStore {
public:
    bool locked = true;
    // The store still reports itself as protected while locked, so a caller learns of the refusal
    // only from the result of set(). Reading and clearing go through in either state.
    bool isProtected() const override { return true; }
    std::optional<std::string> get(std::string_view key) override { return open_.get(key); }
    engine::CredentialSave set(std::string_view key, std::string_view secret) override {
        if (locked) return engine::CredentialSave::NotSaved;
        return open_.set(key, secret);
    }
    bool clear(std::string_view key) override { return open_.clear(key); }

private:
    engine::MemoryCredentialStore open_;
};

TEST_F(AccountList, ALegacyPasswordTheProtectedStoreRefusesIsKeptWithItsAccount) {
    auto keyring = std::make_unique<LockedKeyring>();
    // The reference is taken before ownership moves to the engine; it is valid as long as the
    // engine holds this store.
    LockedKeyring& k = *keyring;
    engine::setCredentialStore(std::move(keyring));
    // The new store is empty, so the passwords saved in SetUp() are out of reach and this entry is
    // the one password left for slot 2.
    userdata::setLocalData("password2", "legacy-2-77aa");  // B's, from an older installation

    // Used for this login and kept for a later move.
    EXPECT_EQ(userdata::getAccountPassword(2), "legacy-2-77aa");
    EXPECT_TRUE(kv().get("password2").has_value());
    // A login rotates the list: the entry follows B to slot 3.
    userdata::saveLoginAccount("C", password("C"));
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"C", "A", "B", "D", "E"}));
    EXPECT_EQ(userdata::getAccountPassword(3), "legacy-2-77aa");
    // Slot 2 now belongs to A. If the legacy entry had stayed under its old number, A would have
    // been given B's password.
    EXPECT_FALSE(userdata::getAccountPassword(2).has_value());
    EXPECT_FALSE(kv().get("password2").has_value());

    // Once the protected store takes it, it leaves the key-value store.
    k.locked = false;
    // The read itself moves the password: the two checks below find it in the protected store and
    // no longer in the key-value store.
    EXPECT_EQ(userdata::getAccountPassword(3), "legacy-2-77aa");
    EXPECT_EQ(k.get("password3"), "legacy-2-77aa");
    EXPECT_FALSE(kv().get("password3").has_value());
    expectNoPasswordInFile({"legacy-2-77aa"});
}

// An older installation kept passwords in the key-value store under "password" and the slot.
TEST_F(AccountList, LegacyPasswordsLeaveTheKeyValueStore) {
    struct Case {
        const char* what;
        test::Protected credentials;
        bool byLogin;  // moved by the next list write rather than by a read
    };
    const Case cases[] = {
        {"read with a protected store: moved", test::Protected::Yes, false},
        {"written with a protected store: moved", test::Protected::Yes, true},
        {"read without one: dropped", test::Protected::No, false},
        {"written without one: dropped", test::Protected::No, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A fresh credential store: only what the old installation left counts.
        useCredentials(c.credentials);
        userdata::setLocalData("password2", "legacy-2-77aa");
        // Stored without quotes, so the code that clears out old entries meets a number where it
        // might expect a text.
        userdata::setLocalData("password5", 123456);  // a numeric one
        const bool kept = c.credentials == test::Protected::Yes;
        // Slot 5 now has two candidates, the legacy number and a protected entry, while slot 2 has
        // the legacy text alone.
        if (kept) credentials_->set("password5", "pw-E-kept");

        std::optional<std::string> b, e;
        if (c.byLogin) {
            userdata::saveLoginAccount("C", password("C"));  // B moves to slot 3, E stays
            b = userdata::getAccountPassword(3);
        } else {
            b = userdata::getAccountPassword(2);
        }
        // Read in both variants; in the read cases this call is what makes the legacy entry of
        // slot 5 go away.
        e = userdata::getAccountPassword(5);
        EXPECT_EQ(b, kept ? std::optional<std::string>("legacy-2-77aa") : std::nullopt);
        // A protected entry of its own wins over the legacy value.
        EXPECT_EQ(e, kept ? std::optional<std::string>("pw-E-kept") : std::nullopt);
        for (const char* key : {"password2", "password5"})
            EXPECT_FALSE(kv().get(key).has_value()) << key;
        // The raw bytes are searched as well, since a removed key alone does not show that the
        // value has left the file.
        expectNoPasswordInFile({"legacy-2-77aa", "123456"});
    }
}

}  // namespace
