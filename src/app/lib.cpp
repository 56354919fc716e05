#include "app/lib.h"

#include "app/sdk_entry_points.h"
#include "base/file.h"
#include "battle/process_state.h"
#include "battle/spine_events/spine_event_cache.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "engine/file_utils.h"
#include "models/process_state.h"
#include "uieasy/include.h"
#include "uieasy/process_state.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils/wordtool.h"
#include "utils_ui/ui/tap.h"

Value gvars;

namespace lib {

void resetProcessState() {
    battle::resetProcessState();
    models::resetProcessState();
    uieasy::resetProcessState();
    gvars = makeTable();
    sdkUiRoutes().clear();
}

Result<void> loadAll(const LaunchOptions& options) {
    resetProcessState();

    // Settings that are not there mean, most often, a start from another folder.
    const std::string settingsFile = options.settingsFile();
    if (!fileExists(settingsFile)) {
        return Error{"no settings at " + settingsFile +
                     (options.settingsPath.empty()
                          ? ": run from the project folder or pass --root DIR"
                          : "")};
    }
    Result<void> appTable = app::loadFiles(options.packageRoot + "/res", settingsFile,
                                           options.overrides, options.platform);
    if (!appTable) return appTable.error();

    // The UI kit: its table, and its hooks into the layers below it.
    uieasy::load();
    setTapSoundPlayer([](std::string_view name) { uieasy::playSound(name); });

    // A downloaded content patch shadows the packaged tables, as it does every other file.
    const engine::FileUtils& files = engine::FileUtils::instance();
    Result<void> tables =
        tsv::load(options.packageRoot + "/res/config", 0,
                  files.writablePath().empty() ? std::string() : files.patchPath() + "res/config");
    if (!tables) return tables.error();
    // Short numbers take the build's language and the unit texts of its string tables.
    easymath::setShortNumberLocale(
        {app::LANGUAGE, [](std::string_view key) { return langtool::getStr(Value(key)); }});
    // The first battle of the run loads its event-time tables from here.
    battle::setSpineEventRoot(options.packageRoot);
    wordtool::load();
    return {};
}

}  // namespace lib
