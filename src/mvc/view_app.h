#pragma once
// ViewApp: the application object as screens and the view stack see it: the main scene and the
// UI-task counter that screen cooperative tasks hold while they run. The application object
// implements it; tests use a double.

#include "utils_ui/ui/asyncload.h"

namespace engine {
class Scene;
}

class ViewApp : public UiTaskCounter {
public:
    // The main scene, which holds the layers of the view stack.
    virtual engine::Scene& getScene() = 0;

protected:
    ~ViewApp() = default;
};
