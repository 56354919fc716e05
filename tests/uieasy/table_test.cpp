#include "uieasy/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/error_hook.h"
#include "uieasy/include.h"
#include "utils/foo/str.h"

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

// The files a module row names are there, start with the module's name, and belong to no other
// row; every file of the folder named after a module belongs to a row.
TEST(UieasyModules, EachRowNamesItsOwnFiles) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(GAME_RES_DIR) / ".." / "src" / "uieasy";
    std::set<std::string> named;
    for (const Module& m : uieasy::modules()) {
        SCOPED_TRACE(std::string(m.name));
        EXPECT_EQ(m.addMembers == nullptr, m.files.empty());
        const std::vector<std::string> files =
            m.files.empty() ? std::vector<std::string>{} : string::split(m.files, " ");
        if (!files.empty()) {
            EXPECT_EQ(files.front(), std::string(m.name) + ".cpp");
        }
        for (const std::string& f : files) {
            EXPECT_TRUE(f.starts_with(m.name)) << f;
            EXPECT_TRUE(fs::exists(folder / f)) << f;
            EXPECT_TRUE(named.insert(f).second) << f << " is named twice";
        }
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string f = e.path().filename().string();
        if (e.path().extension() != ".cpp") continue;
        for (const Module& m : uieasy::modules()) {
            const std::string name(m.name);
            if (f.starts_with(name + ".") || f.starts_with(name + "_")) {
                EXPECT_TRUE(named.count(f)) << f << " is not in the row of " << name;
            }
        }
    }
}

}  // namespace
