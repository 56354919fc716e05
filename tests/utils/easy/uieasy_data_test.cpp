/*
 * Pins how server push texts become display text, which avatar frames a player owns, and how
 * packed avatar and player numbers split. The fixture supplies a small string table and frame
 * table and fixes the language; the push and frame tests read through these. A push text is looked
 * up as a key, or decoded as a list whose first element is the format and whose other elements are
 * arguments resolved the same way. The avatar tests are plain arithmetic and need no fixture.
 */
#include "utils/easy/uieasy_data.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "def/app_def.h"
#include "models/model_json.h"
#include "store_fixture.h"
#include "utils/foo/markup.h"

namespace {

class UieasyData : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is a global that outlives the test, so it is saved here and put back in
        // TearDown. The strings in the store have a "cn" text and no other.
        previous_ = app::LANGUAGE;
        app::LANGUAGE = "cn";
    }
    void TearDown() override { app::LANGUAGE = previous_; }

    // As a member, the store is in place before SetUp runs and goes away after TearDown.
    fixture::ScopedStore store_{{
        {"trans_string", R"({"boss_up": {"cn": "%s appears in %s"}, "dragon": {"cn": "Dragon"},
                             "city": {"cn": "the city"}, "wrap": {"cn": "[%s]"},
                             "1001": {"cn": "numbered"}, "pct": {"cn": "100%% sure"},
                             "lvl": {"cn": "lv %d"}, "many": {"cn": "%s %s %s"},
                             "won": {"cn": "#C13#%s#R# won"}, "gold": {"cn": "#C26#gold#R#"}})"},
        {"card_avatar_box", R"({"1": {"enableWay": 1}, "2": {"enableWay": 2, "condition": 3},
                                "3": {"enableWay": 2, "condition": 8}, "4": {"enableWay": 3}})"},
    }};
    std::string previous_;
};

struct PushCase {
    Value text;
    std::string expected;
};

void expectPushTexts(std::initializer_list<PushCase> cases) {
    for (const PushCase& c : cases) {
        // Names the failing case by its text, or by a description when the value is not a string,
        // since asString is meant for strings.
        SCOPED_TRACE(c.text.isString() ? std::string(c.text.asString()) : c.text.describe());
        EXPECT_EQ(uieasy::fmtServerPushStr(c.text), c.expected);
    }
}

TEST_F(UieasyData, ServerTextsAreKeysOrListsOfAKeyAndItsArguments) {
    // An argument nested as deep as the bound allows, and one level deeper.
    auto nested = [](int levels) {
        // Each round wraps the text so far as an argument given as JSON text: one level is
        // ["wrap", "dragon"], which displays as [Dragon].
        std::string text = "dragon";
        for (int i = 0; i < levels; ++i)
            text = jsonEncode(makeList({"wrap", Value(text)}));
        return text;
    };
    // Keys are trimmed before the lookup, and an unknown key is shown trimmed as it is. Of nine
    // nested levels the outer eight are opened and the innermost stays as JSON text, which bounds
    // the recursion.
    expectPushTexts({
        {"dragon", "Dragon"},
        {" \tdragon  ", "Dragon"},
        {"  no_such_key ", "no_such_key"},
        {Value(12), "12"},
        {Value(1001), "1001"},
        {Value(), ""},
        {R"(["boss_up", "dragon", "city"])", "Dragon appears in the city"},
        {makeList({"boss_up", "dragon", " city"}), "Dragon appears in the city"},
        {R"([1001, 2])", "numbered"},
        {R"(["boss_up", 7, "[\"wrap\", \"dragon\"]"])", "7 appears in [Dragon]"},
        {R"(["boss_up", 7, ["wrap", "dragon"]])", "7 appears in [Dragon]"},
        {"[not json", "[not json"},
        {R"([{"a": 1}, 2])", R"([{"a": 1}, 2])"},
        {Value(nested(7)), "[[[[[[[Dragon]]]]]]]"},
        {Value(nested(9)), "[[[[[[[[" + nested(1) + "]]]]]]]]"},
    });
}

