/*
 * Calls the reset of each library in turn, so one call returns their shared state to its starting
 * point.
 */
#include "utils/process_state.h"

#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "utils/easy/config.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/eval.h"
#include "utils/foo/math.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils/wordtool.h"

namespace utils {

void resetProcessState() {
    tsv::clear();
    game::reset();
    ui::reset();
    message::init();
    timetool::load();
    streval::resetFormulaState();
    // The word filter keeps its own value of a design table, so clearing the store alone would
    // leave the old words in use.
    wordtool::clear();
    easy::resetDerivedLookups();
    setExtLookups({});
    easymath::setShortNumberLocale({});
}

}  // namespace utils
