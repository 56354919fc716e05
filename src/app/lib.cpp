#include "app/lib.h"

#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "models/game_model.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils/ui/tap.h"
#include "utils/wordtool.h"
#include "views/uieasy/local_settings.h"
#include "views/uieasy/preload.h"
#include "views/uieasy/sound.h"

Value gvars;

namespace lib {

Result<void> loadAll(const LaunchOptions& options) {
    message::init();
    timetool::load();

    Result<void> appTable = app::loadFiles(options.packageRoot + "/res", options.settingsFile(),
                                           options.overrides, options.platform);
    if (!appTable) return Error{"the app table: " + appTable.error().message};
    game::reset();
    ui::reset();

    tsv::clear();
    resetServerTsv();
    gvars = makeTable();
    easy::resetDerivedLookups();

    // The UI kit's hooks into the layers below it.
    setTapSoundPlayer([](std::string_view name) { uieasy::playSound(name); });

    Result<void> tables = tsv::load(options.packageRoot + "/res/config");
    if (!tables) return Error{"the design tables: " + tables.error().message};
    wordtool::load();
    return {};
}

}  // namespace lib
