// The version list of the static file server: its lenient reading and the plan of patches.

#include "utils/easy/cdn_versions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace {

using cdnversions::Entry;
using cdnversions::readVersionList;

// An absent list and an empty one both come out as an empty vector here, so a test that must tell
// them apart also checks has_value() on the list itself.
std::vector<std::string> versionsOf(const cdnversions::VersionList& list) {
    std::vector<std::string> out;
    if (list.versions)
        for (const Entry& e : *list.versions)
            out.push_back(e.version);
    return out;
}

TEST(CdnVersions, ABodyThatIsNoRecordIsAnEmptyList) {
    // The third and fourth bodies are valid JSON but not records, and the last is a record cut off
    // after its key. All of them must end in the same defaults instead of an error.
    for (const char* body : {"", "not json", "[1, 2]", "\"text\"", "{\"fbi\": "}) {
        SCOPED_TRACE(body);
        const cdnversions::VersionList list = readVersionList(body);
        EXPECT_EQ(list.fbi, 0);
        EXPECT_FALSE(list.newApp);
        EXPECT_FALSE(list.versions);
    }
}

TEST(CdnVersions, MembersOfTheWrongKindTakeTheirDefaults) {
    struct Case {
        const char* body;
        double fbi;
        bool hasVersions;
        std::vector<std::string> versions;
    };
    // A bad entry is dropped alone and the reading goes on. In the second case the bare text, the
    // bare number, the empty array, the numeric version and the version with slashes all go, while
    // ["1.0.2"] stays although it has no size. An empty array still counts as a list, unlike a
    // number or an object.
    const Case cases[] = {
        {R"({"fbi": "abc", "versions": 5})", 0, false, {}},
        {R"({"fbi": 3, "versions": [["1.0.1", 2], "x", 7, [], [1.5, 2], ["1.0/../x", 1], ["1.0.2"]]})",
         3,
         true,
         {"1.0.1", "1.0.2"}},
        {R"({"versions": {"a": ["1.0.1", 1]}})", 0, false, {}},
        {R"({"versions": []})", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const cdnversions::VersionList list = readVersionList(c.body);
        EXPECT_EQ(list.fbi, c.fbi);
        EXPECT_EQ(list.versions.has_value(), c.hasVersions);
        EXPECT_EQ(versionsOf(list), c.versions);
    }
}

TEST(CdnVersions, SizesAreNumbersOrNumericTextsElseZeroAndTheReloadMarkIsRead) {
    const cdnversions::VersionList list = readVersionList(
        R"({"new_app": "1.2.0", "versions": [["1.0.1", "2.5"], ["1.0.2", "big", "reloadGame"],
            ["1.0.3", 10, "other"]]})");
    ASSERT_TRUE(list.versions);
    ASSERT_EQ(list.versions->size(), 3u);
    EXPECT_EQ(list.newApp, "1.2.0");
    EXPECT_EQ((*list.versions)[0].sizeMB, 2.5);
    // "big" is no number, so the size falls to 0, but the entry and its reload mark are kept.
    EXPECT_EQ((*list.versions)[1].sizeMB, 0);
    EXPECT_TRUE((*list.versions)[1].reloadGame);
    EXPECT_FALSE((*list.versions)[2].reloadGame);
    // The entry of the given version counts itself: 1.0.2 carries the mark and answers true, while
    // from 1.0.3, whose third member is another word, nothing is left to reload.
    EXPECT_TRUE(cdnversions::reloadsAfter(*list.versions, "1.0.2"));
    EXPECT_FALSE(cdnversions::reloadsAfter(*list.versions, "1.0.3"));
}

TEST(CdnVersions, ThePlanStartsAtTheFirstNewerEntryInListOrderAndRunsToTheEnd) {
    const std::vector<Entry> versions = {
        {"1.0.1", 1, false}, {"1.0.5", 2.5, false}, {"1.0.3", 4, false}, {"1.0.4", 6, false}};
    struct Case {
        const char* local;
        bool planned;
        size_t target, count;
        double size;
    };
    // Sizes add up from the target to the end: from 1.0.0 that is 1 + 2.5 + 4 + 6 = 13.5, and from
    // 1.0.2 it is 2.5 + 4 + 6 = 12.5. An entry equal to the local version is not newer, so 1.0.5
    // has no plan.
    const Case cases[] = {
        {"1.0.0", true, 0, 4, 13.5},
        // 1.0.5 comes before the smaller newer 1.0.3: the list order decides.
        {"1.0.2", true, 1, 3, 12.5},
        {"1.0.5", false, 0, 0, 0},
        {"2.0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        const std::optional<cdnversions::Plan> plan = cdnversions::planFrom(versions, c.local);
        ASSERT_EQ(plan.has_value(), c.planned);
        // A case without a plan ends here, because the reads below would dereference an empty
        // optional.
        if (!plan) continue;
        EXPECT_EQ(plan->target, c.target);
        EXPECT_EQ(plan->count, c.count);
        EXPECT_EQ(plan->sizeMB, c.size);
    }
    // A fraction is shown only when there is one, so 3 gives no trailing ".0".
    EXPECT_EQ(cdnversions::sizeText(12.5), "12.5MB");
    EXPECT_EQ(cdnversions::sizeText(3), "3MB");
}

TEST(CdnVersions, ThePackagesFbiIsANumberElseZero) {
    EXPECT_EQ(cdnversions::packageFbi(makeMap({{"fbi", 4}})), 4);
    EXPECT_EQ(cdnversions::packageFbi(makeMap({{"fbi", "four"}})), 0);
    EXPECT_EQ(cdnversions::packageFbi(makeTable()), 0);
}

}  // namespace
