#pragma once
// The battle's resources made before the battle view opens (module "battle.preload_res"): the
// walk over a battle record and the design tables gathers every skeleton, picture, particle
// system and sound the battle shows; the run then creates each once into gCache's battle groups,
// one node or one animation start per step of the preloading screen's task, so the loading
// figure keeps moving and the battle view takes ready nodes.
//
// Paths are built with the battle view's own templates and path functions (battle_res.h), so a
// node the view asks for is one the run made. A resource name that is no text, is absolute or
// holds ".." is not gathered (logged). A hero skeleton or resource file that does not exist ends
// the run with ASYNC_BREAK_FLAG (a task break); a missing sound is left out with a warning. An
// error raised in the gathering is reported through the error hook and the run ends normally,
// with what was loaded by then.

#include <functional>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "engine/task.h"
#include "mvc/battle_resources.h"

namespace battleview {

// The whole run, as a task, for the record's scene (sceneId: another one). create makes a node
// from a path (default: spritetool::create). The visited sets belong to the run.
using NodeMaker = std::function<Ref<engine::Node>(const std::string& path)>;
engine::Task visitBattleResources(Value battleData, Value sceneId = Value(), NodeMaker create = {});

// The module the application loads by name to reach the run.
class PreloadRes final : public mvc::BattleResourceVisitor {
public:
    static constexpr std::string_view kModuleName = "battle.preload_res";
    engine::Task visit(const Value& battleData) override;
};

}  // namespace battleview
