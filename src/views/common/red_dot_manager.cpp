#include "views/common/red_dot_manager.h"

namespace {

const mvc::ModuleRegistration<RedDotManager> kRegistration{"common.red_dot_manager"};

}  // namespace
