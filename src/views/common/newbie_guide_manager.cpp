#include "views/common/newbie_guide_manager.h"

namespace {

const mvc::ModuleRegistration<NewbieGuideManager> kRegistration{"common.newbie_guide"};

}  // namespace
