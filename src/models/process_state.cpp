/*
 * Puts the data model's process-wide state back to empty, starting with the helpers' own reset.
 */
#include "models/process_state.h"

#include "models/card.h"
#include "models/game_model.h"
#include "models/push.h"
#include "utils/process_state.h"

namespace models {

void resetProcessState() {
    utils::resetProcessState();
    resetServerTsv();
    Push::setHost({});
    Card::setAttrSource({});
}

}  // namespace models
