#pragma once
// GuideStarter: what the application reads of the newbie guide manager (views/common), which
// lies above it: whether a chain may start at an id, starting it, and whether any chain runs.

#include "base/value.h"

class GuideStarter {
public:
    // params: optional `isTest` (skip the prerequisite guide) and `instanceId` (the stage).
    virtual bool checkGuideCondition(const Value& guideId, const Value& params) const = 0;
    virtual void showGuide(const Value& guideId) = 0;
    virtual bool isNowHasGuideOn() const = 0;

protected:
    ~GuideStarter() = default;
};
