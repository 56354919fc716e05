// Content check of the city's characters: the walker paths, the scripted rows and the frame
// table, against the string tables and the frames of the resource manifest.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "shipped_tables.h"

namespace {

// Loads the shipped city character tables and reports references in them that lead nowhere. The
// first test walks the frame table down to single frame names and looks them up in the set built
// from the resource manifest. The second takes walker paths and scripted rows, follows their
// figures and animations into the frame table and their dialog keys into the string map. Both
// gather broken references in a list and compare it with empty at the end, so one run shows them
// together. Row counts are checked too, because an empty table would otherwise pass.
class CityNpcContent : public ShippedTables {
protected:
    // Returns an empty set when the manifest can't be read or decoded, so that failure surfaces in
    // the caller's lookup of a known frame.
    static std::set<std::string> manifestFrames() {
        std::set<std::string> frames;
        auto text = readWholeFile(GAME_RES_DIR "/manifest.json");
        if (!text) return frames;
        auto manifest = jsonDecode(*text);
        if (!manifest) return frames;
        if (const Table* sheets = manifest->get("sheets").tablePtr())
            sheets->forEach([&](const Value&, const Value& sheet) {
                // Frame names are the keys of a sheet's frames table; the values are ignored.
                if (const Table* names = sheet.get("frames").tablePtr())
                    names->forEach([&](const Value& name, const Value&) {
                        frames.insert(std::string(name.asString()));
                    });
            });
        return frames;
    }
    // A dialog without a txt table adds nothing to the list. A key is reported when its string_map
    // row has no string in the en column.
    static void expectTexts(const Value& dialog, const std::string& where,
                            std::vector<std::string>& missing) {
        if (const Table* lines = dialog.get("txt").tablePtr())
            lines->forEachIndex([&](int64_t, const Value& key) {
                if (!tsv::dataRow("string_map", key).get("en").isString())
                    missing.push_back(where + ": " + key.describe());
            });
    }
};

TEST_F(CityNpcContent, EveryFrameOfTheFrameTableIsASheetFrame) {
    const std::set<std::string> frames = manifestFrames();
    std::vector<std::string> missing;
    size_t count = 0;
    tsv::data("npc_frames").asTable().forEach([&](const Value& figure, const Value& anims) {
        anims.asTable().forEach([&](const Value& anim, const Value& list) {
            list.asTable().forEachIndex([&](int64_t, const Value& frame) {
                const std::string name(frame.asString());
                // Blank entries are skipped before the count, so count covers real names and its
                // check above 0 can't be met by blanks.
                if (name.empty()) return;
                ++count;
                if (!frames.contains(name))
                    missing.push_back(figure.describe() + "." + anim.describe() + ": " + name);
            });
        });
    });
    EXPECT_GT(count, 0u);
    EXPECT_TRUE(frames.contains("main_build/NPC_5/NPC_5_left_1.astc"));
    EXPECT_TRUE(missing.empty()) << joinLines(missing);
}

TEST_F(CityNpcContent, WalkersAndScriptedRowsNameFiguresWithTheirAnimationsAndTexts) {
    const Value frames = tsv::data("npc_frames");
    const Value paths = tsv::data("npc_config_type1");
    const Value rows = tsv::data("npc_config_type2");
    ASSERT_EQ(paths.asTable().length(), 10);
    ASSERT_EQ(rows.asTable().length(), 38);
    std::vector<std::string> missing;
    paths.asTable().forEach([&](const Value& i, const Value& path) {
        expectTexts(path.get("dialog"), "path " + i.describe(), missing);
    });
    // Four walker figures, each with its walking and standing animations.
    size_t walkers = 0;
    frames.asTable().forEach([&](const Value& figure, const Value& anims) {
        // Having a stand_right animation is what marks a figure as a walker here; the others skip
        // the direction check.
        if (!anims.get("stand_right").isTable()) return;
        ++walkers;
        for (const char* dir : {"up", "down", "left", "right"})
            for (const std::string& name : {std::string(dir), "stand_" + std::string(dir)})
                if (!anims.get(name).isTable()) missing.push_back(figure.describe() + "." + name);
    });
    EXPECT_EQ(walkers, 4u);
    std::set<int64_t> fixedLines;
    rows.asTable().forEach([&](const Value& i, const Value& row) {
        const std::string where = "row " + i.describe();
        const Value anims = frames.get(row.get("npc"));
        if (!anims.isTable()) {
            missing.push_back(where + ": no figure " + row.get("npc").describe());
            // Leaves this row's callback, not the test: the row's steps and texts go unchecked and
            // the next row follows.
            return;
        }
        row.get("conf").asTable().forEachIndex([&](int64_t, const Value& step) {
            if (!anims.get(step.get("play_ani")).isTable())
                missing.push_back(where + ": " + step.get("play_ani").describe());
        });
        expectTexts(row.get("dialog"), where, missing);
        if (const Table* lines = row.get("dialog").get("txt").tablePtr())
            lines->forEachIndex([&](int64_t, const Value& key) {
                const std::string text(key.asString());
                const std::string prefix = "main_scene_fixednpc_talk_";
                // The number after the prefix is collected in a set, so a line used by several
                // rows counts once towards the 27.
                if (text.starts_with(prefix))
                    fixedLines.insert(std::stoll(text.substr(prefix.size())));
            });
    });
    EXPECT_EQ(fixedLines.size(), 27u);
    EXPECT_TRUE(missing.empty()) << joinLines(missing);
}

}  // namespace
