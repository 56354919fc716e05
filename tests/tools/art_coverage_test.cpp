// The drawn pictures of the build (BUILD/art) cover the screens a new player sees first: every
// picture and figure in the golden trees of the login, the city, the hero roster and info hub, a
// chapter's levels, the hero selection and the result panel, and the figures and maps of the
// recorded battles, has its file there, so none of them draws a placeholder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "engine/content_files.h"
#include "engine/resource_manifest.h"
#include "engine/sdl/texture_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(GAME_BINARY_DIR) / "art";

std::set<std::string> uncoveredFrames() {
    std::set<std::string> out;
    std::ifstream list(kArt / "uncovered.txt");
    for (std::string line; std::getline(list, line);)
        out.insert(line);
    return out;
}

bool drawn(const std::string& name) {
    return fs::exists(kArt / engine::sdl::TextureStore::pngNameFor(name));
}

// Why the picture would draw as a placeholder; empty when its file was drawn.
std::string placeholderReason(const std::string& type, const std::string& picture,
                              const std::set<std::string>& uncovered) {
    if (type == "SkeletonAnimation") return drawn(picture) ? "" : "no figure";
    const engine::ResourceManifest& manifest = engine::ResourceManifest::instance();
    if (std::optional<std::string> file = manifest.resolvePicture(picture))
        return drawn(*file) ? "" : "not drawn";
    if (auto frame = manifest.findFrame(picture)) {
        if (!drawn(frame->first->texture)) return "sheet not drawn";
        return uncovered.count(frame->first->file + ":" + picture) ? "frame not covered" : "";
    }
    return "not in the manifest";
}

void collect(const Value& node, std::vector<std::pair<std::string, std::string>>& out) {
    if (!node.isTable()) return;
    if (node.get("visible") != Value(false)) {
        const Value picture = node.get("picture");
        if (picture.isString())
            out.emplace_back(node.getString("type"), std::string(picture.asString()));
        const Value children = node.get("children");
        for (size_t i = 1; children.isTable() && i <= children.asTable().length(); ++i)
            collect(children.get(static_cast<int64_t>(i)), out);
    }
}

TEST(ArtCoverage, TheFirstScreensOfTheGameDrawNoPlaceholder) {
    engine::content::setRoot(std::string(GAME_RES_DIR) + "/..");
    engine::content::setSource({});
    engine::ResourceManifest::instance().reset();
    ASSERT_TRUE(fs::exists(kArt / "uncovered.txt")) << "the build's art target has not run";
    const std::set<std::string> uncovered = uncoveredFrames();
    // The package's own placeholder pictures stand for what is missing on purpose.
    const std::set<std::string> placeholders = {"3_lingsansucai_yq/weizhi_avatar.astc",
                                                "common_icon/weizhi_avatar.astc"};
    for (const char* screen :
         {"login.view", "login.loginPanel", "login.servers", "city.view", "city.card.card",
          "city.card.card_info.card_info", "city.zone.chapter", "city.zone.level",
          "common.select_heros.select_heros", "battle.end_panels.normal_end"}) {
        SCOPED_TRACE(screen);
        Result<std::string> text =
            readWholeFile(std::string(GAME_FIXTURES_DIR) + "/screens/" + screen + ".tree.json");
        ASSERT_TRUE(text) << text.error().message;
        Result<Value> tree = jsonDecode(*text);
        ASSERT_TRUE(tree) << tree.error().message;
        std::vector<std::pair<std::string, std::string>> pictures;
        collect(*tree, pictures);
        EXPECT_FALSE(pictures.empty());
        for (const auto& [type, picture] : pictures) {
            if (placeholders.count(picture)) continue;
            const std::string reason = placeholderReason(type, picture, uncovered);
            EXPECT_EQ(reason, "") << type << " " << picture;
        }
    }
}

TEST(ArtCoverage, EveryHeroMonsterAndBossHasAFigureAndEveryMapItsPictures) {
    const fs::path root = fs::path(GAME_RES_DIR) / "..";
    for (const char* folder : {"res/spine/hero", "res/spine/hero_big"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = fs::relative(entry.path(), root).generic_string();
            EXPECT_TRUE(drawn(name)) << name;
        }
    }
    Result<std::string> text = readWholeFile(std::string(GAME_RES_DIR) + "/manifest.json");
    ASSERT_TRUE(text);
    Result<Value> manifest = jsonDecode(*text);
    ASSERT_TRUE(manifest);
    size_t maps = 0;
    manifest->get("pictures").asTable().forEach([&](const Value& name, const Value&) {
        if (!name.isString() || !name.asString().starts_with("res/map/")) return;
        ++maps;
        EXPECT_TRUE(drawn(std::string(name.asString()))) << name.asString();
    });
    EXPECT_GT(maps, 0u);
}

}  // namespace
