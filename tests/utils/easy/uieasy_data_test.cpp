#include "utils/easy/uieasy_data.h"

#include <gtest/gtest.h>

#include <string>

#include "def/app_def.h"
#include "models/model_json.h"
#include "store_fixture.h"

namespace {

class UieasyData : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = app::LANGUAGE;
        app::LANGUAGE = "cn";
    }
    void TearDown() override { app::LANGUAGE = previous_; }

    fixture::ScopedStore store_{{
        {"trans_string", R"({"boss_up": {"cn": "%s appears in %s"}, "dragon": {"cn": "Dragon"},
                             "city": {"cn": "the city"}, "wrap": {"cn": "[%s]"},
                             "1001": {"cn": "numbered"}})"},
        {"card_avatar_box", R"({"1": {"enableWay": 1}, "2": {"enableWay": 2, "condition": 3},
                                "3": {"enableWay": 2, "condition": 8}, "4": {"enableWay": 3}})"},
    }};
    std::string previous_;
};

TEST_F(UieasyData, ServerTextsAreKeysOrListsOfAKeyAndItsArguments) {
    // An argument nested as deep as the bound allows, and one level deeper.
    auto nested = [](int levels) {
        std::string text = "dragon";
        for (int i = 0; i < levels; ++i)
            text = jsonEncode(makeList({"wrap", Value(text)}));
        return text;
    };
    struct Case {
        Value text;
        std::string expected;
    };
    const Case cases[] = {
        {"dragon", "Dragon"},
        {"  dragon", "  dragon"},  // trimmed only to find the bracket; the key is the text
        {"no_such_key", "no_such_key"},
        {Value(1001), "numbered"},
        {R"(["boss_up", "dragon", "city"])", "Dragon appears in the city"},
        {R"(["boss_up", 7, "[\"wrap\", \"dragon\"]"])", "7 appears in [Dragon]"},
        {R"(["boss_up"])", "%s appears in %s"},
        {"[not json", "[not json"},
        {R"([{"a": 1}, 2])", "[{\"a\": 1}, 2]"},
        {Value(nested(7)), "[[[[[[[Dragon]]]]]]]"},
        {Value(nested(9)), "[[[[[[[[" + nested(1) + "]]]]]]]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.describe());
        EXPECT_EQ(uieasy::fmtServerPushStr(c.text), c.expected);
    }
}

TEST_F(UieasyData, OwnFramesComeFromTheTableTheVipLevelAndTheRecord) {
    const double now = 1767225600;
    Value record = test::json(R"({"10": 1, "11": 1767225601, "12": 1767225599, "13": 99999})");
    EXPECT_VALUE(uieasy::getOwnFrameData(0, Value(), now), "[1]");
    EXPECT_VALUE(uieasy::getOwnFrameData(3, record, now), "[1, 2, 10, 11, 13]");
    EXPECT_VALUE(uieasy::getOwnFrameData(8, Value(), now), "[1, 2, 3]");
}

}  // namespace
