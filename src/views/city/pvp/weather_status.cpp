/*
 * Fetches the status record from the global game model, nil without a model.
 */
#include "views/city/pvp/weather_status.h"

#include "app/lib.h"
#include "models/game_model.h"

namespace weather_status {

Value modelStatus() {
    return gGameModel ? gGameModel->status() : Value();
}

}  // namespace weather_status
