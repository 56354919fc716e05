/*
 * Turns a loosely typed official level into the paths, sprites and textures of its icon and title
 * image. Both path builders go through clampGPLevel, so the image sets need files for levels 0 to
 * MaxLevel only. The constants sit in one slot that is filled on first use and lasts until
 * resetGuanpinConfig empties it. addGuanpinEasy exposes the constants and the image helpers to the
 * table.
 */
#include "uieasy/guanpin_easy.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "config/tsv.h"
#include "engine/node.h"
#include "uieasy/member_args.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "guanpin_easy";
constexpr int64_t kTrainingFunction = 132;
constexpr int64_t kNoTrainingLevel = 99999;

// An empty slot means that the next getGPConfig call has to build the constants.
std::optional<GPConfig>& configSlot() {
    static std::optional<GPConfig> config;
    return config;
}

Value configValue(const GPConfig& c) {
    return makeMap({{"BuyChallengeID", c.BuyChallengeID},
                    {"ChallengeTimesID", c.ChallengeTimesID},
                    {"GPIconPath", c.GPIconPath},
                    {"GPTextPath", c.GPTextPath},
                    {"JSInstanceId", c.JSInstanceId},
                    {"TZInstanceId", c.TZInstanceId},
                    {"MaxLevel", c.MaxLevel},
                    {"OpenPYLevel", c.OpenPYLevel}});
}

}  // namespace

const GPConfig& getGPConfig() {
    std::optional<GPConfig>& slot = configSlot();
    if (!slot) {
        GPConfig c;
        // A value that is no number ends as 99999, and that result is cached as well, so the first
        // call has to come after the tables are loaded.
        const Value open =
            tsv::commonRow("function_on", Value(kTrainingFunction)).get("openOfficial");
        c.OpenPYLevel = open.isNumber() ? open.toInt() : kNoTrainingLevel;
        slot = std::move(c);
    }
    return *slot;
}

// References taken from getGPConfig before this call must not be used after it: the object behind
// them is destroyed here.
void resetGuanpinConfig() {
    configSlot().reset();
}

// With MaxLevel 15, level 20 gives 15, while -3 and nil both give 0.
int64_t clampGPLevel(const Value& level) {
    if (!level.isNumber()) return 0;
    return std::clamp<int64_t>(level.toInt(), 0, getGPConfig().MaxLevel);
}

std::string gpLevelIconPath(const Value& level) {
    return formatText(getGPConfig().GPIconPath, clampGPLevel(level));
}

std::string gpLevelTextPath(const Value& level) {
    return formatText(getGPConfig().GPTextPath, clampGPLevel(level));
}

Ref<engine::Node> createGPLevelIcon(const Value& level) {
    return spritetool::create(gpLevelIconPath(level));
}

engine::Node* loadGPLevelIcon(engine::Node* widget, const Value& level) {
    if (!widget) return nullptr;
    spritetool::loadTextureEx(widget, gpLevelIconPath(level));
    return widget;
}

Ref<engine::Node> createGPLevelText(const Value& level) {
    return spritetool::create(gpLevelTextPath(level));
}

void loadGPLevelText(engine::Node* widget, const Value& level) {
    if (widget) spritetool::loadTextureEx(widget, gpLevelTextPath(level));
}

void addGuanpinEasy(Table& table) {
    table.setFunction(kModule, "getGPConfig", [](Args) { return configValue(getGPConfig()); });
    // (level)
    table.setFunction(kModule, "createGPLevelIcon",
                      [](Args a) { return margs::handle(createGPLevelIcon(margs::at(a, 0))); });
    // (image widget, level)
    table.setFunction(kModule, "loadGPLevelIcon", [](Args a) {
        // The caller gets back the very value it passed in, or nil when that holds no node.
        engine::Node* n = loadGPLevelIcon(margs::node(margs::at(a, 0)), margs::at(a, 1));
        return n ? margs::at(a, 0) : Value();
    });
    table.setFunction(kModule, "createGPLevelText",
                      [](Args a) { return margs::handle(createGPLevelText(margs::at(a, 0))); });
    table.setFunction(kModule, "loadGPLevelText", [](Args a) {
        loadGPLevelText(margs::node(margs::at(a, 0)), margs::at(a, 1));
        return Value();
    });
}

}  // namespace uieasy
