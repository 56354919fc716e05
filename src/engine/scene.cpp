/*
 * Takes the window size once, at construction, from the Director singleton.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene::Scene() {
    setContentSize(Director::instance().getWinSize());
}

}  // namespace engine
