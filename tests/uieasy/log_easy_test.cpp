/*
 * Checks that asking for a hero the player lacks answers false and logs an error with the id and
 * the caller's file and line. The host and the debug level are global, so the fixture puts both
 * back after the test.
 */
#include "uieasy/log_easy.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/log.h"
#include "log_capture.h"
#include "uieasy/host.h"

namespace {

class UieasyLog : public ::testing::Test {
protected:
    void SetUp() override {
        previousLevel_ = debugLevel();
        setDebugLevel(1);
    }
    void TearDown() override {
        setDebugLevel(previousLevel_);
        uieasy::setHost({});
    }
    int previousLevel_ = 0;
};

TEST_F(UieasyLog, AHeroThePlayerLacksIsLoggedWithTheCallersPlace) {
    uieasy::Host host;
    bool model = false;
    host.getCard = [&](const Value& id) -> std::optional<Value> {
        // No value means there is no model to ask; a nil value means the model has no such hero.
        // Both count as not owned.
        if (!model) return std::nullopt;
        return id == Value(7) ? makeMap({{"level", 3}}) : Value();
    };
    uieasy::setHost(host);
    struct Case {
        const char* name;
        bool model;
        int64_t cardId;
        bool owned;
    };
    for (const Case& c : {Case{"no model", false, 7, false},
                          {"owned", true, 7, true},
                          {"not owned", true, 8, false}}) {
        SCOPED_TRACE(c.name);
        model = c.model;
        test::LogCapture log;
        // The call must stay on the line right after this declaration, or the expected line number
        // no longer matches.
        const int line = __LINE__ + 1;
        EXPECT_EQ(uieasy::isHaveCard(c.cardId), c.owned);
        EXPECT_EQ(log.contains("error,未拥有 " + std::to_string(c.cardId) + " 该武将"), !c.owned);
        EXPECT_EQ(log.contains("log_easy_test.cpp->Line:" + std::to_string(line)), !c.owned);
    }
    uieasy::setHost({});
    EXPECT_FALSE(uieasy::isHaveCard(7));
}

}  // namespace
