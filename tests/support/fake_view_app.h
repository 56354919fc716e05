#pragma once
// A stand-in for the application object that screens and the view stack see: the Director's
// running scene and a UI-task counter that tests read.

#include "engine/director.h"
#include "engine/scene.h"
#include "mvc/view_app.h"

namespace test {

class FakeViewApp final : public ViewApp {
public:
    engine::Scene& getScene() override { return *engine::Director::instance().getRunningScene(); }
    void setUICoroutineFlag(TaskRunning running) override {
        uiCoroutineFlag += running == TaskRunning::Yes ? 1 : -1;
    }

    // The screen tasks running, as the application counts them.
    int uiCoroutineFlag = 0;
};

}  // namespace test
