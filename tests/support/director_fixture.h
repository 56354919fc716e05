#pragma once
// A fixture on the Director's virtual clock: the engine's process state reset
// (engine/process_state.h), a fresh Director running an empty scene, and an error hook that
// records what reaches it. Every test that drives frames starts from here.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/error_hook.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/process_state.h"
#include "engine/scene.h"

class DirectorFixture : public ::testing::Test {
public:
    void SetUp() override {
        engine::resetProcessState();
        engine::Director::instance().reset();
        scene_ = engine::Scene::create();
        engine::Director::instance().runWithScene(scene_);
        oldHook_ = setErrorHook(
            [this](std::string_view message, std::string_view) { errors_.emplace_back(message); });
    }
    void TearDown() override {
        engine::Director::instance().reset();
        scene_.reset();
        engine::resetProcessState();
        setErrorHook(std::move(oldHook_));
    }

    engine::Director& director() { return engine::Director::instance(); }
    engine::Scene& scene() { return *scene_; }

    // A node added to the running scene.
    Ref<engine::Node> addNode(std::string name = {}) {
        auto n = engine::Node::create();
        n->setName(std::move(name));
        scene_->addChild(n);
        return n;
    }

    // Frames of 1/60 s until pred holds; false when the watchdog bound is reached first.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            director().stepFrame(1.0 / 60);
        }
        return pred();
    }

    Ref<engine::Scene> scene_;
    std::vector<std::string> errors_;

private:
    ErrorHook oldHook_;
};
