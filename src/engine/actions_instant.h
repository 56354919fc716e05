#pragma once
// Instant actions: they act once, when a sequence reaches them or on their first step.

#include <functional>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(double t) override;

private:
    std::function<void()> fn_;
};

class Place : public ActionInstant {
public:
    explicit Place(Vec2 position) : position_(position) {}
    void update(double t) override;

private:
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    void update(double t) override;
};

class Hide : public ActionInstant {
public:
    void update(double t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    void update(double t) override;
};

// Removes the target from its parent with cleanup, so its other actions stop too.
class RemoveSelf : public ActionInstant {
public:
    void update(double t) override;
};

}  // namespace engine