TEST_F(UieasyData, HostileServerTextsNeitherReadPastTheirArgumentsNorOpenCodes) {
    // One-character strings, so that they can be joined with the texts below. Text between the two
    // marks is shown literally, even if it looks like a markup code.
    const std::string open(1, markup::kLiteralOpen), close(1, markup::kLiteralClose);
    // A key missing from the table still serves as format. In "%s%n%y %s" with the argument 1, the
    // first %s takes the 1, %n and %y stay as written, and the last %s has no argument left and
    // shows nothing.
    expectPushTexts({
        // A lone key is no format; with arguments every directive is processed.
        {R"(["boss_up"])", "%s appears in %s"},
        {R"(["boss_up", false, "city"])", "%s appears in %s"},
        {R"(["pct"])", "100%% sure"},
        {R"(["pct", 1])", "100% sure"},
        // Placeholders beyond the arguments show nothing; surplus arguments are dropped; a
        // directive without a fitting argument or no directive at all stays as written.
        {R"(["boss_up", "dragon"])", "Dragon appears in "},
        {R"(["many", 1, 2, 3, 4])", "1 2 3"},
        {R"(["lvl", "abc"])", "lv %d"},
        {R"(["%s%n%y %s", 1])", "1%n%y "},
        {R"(["%999999999s|", "x"])", "%999999999s|"},
        // The server's own text cannot open a picture or colour the notice ...
        {R"(["boss_up", "#Ires/img/x.astc#", "city"])",
         open + "#Ires/img/x.astc#" + close + " appears in the city"},
        {R"(["won", "#C3#evil#R#"])", "#C13#" + open + "#C3#evil#R#" + close + "#R# won"},
        {R"(["wrap", "[\"#I/etc/passwd#%s\", 1]"])", "[" + open + "#I/etc/passwd#1" + close + "]"},
        {R"(["wrap", "a\u000f#Ix#"])", "[" + open + "a#Ix#" + close + "]"},
        // ... while the string table's own codes stay codes.
        {R"(["boss_up", "gold", "#city"])", "#C26#gold#R# appears in " + open + "#city" + close},
        {R"(["won", "dragon"])", "#C13#Dragon#R# won"},
    });
}

TEST_F(UieasyData, OwnFramesComeFromTheTableTheVipLevelAndTheRecord) {
    const double now = 1767225600;
    // Relative to now, frame 11 ends one second later and is kept, while frame 12 ended one second
    // earlier and is dropped. The values 1 and 99999 lie far below now but still count as owned.
    Value record = test::json(R"({"10": 1, "11": 1767225601, "12": 1767225599, "13": 99999})");
    EXPECT_VALUE(uieasy::getOwnFrameData(0, Value(), now), "[1]");
    // Level 3 just meets the condition of frame 2 but not the 8 of frame 3. Frames from the table
    // and from the record come out as one ascending list.
    EXPECT_VALUE(uieasy::getOwnFrameData(3, record, now), "[1, 2, 10, 11, 13]");
    EXPECT_VALUE(uieasy::getOwnFrameData(8, Value(), now), "[1, 2, 3]");
}

TEST(UieasyAvatar, AnAvatarPacksItsPictureAndFrameAndAPlayerIdItsServer) {
    EXPECT_EQ(uieasy::getAvatarID(10025, 3), 3 * 100000 + 10025);
    // The rest after dividing by 100000 is the picture and the quotient the frame: 200400005 gives
    // 5 and 2004. Nil, a text of digits and a number too large for an integer give no parts.
    const struct {
        Value avatar;
        std::optional<uieasy::AvatarParts> parts;
    } avatars[] = {
        {Value(310025), uieasy::AvatarParts{10025, 3}},
        {Value(100001), uieasy::AvatarParts{1, 1}},
        {Value(7), uieasy::AvatarParts{7, 0}},
        {Value(200400005.0), uieasy::AvatarParts{5, 2004}},
        {Value(), std::nullopt},
        {Value("100001"), std::nullopt},
        {Value(1e300), std::nullopt},
    };
    for (const auto& c : avatars)
        EXPECT_EQ(uieasy::getHeroIDAFrameID(c.avatar), c.parts) << c.avatar.describe();

    EXPECT_EQ(uieasy::getActualServerID(Value(15 * 100000 + 42)), Value(15));
    EXPECT_EQ(uieasy::getActualServerID(Value(99999)), Value(0));
    // A value that is no number gives the letter "s" in place of a server, which the string form
    // below then shows as "[Ss]".
    EXPECT_EQ(uieasy::getActualServerID(Value("x")), Value("s"));
    EXPECT_EQ(uieasy::getActualServerIDString(Value(15 * 100000 + 42)), "[S15]");
    EXPECT_EQ(uieasy::getActualServerIDString(Value()), "[Ss]");
}

}  // namespace
