#include "uieasy/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_hook.h"
#include "uieasy/include.h"

namespace {

using uieasy::Module;
using uieasy::Table;

// Two modules that define "sortHerosInTeam", the first also calling it through the table, as the
// kit's members call each other.
void addEarlier(Table& t) {
    t.setFunction("arrange_easy", "sortHerosInTeam", [](Args) { return Value("arrange_easy"); });
    t.setFunction("arrange_easy", "sortAll", [&t](Args) { return t.call("sortHerosInTeam"); });
}
void addLater(Table& t) {
    t.setFunction("process_data_easy", "sortHerosInTeam",
                  [](Args) { return Value("process_data_easy"); });
    t.set("process_data_easy", "collection", makeMap({{"page", 1}}));
}

TEST(UieasyTable, TheModuleLoadedLastDefinesANameForEveryCaller) {
    Table t;
    const Module order[] = {
        {"arrange_easy", addEarlier}, {"unbuilt_easy"}, {"process_data_easy", addLater}};
    uieasy::load(t, order);
    EXPECT_EQ(t.moduleOf("sortHerosInTeam"), "process_data_easy");
    EXPECT_EQ(t.call("sortHerosInTeam"), Value("process_data_easy"));
    EXPECT_EQ(t.call("sortAll"), Value("process_data_easy"));
    EXPECT_EQ(t.names(), (std::vector<std::string>{"collection", "sortAll", "sortHerosInTeam"}));
    EXPECT_TRUE(t.get("collection").isTable());

    // A new load starts from an empty table.
    const Module earlierOnly[] = {{"arrange_easy", addEarlier}};
    uieasy::load(t, earlierOnly);
    EXPECT_EQ(t.call("sortAll"), Value("arrange_easy"));
    EXPECT_FALSE(t.has("collection"));

    EXPECT_TRUE(t.get("noSuchMember").isNil());
    EXPECT_EQ(t.moduleOf("noSuchMember"), "");
    EXPECT_THROW(t.call("noSuchMember"), ClientError);
    EXPECT_THROW(t.call("collection"), ClientError);
}

TEST(UieasyTable, TheKitsModulesFillTheTableUnderTheirNames) {
    uieasy::load();
    struct Case {
        const char* member;
        const char* module;
    };
    for (const Case& c : {Case{"setUILabelStr", "txt_easy"},
                          {"isHaveCard", "log_easy"},
                          {"sortOwnCard", "arrange_easy"},
                          {"playMusic", "sound_easy"},
                          {"createHeroSpine", "card_spine_easy"},
                          {"preloadPlistFiles", "preload_easy"},
                          {"getTimeAgoStr", "time_easy"},
                          {"getCardSkills", "process_data_easy"}}) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(uieasy::table().moduleOf(c.member), c.module);
        EXPECT_TRUE(uieasy::table().get(c.member).isFunction());
    }
    uieasy::table().clear();
}

}  // namespace
